// The XML export: element names from captions, the columns written, what is refused
// before writing, every shape read back by a real XML parser (xmllint), charsets, Stop and
// write failures.
#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "ops/captions.h"
#include "ops/xmlexport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// This lets XmlOptions be a column type in the QTest data tables.
Q_DECLARE_METATYPE(XmlOptions)

namespace {

// This runs the external xmllint program, so these tests need it installed and on the path.
CliRun xmllint(const QStringList &args)
{
    return runProgram(QStringLiteral("xmllint"), args);
}

// The captions fixture as the grid shows it with start-row captions.
struct Fixture
{
    // All lines of the file, the caption line included.
    LineStore lines;
    // The column captions made from the first line.
    QStringList captions;
};

// If the read fails, an empty Fixture comes back, which fails the line count check in
// everyShapeReadsBack.
Fixture captionsFixture()
{
    LoadedText text;
    if (readCsvFile(dataPath(QStringLiteral("xml_captions.csv")), 1, *CodePage::get(1252), text)
            .status != LoadStatus::Ok)
        return {};
    // The first line is split with the double quote as quote character, as the grid reads it.
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.SetSourceString(text.lines.front());
    CaptionOptions options;
    options.useStartRow = true;
    Fixture f;
    // The captions are built while text.lines still holds the lines; only then are the lines moved
    // out.
    f.captions = columnCaptions(options, splitter.fields(), splitter.FieldCount(), CaptionTrim::Trim);
    f.lines = std::move(text.lines);
    return f;
}

// Every caption column is written. The first line counts as captions, not a record, and the fixed
// source path and creation text keep the output the same from run to run.
XmlExportRequest requestFor(const Fixture &f, const XmlOptions &options, bool captionNames = true)
{
    XmlExportRequest r;
    r.options = options;
    // The all-true mask writes every column.
    r.columns = xmlColumns(f.captions, captionNames, QList<bool>(f.captions.size(), true), options);
    r.firstLine = CaptionLine::Captions;
    r.sourcePath = QStringLiteral("/data/xml captions.csv");
    r.createdAt = QStringLiteral("1-3-2024 14:07:09");
    return r;
}

// attributes puts values in attributes instead of child elements, oneLine writes each record on
// one line, and doctype adds a DTD.
XmlOptions shape(bool attributes, bool oneLine, bool doctype = false)
{
    XmlOptions o;
    o.attributes = attributes;
    o.oneLine = oneLine;
    o.doctype = doctype;
    return o;
}

// The column names in the order they will be written.
QStringList names(const std::vector<XmlColumn> &columns)
{
    QStringList list;
    for (const XmlColumn &c : columns)
        list << c.name;
    return list;
}

// What an XPath expression gives, without the line break xmllint puts after it.
QString xpath(const QString &expression, const QString &file)
{
    // The output bytes are read as UTF-8.
    QString value = QString::fromUtf8(xmllint({QStringLiteral("--xpath"), expression, file}).out);
    if (value.endsWith(QLatin1Char('\n')))
        value.chop(1);
    return value;
}

} // namespace

// init runs before each test slot. The dir_ folder is shared by all the slots and removed with the
// object.
class TestXmlExport : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void namesFromCaptions_data();
    void namesFromCaptions();
    void xmlNames_data();
    void xmlNames();
    void columnsWritten_data();
    void columnsWritten();
    void refusals_data();
    void refusals();
    void everyShapeReadsBack_data();
    void everyShapeReadsBack();
    void exactText_data();
    void exactText();
    void charsets_data();
    void charsets();
    void commentsStayComments();
    void sourceSinkSeesTheText();
    void stopWritesNothing();
    void writeFailureKeepsTheOldFile();

private:
    // Joins the name onto the shared temporary folder; files with the same name are overwritten
    // between slots.
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// The 3 passed in namesFromCaptions is the column index, which appears in the fallback name
// "Column3".
void TestXmlExport::namesFromCaptions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // The names the program always gave stay as they are.
    QTest::newRow("leading digit") << "1st Name"
                                   << "_1st_Name";
    // The hyphen and brackets go and the blank becomes an underscore, giving "email_home".
    QTest::newRow("punctuation goes") << "e-mail (home)"
                                      << "email_home";
    QTest::newRow("euro sign is a name character") << "Price €"
                                                   << "Price_€";
    // A full stop is a name character and stays.
    QTest::newRow("full stop stays") << "a.b"
                                     << "a.b";
    QTest::newRow("letters above 127") << "Größe"
                                       << "Größe";
    // Characters no XML name may hold go as well.
    QTest::newRow("degree sign") << "Temp °C"
                                 << "Temp_C";
    QTest::newRow("superscript two") << "m²"
                                     << "m";
    // When nothing usable is left, the name falls back to "Column" plus the index.
    QTest::newRow("nothing left") << "²"
                                  << "Column3";
    QTest::newRow("empty caption") << ""
                                   << "Column3";
    QTest::newRow("only punctuation") << "(-)"
                                      << "Column3";
    // The colon is dropped; isXmlName below rejects it too.
    QTest::newRow("colon goes") << "ns:name"
                                << "nsname";
    QTest::newRow("control characters go") << "a\tb\x01"
                                           << "ab";
    // The middle dot may not start a name, so an underscore is put in front.
    QTest::newRow("middle dot cannot start a name") << "·x"
                                                    << "_·x";
    QTest::newRow("combining accent cannot start a name") << "\u0301x"
                                                          << "_\u0301x";
    // The hyphen is dropped first, which leaves the digit in front, so an underscore is added.
    QTest::newRow("digit left first after punctuation") << "-1"
                                                        << "_1";
    QTest::newRow("leading blank") << " a"
                                   << "_a";
    QTest::newRow("emoji is a name character") << "😀"
                                               << "😀";
}

// Every generated name must also pass isXmlName.
void TestXmlExport::namesFromCaptions()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(xmlNameFromCaption(caption, 3), name);
    QVERIFY(isXmlName(name));
}

// Each name with whether isXmlName accepts it.
void TestXmlExport::xmlNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "Document" << true;
    QTest::newRow("underscore and digits") << "_row2" << true;
    QTest::newRow("hyphen inside") << "my-row" << true;
    QTest::newRow("letters above 127") << "Zeile_ä" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1row" << false;
    QTest::newRow("blank") << "my row" << false;
    QTest::newRow("colon") << "x:row" << false;
    QTest::newRow("markup") << "row>" << false;
}

void TestXmlExport::xmlNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(isXmlName(name), valid);
}

// captionNames chooses caption-based names over "ColumnN", and written masks which columns are
// exported. indexes are the expected source column numbers.
void TestXmlExport::columnsWritten_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("captionNames");
    QTest::addColumn<QList<bool>>("written");
    QTest::addColumn<XmlOptions>("options");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("indexes");

    // "Name" appears twice, and "Name_3" is taken already.
    const QStringList dup{"Name", "City", "Name", "Name_3"};
    const QList<bool> all(4, true);
    QTest::newRow("generic names without caption names")
        << dup << false << all << shape(false, false)
        << QStringList{"Column0", "Column1", "Column2", "Column3"} << QList<int>{0, 1, 2, 3};
    QTest::newRow("elements may repeat")
        << dup << true << all << shape(false, false) << QStringList{"Name", "City", "Name", "Name_3"}
        << QList<int>{0, 1, 2, 3};
    // Attribute names must be unique. The third column (index 2) becomes "Name_3", which clashes
    // with the fourth, so that one becomes "Name_3_4". The suffix is the column number counted
    // from 1.
    QTest::newRow("attributes may not")
        << dup << true << all << shape(true, true) << QStringList{"Name", "City", "Name_3", "Name_3_4"}
        << QList<int>{0, 1, 2, 3};
    // Hidden columns are left out, but the kept ones keep their source indexes 0 and 2. The second
    // "Name" still gets "_3".
    QTest::newRow("hidden columns left out")
        << dup << true << QList<bool>{true, false, true, false} << shape(true, false)
        << QStringList{"Name", "Name_3"} << QList<int>{0, 2};
    // With a DTD, a column named like the record or the root gets its 1-based number appended:
    // "Row_1", "Document_2".
    QTest::newRow("element named as the record, with the DTD")
        << QStringList{"Row", "Document", "x"} << true << QList<bool>(3, true)
        << shape(false, false, true) << QStringList{"Row_1", "Document_2", "x"} << QList<int>{0, 1, 2};
    QTest::newRow("the same without the DTD")
        << QStringList{"Row", "Document", "x"} << true << QList<bool>(3, true) << shape(false, false)
        << QStringList{"Row", "Document", "x"} << QList<int>{0, 1, 2};
    XmlOptions latin1;
    latin1.charset = QStringLiteral("ISO-8859-1");
    // Characters Latin-1 lacks are dropped. "€" alone leaves nothing and becomes "Column2", so the
    // fallback uses the 0-based index.
    QTest::newRow("characters the charset lacks")
        << QStringList{"Price €", "Größe", "€"} << true << QList<bool>(3, true) << latin1
        << QStringList{"Price_", "Größe", "Column2"} << QList<int>{0, 1, 2};
}

// Both the names and the source indexes are checked, in the order the columns will be written.
void TestXmlExport::columnsWritten()
{
    QFETCH(QStringList, captions);
    QFETCH(bool, captionNames);
    QFETCH(QList<bool>, written);
    QFETCH(XmlOptions, options);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, indexes);
    const std::vector<XmlColumn> columns = xmlColumns(captions, captionNames, written, options);
    // The leading :: reaches the namespace function, which the local names hides.
    QCOMPARE(::names(columns), names);
    QList<int> got;
    for (const XmlColumn &c : columns)
        got << c.index;
    QCOMPARE(got, indexes);
}

// kind is a MessageKind as an int. An empty message means the request must not be refused.
void TestXmlExport::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lines");
    QTest::addColumn<XmlOptions>("options");
    QTest::addColumn<bool>("noColumns");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message"); // empty: no refusal

    // The messages use CRLF line breaks.
    const QString nothing = "Nothing to do because:\r\n\r\n1. you did not load a file or;\r\n"
                            "2. there is no column to write.";
    const XmlOptions plain;
    QTest::newRow("fine") << "out.xml" << 3 << plain << false << 0 << "";
    // With zero lines there is no document, so the same "Nothing to do" text is shown as for no
    // column.
    QTest::newRow("no document") << "out.xml" << 0 << plain << false << int(MessageKind::Information)
                                 << nothing;
    QTest::newRow("no column") << "out.xml" << 3 << plain << true << int(MessageKind::Information)
                               << nothing;
    // %1 stands for the test's temporary folder and is filled in by refusals().
    QTest::newRow("missing folder") << "nowhere/out.xml" << 3 << plain << false
                                    << int(MessageKind::Error) << "Folder: %1/nowhere\r\ndoes not exist";
    XmlOptions o = plain;
    o.root = QStringLiteral("1 root");
    QTest::newRow("root no name") << "out.xml" << 3 << o << false << int(MessageKind::Warning)
                                  << "Root Name: 1 root\r\nis not a valid XML name";
    o = plain;
    o.record = QStringLiteral("a<b");
    QTest::newRow("record no name") << "out.xml" << 3 << o << false << int(MessageKind::Warning)
                                    << "Record Name: a<b\r\nis not a valid XML name";
    o = plain;
    o.charset = QStringLiteral("ISO-8859-12");
    // An unknown charset and a malformed name get the same warning.
    QTest::newRow("charset that does not exist")
        << "out.xml" << 3 << o << false << int(MessageKind::Warning)
        << "Charset: ISO-8859-12\r\ncannot be written";
    o.charset = QStringLiteral("utf 8");
    QTest::newRow("charset that is no name") << "out.xml" << 3 << o << false << int(MessageKind::Warning)
                                             << "Charset: utf 8\r\ncannot be written";
    o = plain;
    o.charset = QStringLiteral("ISO-8859-1");
    o.root = QStringLiteral("Übersicht€");
    // Ü is in Latin-1 but the euro sign is not, so the root cannot be written in that charset.
    QTest::newRow("root the charset cannot write")
        << "out.xml" << 3 << o << false << int(MessageKind::Warning)
        << "Root Name: Übersicht€\r\ncannot be written in ISO-8859-1";
    o = plain;
    o.doctype = true;
    o.record = o.root;
    // With a DOCTYPE, a record named like the root is refused; the next row shows the same names
    // accepted without one.
    QTest::newRow("DTD with root as record")
        << "out.xml" << 3 << o << false << int(MessageKind::Warning)
        << "Root Name and Record Name must differ when the file has a !DOCTYPE";
    o.doctype = false;
    QTest::newRow("root as record without DTD") << "out.xml" << 3 << o << false << 0 << "";
}

// A request holds either one column named "a" or none, and the file lies in the temporary folder,
// where "nowhere" does not exist.
void TestXmlExport::refusals()
{
    QFETCH(QString, file);
    QFETCH(int, lines);
    QFETCH(XmlOptions, options);
    QFETCH(bool, noColumns);
    QFETCH(int, kind);
    QFETCH(QString, message);
    XmlExportRequest r;
    r.options = options;
    if (!noColumns)
        r.columns = {XmlColumn{0, QStringLiteral("a")}};
    const auto refusal = xmlExportRefusal(path(file), std::size_t(lines), r);
    if (message.isEmpty()) {
        QVERIFY(!refusal);
        return;
    }
    QVERIFY(refusal);
    // Only messages containing %1 get the folder path inserted.
    QCOMPARE(refusal->message,
             message.contains(QLatin1String("%1")) ? message.arg(dir_.path()) : message);
    QCOMPARE(int(refusal->kind), kind);
}

void TestXmlExport::everyShapeReadsBack_data()
{
    QTest::addColumn<bool>("attributes");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<bool>("doctype");
    QTest::addColumn<bool>("translate");
    // Four flags give 16 shapes, each named after its settings.
    for (bool attributes : {false, true})
        for (bool oneLine : {false, true})
            for (bool doctype : {false, true})
                for (bool translate : {true, false})
                    QTest::addRow("%s %s%s%s", attributes ? "attributes" : "elements",
                                  oneLine ? "one line" : "multi-line", doctype ? " DTD" : "",
                                  translate ? " translated" : "")
                        << attributes << oneLine << doctype << translate;
}

// The fixture's captions hold a degree sign, a superscript two, blanks, a repeated name and
// a leading digit; its values markup characters, quotes, controls, non-characters and an
// emoji; its second record is short. Every shape must parse, be valid against its own DTD,
// and give the values back.
void TestXmlExport::everyShapeReadsBack()
{
    // Each of the 16 shapes is exported, checked with xmllint, read back by XPath and searched as
    // raw bytes.
    QFETCH(bool, attributes);
    QFETCH(bool, oneLine);
    QFETCH(bool, doctype);
    QFETCH(bool, translate);
    // The fixture has 4 lines: the captions and three records.
    const Fixture f = captionsFixture();
    QCOMPARE(f.lines.size(), std::size_t(4));
    XmlOptions o = shape(attributes, oneLine, doctype);
    o.translateChars = translate;
    const XmlExportRequest r = requestFor(f, o);
    // Only the attribute shape renames the repeated "Name", to "Name_7" from its 1-based column
    // number. "Column7" is the fallback for index 7.
    QCOMPARE(names(r.columns),
             (attributes ? QStringList{"Name", "_1st_Name", "email_home", "Price_€", "Temp_C", "Area_m",
                                       "Name_7", "Column7", "City"}
                         : QStringList{"Name", "_1st_Name", "email_home", "Price_€", "Temp_C", "Area_m",
                                       "Name", "Column7", "City"}));
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const QString out = path(QStringLiteral("shape.xml"));
    const XmlExportOutcome outcome = exportXml(out, f.lines, ",", r, context);
    QCOMPARE(int(outcome.status), int(XmlExportOutcome::Status::Written));
    QCOMPARE(outcome.records, qint64(3));
    QCOMPARE(context.errors, QStringList{"Row 3: Jones,b"});

    // --noout only parses; --valid also checks the file against its DTD.
    QStringList lintArgs{QStringLiteral("--noout")};
    if (doctype)
        lintArgs << QStringLiteral("--valid");
    const CliRun lint = xmllint(lintArgs << out);
    // The short record is reported; against the DTD only its missing elements may show.
    if (doctype && !attributes) {
        // In the element shape the short record lacks elements the DTD requires. That must be the
        // one and only error; the attribute shape passes validation.
        QVERIFY(lint.exitCode != 0);
        QVERIFY2(lint.err.contains("Element Row content does not follow the DTD") &&
                     lint.err.count("error") == 1,
                 lint.err.constData());
    } else {
        QVERIFY2(lint.exitCode == 0, lint.err.constData());
    }

    // The names are compared as texts: the parser's XPath doesn't take every name
    // character in a name test.
    const auto value = [&](int record, const QString &name, int occurrence = 1) {
        // In the element shape, occurrence picks the n-th child of that name, which tells the two
        // "Name" elements apart.
        const QString xpath =
            attributes ? QStringLiteral("string(//Row[%1]/@*[name()='%2'])").arg(record).arg(name)
                       : QStringLiteral("string(//Row[%1]/*[name()='%2'][%3])")
                             .arg(record)
                             .arg(name)
                             .arg(occurrence);
        return ::xpath(xpath, out);
    };
    // Markup characters and both kinds of quotes come back as they were in the value.
    QCOMPARE(value(1, "_1st_Name"), QStringLiteral("a<b & \"c\" 'd'"));
    QCOMPARE(value(1, "Price_€"), QStringLiteral("é"));
    QCOMPARE(value(1, "Temp_C"), QStringLiteral("😀"));
    QCOMPARE(value(1, "Area_m"), QStringLiteral(" ctl x"));
    // The second "Name" value is the element's second occurrence, or the attribute "Name_7".
    QCOMPARE(value(1, attributes ? "Name_7" : "Name", attributes ? 1 : 2), QStringLiteral("_"));
    QCOMPARE(value(1, "Column7"), QStringLiteral(" | "));
    QCOMPARE(value(2, "_1st_Name"), QStringLiteral("b"));
    QCOMPARE(value(3, "City"), QStringLiteral("Zürich"));
    // The root's source attribute holds the request's path.
    QCOMPARE(::xpath(QStringLiteral("string(/Document/@source)"), out),
             QStringLiteral("/data/xml captions.csv"));

    // With translateChars the emoji becomes one decimal reference; without it, its UTF-8 bytes
    // stand in the file.
    const QByteArray bytes = readFile(out);
    // One reference per code point, never per UTF-16 unit.
    QCOMPARE(bytes.contains("&#128512;"), translate);
    // No reference may stand for only half of the emoji.
    QVERIFY(!bytes.contains("&#55357;"));
    QCOMPARE(bytes.contains("\xF0\x9F\x98\x80"), !translate);
    // Every shape ends the same way: the root's end tag and a closing comment, each followed by
    // CRLF.
    QVERIFY(bytes.endsWith("</Document>\r\n<!-- End of the body -->\r\n"));
}

// Each level is indented by three blanks, the multi-line shapes leave a blank line after each
// record, and every line ends in CRLF.
void TestXmlExport::exactText_data()
{
    QTest::addColumn<XmlOptions>("options");
    QTest::addColumn<QByteArray>("body"); // from the root's start tag on

    QTest::newRow("elements, multi-line") << shape(false, false)
                                          << QByteArray("<Document source=\"/d/p.csv\">\r\n"
                                                        "   <Row>\r\n"
                                                        "      <Name>Smith</Name>\r\n"
                                                        "      <City>Paris</City>\r\n"
                                                        "   </Row>\r\n"
                                                        "\r\n"
                                                        "   <Row>\r\n"
                                                        "      <Name>L&amp;G</Name>\r\n"
                                                        "   </Row>\r\n"
                                                        "\r\n"
                                                        "</Document>\r\n"
                                                        "<!-- End of the body -->\r\n");
    // In the one-line attribute shape, each record is an empty Row element.
    QTest::newRow("attributes, one line") << shape(true, true)
                                          << QByteArray("<Document source=\"/d/p.csv\">\r\n"
                                                        "<Row Name=\"Smith\" City=\"Paris\"/>\r\n"
                                                        "<Row Name=\"L&amp;G\"/>\r\n"
                                                        "</Document>\r\n"
                                                        "<!-- End of the body -->\r\n");
    QTest::newRow("elements, one line")
        << shape(false, true)
        << QByteArray("<Document source=\"/d/p.csv\">\r\n"
                      "<Row><Name>Smith</Name><City>Paris</City></Row>\r\n"
                      "<Row><Name>L&amp;G</Name></Row>\r\n"
                      "</Document>\r\n"
                      "<!-- End of the body -->\r\n");
    // With withSource off, the root has no source attribute.
    XmlOptions noSource = shape(true, false);
    noSource.withSource = false;
    QTest::newRow("attributes, multi-line, no source") << noSource
                                                       << QByteArray("<Document>\r\n"
                                                                     "   <Row\r\n"
                                                                     "      Name=\"Smith\"\r\n"
                                                                     "      City=\"Paris\"\r\n"
                                                                     "   />\r\n"
                                                                     "\r\n"
                                                                     "   <Row\r\n"
                                                                     "      Name=\"L&amp;G\"\r\n"
                                                                     "   />\r\n"
                                                                     "\r\n"
                                                                     "</Document>\r\n"
                                                                     "<!-- End of the body -->\r\n");
}

// Three lines give a caption line and two records. The second record has only a Name and is
// reported; its & is written as &amp;.
void TestXmlExport::exactText()
{
    QFETCH(XmlOptions, options);
    QFETCH(QByteArray, body);
    const LineStore lines = storeOf({"Name,City", "Smith,Paris", "L&G"});
    XmlExportRequest r;
    r.options = options;
    // Caption names are on and both columns are written.
    r.columns = xmlColumns({"Name", "City"}, true, {true, true}, options);
    r.firstLine = CaptionLine::Captions;
    r.sourcePath = QStringLiteral("/d/p.csv");
    r.createdAt = QStringLiteral("T");
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const QString out = path(QStringLiteral("exact.xml"));
    QCOMPARE(int(exportXml(out, lines, ",", r, context).status), int(XmlExportOutcome::Status::Written));
    // The fixed head: the declaration with encoding and standalone, then comments with the source,
    // a record count of 2, the creation text and the start of the body.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                            "<!-- Source File: /d/p.csv -->\r\n"
                            "<!-- Number of Records: 2 -->\r\n"
                            "<!-- Created with: TabvoU 3.0.0 rc4, at: T -->\r\n"
                            "<!-- Start of the body -->\r\n";
    QCOMPARE(readFile(out), head + body);
    QCOMPARE(context.errors, QStringList{"Row 3: L&G"});
    QCOMPARE(xmllint({QStringLiteral("--noout"), out}).exitCode, 0);
}

// written is the exact byte sequence the value must appear as between the Word tags.
void TestXmlExport::charsets_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("written"); // how the value stands in the file

    // Characters the charset has are written as its own bytes. A character it lacks becomes a
    // decimal reference.
    QTest::newRow("Latin-1") << "ISO-8859-1"
                             << "é😀" << QByteArray("\xE9&#128512;");
    QTest::newRow("Central European") << "windows-1250"
                                      << "őé€" << QByteArray("\xF5\xE9\x80");
    QTest::newRow("Shift_JIS") << "Shift_JIS"
                               << "日本é" << QByteArray("\x93\xFA\x96{&#233;");
    // The charset name is accepted in this spelling too, and written into the declaration as
    // given.
    QTest::newRow("EUC_JP as the list names it") << "EUC_JP"
                                                 << "日本" << QByteArray("\xC6\xFC\xCB\xDC");
    QTest::newRow("ISO-2022-JP") << "ISO-2022-JP"
                                 << "日本é" << QByteArray("\x1B$BF|K\\\x1B(B&#233;");
    // An empty charset writes UTF-8, and the declaration leaves out the encoding.
    QTest::newRow("no charset is UTF-8") << ""
                                         << "é" << QByteArray("\xC3\xA9");
}

// Without "Translate Chars" a value is written in the file's charset; what the charset lacks
// becomes a character reference; the parser reads the value back whole.
void TestXmlExport::charsets()
{
    // Each row exports one value in one column, with translateChars off so the charset decides the
    // bytes.
    QFETCH(QString, charset);
    QFETCH(QString, value);
    QFETCH(QByteArray, written);
    XmlOptions o;
    o.charset = charset;
    o.translateChars = false;
    const LineStore lines = storeOf({value});
    XmlExportRequest r;
    r.options = o;
    r.columns = xmlColumns({"Word"}, true, {true}, o);
    r.sourcePath = QStringLiteral("/d/p.csv");
    // Confirms first that the charset is accepted before the file is written.
    QVERIFY(!xmlExportRefusal(path(QStringLiteral("c.xml")), 1, r));
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const QString out = path(QStringLiteral("c.xml"));
    QCOMPARE(int(exportXml(out, lines, ",", r, context).status), int(XmlExportOutcome::Status::Written));
    const QByteArray bytes = readFile(out);
    QVERIFY2(bytes.contains("<Word>" + written + "</Word>"), bytes.constData());
    // The declaration carries encoding exactly as the option spells it, or none at all for an
    // empty charset.
    QCOMPARE(bytes.startsWith(charset.isEmpty()
                                  ? QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>")
                                  : "<?xml version=\"1.0\" encoding=\"" + charset.toLatin1() + "\""),
             true);
    // The parser resolves the references and decoding and must give back the original value.
    QCOMPARE(::xpath(QStringLiteral("string(//Word)"), out), value);
}

// A comment may not contain "--". Dashes are split by blanks, a final dash gets a blank before the
// closing marker, and control characters become blanks.
void TestXmlExport::commentsStayComments()
{
    const LineStore lines = storeOf({"a"});
    XmlExportRequest r;
    r.columns = {XmlColumn{0, QStringLiteral("A")}};
    r.sourcePath = QStringLiteral("/tmp/x--y---z-");
    r.createdAt = QStringLiteral("12--3\x01");
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const QString out = path(QStringLiteral("comments.xml"));
    QCOMPARE(int(exportXml(out, lines, ",", r, context).status), int(XmlExportOutcome::Status::Written));
    const QByteArray bytes = readFile(out);
    // "/tmp/x--y---z-" becomes "/tmp/x- -y- - -z- " followed by the usual " -->".
    QVERIFY2(bytes.contains("<!-- Source File: /tmp/x- -y- - -z-  -->\r\n"), bytes.constData());
    // In "12--3\x01", the dashes are split and \x01 becomes a blank, hence two blanks before
    // "-->".
    QVERIFY2(bytes.contains(", at: 12- -3  -->\r\n"), bytes.constData());
    // The attribute keeps the path as it is.
    QVERIFY(bytes.contains("<Document source=\"/tmp/x--y---z-\">"));
    // The result must still parse as XML.
    QCOMPARE(xmllint({QStringLiteral("--noout"), out}).exitCode, 0);
}

// The callback receives every piece of text the export writes.
void TestXmlExport::sourceSinkSeesTheText()
{
    const Fixture f = captionsFixture();
    XmlOptions o;
    o.charset = QStringLiteral("ISO-8859-1");
    o.translateChars = false;
    // Latin-1 without translation, so the file's bytes differ from UTF-8.
    const XmlExportRequest r = requestFor(f, o);
    QByteArray seen;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const QString out = path(QStringLiteral("sink.xml"));
    // Each piece handed to the callback is appended to seen.
    exportXml(out, f.lines, ",", r, context, [&](std::string_view text) { seen += bytes(text); });
    // The window shows the text as UTF-8, whatever the file's charset.
    QVERIFY(seen.contains("<Price_>\xC3\xA9</Price_>"));
    // The file itself holds the Latin-1 byte.
    QVERIFY(readFile(out).contains("<Price_>\xE9</Price_>"));
    // The shown text and the file must have the same number of lines.
    QCOMPARE(seen.count('\n'), readFile(out).count('\n'));
}

// The export covers a caption line and 200 records, and is told to stop after 100.
void TestXmlExport::stopWritesNothing()
{
    QStringList many{"a,b"};
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("%1,x").arg(i);
    const LineStore lines = storeOf(many);
    XmlExportRequest r;
    r.columns = xmlColumns({"a", "b"}, true, {true, true}, r.options);
    // A folder of its own, so the listing below sees only this test's files.
    QTemporaryDir own;
    const QString out = own.filePath(QStringLiteral("stop.xml"));
    // The old file must survive the stopped export.
    QVERIFY(writeFile(out, "old"));
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 100;
    QByteArray seen;
    const XmlExportOutcome outcome =
        exportXml(out, lines, ",", r, context, [&](std::string_view text) { seen += bytes(text); });
    // The status is Stopped, the old file keeps its content, and no other file is left in the
    // folder.
    QCOMPARE(int(outcome.status), int(XmlExportOutcome::Status::Stopped));
    QCOMPARE(readFile(out), QByteArray("old"));
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stop.xml"});
    // What was written before the Stop is still shown.
    QVERIFY(seen.contains("<b>x</b>"));
}

// 2000 one-column records cannot fit under a 4096-byte file size limit, so writing the export
// fails.
void TestXmlExport::writeFailureKeepsTheOldFile()
{
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("value number %1").arg(i);
    const LineStore lines = storeOf(many);
    XmlExportRequest r;
    r.columns = {XmlColumn{0, QStringLiteral("Column0")}};
    QTemporaryDir own;
    const QString out = own.filePath(QStringLiteral("full.xml"));
    QVERIFY(writeFile(out, "old"));
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    XmlExportOutcome outcome;
    {
        FileSizeLimit limit(4096);
        // limit.ok() confirms the limit is in place before the export runs.
        QVERIFY(limit.ok());
        outcome = exportXml(out, lines, ",", r, context);
    }
    // The failure surfaces as "Cannot close XML file". The old file keeps its content and no other
    // file is left.
    QCOMPARE(int(outcome.status), int(XmlExportOutcome::Status::Failed));
    QCOMPARE(outcome.message, QStringLiteral("Cannot close XML file"));
    QCOMPARE(readFile(out), QByteArray("old"));
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.xml"});
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application; the moc include follows because the
// Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(TestXmlExport)
#include "tst_xmlexport.moc"

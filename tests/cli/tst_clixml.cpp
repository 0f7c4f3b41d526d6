// tabvou-cli xml through the real binary: the file byte for byte, a UTF-16 document, the
// records it reports, and what it refuses (nothing written then).

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Appended to each successful run so the --source and --time values are the same from run to run,
// which lets the output be compared with stored files.
const QStringList kFixed{"--source", "/data/people.csv", "--time", "01.03.2024 14:07:09"};

} // namespace

// Runs tabvou-cli's xml command on a fixture CSV or a UTF-16 file, compares the XML written with
// stored files, parses it with xmllint, and checks that refused runs leave no file.
class TestCliXml : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void writesTheFile_data();
    void writesTheFile();
    void utf16Document();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir dir_;
};

void TestCliXml::writesTheFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    // The first two rows expect the same file, because --header is accepted in place of
    // --captions.
    QTest::newRow("elements, names from captions")
        << QStringList{"--captions", "--names"} << "cli/people-elements.xml";
    QTest::newRow("--header, as every other command names the caption line")
        << QStringList{"--header", "--names"} << "cli/people-elements.xml";
    // Hides column 2 and renames the root and record elements; all of these options follow the
    // three positional arguments.
    QTest::newRow("attributes on one line, DTD, a hidden column, own names")
        << QStringList{"--captions", "--names", "--attrs", "--one-line", "--dtd",    "--no-translate",
                       "--hide",     "2",       "--root",  "People",     "--record", "Person"}
        << "cli/people-attributes.xml";
}

void TestCliXml::writesTheFile()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    const QString out = dir_.filePath(QStringLiteral("people.xml"));
    // The arguments are the command, the input, the output, then the row's options, then kFixed.
    const CliRun run =
        runCli(QStringList{"xml", dataPath(QStringLiteral("cli/people.csv")), out} + options + kFixed);
    // On failure, stderr is shown as the message.
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readFile(out), readFile(dataPath(expected)));
    // The short record is reported; its element is closed all the same.
    QCOMPARE(run.lines(), QStringList{"Row 3: Jones"});
    // Only stdout carries the report of the short record; stderr must stay empty.
    QVERIFY(run.err.isEmpty());
}

// A document read from UTF-16 is written as UTF-8 XML that a parser reads back whole.
void TestCliXml::utf16Document()
{
    const QString in = dir_.filePath(QStringLiteral("utf16.csv"));
    const QString out = dir_.filePath(QStringLiteral("utf16.xml"));
    // Three CRLF lines: a title, a caption line separated by a semicolon, and a data line holding
    // a character outside the Basic Multilingual Plane; --start-row 2 makes the caption line the
    // first row read.
    QVERIFY(writeFile(in, utf16File(QStringLiteral(
                              "Title\r\nStadt;Gr\u00f6\u00dfe \u00b2\r\nK\u00f6ln;\U0001F600\r\n"))));
    const CliRun run = runCli(
        QStringList{"xml", in, out, "--start-row", "2", "--captions", "--names", "--no-translate"} +
        kFixed);
    QCOMPARE(run.exitCode, 0);
    const QByteArray bytes = readFile(out);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"));
    // The title above the start row is no part of the XML.
    QVERIFY(!bytes.contains("Title"));
    // The second caption's element, indented six spaces, must hold that character as one four-byte
    // UTF-8 sequence rather than as a surrogate pair.
    QVERIFY2(bytes.contains("      <Gr\xC3\xB6\xC3\x9F"
                            "e_>\xF0\x9F\x98\x80</Gr\xC3\xB6\xC3\x9F"
                            "e_>\r\n"),
             bytes.constData());
    // xmllint must be on the search path; it exits 0 only if it parses the file, and the XPath
    // reads back the text of the Stadt element.
    const CliRun lint = runProgram(QStringLiteral("xmllint"),
                                   {QStringLiteral("--xpath"), QStringLiteral("string(//Stadt)"), out});
    QCOMPARE(lint.exitCode, 0);
    QCOMPARE(QString::fromUtf8(lint.out).trimmed(), QStringLiteral("K\u00f6ln"));
}

void TestCliXml::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out"); // relative to the test's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // Exit 1 marks values the export rejects; exit 2 marks options that contradict each other or
    // do not parse.
    QTest::newRow("root no name") << QStringList{"--root", "1 x"} << "out.xml" << 1
                                  << "tabvou-cli: Root Name: 1 x is not a valid XML name";
    QTest::newRow("unknown charset") << QStringList{"--charset", "ISO-8859-12"} << "out.xml" << 1
                                     << "tabvou-cli: Charset: ISO-8859-12 cannot be written";
    // The target lies in a subfolder that does not exist.
    QTest::newRow("missing folder") << QStringList{} << "nowhere/out.xml" << 1 << "tabvou-cli: Folder: ";
    // Hides columns 1 through 4.
    QTest::newRow("every column hidden")
        << QStringList{"--hide", "1-4"} << "out.xml" << 1 << "tabvou-cli: Nothing to do because:";
    QTest::newRow("charset both ways")
        << QStringList{"--charset", "UTF-8", "--no-charset"} << "out.xml" << 2
        << "tabvou-cli: --charset and --no-charset exclude each other";
    // The range runs downward, so the list is refused while the options are parsed.
    QTest::newRow("wrong list") << QStringList{"--hide", "2-1"} << "out.xml" << 2
                                << "tabvou-cli: --hide";
}

void TestCliXml::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString target = dir_.filePath(out);
    const CliRun run =
        runCli(QStringList{"xml", dataPath(QStringLiteral("cli/people.csv")), target} + options);
    QCOMPARE(run.exitCode, exitCode);
    // Messages are compared as prefixes, so short ones such as "Folder: " and "--hide" match
    // whatever text follows them.
    QVERIFY2(QString::fromUtf8(run.err).startsWith(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
    // A refused run must leave no file at the target, not even a partial one.
    QVERIFY(!QFile::exists(target));
}

QTEST_GUILESS_MAIN(TestCliXml)
#include "tst_clixml.moc"

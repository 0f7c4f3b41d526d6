// Fixed-length text and saved selections: the lines each makes of a document, the records
// it reports, and how its file replaces a target.
#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/linestore.h"
#include "ops/fixedlength.h"
#include "ops/linefields.h"
#include "ops/saveselection.h"
#include "ops/textimport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Holds what one fixed-length write produced: the lines given to the sink, the reports left in the
// context, and whether the pass stopped.
struct Written
{
    QStringList lines;
    QStringList errors;
    bool stopped = false;
};

// Returns a sink that appends each line as a QString and returns true so writing goes on. The sink
// holds a reference to into, which must outlive it.
LineSink collect(QStringList &into)
{
    return [&into](std::string_view line) {
        into << text(line);
        return true;
    };
}

// Runs one fixed-length write of the document with a comma separator. "measure" takes the widths
// from measureFixedWidths and leaves the last field unpadded; otherwise the space-separated
// numbers are the widths.
Written writeFixed(const QStringList &document, const QString &widths, int columns)
{
    const LineStore lines = storeOf(document);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    Written w;
    FixedLayout layout;
    if (widths == QLatin1String("measure")) {
        const FixedMeasure measure = measureFixedWidths(lines, ",", columns, context);
        layout.widths = measure.widths;
        layout.last = LastField::AsIs;
    } else {
        for (const QString &width : widths.split(QLatin1Char(' ')))
            layout.widths.push_back(width.toLongLong());
    }
    const FixedOutcome outcome = writeFixedLines(lines, ",", layout, context, collect(w.lines));
    w.errors = context.errors;
    w.stopped = outcome.stopped;
    return w;
}

// Builds a selection request: a non-empty columns string switches on the column choice with
// space-separated indices. A non-empty rows string switches on the row choice with "first-last"
// spans, and a span without '-' gives the same first and last.
SelectionRequest selection(const QString &columns, const QString &rows, const char *outputSeparator, int columnCount)
{
    SelectionRequest request;
    request.columnCount = columnCount;
    request.outputSeparator = outputSeparator;
    if (!columns.isEmpty()) {
        request.useColumns = true;
        for (const QString &c : columns.split(QLatin1Char(' ')))
            request.columns.push_back(c.toInt());
    }
    if (!rows.isEmpty()) {
        request.useRows = true;
        for (const QString &span : rows.split(QLatin1Char(' '))) {
            const QStringList ends = span.split(QLatin1Char('-'));
            request.rows.push_back({ends.first().toULongLong(), ends.last().toULongLong()});
        }
    }
    return request;
}

} // namespace

class TestFixedLength : public QObject
{
    Q_OBJECT

private slots:
    // widths: "measure" for the measured save (last field as it is), else one manager width
    // per column (every field padded). ␣ is written as a blank.
    void fixedLines_data()
    {
        // Each row gives the document, the widths, the lines expected and the reports expected.
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("errors");
        const QStringList twoLines{"a,bb,ccc", "dddd,e,f"};
        // Measured widths are the longest value in each column: column 0 is 4 wide for "dddd" and
        // column 1 is 2 wide for "bb". The last field is written as it is, giving "a   bbccc".
        QTest::newRow("measured") << twoLines << "measure" << QStringList{"a   bbccc", "dddde f"} << QStringList{};
        // A field longer than its width is written whole, and its record is reported.
        QTest::newRow("manager, a field too long")
            << twoLines << "3 3 3" << QStringList{"a  bb ccc", "dddde  f  "} << QStringList{"Row 2: dddd,e,f"};
        // With one column, measuring has only a last field, so the lines come out as they are.
        QTest::newRow("one column, no measuring")
            << QStringList{"abc", "d", ""} << "measure" << QStringList{"abc", "d", ""} << QStringList{};
        QTest::newRow("quoted field, bare text")
            << QStringList{"\"x,y\",z", "a,b"} << "5 2" << QStringList{"x,y  z ", "a    b "} << QStringList{};
        // Values are measured without their quotes, so x,y is 3 wide, and the doubled quote in the
        // second line leaves b".
        QTest::newRow("quoted field measured")
            << QStringList{"\"x,y\",z", "a,\"b\"\"\""} << "measure" << QStringList{"x,yz", "a  b\""} << QStringList{};
        // Lengths count characters, not bytes.
        QTest::newRow("unicode measured")
            << QStringList{"é,1", "abc,2", "日本,3"} << "measure" << QStringList{"é  1", "abc2", "日本 3"} << QStringList{};
        // With widths of 2, é and 😀x each count as one and two characters and are padded by
        // characters.
        QTest::newRow("unicode manager")
            << QStringList{"é,ü", "😀x,y"} << "2 2" << QStringList{"é ü ", "😀xy "} << QStringList{};
        // A short record is left out and reported, and does not widen the measured columns.
        QTest::newRow("short record measured")
            << QStringList{"a,b,c", "dddddd,e", "f,g,h"} << "measure" << QStringList{"abc", "fgh"}
            << QStringList{"Row 2: dddddd,e"};
        // The empty line has no fields either, so it is reported as "Row 3: " along with "c".
        QTest::newRow("short record manager")
            << QStringList{"a,b", "c", ""} << "2 2" << QStringList{"a b "} << QStringList{"Row 2: c", "Row 3: "};
        // Fields past the columns are not written; the record is reported.
        QTest::newRow("long record measured")
            << QStringList{"a,b", "cc,d,e"} << "measure" << QStringList{"a b", "ccd"} << QStringList{"Row 2: cc,d,e"};
        // Only the first two fields are written, padded to 1 where they are shorter, and the extra
        // field earns one report.
        QTest::newRow("long record manager, reported once")
            << QStringList{"a,b", "ccc,d,e"} << "1 1" << QStringList{"ab", "cccd"} << QStringList{"Row 2: ccc,d,e"};
        // Leading and trailing blanks are part of the value, so " a " is padded to 4 and " b" to
        // 3.
        QTest::newRow("blanks kept, not trimmed")
            << QStringList{" a , b"} << "4 3" << QStringList{" a   b "} << QStringList{};
    }
    void fixedLines()
    {
        QFETCH(QStringList, document);
        QFETCH(QString, widths);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, errors);
        // The columns of the grid: the first line's fields.
        LineFields first(",");
        // The first line's fields set the column count, and "\"x,y\",z" counts as two fields.
        const std::string line = document.first().toStdString();
        first.split(line);
        const Written w = writeFixed(document, widths, first.count());
        QCOMPARE(w.lines, expected);
        QCOMPARE(w.errors, errors);
    }

    // Widths up to the largest the manager takes pad in full.
    void widePadding()
    {
        // Widths beyond 32767 still pad in full, up to kMaxFixedWidth. The one-character é takes
        // two bytes, so a width of 32768 gives 32769 bytes, and appendPadded returns 1.
        for (const qint64 width : {qint64(32767), qint64(32768), qint64(40000), qint64(kMaxFixedWidth)}) {
            std::string out;
            QCOMPARE(appendPadded(out, "é", width), qint64(1));
            QCOMPARE(qint64(out.size()), width + 1); // é is two bytes
        }
    }

    void fieldEndsOfTheImport()
    {
        // The import positions {4, 8} give the field ends {3, 6}, and three columns make widths of
        // 3, 3 and 0, with the last field written as it is.
        const int positions[] = {4, 8};
        QCOMPARE(fieldEnds(positions), (std::vector<int>{3, 6}));
        const auto layout = layoutFromFieldEnds(fieldEnds(positions), 3);
        QVERIFY(layout);
        QCOMPARE(layout->widths, (std::vector<qint64>{3, 3, 0}));
        QCOMPARE(layout->last, LastField::AsIs);
        // Another column count than the import made: no layout.
        QVERIFY(!layoutFromFieldEnds(fieldEnds(positions), 4));
        QVERIFY(!layoutFromFieldEnds({}, 1));
    }

    // The import's cut written back with its own widths gives the lines it was read from.
    void importRoundTrip()
    {
        const int positions[] = {4, 8};
        QStringList cut;
        // cutFixedWidth splits each line at the positions into comma-separated fields. Writing the
        // cut back with the derived layout must give the same lines, including the blanks and the
        // longer last field.
        for (const char *line : {"abcdefghij", "ab de hij", "xyz12345678"}) {
            std::string out;
            cutFixedWidth(out, line, positions, ",", WriteOptions{});
            cut << text(out);
        }
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        QStringList written;
        const auto layout = layoutFromFieldEnds(fieldEnds(positions), 3);
        writeFixedLines(storeOf(cut), ",", *layout, context, collect(written));
        QCOMPARE(written, (QStringList{"abcdefghij", "ab de hij", "xyz12345678"}));
    }

    void stopEndsThePass()
    {
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        // stopAfter 2 stops the pass before all four lines reach the sink, and the outcome says
        // so.
        context.stopAfter = 2;
        QStringList written;
        FixedLayout layout;
        layout.widths = {2};
        const FixedOutcome outcome =
            writeFixedLines(storeOf({"a", "b", "c", "d"}), ",", layout, context, collect(written));
        QVERIFY(outcome.stopped);
        QVERIFY(written.size() < 4);
    }

    void widthCount()
    {
        QCOMPARE(widthCountMessage(2, 3), QStringLiteral("2 widths given for 3 columns"));
    }

    // ---- save selection ----

    // columns: fields (from 0) in list order; rows: spans "first-last" (from 0).
    void selectionLines_data()
    {
        // Each row gives the document, the column indices, the row spans, the output separator,
        // the lines expected and the reports expected.
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("errors");
        const QStringList abc{"a,b,c", "d,e,f"};
        QTest::newRow("columns 1 and 3") << abc << "0 2" << "" << "," << QStringList{"a,c", "d,f"} << QStringList{};
        QTest::newRow("columns, another separator")
            << abc << "0 2" << "" << ";" << QStringList{"a;c", "d;f"} << QStringList{};
        // A value holding the new separator is quoted.
        QTest::newRow("value holding the new separator")
            << QStringList{"x;y,b"} << "0" << "" << ";" << QStringList{"\"x;y\""} << QStringList{};
        // A value that was quoted for the comma needs no quotes under ';'.
        QTest::newRow("quoted value unquoted where it can be")
            << QStringList{"\"a,b\",c"} << "0 1" << "" << ";" << QStringList{"a,b;c"} << QStringList{};
        QTest::newRow("unicode values")
            << QStringList{"ä,日本,ö"} << "1" << "" << "|" << QStringList{"日本"} << QStringList{};
        // The stored lines as they are, whatever their spacing and quoting.
        QTest::newRow("rows, same separator")
            << QStringList{"a, \"b\" ,c", "x", "\"q\"\"\",r "} << "" << "0-0 2-2" << ","
            << QStringList{"a, \"b\" ,c", "\"q\"\"\",r "} << QStringList{};
        // Under another separator every field is split and written again, so the blanks around " d
        // " are dropped and "b;c" is quoted for ';'.
        QTest::newRow("rows, another separator: every field")
            << QStringList{"a,\"b;c\", d ,e", "f"} << "" << "0-1" << ";"
            << QStringList{"a;\"b;c\";d;e", "f"} << QStringList{};
        QTest::newRow("rows, tab separator")
            << QStringList{"a,b"} << "" << "0-0" << "\t" << QStringList{"a\tb"} << QStringList{};
        // Columns and rows combine: only the listed spans are saved, each cut to columns 1 and 2.
        QTest::newRow("columns of rows")
            << QStringList{"a,b,c", "d,e,f", "g,h,i"} << "1 2" << "0-0 2-2" << ","
            << QStringList{"b,c", "h,i"} << QStringList{};
        // A record that lacks a checked column is left out and reported.
        QTest::newRow("short record")
            << QStringList{"a,b,c", "d,e", "g,h,i"} << "2" << "" << "," << QStringList{"c", "i"}
            << QStringList{"Row 2: d,e"};
        // Fields past the grid's columns can't be checked: the record is saved and reported.
        QTest::newRow("long record")
            << QStringList{"a,b", "c,d,e"} << "0" << "" << "," << QStringList{"a", "c"} << QStringList{"Row 2: c,d,e"};
        // Spans past the last line are cut at the end without a report.
        QTest::newRow("rows past the last line")
            << QStringList{"a", "b"} << "" << "1-5" << "," << QStringList{"b"} << QStringList{};
    }
    void selectionLines()
    {
        QFETCH(QStringList, document);
        QFETCH(QString, columns);
        QFETCH(QString, rows);
        QFETCH(QString, separator);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, errors);
        const std::string out = separator.toStdString();
        SelectionRequest request = selection(columns, rows, out.c_str(), 2);
        // The count passed to selection is replaced by the number of commas in the first line plus
        // one, so "a,b,c" gives 3.
        request.columnCount = int(document.first().count(QLatin1Char(',')) + 1);
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        QStringList written;
        const SelectionOutcome outcome = saveSelection(storeOf(document), request, context, collect(written));
        QCOMPARE(written, expected);
        QCOMPARE(context.errors, errors);
        // outcome.saved equals the number of lines handed to the sink.
        QCOMPARE(outcome.saved, std::size_t(expected.size()));
    }

    void selectionRefusals()
    {
        // With no columns and no rows the user is referred to the normal save, and a choice
        // switched on with nothing in it is refused with its own message. With both given there is
        // no refusal.
        QCOMPARE(selectionRefusal(selection("", "", ",", 2)), std::optional<QString>(normalSaveMessage()));
        SelectionRequest noRows = selection("0", "", ",", 2);
        noRows.useRows = true;
        QCOMPARE(selectionRefusal(noRows), std::optional<QString>(noRowsSelectedMessage()));
        SelectionRequest noColumns = selection("", "0-1", ",", 2);
        noColumns.useColumns = true;
        QCOMPARE(selectionRefusal(noColumns), std::optional<QString>(noColumnsSelectedMessage()));
        QVERIFY(!selectionRefusal(selection("0", "0-1", ",", 2)));
        QCOMPARE(normalSaveMessage(), QStringLiteral("Use the normal way of saving"));
    }

    // ---- the file ----

    // The target is replaced only when every line was given; a stop leaves it whole.
    void outputFileReplacedOnlyWhenComplete()
    {
        // OutputFile holds the target path, a store whose lines are written before the producer's,
        // the encoding, the 1252 code page and a backup path.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(writeFile(path, "old\r\n"));
        const auto ansi = CodePage::get(1252);
        LineStore front = storeOf({"skipped"});
        OutputFile file{path, &front, TextEncoding::Utf8, ansi.get(), dir.filePath(QStringLiteral("out.~txt"))};
        // The producer gives one line and then returns false, so nothing is written and the target
        // keeps "old\r\n".
        OutputWrite w = writeOutputFile(file, [](const LineSink &sink) { return sink("new") && false; });
        QVERIFY(!w.written);
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
        // A full run writes the front line first and ends each line with CRLF, and the old
        // contents are left in the backup file.
        w = writeOutputFile(file, [](const LineSink &sink) { return sink("new") && sink("é"); });
        QVERIFY(w.written);
        QCOMPARE(readFile(path), QByteArray("skipped\r\nnew\r\né\r\n"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("out.~txt"))), QByteArray("old\r\n"));
        // Without a front store or a backup, UTF-16LE output starts with the FF FE byte order mark
        // and writes each character, CR and LF included, as two bytes. The length is passed
        // because the bytes contain nulls.
        file.encoding = TextEncoding::Utf16LE;
        file.front = nullptr;
        file.backup.clear();
        QVERIFY(writeOutputFile(file, [](const LineSink &sink) { return sink("a"); }).written);
        QCOMPARE(readFile(path), QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8));
    }

    void outputFileInAMissingFolder()
    {
        // With a missing folder the producer is never called, nothing is written, and failure
        // holds a message.
        QTemporaryDir dir;
        const auto ansi = CodePage::get(1252);
        OutputFile file{dir.filePath(QStringLiteral("no/such/out.txt")), nullptr, TextEncoding::Utf8, ansi.get(), {}};
        bool produced = false;
        const OutputWrite w = writeOutputFile(file, [&](const LineSink &) { return produced = true; });
        QVERIFY(!w.written);
        QVERIFY(!produced);
        QVERIFY(!w.failure.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFixedLength)
#include "tst_fixedlength.moc"

// tabvou-cli filter through the real binary: the file written byte for byte, the closing
// message and the reported records, the list of marked rows, the refusal and the exit codes.

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Every test that does not write its own input reads this file and none writes to it. The
// expectations below take its records, in order, to be the seven byte strings built in
// saveAndDelete_data, so the caption line is row 1 and Eve is row 5.
const QString kCities = testsupport::dataPath(QStringLiteral("filter_cities.csv"));

} // namespace

// Each slot runs the binary with filter as the command, then checks the exit code, stdout, stderr
// and the bytes of any file it wrote.
class TestCliFilter : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot; dir_ is made once for the object, so a directory that could not be
    // made fails each test before any file is written.
    void init() { QVERIFY(dir_.isValid()); }
    void saveAndDelete_data();
    void saveAndDelete();
    void listsTheMarkedRows_data();
    void listsTheMarkedRows();
    void refusalWritesNothing();
    void startRowAndCaptions();
    void keepsTheEncoding();
    void turkishCaseRules_data();
    void turkishCaseRules();
    void usageErrors_data();
    void usageErrors();

private:
    // One directory for the whole object: files from one slot or data row stay for the next, which
    // is why saveAndDelete removes its target first.
    QTemporaryDir dir_;
};

void TestCliFilter::saveAndDelete_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("out");    // stdout lines
    QTest::addColumn<QByteArray>("written"); // OUT

    // The records exactly as stored, CRLF included: a written file holds each chosen record's raw
    // bytes, quotes and doubled quotes unchanged, not field values put back together.
    const QByteArray header = "name,city,note\r\n";
    const QByteArray smith = "\"Smith, John\",Lyon,first\r\n";
    const QByteArray ann = "Ann,lyon,\"say \"\"hi\"\"\"\r\n";
    const QByteArray bob = "Bob,,empty city\r\n";
    const QByteArray eve = "Eve\r\n";
    const QByteArray zoe = "Zo\xC3\xAB,Z\xC3\x9CRICH,x\r\n";
    const QByteArray fan = "\"Lyon Fan\",Paris,Lyon\r\n";

    // The whole line: any column, quotes included.
    QTest::newRow("save, whole line") << QStringList{"--text", "Lyon"} << QStringList{"Saved: 2 items"}
                                      << smith + fan;
    // Without --header the caption line is written only when it matches on its own; with it the
    // caption goes first and the count stays 2, so the caption is not counted.
    QTest::newRow("save, whole line, with the caption line")
        << QStringList{"--text", "Lyon", "--header"} << QStringList{"Saved: 2 items"} << header + smith + fan;
    // Whole-line text is matched against the raw bytes: John",Lyon spans the closing quote and the
    // comma of Smith's stored line.
    QTest::newRow("save, text across fields") << QStringList{"--text", "John\",Lyon"}
                                              << QStringList{"Saved: 1 items"} << smith;
    // One column: the record without it is reported and not written.
    QTest::newRow("save, one column, exact")
        << QStringList{"--text", "Lyon", "--col", "2", "--exact"}
        << QStringList{"Saved: 1 items", "Row 5: Eve"} << smith;
    // --exact compares the whole field and --ignore-case lets Ann's lyon match, while Eve, a
    // one-field record, has no column 2 and is reported on stdout and left out.
    QTest::newRow("save, one column, ignoring case")
        << QStringList{"--text", "lyon", "--col", "2", "--exact", "--ignore-case"}
        << QStringList{"Saved: 2 items", "Row 5: Eve"} << smith + ann;
    // No --text means empty text; on a column it marks only an empty field, here Bob's, even
    // without --exact.
    QTest::newRow("save, empty column") << QStringList{"--col", "2"}
                                        << QStringList{"Saved: 1 items", "Row 5: Eve"} << bob;
    // The field is compared after unquoting, so say "hi" matches Ann, yet Ann is written with her
    // doubled quotes as stored.
    QTest::newRow("save, doubled quotes are one in the value")
        << QStringList{"--text", "say \"hi\"", "--col", "3", "--exact"}
        << QStringList{"Saved: 1 items", "Row 5: Eve"} << ann;
    // Exact on the whole record: every missing column is one report.
    QTest::newRow("save, exact on the record") << QStringList{"--text", "x", "--exact"}
                                               << QStringList{"Saved: 1 items", "Row 5: Eve", "Row 5: Eve"}
                                               << zoe;
    // Case folding reaches beyond ASCII: Ü folds with ü, so ZÜRICH matches.
    QTest::newRow("save, capitals ignoring case")
        << QStringList{"--text", "z\xC3\xBCrich", "--ignore-case"} << QStringList{"Saved: 1 items"} << zoe;
    // With case kept nothing is marked and the expected content is empty.
    QTest::newRow("save, capitals with case") << QStringList{"--text", "z\xC3\xBCrich"}
                                              << QStringList{"Saved: 0 items"} << QByteArray();
    // Reversed keeps the five records without Lyon; the caption line is among them as an ordinary
    // unmatched record, with no --header given.
    QTest::newRow("save, reversed") << QStringList{"--text", "Lyon", "--invert"} << QStringList{"Saved: 5 items"}
                                    << header + ann + bob + eve + zoe;

    // Delete writes what is left: Smith and Ann go, while Eve is reported for lacking column 2 but
    // kept, since only marked records are dropped.
    QTest::newRow("delete, one column")
        << QStringList{"--text", "LYON", "--col", "2", "--exact", "--ignore-case", "--delete"}
        << QStringList{"Deleted: 2 items", "Row 5: Eve"} << header + bob + eve + zoe + fan;
    QTest::newRow("delete, whole line, reversed")
        << QStringList{"--text", "i", "--invert", "--delete"} << QStringList{"Deleted: 2 items"}
        << header + smith + ann + bob + fan;
    // The caption line is a record like any other to the delete.
    QTest::newRow("delete, the caption line")
        << QStringList{"--text", "name", "--delete", "--header"} << QStringList{"Deleted: 1 items"}
        << smith + ann + bob + eve + zoe + fan;
    // With nothing marked the output is still written, holding every record.
    QTest::newRow("delete, nothing marked")
        << QStringList{"--text", "nowhere", "--delete"} << QStringList{"Deleted: 0 items"}
        << header + smith + ann + bob + eve + zoe + fan;
}

void TestCliFilter::saveAndDelete()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, out);
    QFETCH(QByteArray, written);
    const QString target = dir_.filePath(QStringLiteral("out.csv"));
    // Removes the previous row's output so a stale file cannot satisfy the comparison below.
    QFile::remove(target);
    // Argument order: command, IN, OUT, then the options.
    const CliRun run = runCli(QStringList{"filter", kCities, target} + options);
    QCOMPARE(run.exitCode, 0);
    // stdout holds the count line first, then one Row line per reported record.
    QCOMPARE(run.lines(), out);
    // Reports go to stdout; stderr stays empty even when records are reported.
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readFile(target), written);
}

void TestCliFilter::listsTheMarkedRows_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("rows");
    // Rows count the caption line as 1: Smith is row 2, Lyon Fan row 7.
    QTest::newRow("whole line") << QStringList{"--text", "Lyon"} << QStringList{"2", "7"};
    // Column 2 only: Lyon Fan, row 7, has Lyon in columns 1 and 3 and is not marked, while Ann,
    // row 3, matches by folding.
    QTest::newRow("column, ignoring case")
        << QStringList{"--text", "LYON", "--col", "2", "--ignore-case"} << QStringList{"2", "3"};
    // The rule the bulk operations refuse marks no row.
    QTest::newRow("empty text, reversed") << QStringList{"--invert"} << QStringList{};
    // Empty text with no column marks nothing, and the run still exits 0.
    QTest::newRow("empty text") << QStringList{} << QStringList{};
    // Column 2 non-empty: Bob, row 4, is empty and Eve, row 5, lacks the column, so the reversal
    // marks neither.
    QTest::newRow("empty column, reversed: not the short record")
        << QStringList{"--col", "2", "--invert"} << QStringList{"1", "2", "3", "6", "7"};
}

void TestCliFilter::listsTheMarkedRows()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, rows);
    // --list takes no OUT; stdout carries only the row numbers, with no count line.
    const CliRun run = runCli(QStringList{"filter", kCities, "--list"} + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), rows);
}

void TestCliFilter::refusalWritesNothing()
{
    const QString target = dir_.filePath(QStringLiteral("kept.csv"));
    // Seeded content shows whether a refused run touched the target.
    QVERIFY(writeFile(target, "old content"));
    // The same refusal in save mode and in delete mode.
    for (const QStringList &mode : {QStringList{}, QStringList{"--delete"}}) {
        // --invert with empty text is the rule listsTheMarkedRows shows marking no row; saving or
        // deleting refuses it.
        const CliRun run = runCli(QStringList{"filter", kCities, target, "--invert"} + mode);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err, QByteArray("tabvou-cli: Enable filter or input filter text or load file\n"));
        QCOMPARE(readFile(target), QByteArray("old content"));
    }
}

void TestCliFilter::startRowAndCaptions()
{
    const QString in = dir_.filePath(QStringLiteral("titled.csv"));
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    // LF line ends, two title lines above the start row, and ';' between the fields.
    QVERIFY(writeFile(in, "Report\nmade today\nid;name\n1;Lyon\n2;Paris\n3;Lyon\n"));
    // --start-row 3 makes the third line the first record, which --header takes as the caption;
    // column 2 is the name after ';'.
    const CliRun run =
        runCli({"filter", in, out, "--start-row", "3", "--header", "--text", "Lyon", "--col", "2"});
    QCOMPARE(run.exitCode, 0);
    // The caption is not counted, only the two Lyon records; the written lines end in CRLF though
    // the input used LF.
    QCOMPARE(run.lines(), QStringList{"Saved: 2 items"});
    // The lines above the start row in their order, the caption line, the matches.
    QCOMPARE(readFile(out), QByteArray("Report\r\nmade today\r\nid;name\r\n1;Lyon\r\n3;Lyon\r\n"));

    // A caption line that matches is written twice: as the caption and as a match.
    const CliRun twice = runCli({"filter", in, out, "--start-row", "3", "--header", "--text", "name"});
    // The caption's own match is the one item counted.
    QCOMPARE(twice.lines(), QStringList{"Saved: 1 items"});
    QCOMPARE(readFile(out), QByteArray("Report\r\nmade today\r\nid;name\r\nid;name\r\n"));
}

void TestCliFilter::keepsTheEncoding()
{
    const QString in = dir_.filePath(QStringLiteral("utf16.csv"));
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    // köln and KÖLN in a UTF-16 input; ö and Ö must fold together for both to be deleted.
    QVERIFY(writeFile(in, utf16File(QStringLiteral("k\u00f6ln,1\r\nK\u00d6LN,2\r\nbonn,3\r\n"))));
    const CliRun run = runCli({"filter", in, out, "--text", "k\u00f6ln", "--ignore-case", "--delete"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), QStringList{"Deleted: 2 items"});
    // Only bonn remains, written back in the same encoding as the input.
    QCOMPARE(readFile(out), utf16File(QStringLiteral("bonn,3\r\n")));
}

void TestCliFilter::turkishCaseRules_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Turkish") << "tr_TR" << QStringList{"1", "3"};
    QTest::newRow("English") << "en_US" << QStringList{"2", "3"};
}

// Under Turkish rules the capital of i is İ and the small letter of I is ı.
void TestCliFilter::turkishCaseRules()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, rows);
    const QString in = dir_.filePath(QStringLiteral("cities.csv"));
    // Raw UTF-8 bytes: the first city starts with İ.
    QVERIFY(writeFile(in, "\xC4\xB0stanbul,1\nIstanbul,2\nistanbul,3\n"));
    const CliRun run =
        runCli({"filter", in, "--list", "--text", "istanbul", "--ignore-case", "--locale", locale, "--col", "1"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), rows);
}

void TestCliFilter::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Exit 2 for a command line that cannot run: no OUT, --list with OUT or with --delete, column
    // 0 since columns count from 1, --text without a value.
    QTest::newRow("no output file") << QStringList{"filter", kCities, "--text", "a"} << 2;
    QTest::newRow("list with an output file") << QStringList{"filter", kCities, "x.csv", "--list"} << 2;
    QTest::newRow("list and delete") << QStringList{"filter", kCities, "--list", "--delete"} << 2;
    QTest::newRow("column 0") << QStringList{"filter", kCities, "--list", "--col", "0"} << 2;
    QTest::newRow("text without value") << QStringList{"filter", kCities, "--list", "--text"} << 2;
    // Exit 1 for a failure met while running, here an input that cannot be opened.
    QTest::newRow("missing file") << QStringList{"filter", "/nonexistent/x.csv", "--list"} << 1;
}

void TestCliFilter::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    // Only silence on stdout and some text on stderr are checked; the message itself is not fixed.
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCliFilter)
#include "tst_clifilter.moc"

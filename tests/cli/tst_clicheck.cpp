// tabvou-cli check and repair through the real binary: the report, the exit codes scripts
// rely on, and what repair writes.

#include "../testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// The report without its last line, which holds the time it was made.
QStringList withoutTime(QStringList lines)
{
    // The last report line holds the time the report was made, so it is dropped before comparing.
    // When it is missing, a marker line is appended instead, so a report without its time line
    // fails the QCOMPARE instead of passing.
    if (!lines.isEmpty() && lines.last().startsWith(QStringLiteral("created at: ")))
        lines.removeLast();
    else
        lines << QStringLiteral("<no created at line>");
    return lines;
}

} // namespace

// Each slot runs the tabvou-cli binary through runCli and checks the exit code, the report lines
// and the files written. dir_ lives as long as the test object, so every test function shares one
// temporary folder, and files such as in.csv carry over from one function or data row to the next.
class TestCliCheck : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every test function, so each one fails here if the shared temporary folder
    // could not be made, instead of failing later on a write.
    void init() { QVERIFY(dir_.isValid()); }
    void checkReportsBadLines();
    void checkCleanFile();
    void separatorAndStartRow_data();
    void separatorAndStartRow();
    void usageAndFileErrors_data();
    void usageAndFileErrors();
    void repairWritesFileInItsEncoding();
    void repairFailureLeavesNothing();
    void recordsSpanningLines_data();
    void recordsSpanningLines();

private:
    QTemporaryDir dir_;
};

void TestCliCheck::checkReportsBadLines()
{
    // Relative on purpose: the report names the file as it was given.
    const CliRun run = runCli({"check", "check_line5.csv"}, testsupport::dataDir());
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(withoutTime(run.lines()),
             (QStringList{"Found: 2 errors in: check_line5.csv",
                          "(They had less/more columns than the first row which has 3 columns)", "",
                          "line 5: a,b,c,d [with: 4 columns]", "line 6: a [with: 1 columns]", "",
                          "Run [Edit] [Repair CSV File] to repair your file", ""}));
    // The error report goes to standard output; standard error stays empty even though the exit
    // code is not 0.
    QVERIFY(run.err.isEmpty());
}

void TestCliCheck::checkCleanFile()
{
    const QString path = dir_.filePath(QStringLiteral("clean.csv"));
    QVERIFY(writeFile(path, "x;y\n\"1;2\";3\n"));
    const CliRun run = runCli({"check", path});
    QCOMPARE(run.exitCode, 0);
    // The absolute path is echoed exactly as it was given.
    QCOMPARE(withoutTime(run.lines()), (QStringList{"No errors found in: " + path, ""}));
}

// Each row gives the file bytes, the extra options, the expected exit code and the first error
// line. That line is index 3 of the report, after the "Found" line, the column note and an empty
// line.
void TestCliCheck::separatorAndStartRow_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstError"); // empty: a clean report

    // With ";" detected, "a;b;c" sets 3 columns and "x;y" is an error. With --sep ",", each line
    // is a single value, so the file is clean.
    const QByteArray semicolons("a;b;c\nx;y\n");
    QTest::newRow("detected separator")
        << semicolons << QStringList{} << 3 << "line 2: x;y [with: 2 columns]";
    QTest::newRow("separator given") << semicolons << QStringList{"--sep", ","} << 0 << "";
    // "tab" names the tab character: "a\tb" has 2 columns and "c" has 1.
    QTest::newRow("tab") << QByteArray("a\tb\nc\n") << QStringList{"--sep", "tab"} << 3
                         << "line 2: c [with: 1 columns]";
    // No separator appears in the first line, so the comma is used. "abc" then sets 1 column and
    // "d,e" with 2 is the error.
    QTest::newRow("no separator found is comma")
        << QByteArray("abc\nd,e\n") << QStringList{} << 3 << "line 2: d,e [with: 2 columns]";
    // Lines above the start row are not checked, and lines count from the start row.
    const QByteArray titled("My title\na,b,c\n1,2\n1,2,3\n");
    QTest::newRow("start row") << titled << QStringList{"--start-row", "2"} << 3
                               << "line 2: 1,2 [with: 2 columns]";
    // Without a start row, "My title" sets 1 column, so "a,b,c" is already the first error.
    QTest::newRow("without start row")
        << titled << QStringList{} << 3 << "line 2: a,b,c [with: 3 columns]";
}

void TestCliCheck::separatorAndStartRow()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, firstError);

    const QString path = dir_.filePath(QStringLiteral("in.csv"));
    QVERIFY(writeFile(path, content));
    const CliRun run = runCli(QStringList{"check", path} + options);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList lines = run.lines();
    // A clean row only checks the report's first line.
    if (firstError.isEmpty()) {
        QCOMPARE(lines.value(0), "No errors found in: " + path);
    } else {
        // Guards lines.at(3) and prints the whole standard output if the report is too short.
        QVERIFY2(lines.size() > 3, run.out.constData());
        QCOMPARE(lines.at(3), firstError);
    }
}

// Exit code 2 marks a usage error (bad or missing arguments, a separator of more than one
// character, a start row below 1, repair without an output file). Exit code 1 marks a file that
// cannot be read: a missing file or a folder.
void TestCliCheck::usageAndFileErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");

    const QString data = testsupport::dataPath(QStringLiteral("check_line5.csv"));
    QTest::newRow("no file") << QStringList{"check"} << 2;
    QTest::newRow("two files") << QStringList{"check", data, data} << 2;
    QTest::newRow("unknown option") << QStringList{"check", data, "--fast"} << 2;
    QTest::newRow("long separator") << QStringList{"check", data, "--sep", ";;"} << 2;
    QTest::newRow("start row zero") << QStringList{"check", data, "--start-row", "0"} << 2;
    QTest::newRow("repair without output") << QStringList{"repair", data} << 2;
    QTest::newRow("missing file") << QStringList{"check", "/nonexistent/x.csv"} << 1;
    QTest::newRow("folder") << QStringList{"check", testsupport::dataDir()} << 1;
    QTest::newRow("repair missing file")
        << QStringList{"repair", "/nonexistent/x.csv", "/tmp/never.csv"} << 1;
}

// Every failure writes nothing to standard output and a message to standard error.
void TestCliCheck::usageAndFileErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

// The input is UTF-16 with CR LF line ends and a title line above the start row. With --start-row
// 2, "n,é,c" sets 3 columns. "1,2" is padded to "1,2," and "3,4,5,6" loses its fourth value to
// become "3,4,5". "7,8,9" stays as it is.
void TestCliCheck::repairWritesFileInItsEncoding()
{
    const QString in = dir_.filePath(QStringLiteral("in.csv"));
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(in, testsupport::utf16File(QStringLiteral("Title \u00e9\r\nn,\u00e9,c\r\n1,2\r\n3,4,5,6\r\n7,8,9\r\n"))));
    // The output already exists. Comparing all of its bytes afterwards shows that repair replaces
    // the old content rather than appending to it.
    QVERIFY(writeFile(out, "old content"));

    // Repair exits 0 even though it found errors, unlike check, which exits 3.
    const CliRun run = runCli({"repair", in, out, "--start-row", "2"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(withoutTime(run.lines()),
             (QStringList{"Found: 2 errors in: " + in,
                          "(They had less/more columns than the first row which has 3 columns)", "",
                          "Repaired line 2: 1,2 [with: 2 columns]",
                          "Repaired line 3: 3,4,5,6 [with: 4 columns]", "",
                          "Save your file before you go on", ""}));
    // The title line above the start row goes back in front, and the file keeps its encoding.
    QCOMPARE(readFile(out),
             testsupport::utf16File(QStringLiteral("Title \u00e9\r\nn,\u00e9,c\r\n1,2,\r\n3,4,5\r\n7,8,9\r\n")));

    // Checking the output with the same start row proves that the repair left no bad line.
    const CliRun again = runCli({"check", out, "--start-row", "2"});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.lines().value(0), "No errors found in: " + out);
}

// The output's folder does not exist, so saving fails. The run must exit 1, report on standard
// error and leave no output file behind.
void TestCliCheck::repairFailureLeavesNothing()
{
    const QString out = dir_.filePath(QStringLiteral("missing-folder/out.csv"));
    const CliRun run = runCli({"repair", testsupport::dataPath(QStringLiteral("check_line5.csv")), out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("Cannot save/create file"));
    QVERIFY(!QFile::exists(out));
}

// Each row gives the arguments, the exit code, the report lines and the bytes expected in the
// output file. The report gives each multi-line record's row number and its physical line range.
// Quoted line breaks show as spaces in the report.
void TestCliCheck::recordsSpanningLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("report");
    QTest::addColumn<QByteArray>("written"); // empty: nothing written

    const QString records = QStringLiteral("Records that span more than one line: 2");
    // The path is relative because recordsSpanningLines runs the binary in the data folder, so the
    // report echoes it that way.
    QTest::newRow("check") << QStringList{"check", "cli/spanning.csv"} << 3
                           << QStringList{"Found: 2 errors in: cli/spanning.csv", "", records,
                                          R"(Row 2: lines 2-3: 1,Ann,"first line second line")",
                                          R"(Row 5: lines 5-7: 3,"Eve ""E""","a b c")", "",
                                          "Run [Edit] [Repair CSV File] to repair your file", ""}
                           << QByteArray();
    // Without --join-lines the repair leaves the records' lines as they are.
    QTest::newRow("repair leaves them") << QStringList{"repair", "cli/spanning.csv", "OUT"} << 0
                                        << QStringList{"Found: 2 errors in: cli/spanning.csv", "", records,
                                                       R"(Row 2: lines 2-3: 1,Ann,"first line second line")",
                                                       R"(Row 5: lines 5-7: 3,"Eve ""E""","a b c")", "",
                                                       "Save your file before you go on", ""}
                                        << testsupport::readFile(testsupport::dataPath("cli/spanning.csv"));
    QTest::newRow("repair joins them")
        << QStringList{"repair", "cli/spanning.csv", "OUT", "--join-lines"} << 0
        << QStringList{"Found: 2 errors in: cli/spanning.csv", "", records,
                       R"(Row 2: joined lines 2-3: 1,Ann,"first line second line")",
                       R"(Row 4: joined lines 5-7: 3,"Eve ""E""","a b c")", "", "Save your file before you go on",
                       ""}
        << QByteArray("id,name,note\r\n1,Ann,\"first line second line\"\r\n2,Bob,plain\r\n"
                      "3,\"Eve \"\"E\"\"\",\"a b c\"\r\n4,Zoe,end\r\n");
    // --join-lines belongs only to repair, so check rejects it as a usage error (exit 2). The
    // report and written columns of this row are not used.
    QTest::newRow("check has no --join-lines") << QStringList{"check", "cli/spanning.csv", "--join-lines"} << 2
                                               << QStringList{} << QByteArray();
}

void TestCliCheck::recordsSpanningLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, report);
    QFETCH(QByteArray, written);

    const QString out = dir_.filePath(QStringLiteral("joined.csv"));
    // The output path is the same for every row and the folder persists, so the file is removed
    // first. This keeps one row's output from being read back by a later row that writes nothing.
    QFile::remove(out);
    // The rows name the output "OUT", and the temporary path is filled in here.
    args.replaceInStrings(QStringLiteral("OUT"), out);
    // Running in the data folder lets the relative fixture path resolve.
    const CliRun run = runCli(args, testsupport::dataDir());
    QCOMPARE(run.exitCode, exitCode);
    // A usage error has no report or output to compare.
    if (exitCode == 2)
        return;
    QCOMPARE(withoutTime(run.lines()), report);
    QCOMPARE(readFile(out), written);
    // Joined, the file is clean.
    if (args.contains(QStringLiteral("--join-lines")))
        QCOMPARE(runCli({"check", out}).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_clicheck.moc"

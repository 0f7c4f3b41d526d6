// tabvou-cli import and preview through the real binary: the file written byte for byte, the
// lines printed, and the exit codes of refusals and wrong usage.

#include "../testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Path of the shared fixed-width fixture. Rows of imports and preview that leave content empty run
// against it instead of a file written into the temporary directory. Its second line holds the
// captions Code, Name and Qty, which is why the imports start at row 2.
const QString kFixed = testsupport::dataPath(QStringLiteral("cli/fixed-width.txt"));

} // namespace

class TestCliImport : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. A temporary directory that could not be created would make
    // every later path meaningless, so the test stops here.
    void init() { QVERIFY(dir_.isValid()); }
    void imports_data();
    void imports();
    void crippledRowKeepsEncodingAndControls();
    void refusals_data();
    void refusals();
    void preview_data();
    void preview();

private:
    // Always writes to the same in.txt, so each call replaces the previous input. QVERIFY returns
    // from the function and so only fits void functions; a failed write therefore ends the whole
    // test program with qFatal.
    QString in(const QByteArray &content)
    {
        const QString path = dir_.filePath(QStringLiteral("in.txt"));
        if (!writeFile(path, content))
            qFatal("cannot write the input");
        return path;
    }
    // The one output path of the import rows; each successful run overwrites what the previous row
    // left there.
    QString out() const { return dir_.filePath(QStringLiteral("out.csv")); }

    QTemporaryDir dir_;
};

// Each row gives the input (empty for the fixture), the options after IN and OUT, and the exact
// bytes OUT must hold afterwards.
void TestCliImport::imports_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the fixed-width fixture
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");

    // The expected file for start row 2: comma separated with CRLF line ends, and a field holding
    // a comma or quotes is quoted with its quotes doubled. D4 has nothing in the other two
    // columns, so it ends in two empty fields.
    const QByteArray fixedResult("Code,Name,Qty\r\n"
                                 "A01,Crème brûlée,12\r\n"
                                 "B777,Smørbrød,3\r\n"
                                 "C3,\"Café, \"\"noir\"\"\",150\r\n"
                                 "D4,,\r\n");
    // The commas of the marked row in the next row stand at characters 7 and 21, the same cuts as
    // --pos 7 21. That is why both rows expect fixedResult.
    QTest::newRow("fixed, typed positions")
        << QByteArray() << QStringList{"--kind", "fixed", "--start-row", "2", "--pos", "7 21"} << fixedResult;
    QTest::newRow("fixed, marked row")
        << QByteArray()
        << QStringList{"--kind", "fixed", "--start-row", "2", "--marked", "Code  ,Name         ,Qty"}
        << fixedResult;
    // Start row 5 keeps only the fixture's last two lines, so no caption line is written. --quote
    // all quotes every value but leaves D4's empty fields empty, while the next row's
    // --quote-empty writes them as "".
    QTest::newRow("fixed, semicolon and quote mode")
        << QByteArray()
        << QStringList{"--kind", "fixed", "--start-row", "5", "--pos", "7 21", "--sep", ";", "--quote", "all"}
        << QByteArray("\"C3\";\"Café, \"\"noir\"\"\";\"150\"\r\n\"D4\";;\r\n");
    QTest::newRow("fixed, quote mode writes empty fields as quotes")
        << QByteArray() << QStringList{"--kind", "fixed", "--start-row", "6", "--pos", "7 21", "--quote", "all",
                                       "--quote-empty"}
        << QByteArray("\"D4\",\"\",\"\"\r\n");
    // Delimited import from row 3 copies each line as it stands, with its spaces, quotes and the
    // empty line. Only the line ends change: LF becomes CRLF, and the last line, which has none,
    // gets one.
    QTest::newRow("delimited from row 3: the lines as they are")
        << QByteArray("title\nhead;er\n\"a;1\" ; b\n\n x;y") << QStringList{"--kind", "delim", "--start-row", "3"}
        << QByteArray("\"a;1\" ; b\r\n\r\n x;y\r\n");
    // The blanks of marked row 1 ("abc def ghi") set pieces of three characters, and a blank
    // follows each piece. 123456789 becomes 123 456 789; 12 456 becomes "12 " plus a blank, then
    // 456 plus a blank at its end. Row 1 itself lies before the start row and is not written.
    QTest::newRow("blanks from a marked row of the file")
        << QByteArray("abc def ghi\r\n123456789\r\n12 456\r\n") << QStringList{"--kind", "blanks", "--row", "1",
                                                                             "--start-row", "2"}
        << QByteArray("123 456 789\r\n12  456 \r\n");
    // Five accented characters cut after the 2nd and 4th character give the marked text back.
    // Positions therefore count characters, not the bytes of their encoding.
    QTest::newRow("blanks typed, accents count as characters")
        << QByteArray("ééééé\r\n") << QStringList{"--kind", "blanks", "--marked", "éé éé é"}
        << QByteArray("éé éé é\r\n");
    // Position 4 cuts after three characters, so the accented one stays in the first piece. Both
    // the input and the expected file pass through utf16File, so the output must keep that
    // encoding.
    QTest::newRow("UTF-16 stays UTF-16")
        << utf16File(QStringLiteral("ab\u00e9cd\r\n")) << QStringList{"--kind", "fixed", "--pos", "4", "--sep", "tab"}
        << utf16File(QStringLiteral("ab\u00e9\tcd\r\n"));
}

// Success means exit 0, nothing on stdout and OUT equal to the expected bytes. stderr is shown
// when the exit code is not 0.
void TestCliImport::imports()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    const QString source = content.isEmpty() ? kFixed : in(content);
    const CliRun run = runCli(QStringList{"import", source, out()} + options);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(out()), expected);
}

// Import with the same path as input and output repairs the file in place. The marked text
// replaces row 1 whole, escape and tab included, and the file keeps its UTF-16 encoding.
void TestCliImport::crippledRowKeepsEncodingAndControls()
{
    const QString source = in(utf16File(QStringLiteral("n\u00e9,b\r\n1,2,3\r\n4,5,6\r\n")));
    // The row as repaired holds an escape and a tab of its own: they stay.
    const CliRun run = runCli(
        {"import", source, source, "--kind", "crippled", "--row", "1", "--marked", "n\u00e9,b\x1b\t,"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readFile(source), utf16File(QStringLiteral("n\u00e9,b\x1b\t,\r\n1,2,3\r\n4,5,6\r\n")));

    // No row: the file is written as it was read.
    const CliRun unchanged = runCli({"import", source, out(), "--kind", "crippled"});
    QCOMPARE(unchanged.exitCode, 0);
    QCOMPARE(readFile(out()), readFile(source));
}

// Exit code 1 marks refusals that depend on the file read (rows past its end, an empty file). Exit
// code 2 marks options that cannot be parsed or used together. message needs only to appear
// somewhere in stderr.
void TestCliImport::refusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message"); // part of stderr

    // Three lines, so row 4 is the first row past the end, whether a start row or a marked row.
    const QByteArray three("a b\r\n1 2\r\n3 4\r\n");
    QTest::newRow("delimited start row past the end")
        << three << QStringList{"--kind", "delim", "--start-row", "4"} << 1 << QByteArray("Select a row to start form");
    QTest::newRow("blanks start row past the end")
        << three << QStringList{"--kind", "blanks", "--row", "1", "--start-row", "9"} << 1
        << QByteArray("Please select row(s)");
    QTest::newRow("blanks marked row past the end")
        << three << QStringList{"--kind", "blanks", "--row", "4"} << 1 << QByteArray("Please select row(s)");
    QTest::newRow("fixed start row past the end")
        << three << QStringList{"--kind", "fixed", "--pos", "2", "--start-row", "5"} << 1
        << QByteArray("An error occured, set the correct separator try again");
    QTest::newRow("crippled row past the end")
        << three << QStringList{"--kind", "crippled", "--row", "4", "--marked", "x"} << 1
        << QByteArray("not a row of the file");
    QTest::newRow("empty file") << QByteArray() << QStringList{"--kind", "delim"} << 1 << QByteArray("File is empty");
    QTest::newRow("positions not ascending")
        << three << QStringList{"--kind", "fixed", "--pos", "45 1"} << 2 << QByteArray("--pos takes");
    QTest::newRow("position zero") << three << QStringList{"--kind", "fixed", "--pos", "0 4"} << 2
                                   << QByteArray("--pos takes");
    QTest::newRow("position not a number") << three << QStringList{"--kind", "fixed", "--pos", "4 x"} << 2
                                           << QByteArray("--pos takes");
    QTest::newRow("no kind") << three << QStringList{} << 2 << QByteArray("--kind takes");
    QTest::newRow("unknown kind") << three << QStringList{"--kind", "csv"} << 2 << QByteArray("--kind takes");
    // The fixed kind takes its cuts either from --pos or from a marked row, and giving both is a
    // usage error.
    QTest::newRow("positions twice over") << three << QStringList{"--kind", "fixed", "--pos", "2", "--row", "1"}
                                          << 2 << QByteArray("--kind fixed takes");
    QTest::newRow("blanks without a marked row") << three << QStringList{"--kind", "blanks"} << 2
                                                 << QByteArray("--kind blanks takes");
    QTest::newRow("an option the kind has no use for")
        << three << QStringList{"--kind", "delim", "--pos", "3"} << 2 << QByteArray("--pos is not used");
    QTest::newRow("crippled row without its text")
        << three << QStringList{"--kind", "crippled", "--row", "1"} << 2 << QByteArray("together");
    // Import has no --no-trim at all, so the option is rejected as unknown rather than ignored.
    QTest::newRow("no trimming option: pieces are always trimmed")
        << three << QStringList{"--kind", "fixed", "--pos", "2", "--no-trim"} << 2 << QByteArray("unknown option");
}

// Every row writes its own input, even the empty file, then imports into refused.csv. A refusal
// must leave nothing on stdout and must never create that file.
void TestCliImport::refusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    const QString source = in(content);
    const QString refused = dir_.filePath(QStringLiteral("refused.csv"));
    const CliRun run = runCli(QStringList{"import", source, refused} + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(refused));
}

// Each row gives the options after the file, the exit code and the exact stdout. Printed lines end
// in LF whatever line ends the file has.
void TestCliImport::preview_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the fixed-width fixture
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("two rows") << QByteArray() << QStringList{"--rows", "2"} << 0
                              << QByteArray("Stock report 2024\nCode  Name         Qty\n");
    // Without --rows the binary prints more than two lines, so a two-line file is printed whole,
    // and its last line gets an LF though the file has none.
    QTest::newRow("fewer lines than rows") << QByteArray("a\r\nb") << QStringList{} << 0 << QByteArray("a\nb\n");
    QTest::newRow("UTF-16, controls kept")
        << utf16File(QStringLiteral("\u00e9\x1b\tx\r\ny\r\n")) << QStringList{"--rows", "1"} << 0
        << QByteArray("é\x1b\tx\n");
    // An empty file is refused with exit 1 and prints nothing. Its content is empty, but preview
    // only uses the fixture for exit code 0, so this row gets its own empty file.
    QTest::newRow("empty file") << QByteArray("") << QStringList{} << 1 << QByteArray();
    // --rows is accepted only from 1 to 10000: 0 and 10001 are usage errors with exit code 2.
    QTest::newRow("rows 0") << QByteArray("a") << QStringList{"--rows", "0"} << 2 << QByteArray();
    QTest::newRow("rows beyond 10000") << QByteArray("a") << QStringList{"--rows", "10001"} << 2 << QByteArray();
}

void TestCliImport::preview()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    // An empty content stands for the fixture only in successful rows; the failing empty-file row
    // writes a zero-byte file instead.
    const QString file = content.isEmpty() && exitCode == 0 ? kFixed : in(content);
    const CliRun run = runCli(QStringList{"preview", file} + options);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, output);
    // stderr stays empty exactly when the run succeeds, and each failing row must write something
    // there.
    QCOMPARE(run.err.isEmpty(), exitCode == 0);
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cliimport.moc"

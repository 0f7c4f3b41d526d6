// The command lines of both programs through the built binaries: tabvou answers --help and
// --version without a display and without writing a file, refuses wrong options; tabvou-cli
// prints its usage lines on request and reads --code-page like any option.

#include "headlessrun.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Path of the window program, taken from TABVOU_APP_PATH; it is empty when the variable is unset.
QString appPath()
{
    return qEnvironmentVariable("TABVOU_APP_PATH");
}

// Lists every file below the folder with full paths, searching subfolders and including hidden and
// system files; an empty list proves that a run wrote nothing there.
QStringList filesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// This usage line opens the --help output and follows the error line of each refusal.
const QByteArray kUsage = "usage: tabvou [--help] [--version] [--] [FILE]\n";

} // namespace

// Runs both built programs and compares exit codes with exact stdout and stderr: tabvou without a
// display in a temporary working folder, and tabvou-cli through runProgram.
class TestCommandLines : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void windowProgramAnswersWithoutDisplay_data();
    void windowProgramAnswersWithoutDisplay();
    void windowProgramRefuses_data();
    void windowProgramRefuses();
    void cliHelp_data();
    void cliHelp();
    void cliHelpRefuses_data();
    void cliHelpRefuses();
    void cliUsageErrorShowsTheCommandsLine();
    void codePageIsAnOption_data();
    void codePageIsAnOption();
    void codePageAsAValueIsText();

private:
    QTemporaryDir dir_;
};

void TestCommandLines::windowProgramAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("help") << QStringList{"--help"} << kUsage;
    // --help is honoured even after a file name.
    QTest::newRow("help after a file") << QStringList{"a.csv", "--help"} << kUsage;
    // The version output must be exactly this line and nothing more.
    QTest::newRow("version") << QStringList{"--version"} << QByteArray("tabvou 3.0.0 rc4\n");
}

void TestCommandLines::windowProgramAnswersWithoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, start);
    QElapsedTimer timer;
    timer.start();
    // The temporary folder is the working folder, so anything the program writes relative to it is
    // caught by filesUnder.
    const CliRun run = runWithoutDisplay(appPath(), args, dir_.path());
    // An answer that takes 2000 ms or more fails the row, with the elapsed time as the message.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(start), run.out.constData());
    QCOMPARE(run.err, QByteArray());
    // The entry "--  " has two trailing spaces so that it matches only the line for the bare --
    // option, not the lines for --help and --version, which also begin with a newline, two spaces
    // and "--".
    if (args.contains(QStringLiteral("--help"))) {
        // One line per option after the usage line.
        for (const char *option : {"--help", "--version", "--  ", "FILE"})
            QVERIFY2(run.out.contains(QByteArray("\n  ") + option), option);
    } else {
        // Without --help the whole of stdout must be the version line.
        QCOMPARE(run.out, start);
    }
    // Neither answer may write a file in the working folder.
    QCOMPARE(filesUnder(dir_.path()), QStringList());
}

void TestCommandLines::windowProgramRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("unknown option") << QStringList{"--x"} << QByteArray("unknown option --x");
    QTest::newRow("unknown short option") << QStringList{"-q", "a.csv"} << QByteArray("unknown option -q");
    QTest::newRow("second file") << QStringList{"a.csv", "b.csv"}
                                 << QByteArray("only one FILE can be opened, got also b.csv");
    // After -- every argument is a file name, so --help becomes a second file.
    QTest::newRow("second file after --") << QStringList{"--", "a.csv", "--help"}
                                          << QByteArray("only one FILE can be opened, got also --help");
    // -style takes a value, so at the end of the line it is refused rather than read as a file.
    QTest::newRow("toolkit option without its value")
        << QStringList{"a.csv", "-style"} << QByteArray("option -style needs a value");
}

void TestCommandLines::windowProgramRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, fault);
    const CliRun run = runWithoutDisplay(appPath(), args, dir_.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    // stderr must be exactly the program name, the fault, a newline and the usage line.
    QCOMPARE(run.err, QByteArray("tabvou: ") + fault + "\n" + kUsage);
    QCOMPARE(filesUnder(dir_.path()), QStringList());
}

void TestCommandLines::cliHelp_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected"); // empty: the whole list
    QTest::newRow("--help") << QStringList{"--help"} << QByteArray();
    QTest::newRow("help") << QStringList{"help"} << QByteArray();
    // With a command name, help prints only that command's usage line.
    QTest::newRow("help CMD") << QStringList{"help", "dedupe"}
                              << QByteArray("usage: tabvou-cli dedupe IN OUT [--cols LIST] [--dups FILE] "
                                            "[--sep C|tab] [--start-row N] [--locale NAME]\n");
    // --help wins here even after a file argument, and prints only convert's usage line.
    QTest::newRow("CMD --help") << QStringList{"convert", "a.csv", "--help"}
                                << QByteArray("usage: tabvou-cli convert IN OUT [--sep C|tab] [--to-sep "
                                              "C|tab] [--encoding 0-4] [--quote none|all|alpha] "
                                              "[--quote-empty] [--no-trim] [--start-row N]\n");
    QTest::newRow("--version") << QStringList{"--version"} << QByteArray("tabvou-cli 3.0.0 rc4\n");
}

void TestCommandLines::cliHelp()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);
    const CliRun run = runProgram(cliPath(), args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    if (!expected.isEmpty()) {
        QCOMPARE(run.out, expected);
        return;
    }
    // The list tabvou-cli prints without arguments, without the error line in front.
    const CliRun bare = runProgram(cliPath(), {});
    // With no arguments, tabvou-cli exits 2 and writes the error line and then the list to stderr;
    // the text after the first newline must match the --help output byte for byte.
    QCOMPARE(bare.exitCode, 2);
    QVERIFY(bare.err.startsWith("tabvou-cli: no command given\n"));
    QCOMPARE(run.out, bare.err.mid(bare.err.indexOf('\n') + 1));
    QVERIFY(run.out.startsWith("usage: tabvou-cli COMMAND"));
    QVERIFY(run.out.contains("\n  tabvou-cli convert IN OUT"));
}

void TestCommandLines::cliHelpRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    // Help for an unknown command is refused with exit 2 and nothing on stdout.
    QTest::newRow("help of an unknown command") << QStringList{"help", "frobnicate"}
                                                << QByteArray("tabvou-cli: unknown command frobnicate\n");
    // The unknown command is rejected before --help is acted on.
    QTest::newRow("unknown command") << QStringList{"frobnicate", "--help"}
                                     << QByteArray("tabvou-cli: unknown command frobnicate\n");
    QTest::newRow("unknown option first") << QStringList{"--frobnicate"}
                                          << QByteArray("tabvou-cli: unknown option --frobnicate\n");
}

void TestCommandLines::cliHelpRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const CliRun run = runProgram(cliPath(), args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    // Only the start of stderr is fixed; lines after the message are not compared.
    QVERIFY2(run.err.startsWith(message), run.err.constData());
}

void TestCommandLines::cliUsageErrorShowsTheCommandsLine()
{
    // Wrong usage of one command names that command's usage, not the whole list.
    const CliRun run = runProgram(cliPath(), {"blanks", "a.csv"});
    QCOMPARE(run.exitCode, 2);
    // blanks needs both IN and OUT, so one file gives the count message followed by blanks' own
    // usage line rather than the full list.
    QCOMPARE(run.err, QByteArray("tabvou-cli: expected 2 file argument(s), got 1\n"
                                 "usage: tabvou-cli blanks IN OUT [--start-row N]\n"));
}

void TestCommandLines::codePageIsAnOption_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    // 0xA5 is "¥" in code page 1252 and "Ą" in 1250.
    QTest::newRow("default") << QStringList{"fields", "IN"} << 0 << QByteArray("[\"a\",\"\xC2\xA5\"]\n");
    // --code-page is read before the command word as well as after the file; in both places 1250
    // turns the byte into the other character.
    QTest::newRow("before the command") << QStringList{"--code-page", "1250", "fields", "IN"} << 0
                                        << QByteArray("[\"a\",\"\xC4\x84\"]\n");
    QTest::newRow("after the file") << QStringList{"fields", "IN", "--code-page", "1250"} << 0
                                    << QByteArray("[\"a\",\"\xC4\x84\"]\n");
    // After --, "--code-page" is the input file's name; no such file exists, so loading fails with
    // exit 1 and nothing on stdout.
    QTest::newRow("as a file name after --")
        << QStringList{"fields", "--", "--code-page"} << 1 << QByteArray();
    // An unknown code page is a command-line error: exit 2, followed by the usage line of fields.
    QTest::newRow("no such code page") << QStringList{"fields", "IN", "--code-page", "77"} << 2
                                       << QByteArray();
}

void TestCommandLines::codePageIsAnOption()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    const QString in = dir_.filePath(QStringLiteral("ansi.csv"));
    // One CRLF record whose second field is the single byte 0xA5, so the code page alone decides
    // how it is read.
    QVERIFY(writeFile(in, "a,\xA5\r\n"));
    // The anchored pattern replaces only an argument that is exactly IN with the file's path,
    // leaving "fields" and the option names alone.
    args.replaceInStrings(QRegularExpression(QStringLiteral("^IN$")), in);
    const CliRun run = runProgram(cliPath(), args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // Rows with exit 1 or exit 2 also check the start of stderr; rows with exit 0 leave stderr
    // unchecked.
    if (exitCode == 1)
        QVERIFY2(run.err.startsWith("tabvou-cli: Error with loading --code-page"), run.err.constData());
    if (exitCode == 2)
        QVERIFY2(run.err.startsWith("tabvou-cli: code page 77 is not available\nusage: tabvou-cli fields"),
                 run.err.constData());
}

void TestCommandLines::codePageAsAValueIsText()
{
    const QString in = dir_.filePath(QStringLiteral("in.csv"));
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(in, "a\r\n"));
    // --value takes the next argument as its value even when it looks like an option, so
    // "--code-page" becomes the new column's text.
    const CliRun run = runProgram(cliPath(), {"add-column", in, out, "--value", "--code-page"});
    QCOMPARE(run.exitCode, 0);
    // The added field follows a comma, and the line ends in CRLF.
    QCOMPARE(readFile(out), QByteArray("a,--code-page\r\n"));
}

QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_commandlines.moc"

/*
 * Runs the real tabvou-cli binary for its info, fields and convert commands and for its argument
 * and file errors, then compares exit codes, standard output, standard error and the bytes of
 * written files. The local cli helper starts testsupport::cliPath() with the given arguments and
 * collects both output streams. The data-driven tests pair each _data table with a slot that
 * fetches its columns. Output files go into the shared temporary folder dir_, and every convert
 * row writes the same out.csv again.
 */
#include "../testsupport.h"

#include <QProcess>

namespace {

// The outcome of one run, where exitCode stays -1 unless the process ended normally.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 60 seconds and ignores whether waitForFinished succeeded, so the exit status decides
// which exit code is reported.
Run cli(const QStringList &args)
{
    QProcess p;
    p.start(testsupport::cliPath(), args);
    p.waitForFinished(60000);
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
               p.readAllStandardError()};
}

} // namespace

class TestCliDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Each row gives the full argument list and the exact standard output. With --start-row 3 the
    // two header lines count as skipped and only the two lines after them are counted. Without
    // that option the same file yields no separator, one field and four lines.
    void info_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("semicolons, UTF-8") << QStringList{"info", testsupport::dataPath("cli/semicolon.csv")}
                                          << QByteArray("encoding: 3\nlines: 3\nskipped: 0\nseparator: ;\nfields: 3\nspanning records: 0\n");
        QTest::newRow("tab after two header lines")
            << QStringList{"info", testsupport::dataPath("cli/tabs-with-header.csv"), "--start-row", "3"}
            << QByteArray("encoding: 2\nlines: 2\nskipped: 2\nseparator: tab\nfields: 3\nspanning records: 0\n");
        QTest::newRow("no separator")
            << QStringList{"info", testsupport::dataPath("cli/tabs-with-header.csv")}
            << QByteArray("encoding: 2\nlines: 4\nskipped: 0\nseparator: none\nfields: 1\nspanning records: 0\n");
        // A quoted value with a line break makes its record lie on several lines.
        QTest::newRow("records spanning lines")
            << QStringList{"info", testsupport::dataPath("cli/spanning.csv")}
            << QByteArray("encoding: 4\nlines: 8\nskipped: 0\nseparator: ,\nfields: 3\nspanning records: 2\n");
    }

    void info()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, output);
        const Run r = cli(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    void fields()
    {
        const Run r = cli({"fields", testsupport::dataPath("cli/semicolon.csv")});
        QCOMPARE(r.exitCode, 0);
        // Each record is printed as a bracketed list of quoted fields, with an inner double quote
        // escaped as \".
        QCOMPARE(QString::fromUtf8(r.out),
                 QStringLiteral("[\"name\",\"city\",\"amount\"]\n"
                                "[\"Müller, K.\",\"Köln\",\"1.234,5\"]\n"
                                "[\"Smith\",\"Say \\\"hi\\\"\",\"7\"]\n"));
        // Forcing "," on the semicolon file leaves the first data record, at index 1 of the split,
        // as one field that still holds the semicolons.
        const Run comma = cli({"fields", testsupport::dataPath("cli/semicolon.csv"), "--sep", ","});
        QCOMPARE(comma.out.split('\n').at(1), QByteArray("[\"Müller, K.;Köln;1.234,5\"]"));
    }

    // The options are appended after IN and OUT. Every expected file ends its lines with CRLF. In
    // plain mode only the values holding the separator or a quote are quoted, and inner quotes are
    // doubled.
    void convert_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("to comma, plain")
            << QStringList{"--to-sep", ","}
            << QByteArray("name,city,amount\r\n\"Müller, K.\",Köln,\"1.234,5\"\r\nSmith,\"Say \"\"hi\"\"\",7\r\n");
        const QString utf16 = QStringLiteral("\"name\"\t\"city\"\t\"amount\"\r\n\"Müller, K.\"\t\"Köln\"\t\"1.234,5\"\r\n"
                                             "\"Smith\"\t\"Say \"\"hi\"\"\"\t\"7\"\r\n");
        // The expected bytes are FF FE followed by the QString's 16-bit code units taken as raw
        // bytes.
        QTest::newRow("quote all, UTF-16 LE")
            << QStringList{"--quote", "all", "--encoding", "0", "--to-sep", "tab"}
            << (QByteArray("\xFF\xFE") +
                QByteArray(reinterpret_cast<const char *>(utf16.utf16()), 2 * utf16.size()));
        // Without --to-sep the source's ";" stays. Here "1.234,5" and "7" stay bare while the
        // other values are quoted.
        QTest::newRow("alpha, keeps the source separator")
            << QStringList{"--quote", "alpha", "--encoding", "3"}
            << QByteArray("\"name\";\"city\";\"amount\"\r\n\"Müller, K.\";\"Köln\";1.234,5\r\n\"Smith\";\"Say \"\"hi\"\"\";7\r\n");
    }

    void convert()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, written);
        const QString out = dir_.filePath("out.csv");
        const Run r = cli(QStringList{"convert", testsupport::dataPath("cli/semicolon.csv"), out} + options);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(testsupport::readFile(out), written);
    }

    // The lines above the start row are copied to the front as they are, and the expected file
    // begins with the UTF-8 byte order mark.
    void convertKeepsSkippedLinesInFront()
    {
        const QString out = dir_.filePath("skip.csv");
        const Run r = cli({"convert", testsupport::dataPath("cli/tabs-with-header.csv"), out, "--start-row", "3",
                           "--to-sep", ";", "--quote-empty"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(testsupport::readFile(out), QByteArray("\xEF\xBB\xBFh1\r\nh2\r\na;b;c\r\n1;2;3\r\n"));
    }

    // Exit code 2 marks arguments the parser refuses, so "x.csv" is never opened. Exit code 1
    // marks failures after parsing: a missing file, a folder, or a start row past the end.
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("missing file argument") << QStringList{"info"} << 2;
        QTest::newRow("unknown option") << QStringList{"info", "x.csv", "--bogus"} << 2;
        QTest::newRow("bad start row") << QStringList{"info", "x.csv", "--start-row", "zero"} << 2;
        QTest::newRow("bad separator") << QStringList{"fields", "x.csv", "--sep", ";;"} << 2;
        QTest::newRow("bad quote mode") << QStringList{"convert", "a", "b", "--quote", "some"} << 2;
        QTest::newRow("missing file") << QStringList{"info", "/no/such/file.csv"} << 1;
        QTest::newRow("folder") << QStringList{"fields", "/tmp"} << 1;
        QTest::newRow("start row beyond the end")
            << QStringList{"info", testsupport::dataPath("cli/semicolon.csv"), "--start-row", "9"} << 1;
    }

    // Every error leaves standard output empty. A code-1 error is exactly one line on standard
    // error, and a code-2 error includes the usage text.
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Run r = cli(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
        if (exitCode == 1)
            QCOMPARE(r.err.count('\n'), 1);
        else
            QVERIFY(r.err.contains("usage:"));
    }

    // A convert that can't write leaves an existing target untouched and nothing beside it.
    void failedConvertLeavesTargetAlone()
    {
        // The first run fails on its input, and the target must keep its bytes. The second run
        // names the folder itself as the target. Listing with QDir::Hidden then shows only
        // existing.csv, so no temporary file, dotted or not, is left behind.
        QVERIFY(QDir(dir_.path()).mkpath("ro"));
        const QString out = dir_.filePath("ro/existing.csv");
        QVERIFY(testsupport::writeFile(out, "precious\r\n"));
        const Run missing = cli({"convert", "/no/such/input.csv", out});
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(testsupport::readFile(out), QByteArray("precious\r\n"));

        const Run intoFolder = cli({"convert", testsupport::dataPath("cli/semicolon.csv"), dir_.filePath("ro")});
        QCOMPARE(intoFolder.exitCode, 1);
        QCOMPARE(QDir(dir_.filePath("ro")).entryList(QDir::Files | QDir::Hidden), QStringList{"existing.csv"});
    }
};

QTEST_GUILESS_MAIN(TestCliDocument)
#include "tst_cli_document.moc"

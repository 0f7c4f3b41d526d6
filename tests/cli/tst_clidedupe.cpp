// tabvou-cli dedupe and blanks through the real binary: the files written byte for byte,
// the closing message and the exit codes.

#include "../testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Each data row runs the binary once and checks its exit code, stdout, stderr and the bytes of
// every file it writes. The one QTemporaryDir lives as long as the object, so every case shares
// the same folder. Later cases overwrite in.csv, out.csv and dups.csv from earlier ones.
class TestCliDedupe : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every case; the folder is made once with the object, so this only repeats the
    // check that it exists.
    void init() { QVERIFY(dir_.isValid()); }
    void dedupe_data();
    void dedupe();
    void duplicatesFileInTheDocumentsEncoding();
    void localeDecidesHowCaseFolds_data();
    void localeDecidesHowCaseFolds();
    void outMayBeIn();
    void blanks_data();
    void blanks();
    void refusals_data();
    void refusals();

private:
    // Joins a bare file name to the shared temporary folder; nothing is created on disk here.
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// An empty "in" selects dups_cities.csv; any other value is written to in.csv first. "out" and
// "dups" are the exact bytes expected in the kept and removed files, in file order. Every written
// line ends in CRLF whatever the input used.
void TestCliDedupe::dedupe_data()
{
    QTest::addColumn<QByteArray>("in"); // empty: the cities fixture
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("dups");
    QTest::addColumn<QString>("message");

    // Whole raw lines: letter case is ignored, quoting and full-width letters are not.
    QTest::newRow("whole lines") << QByteArray() << QStringList{}
                                 << QByteArray("id,city,n\r\n1,Oslo,x\r\n2,OSLO,x\r\n\"1\",Oslo,x\r\n3,Gdańsk,y\r\n"
                                               "4,GDAŃSK,y\r\n5,Ｏｓｌｏ,x\r\n")
                                 << QByteArray("1,Oslo,x\r\n1,oslo,X\r\n") << "Removed 2 duplicates";
    // Only the city is compared: Oslo keeps its first line and its four case variants go, Gdańsk
    // keeps one, and the full-width Ｏｓｌｏ stays because it differs. That makes 5 removed, one per
    // line of "dups".
    QTest::newRow("one column") << QByteArray() << QStringList{"--cols", "2"}
                                << QByteArray("id,city,n\r\n1,Oslo,x\r\n3,Gdańsk,y\r\n5,Ｏｓｌｏ,x\r\n")
                                << QByteArray("2,OSLO,x\r\n1,Oslo,x\r\n1,oslo,X\r\n\"1\",Oslo,x\r\n4,GDAŃSK,y\r\n")
                                << "Removed 5 duplicates";
    // Values compare as values: a quoted 1 is a 1.
    QTest::newRow("two columns as a list")
        << QByteArray() << QStringList{"--cols", "3,1,1"}
        << QByteArray("id,city,n\r\n1,Oslo,x\r\n2,OSLO,x\r\n3,Gdańsk,y\r\n4,GDAŃSK,y\r\n5,Ｏｓｌｏ,x\r\n")
        << QByteArray("1,Oslo,x\r\n1,oslo,X\r\n\"1\",Oslo,x\r\n") << "Removed 3 duplicates";
    // Fields are compared one by one, never glued together.
    QTest::newRow("fields not glued") << QByteArray("ab,c\na,bc\n") << QStringList{"--cols", "1-2"}
                                      << QByteArray("ab,c\r\na,bc\r\n") << QByteArray()
                                      << "No duplicates found";
    // No --sep, so ";" is taken from the data. With columns 1 to 2, "a;b" and "A;" differ in the
    // second field. "A;;z" and "A" match because the short record's absent second field compares
    // as empty, so the last line goes.
    QTest::newRow("detected separator, short record")
        << QByteArray("a;b;c\nA;;z\nA\n") << QStringList{"--cols", "1-2"} << QByteArray("a;b;c\r\nA;;z\r\n")
        << QByteArray("A\r\n") << "Removed 1 duplicates";
    // With --sep ";" and column 1 only, "a" and "A" match and the second line is removed.
    QTest::newRow("separator given") << QByteArray("a;b\nA;c\n") << QStringList{"--cols", "1", "--sep", ";"}
                                     << QByteArray("a;b\r\n") << QByteArray("A;c\r\n") << "Removed 1 duplicates";
    // The lines above the start row are set aside: nothing is compared with them.
    QTest::newRow("start row") << QByteArray("title\ntitle\nx\nX\n") << QStringList{"--start-row", "2"}
                               << QByteArray("title\r\ntitle\r\nx\r\n") << QByteArray("X\r\n")
                               << "Removed 1 duplicates";
}

// The options of the row go after the fixed arguments, and --dups is always given, so every row
// also checks the removed-records file.
void TestCliDedupe::dedupe()
{
    QFETCH(QByteArray, in);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, dups);
    QFETCH(QString, message);

    QString input = dataPath(QStringLiteral("dups_cities.csv"));
    if (!in.isEmpty()) {
        input = path(QStringLiteral("in.csv"));
        QVERIFY(writeFile(input, in));
    }
    const QString output = path(QStringLiteral("out.csv"));
    const QString dupsFile = path(QStringLiteral("dups.csv"));
    // Argument order is the command, IN, OUT, then --dups and its path, then the row's options.
    const CliRun run = runCli(QStringList{"dedupe", input, output, "--dups", dupsFile} + options);
    QCOMPARE(run.exitCode, 0);
    // Stdout must be exactly the summary and one newline, and stderr must stay empty on success.
    QCOMPARE(run.out, message.toUtf8() + "\n");
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readFile(output), out);
    // Written also when nothing was removed, so a script never reads an older file.
    QVERIFY(QFile::exists(dupsFile));
    QCOMPARE(readFile(dupsFile), dups);
}

// The removed records keep every character: a UTF-16 document's duplicates are UTF-16 too.
void TestCliDedupe::duplicatesFileInTheDocumentsEncoding()
{
    const QString in = path(QStringLiteral("utf16.csv"));
    // Three records: the first two match when case is ignored, so one is removed and the file
    // written beside the output keeps UTF-16.
    QVERIFY(writeFile(in, utf16File(QStringLiteral("Gdańsk,Łódź\r\nGDAŃSK,ŁÓDŹ\r\nKraków,x\r\n"))));
    const QString out = path(QStringLiteral("out.csv"));
    const QString dups = path(QStringLiteral("dups.csv"));
    const CliRun run = runCli({"dedupe", in, out, "--dups", dups});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), QStringList{"Removed 1 duplicates"});
    QCOMPARE(readFile(out), utf16File(QStringLiteral("Gdańsk,Łódź\r\nKraków,x\r\n")));
    QCOMPARE(readFile(dups), utf16File(QStringLiteral("GDAŃSK,ŁÓDŹ\r\n")));
}

void TestCliDedupe::localeDecidesHowCaseFolds_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("environment"); // LC_ALL
    QTest::addColumn<QString>("message");
    QTest::newRow("Turkish") << QStringList{"--locale", "tr_TR"} << "en_US.UTF-8" << "Removed 1 duplicates";
    QTest::newRow("English") << QStringList{"--locale", "en_US"} << "tr_TR.UTF-8" << "No duplicates found";
    QTest::newRow("from the environment") << QStringList{} << "tr_TR.UTF-8" << "Removed 1 duplicates";
}

void TestCliDedupe::localeDecidesHowCaseFolds()
{
    QFETCH(QStringList, options);
    QFETCH(QString, environment);
    QFETCH(QString, message);
    const QString in = path(QStringLiteral("cities.csv"));
    QVERIFY(writeFile(in, "IĞDIR\nığdır\n"));
    // The old LC_ALL is put back before any QCOMPARE, because a failing comparison returns from
    // the function and would leave the environment changed for later cases.
    const QByteArray before = qgetenv("LC_ALL");
    qputenv("LC_ALL", environment.toUtf8());
    const CliRun run = runCli(QStringList{"dedupe", in, path(QStringLiteral("out.csv"))} + options);
    qputenv("LC_ALL", before);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), QStringList{message});
}

// The same path is IN and OUT, and no --dups is given; "A" matches "a" and is removed, so the file
// is rewritten in place as two lines.
void TestCliDedupe::outMayBeIn()
{
    const QString file = path(QStringLiteral("same.csv"));
    QVERIFY(writeFile(file, "a\r\nA\r\nb\r\n"));
    const CliRun run = runCli({"dedupe", file, file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(file), QByteArray("a\r\nb\r\n"));
}

// No fixture here; "in" is always written to in.csv, and the line endings may be mixed.
void TestCliDedupe::blanks_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("message");
    // Spaces and separators alone are not blank.
    QTest::newRow("blank lines") << QByteArray("a\n\n \n,\r\n\r\nb\n") << QStringList{}
                                 << QByteArray("a\r\n \r\n,\r\nb\r\n") << "Removed: 2 blank lines";
    QTest::newRow("none") << QByteArray("a\n;\n") << QStringList{} << QByteArray("a\r\n;\r\n")
                          << "No blank lines found";
    QTest::newRow("above the start row they stay")
        << QByteArray("\ntitle\n\nx\n") << QStringList{"--start-row", "3"} << QByteArray("\r\ntitle\r\nx\r\n")
        << "Removed: 1 blank lines";
}

void TestCliDedupe::blanks()
{
    QFETCH(QByteArray, in);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, out);
    QFETCH(QString, message);
    const QString input = path(QStringLiteral("in.csv"));
    const QString output = path(QStringLiteral("out.csv"));
    QVERIFY(writeFile(input, in));
    // "blanks" takes IN, OUT and the row's options; unlike dedupe it is given no duplicates file.
    const CliRun run = runCli(QStringList{"blanks", input, output} + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, message.toUtf8() + "\n");
    QCOMPARE(readFile(output), out);
}

// OUT is inserted as the third argument when the row has an IN. Usage mistakes exit with 2, while
// failures found on reading or writing files exit with 1.
void TestCliDedupe::refusals_data()
{
    QTest::addColumn<QStringList>("args"); // OUT is appended
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    const QString cities = dataPath(QStringLiteral("dups_cities.csv"));
    QTest::newRow("no files") << QStringList{"dedupe"} << 2 << "expected 2 file argument(s)";
    QTest::newRow("column 0") << QStringList{"dedupe", cities, "--cols", "0"} << 2 << "--cols takes numbers";
    QTest::newRow("not a number") << QStringList{"dedupe", cities, "--cols", "a"} << 2 << "--cols takes";
    QTest::newRow("backward range") << QStringList{"dedupe", cities, "--cols", "3-1"} << 2 << "--cols takes";
    QTest::newRow("unknown locale") << QStringList{"dedupe", cities, "--locale", "xx_YY"} << 2
                                    << "unknown locale xx_YY";
    QTest::newRow("blanks takes no separator") << QStringList{"blanks", cities, "--sep", ","} << 2
                                               << "unknown option --sep";
    // dups_cities.csv has three columns on its first line, so asking for column 4 is refused when
    // the document is read, with exit code 1.
    QTest::newRow("column beyond the first line")
        << QStringList{"dedupe", cities, "--cols", "2,4"} << 1 << "There is no column 4: the first line has 3 columns";
    QTest::newRow("missing input") << QStringList{"dedupe", "/nonexistent/in.csv"} << 1 << "Error with loading";
    QTest::newRow("duplicates file can't be written")
        << QStringList{"dedupe", cities, "--dups", "/nonexistent/dups.csv"} << 1 << "Cannot save/create file";
}

// The output is deleted first because the folder is shared; the final check then proves this run
// created nothing. "error" is matched as a substring of stderr, and stderr is printed if it is
// absent.
void TestCliDedupe::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const QString out = path(QStringLiteral("never.csv"));
    QFile::remove(out);
    // The "no files" row has only the command, so no OUT is added and the usage error is still
    // reached.
    if (args.size() > 1)
        args.insert(2, out);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(error.toUtf8()), run.err.constData());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestCliDedupe)
#include "tst_clidedupe.moc"

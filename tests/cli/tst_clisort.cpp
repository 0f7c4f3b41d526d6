// tabvou-cli sort and msort through the real binary: the bytes written, the exit codes and
// the refusals.

#include "../testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Runs tabvou-cli's sort and msort commands as a separate process on a CSV written to a temporary
// folder, then checks the output file byte for byte, the exit code and the first stderr line.
class TestCliSort : public QObject
{
    Q_OBJECT

private slots:
    // The folder is created once with the test object and is shared by every row of both test
    // functions; init only fails a row early if it could not be created.
    void init() { QVERIFY(dir_.isValid()); }
    void sortWritesFile_data();
    void sortWritesFile();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir dir_;
};

void TestCliSort::sortWritesFile_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");

    // Eve has only two fields, so a sort on column 3 sees an empty value for her; the mixed case,
    // the accent and the prefix pair Smith and Smith Jr exercise the collation.
    const QByteArray people = "name,first,city\n"
                              "Smith,Zoe,Lyon\n"
                              "Smith Jr,Adam,Oslo\n"
                              "smith,adam,Bern\n"
                              "Écrivain,Ann,Lyon\n"
                              "Eve,Al\n";
    // Sorting on the first names gives adam, Adam, Al, Ann, Zoe under en_US, with lower case ahead
    // of upper case when the letters tie; the header stays on top, and every line ends in CRLF
    // though the input used LF.
    QTest::newRow("column, header kept")
        << people << QStringList{"sort", "--col", "2", "--header", "--locale", "en_US"}
        << QByteArray("name,first,city\r\nsmith,adam,Bern\r\nSmith Jr,Adam,Oslo\r\nEve,Al\r\n"
                      "Écrivain,Ann,Lyon\r\nSmith,Zoe,Lyon\r\n");
    // Descending on city gives Oslo, Lyon, Lyon, Bern, then Eve's empty field last; the two Lyon
    // rows keep their input order (Smith before Écrivain), so the sort is stable in descending
    // order too.
    QTest::newRow("column, missing field is empty, Z..A")
        << people << QStringList{"sort", "--col", "3", "--header", "--desc", "--locale", "en_US"}
        << QByteArray("name,first,city\r\nSmith Jr,Adam,Oslo\r\nSmith,Zoe,Lyon\r\nÉcrivain,Ann,Lyon\r\n"
                      "smith,adam,Bern\r\nEve,Al\r\n");
    // Without case, b equals B and a equals A, so the stable sort keeps each pair as it came: a,
    // A, b, B.
    QTest::newRow("whole lines, without case, ties keep order")
        << QByteArray("b\nB\na\nA\n") << QStringList{"sort", "--ignore-case", "--locale", "en_US"}
        << QByteArray("a\r\nA\r\nb\r\nB\r\n");
    // The C locale compares code values: upper case B comes before a and b, and é comes after
    // every ASCII letter.
    QTest::newRow("whole lines, C locale")
        << QByteArray("b\nB\né\na\n") << QStringList{"sort", "--locale", "C"} << QByteArray("B\r\na\r\nb\r\né\r\n");
    // German collation puts Strase before Strasse and Straße last; the header x stays first
    // although it would sort after them.
    QTest::newRow("whole lines, German, header")
        << QByteArray("x\nStraße\nStrasse\nStrase\n") << QStringList{"sort", "--header", "--locale", "de_DE"}
        << QByteArray("x\r\nStrase\r\nStrasse\r\nStraße\r\n");
    // (Every record has every field: the multi-column sort needs them all.)
    const QByteArray whole = "name,first,city\n"
                             "Smith,Zoe,Lyon\n"
                             "Smith Jr,Adam,Oslo\n"
                             "smith,adam,Bern\n"
                             "Écrivain,Ann,Lyon\n";
    // Name first, then first name, field by field: Écrivain sorts with E; smith and Smith tie
    // without case and are split by adam before Zoe; and Smith comes before Smith Jr because it is
    // a prefix of it.
    QTest::newRow("two keys field by field")
        << whole << QStringList{"msort", "--keys", "1,2", "--header", "--ignore-case", "--locale", "en_US"}
        << QByteArray("name,first,city\r\nÉcrivain,Ann,Lyon\r\nsmith,adam,Bern\r\nSmith,Zoe,Lyon\r\n"
                      "Smith Jr,Adam,Oslo\r\n");
    // The keys name input columns 1 and 3, and they are compared in the sequence --order gives
    // them, city before name: Bern first, then the two Oslo rows by name, a then b; the header is
    // reordered along with the fields.
    QTest::newRow("reordered, city first, then name")
        << QByteArray("name,first,city\nb,x,Oslo\na,y,Oslo\nc,z,Bern\n")
        << QStringList{"msort", "--keys", "1,3", "--order", "3,1,2", "--header", "--locale", "en_US"}
        << QByteArray("city,name,first\r\nBern,c,z\r\nOslo,a,y\r\nOslo,b,x\r\n");
    // Without --header both rows are data; field 2 is compared first (1 before 2), so b stays
    // first, and the second row's third field stays after the two reordered ones.
    QTest::newRow("quoting options, extra field in place")
        << QByteArray("b,1\na,2,extra\n")
        << QStringList{"msort", "--keys", "1-2", "--order", "2,1", "--quote", "all", "--locale", "en_US"}
        << QByteArray("\"1\",\"b\"\r\n\"2\",\"a\",\"extra\"\r\n");
}

void TestCliSort::sortWritesFile()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    const QString in = dir_.filePath(QStringLiteral("in.csv"));
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(in, input));
    // The folder persists across rows, so a file left by an earlier row is removed first;
    // otherwise readFile could compare stale bytes.
    QFile::remove(out);
    // The command word goes first, then the input and output paths, then the command's own
    // options.
    QStringList args{options.first(), in, out};
    args += options.mid(1);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readFile(out), expected);
}

void TestCliSort::refusals_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the first line of stderr

    const QByteArray abc = "a,b,c\nd,e,f\n";
    // Exit 1 marks data the command cannot sort, and exit 2 (from the order row on) marks a
    // command line it refuses.
    QTest::newRow("one key") << abc << QStringList{"msort", "--keys", "2"} << 1
                             << "tabvou-cli: Check two or more columns for sort order";
    // A repeated key counts once, so 2,2 is still a single column.
    QTest::newRow("one key twice") << abc << QStringList{"msort", "--keys", "2,2"} << 1
                                   << "tabvou-cli: Check two or more columns for sort order";
    // Rows count from 1 when there is no header, so the short second line is Row 2, and the
    // message ends with that row's text.
    QTest::newRow("missing field names the row")
        << QByteArray("a,b,c\nd,e\n") << QStringList{"msort", "--keys", "1,2"} << 1
        << "tabvou-cli: Row 2 has fewer fields than the sort needs: d,e";
    // With three columns, --order must be a permutation of 1, 2 and 3; 1,1,2 repeats 1 and leaves
    // out 3.
    QTest::newRow("order not a permutation") << abc << QStringList{"msort", "--keys", "1,2", "--order", "1,1,2"}
                                             << 2 << "tabvou-cli: --order must name every column from 1 to 3 once";
    QTest::newRow("no keys") << abc << QStringList{"msort"} << 2 << "tabvou-cli: msort needs --keys";
    // A range must run upward, so 2-1 is refused.
    QTest::newRow("bad list") << abc << QStringList{"msort", "--keys", "2-1"} << 2
                              << "tabvou-cli: --keys takes numbers and ranges from 1, such as 2,5-7";
    QTest::newRow("unknown locale") << abc << QStringList{"sort", "--locale", "xx_nonsense"} << 2
                                    << "tabvou-cli: unknown locale xx_nonsense";
    QTest::newRow("column 0") << abc << QStringList{"sort", "--col", "0"} << 2
                              << "tabvou-cli: --col must be a whole number from 1 to 1000000000";
}

void TestCliSort::refusals()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString in = dir_.filePath(QStringLiteral("in.csv"));
    // This name is not used by sortWritesFile, so that test's file in the shared folder cannot
    // mislead the check that no output exists.
    const QString out = dir_.filePath(QStringLiteral("refused.csv"));
    QVERIFY(writeFile(in, input));
    QStringList args{options.first(), in, out};
    args += options.mid(1);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    // Only the first line of stderr is compared; anything after it is not checked.
    QCOMPARE(QString::fromUtf8(run.err).section(u'\n', 0, 0), message);
    QVERIFY(!QFile::exists(out));
    // A refused run must leave the input bytes untouched.
    QCOMPARE(readFile(in), input);
}

QTEST_GUILESS_MAIN(TestCliSort)
#include "tst_clisort.moc"

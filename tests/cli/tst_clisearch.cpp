// tabvou-cli find, replace and colreplace through the real binary: the rows printed, the file
// written byte for byte, the closing message, the refusals and the exit codes.

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// 1 name,city,note  2 "Smith, John",Lyon,first  3 Ann,lyon,"say ""hi"""  4 Bob,,empty city
// 5 Eve  6 (Kelvin sign)elvin,(dotted I)stanbul,STRA(capital sharp s)E  7 "Lyon Fan",Paris,Lyon
const QString kCities = testsupport::dataPath(QStringLiteral("search_cities.csv"));

// The bytes each fixture row gets when written back unchanged, CRLF included. The replace and
// colreplace rows build their expected files from these, with changed lines spliced in.
const QByteArray kHeader = "name,city,note\r\n";
const QByteArray kSmith = "\"Smith, John\",Lyon,first\r\n";
const QByteArray kAnn = "Ann,lyon,\"say \"\"hi\"\"\"\r\n";
const QByteArray kBob = "Bob,,empty city\r\n";
const QByteArray kEve = "Eve\r\n";
const QByteArray kKelvin = "\xE2\x84\xAA" "elvin,\xC4\xB0stanbul,STRA\xE1\xBA\x9E" "E\r\n";
const QByteArray kFan = "\"Lyon Fan\",Paris,Lyon\r\n";

// Builds the stdout lines find prints: found({2, 7}) gives "found at row: 2" and "found at row:
// 7".
QStringList found(std::initializer_list<int> rows)
{
    QStringList lines;
    for (int row : rows)
        lines << QStringLiteral("found at row: %1").arg(row);
    return lines;
}

} // namespace

// Every slot reads the fixture and writes its output into one temporary directory that lasts for
// all rows.
class TestCliSearch : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void find_data();
    void find();
    void replace_data();
    void replace();
    void colreplace_data();
    void colreplace();
    void refusalsLeaveOutAlone_data();
    void refusalsLeaveOutAlone();
    void replaceKeepsTheEncodingAndSkippedLines();

private:
    QTemporaryDir dir_;
};

// Without --col, find searches each raw line, separators and quotes included. Each row gives the
// options, the exit code, the stdout lines and the exact stderr.
void TestCliSearch::find_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QByteArray>("err");

    // Case matters by default: Lyon is in rows 2 and 7, while row 3's lyon is not found.
    QTest::newRow("raw lines") << QStringList{"--text", "Lyon"} << 0 << found({2, 7}) << QByteArray();
    // The text spans the closing quote and the comma of row 2, and is found because the raw line
    // is searched, not its fields.
    QTest::newRow("across a separator and a quote")
        << QStringList{"--text", "John\",Ly"} << 0 << found({2}) << QByteArray();
    // Ignoring case adds row 3's lyon to rows 2 and 7.
    QTest::newRow("ignoring case") << QStringList{"--text", "LYON", "--ignore-case"} << 0 << found({2, 3, 7})
                                   << QByteArray();
    // --from 3 starts the search at row 3, so row 2 is skipped and only row 7 is left.
    QTest::newRow("from a row on") << QStringList{"--text", "Lyon", "--from", "3"} << 0 << found({7})
                                   << QByteArray();
    // Ignoring case, the Kelvin sign at the start of row 6 matches K, so KELVIN finds that row.
    QTest::newRow("the kelvin sign") << QStringList{"--text", "KELVIN", "--ignore-case"} << 0 << found({6})
                                     << QByteArray();
    // Only the city column is searched: row 7 holds Lyon in columns 1 and 3 but not in 2, and row
    // 3's lyon differs in case.
    QTest::newRow("one column") << QStringList{"--text", "Lyon", "--col", "2"} << 0 << found({2})
                                << QByteArray();
    // --exact needs the whole cell: only row 7's note column is Lyon in full, and case is ignored.
    QTest::newRow("one column, exact, ignoring case")
        << QStringList{"--text", "lyon", "--col", "3", "--exact", "--ignore-case"} << 0 << found({7})
        << QByteArray();
    // An empty text in column 2 finds the empty cell of row 4. Row 5 has no second field and is
    // not reported.
    QTest::newRow("one column, the empty cell") << QStringList{"--text", "", "--col", "2"} << 0 << found({4})
                                                << QByteArray();
    // Nothing found gives exit code 1, no stdout and one message on stderr.
    QTest::newRow("not found") << QStringList{"--text", "Oslo"} << 1 << QStringList()
                               << QByteArray("tabvou-cli: Search item: Oslo not found\n");
    // Without a column, an empty text matches no line. The message then holds two blanks where the
    // text would be.
    QTest::newRow("empty text is found nowhere") << QStringList{"--text", ""} << 1 << QStringList()
                                                 << QByteArray("tabvou-cli: Search item:  not found\n");
}

// stdout is compared line by line and stderr byte for byte.
void TestCliSearch::find()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(QStringList{"find", kCities} + options);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.lines(), out);
    QCOMPARE(run.err, err);
}

// Each row gives the options and the exact bytes replace writes.
void TestCliSearch::replace_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("written");

    // Only Lyon with a capital matches: every one in rows 2 and 7, inside the quoted field too, is
    // replaced, while row 3's lyon stays.
    QTest::newRow("case kept apart")
        << QStringList{"--find", "Lyon", "--with", "Nice"}
        << kHeader + "\"Smith, John\",Nice,first\r\n" + kAnn + kBob + kEve + kKelvin + "\"Nice Fan\",Paris,Nice\r\n";
    // Ignoring case, row 3's lyon is replaced as well.
    QTest::newRow("ignoring case")
        << QStringList{"--find", "LYON", "--with", "Nice", "--ignore-case"}
        << kHeader + "\"Smith, John\",Nice,first\r\n" + "Ann,Nice,\"say \"\"hi\"\"\"\r\n" + kBob + kEve + kKelvin +
               "\"Nice Fan\",Paris,Nice\r\n";
    // Lower case of these is longer or shorter than they are: the separators stay.
    QTest::newRow("kelvin sign and capital sharp s")
        << QStringList{"--find", "kelvin", "--with", "K", "--ignore-case"}
        << kHeader + kSmith + kAnn + kBob + kEve + "K,\xC4\xB0stanbul,STRA\xE1\xBA\x9E" "E\r\n" + kFan;
    // Ignoring case, the search text matches row 6's third field, which becomes Weg. The fields
    // before it keep their bytes.
    QTest::newRow("capital sharp s")
        << QStringList{"--find", "stra\xC3\x9F" "e", "--with", "Weg", "--ignore-case"}
        << kHeader + kSmith + kAnn + kBob + kEve + "\xE2\x84\xAA" "elvin,\xC4\xB0stanbul,Weg\r\n" + kFan;
    // Under Turkish case rules istanbul matches the field starting with the dotted capital I,
    // which becomes Ankara.
    QTest::newRow("dotted capital I with Turkish rules")
        << QStringList{"--find", "istanbul", "--with", "Ankara", "--ignore-case", "--locale", "tr_TR"}
        << kHeader + kSmith + kAnn + kBob + kEve + "\xE2\x84\xAA" "elvin,Ankara,STRA\xE1\xBA\x9E" "E\r\n" + kFan;
    // Under English rules nothing matches. The run still succeeds and writes the file unchanged.
    QTest::newRow("dotted capital I with English rules")
        << QStringList{"--find", "istanbul", "--with", "Ankara", "--ignore-case", "--locale", "en_US"}
        << kHeader + kSmith + kAnn + kBob + kEve + kKelvin + kFan;
    // The doubled quote inside Ann's quoted note is plain text to replace: say ""hi"" becomes say
    // 'hi'.
    QTest::newRow("a quote may be replaced")
        << QStringList{"--find", "\"\"", "--with", "'"}
        << kHeader + kSmith + "Ann,lyon,\"say 'hi'\"\r\n" + kBob + kEve + kKelvin + kFan;
    // The replacement is not searched again: each Lyon becomes Lyon Lyon once, with no growing
    // result.
    QTest::newRow("a text holding the searched one")
        << QStringList{"--find", "Lyon", "--with", "Lyon Lyon"}
        << kHeader + "\"Smith, John\",Lyon Lyon,first\r\n" + kAnn + kBob + kEve + kKelvin +
               "\"Lyon Lyon Fan\",Paris,Lyon Lyon\r\n";
}

// The target is removed first so a file left by an earlier row cannot pass. Success prints nothing
// on stdout or stderr.
void TestCliSearch::replace()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, written);
    const QString target = dir_.filePath(QStringLiteral("out.csv"));
    QFile::remove(target);
    const CliRun run = runCli(QStringList{"replace", kCities, target} + options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readFile(target), written);
}

// out holds the closing message, then one line for each row too short to have the column.
void TestCliSearch::colreplace_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QByteArray>("written");

    // yon is found in column 2 of rows 2 and 3, making 2 items. Row 5, Eve, has no second field
    // and is reported.
    QTest::newRow("contains")
        << QStringList{"--col", "2", "--find", "yon", "--with", "X"}
        << QStringList{"Search is ready, 2 items replaced", "Row 5: Eve"}
        << kHeader + "\"Smith, John\",LX,first\r\n" + "Ann,lX,\"say \"\"hi\"\"\"\r\n" + kBob + kEve + kKelvin + kFan;
    // Chosen by the exact case, and inside the cell only the exact case is replaced.
    QTest::newRow("case sensitive inside the cell")
        << QStringList{"--col", "3", "--find", "i", "--with", "I"}
        << QStringList{"Search is ready, 3 items replaced", "Row 5: Eve"}
        << kHeader + "\"Smith, John\",Lyon,fIrst\r\n" + "Ann,lyon,\"say \"\"hI\"\"\"\r\n" + "Bob,,empty cIty\r\n" +
               kEve + kKelvin + kFan;
    // --exact with --ignore-case takes the whole cell in either case, so rows 2 and 3 become Nice.
    QTest::newRow("ignoring case, exact")
        << QStringList{"--col", "2", "--find", "LYON", "--with", "Nice", "--exact", "--ignore-case"}
        << QStringList{"Search is ready, 2 items replaced", "Row 5: Eve"}
        << kHeader + "\"Smith, John\",Nice,first\r\n" + "Ann,Nice,\"say \"\"hi\"\"\"\r\n" + kBob + kEve + kKelvin + kFan;
    // Without --find only the empty cell is replaced: row 4's city becomes none.
    QTest::newRow("the empty cell filled")
        << QStringList{"--col", "2", "--with", "none"}
        << QStringList{"Search is ready, 1 items replaced", "Row 5: Eve"}
        << kHeader + kSmith + kAnn + "Bob,none,empty city\r\n" + kEve + kKelvin + kFan;
    // Every row has a column 1, so no row is reported. The new value holds the separator and is
    // quoted, while the rest of the line keeps its bytes.
    QTest::newRow("a value with the separator is quoted, the rest kept")
        << QStringList{"--col", "1", "--find", "Ann", "--with", "Ann, Mary"}
        << QStringList{"Search is ready, 1 items replaced"}
        << kHeader + kSmith + "\"Ann, Mary\",lyon,\"say \"\"hi\"\"\"\r\n" + kBob + kEve + kKelvin + kFan;
    // --quote all applies only to the changed field: "Rob" is quoted, and the empty city and the
    // note stay as they were.
    QTest::newRow("writer options for the changed field")
        << QStringList{"--col", "1", "--find", "Bob", "--with", "Rob", "--quote", "all"}
        << QStringList{"Search is ready, 1 items replaced"}
        << kHeader + kSmith + kAnn + "\"Rob\",,empty city\r\n" + kEve + kKelvin + kFan;
    // From row 7 only that row is examined, so row 5 is neither changed nor reported.
    QTest::newRow("from a row on")
        << QStringList{"--col", "3", "--find", "Lyon", "--with", "Nice", "--from", "7"}
        << QStringList{"Search is ready, 1 items replaced"}
        << kHeader + kSmith + kAnn + kBob + kEve + kKelvin + "\"Lyon Fan\",Paris,Nice\r\n";
    // Row 8 lies past the last row, so nothing is examined. The result is a message, exit 0 and a
    // file written unchanged.
    QTest::newRow("no row examined") << QStringList{"--col", "1", "--find", "x", "--from", "8"}
                                     << QStringList{"No match found"}
                                     << kHeader + kSmith + kAnn + kBob + kEve + kKelvin + kFan;
}

// colreplace always succeeds here. It prints its message and report lines on stdout and writes the
// whole file.
void TestCliSearch::colreplace()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, out);
    QFETCH(QByteArray, written);
    const QString target = dir_.filePath(QStringLiteral("out.csv"));
    QFile::remove(target);
    const CliRun run = runCli(QStringList{"colreplace", kCities, target} + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), out);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readFile(target), written);
}

// Each row gives the command with its options, the exit code and the first line of stderr.
void TestCliSearch::refusalsLeaveOutAlone_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstErrorLine");

    // Without --find there is nothing to replace, and the run is refused with exit code 1.
    QTest::newRow("empty search text") << QStringList{"replace", "--with", "x"} << 1
                                       << "tabvou-cli: Nothing to do ...";
    // The fixture's separator is a comma, so a comma in the search text is refused.
    QTest::newRow("separator in the search text")
        << QStringList{"replace", "--find", "a,b"} << 1 << "tabvou-cli: Don't use the current separator [,] to replace";
    QTest::newRow("separator in the replacement")
        << QStringList{"replace", "--find", "a", "--with", ","} << 1
        << "tabvou-cli: Don't use the current separator [,] to replace";
    // --sep sets the separator to a semicolon, and the check then refuses that character instead.
    QTest::newRow("the separator asked for")
        << QStringList{"replace", "--find", "a;b", "--sep", ";"} << 1
        << "tabvou-cli: Don't use the current separator [;] to replace";
    // Line breaks are rejected with exit code 2, in replace's search text as in colreplace's
    // replacement below.
    QTest::newRow("line break in the search text")
        << QStringList{"replace", "--find", "first\r\nAnn"} << 2 << "tabvou-cli: Don't use a line break to replace";
    QTest::newRow("line break in the column replacement")
        << QStringList{"colreplace", "--col", "1", "--with", "a\nb"} << 2
        << "tabvou-cli: --with must not hold a line break";
    QTest::newRow("column missing") << QStringList{"colreplace", "--find", "a"} << 2
                                    << "tabvou-cli: --col is missing";
}

// The target already holds before plus CRLF, so any write by a refused run would show. The command
// name comes first, then the fixture and the target, then the rest of the row's arguments.
void TestCliSearch::refusalsLeaveOutAlone()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, firstErrorLine);
    const QString target = dir_.filePath(QStringLiteral("kept.csv"));
    QVERIFY(writeFile(target, "before\r\n"));
    QStringList command{args.first(), kCities, target};
    const CliRun run = runCli(command + args.mid(1));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QString::fromUtf8(run.err).section(QLatin1Char('\n'), 0, 0), firstErrorLine);
    QCOMPARE(readFile(target), QByteArray("before\r\n"));
}

// The title line also holds aa but lies above start row 2, so it stays. Ignoring case, AA matches
// each aa below it, and the replacement is written back in UTF-16.
void TestCliSearch::replaceKeepsTheEncodingAndSkippedLines()
{
    // UTF-16 with a start row: the line above it is neither searched nor changed.
    const QString source = dir_.filePath(QStringLiteral("utf16.csv"));
    QVERIFY(writeFile(source, utf16File(QStringLiteral("aa title\r\naa,b\r\nc,aa\r\n"))));
    const QString target = dir_.filePath(QStringLiteral("utf16-out.csv"));
    const CliRun run =
        runCli({"replace", source, target, "--find", "AA", "--with", "\u00C5", "--ignore-case", "--start-row", "2"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(target), utf16File(QStringLiteral("aa title\r\n\u00C5,b\r\nc,\u00C5\r\n")));
}

QTEST_GUILESS_MAIN(TestCliSearch)
#include "tst_clisearch.moc"

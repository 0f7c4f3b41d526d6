// tabvou-cli join, split-pos, split-text and split-num through the real binary: the files
// they write byte for byte, the records they report, and their refusals.

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Each row runs one command against the addresses.csv fixture. Output goes into a temporary
// directory that lives as long as the test object.
class TestCliJoinSplit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void writesTheFile_data();
    void writesTheFile();
    void keepsEncodingAndSkippedLines();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir dir_;
};

// Rows give the arguments without the two paths. writesTheFile inserts them after the command
// name. printed lists the stdout lines: each record that lacks the columns the command needs is
// reported and written back unchanged.
void TestCliJoinSplit::writesTheFile_data()
{
    QTest::addColumn<QStringList>("args"); // after IN OUT
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("printed");

    // addresses.csv: "Address;City;Zip", "Main Street 12a;Bonn;53111",
    // «price -12.50 EUR;"Köln";50667», «"Ring 5; back";Wien», "none".
    QTest::newRow("join with a text between, first line captions")
        << QStringList{"join", "--cols", "1,2", "--with", " ", "--header"}
        << QByteArray("Address;Zip\r\n"
                      "Main Street 12a Bonn;53111\r\n"
                      "price -12.50 EUR K\xC3\xB6ln;50667\r\n"
                      "\"Ring 5; back Wien\"\r\n"
                      "none\r\n")
        << QStringList{"Row 5: none"};
    // Only the two new fields go through the writer's quoting; the others stay as they were.
    QTest::newRow("split at a position, quoting all")
        << QStringList{"split-pos", "--col", "3", "--pos", "2", "--quote", "all"}
        << QByteArray("Address;City;\"Zi\";\"p\"\r\n"
                      "Main Street 12a;Bonn;\"53\";\"111\"\r\n"
                      "price -12.50 EUR;\"K\xC3\xB6ln\";\"50\";\"667\"\r\n"
                      "\"Ring 5; back\";Wien\r\n"
                      "none\r\n")
        << QStringList{"Row 4: \"Ring 5; back\";Wien", "Row 5: none"};
    // Splitting column 1 after its last blank adds one field to each record. Address and none hold
    // no blank, so an empty field follows them. "Ring 5; back" splits into "Ring 5;", quoted for
    // its separator, and back.
    QTest::newRow("split after the last blank")
        << QStringList{"split-text", "--col", "1", "--text", " ", "--from-end"}
        << QByteArray("Address;;City;Zip\r\n"
                      "Main Street;12a;Bonn;53111\r\n"
                      "price -12.50;EUR;\"K\xC3\xB6ln\";50667\r\n"
                      "\"Ring 5;\";back;Wien\r\n"
                      "none;\r\n")
        << QStringList{};
    // Cutting before the first blank and not trimming leaves that blank at the start of the second
    // field. " 5; back" keeps its blank and is quoted for its separator.
    QTest::newRow("split before the first blank, without trimming")
        << QStringList{"split-text", "--col", "1", "--text", " ", "--before", "--no-trim"}
        << QByteArray("Address;;City;Zip\r\n"
                      "Main; Street 12a;Bonn;53111\r\n"
                      "price; -12.50 EUR;\"K\xC3\xB6ln\";50667\r\n"
                      "Ring;\" 5; back\";Wien\r\n"
                      "none;\r\n")
        << QStringList{};
    // Cuts after the last figure of the value: 12a gives 12 and a, -12.50 EUR gives -12.50 and
    // EUR, "Ring 5; back" gives Ring 5 and "; back".
    QTest::newRow("split after the figures, signs included")
        << QStringList{"split-num", "--col", "1", "--after", "--signs"}
        << QByteArray("Address;;City;Zip\r\n"
                      "Main Street 12;a;Bonn;53111\r\n"
                      "price -12.50;EUR;\"K\xC3\xB6ln\";50667\r\n"
                      "Ring 5;\"; back\";Wien\r\n"
                      "none;\r\n")
        << QStringList{};
    // Cuts before the house number: Main Street and 12a. In price -12.50 EUR the minus stays on
    // the left, since --signs is not given.
    QTest::newRow("split addresses before the house number")
        << QStringList{"split-num", "--col", "1", "--addresses"}
        << QByteArray("Address;;City;Zip\r\n"
                      "Main Street;12a;Bonn;53111\r\n"
                      "price -;12.50 EUR;\"K\xC3\xB6ln\";50667\r\n"
                      "Ring;\"5; back\";Wien\r\n"
                      "none;\r\n")
        << QStringList{};
}

// The fixture path goes in at index 1 and OUT at index 2, right after the command name. Success
// needs exit 0, the exact file, the exact report lines and an empty stderr.
void TestCliJoinSplit::writesTheFile()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, printed);
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    args.insert(1, dataPath(QStringLiteral("cli/addresses.csv")));
    args.insert(2, out);
    const CliRun run = runCli(args);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readFile(out), written);
    QCOMPARE(run.lines(), printed);
    QVERIFY(run.err.isEmpty());
}

// The title line lies above start row 2 and is written as it was read. a has no figure, so an
// empty field follows it and a,b becomes a,,b. Gasse 7 becomes Gasse and 7. The comma of this file
// serves as the separator, and the output stays UTF-16.
void TestCliJoinSplit::keepsEncodingAndSkippedLines()
{
    const QString in = dir_.filePath(QStringLiteral("utf16.csv"));
    const QString out = dir_.filePath(QStringLiteral("utf16-out.csv"));
    QVERIFY(writeFile(in, utf16File(QStringLiteral("Title \u00e9\r\na,b\r\nGasse 7,\u00fc\r\n"))));
    const CliRun run = runCli({"split-num", in, out, "--col", "1", "--start-row", "2"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(out), utf16File(QStringLiteral("Title \u00e9\r\na,,b\r\nGasse,7,\u00fc\r\n")));
}

// message must be the start of stderr, the program name included. Exit code 1 marks columns
// checked against the file, and 2 marks argument errors.
void TestCliJoinSplit::refusals_data()
{
    QTest::addColumn<QStringList>("args"); // after IN OUT
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the start of stderr

    QTest::newRow("same column twice")
        << QStringList{"join", "--cols", "2,2"} << 1 << "tabvou-cli: Select different columns";
    // The column count 3 comes from the fixture's first line, Address;City;Zip.
    QTest::newRow("column past the last")
        << QStringList{"split-pos", "--col", "4", "--pos", "1"} << 1
        << "tabvou-cli: column 4 does not exist (the file has 3 columns)";
    QTest::newRow("join column past the last")
        << QStringList{"join", "--cols", "1,9"} << 1 << "tabvou-cli: column 9 does not exist";
    QTest::newRow("one column to join")
        << QStringList{"join", "--cols", "1"} << 2 << "tabvou-cli: --cols";
    QTest::newRow("column zero") << QStringList{"split-num", "--col", "0"} << 2 << "tabvou-cli: --col";
    QTest::newRow("no column") << QStringList{"split-pos", "--pos", "1"} << 2
                               << "tabvou-cli: --col is needed";
    QTest::newRow("no position") << QStringList{"split-pos", "--col", "1"} << 2
                                 << "tabvou-cli: --pos is needed";
    QTest::newRow("no text") << QStringList{"split-text", "--col", "1"} << 2
                             << "tabvou-cli: --text is needed";
    // --signs and --addresses exclude each other, and giving both is a usage error.
    QTest::newRow("signs and addresses")
        << QStringList{"split-num", "--col", "1", "--signs", "--addresses"} << 2
        << "tabvou-cli: --signs";
    // --header belongs to join only. Any other command rejects it as an unknown option.
    QTest::newRow("header is for join") << QStringList{"split-num", "--col", "1", "--header"} << 2
                                        << "tabvou-cli: unknown option --header";
}

// A refusal must leave stdout empty and must never create OUT.
void TestCliJoinSplit::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString out = dir_.filePath(QStringLiteral("refused.csv"));
    args.insert(1, dataPath(QStringLiteral("cli/addresses.csv")));
    args.insert(2, out);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).startsWith(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestCliJoinSplit)
#include "tst_clijoinsplit.moc"

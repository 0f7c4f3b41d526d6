// tabvou-cli fixed and save-selection through the real binary: the output file byte for
// byte, the records reported on stdout, and the refusals (exit code, nothing written).

#include "../testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Above the start row, a short record, a long one, a quoted field, a field of two code points.
const QByteArray kDocument = "title line\r\n"
                             "id,name,city\r\n"
                             "1,\"Smith, J\",K\xC3\xB6ln\r\n"
                             "22,Li\r\n"
                             "333,Ann,Rome,extra\r\n";

} // namespace

// Runs fixed and save-selection on kDocument, mostly with --start-row 2, and compares the output
// bytes, the records reported on stdout and the refusals.
class TestCliFixed : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each slot; one directory serves the object, and each slot writes its files again
    // before use.
    void init() { QVERIFY(dir_.isValid()); }

    void writesTheFile_data()
    {
        // The first option is the command name; writesTheFile takes it off and puts IN and OUT
        // after it.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("reported");
        // Only the wrong-length records are reported: row 3 has two fields of three, row 4 has
        // four. Rows count from the start row, so the caption is row 1.
        const QStringList shortAndLong{"Row 3: 22,Li", "Row 4: 333,Ann,Rome,extra"};
        // Measured widths are the longest values of well-formed records in code points: 3 for 333,
        // 8 for Smith, J, 4 for Köln, which is five bytes. 22,Li is left out and the long record
        // loses its extra field; the title line is copied as it is.
        QTest::newRow("fixed, measured")
            << QStringList{"fixed", "--measure", "--start-row", "2"}
            << QByteArray("title line\r\n"
                          "id name    city\r\n"
                          "1  Smith, JK\xC3\xB6ln\r\n"
                          "333Ann     Rome\r\n")
            << shortAndLong;
        // A value longer than its width, Smith, J at 8 against 5, is written whole without padding
        // and its record is reported; the last column is padded too.
        QTest::newRow("fixed, one width for all")
            << QStringList{"fixed", "--widths", "5", "--start-row", "2"}
            << QByteArray("title line\r\n"
                          "id   name city \r\n"
                          "1    Smith, JK\xC3\xB6ln \r\n"
                          "333  Ann  Rome \r\n")
            << QStringList{"Row 2: 1,\"Smith, J\",K\xC3\xB6ln", "Row 3: 22,Li", "Row 4: 333,Ann,Rome,extra"};
        // Widths 4,9,2: every city is longer than 2, so every record is reported, the caption as
        // row 1.
        QTest::newRow("fixed, a width per column")
            << QStringList{"fixed", "--widths", "4,9,2", "--start-row", "2"}
            << QByteArray("title line\r\n"
                          "id  name     city\r\n"
                          "1   Smith, J K\xC3\xB6ln\r\n"
                          "333 Ann      Rome\r\n")
            << QStringList{"Row 1: id,name,city", "Row 2: 1,\"Smith, J\",K\xC3\xB6ln", "Row 3: 22,Li",
                           "Row 4: 333,Ann,Rome,extra"};
        // Columns come out in file order, not the order given: 3,1 gives id;city. 22,Li has no
        // column 3 and is left out.
        QTest::newRow("selection, columns to another separator")
            << QStringList{"save-selection", "--cols", "3,1", "--to-sep", ";", "--start-row", "2"}
            << QByteArray("title line\r\n"
                          "id;city\r\n"
                          "1;K\xC3\xB6ln\r\n"
                          "333;Rome\r\n")
            << shortAndLong;
        // --cols and --rows together pick single cells; with ',' still the separator, the value
        // holding a comma is written quoted.
        QTest::newRow("selection, a quoted value keeps its quotes")
            << QStringList{"save-selection", "--cols", "2", "--rows", "2", "--start-row", "2"}
            << QByteArray("title line\r\n\"Smith, J\"\r\n") << QStringList{};
        // Rows alone with the separator unchanged: records are written as stored and in file
        // order, 4,2-3 giving rows 2, 3, 4, the short and long ones included and none reported.
        QTest::newRow("selection, rows as stored")
            << QStringList{"save-selection", "--rows", "4,2-3", "--start-row", "2"}
            << QByteArray("title line\r\n"
                          "1,\"Smith, J\",K\xC3\xB6ln\r\n"
                          "22,Li\r\n"
                          "333,Ann,Rome,extra\r\n")
            << QStringList{};
        // With tab as the target separator no field needs quotes, so Smith, J is written bare.
        QTest::newRow("selection, rows to tab, every field")
            << QStringList{"save-selection", "--rows", "2", "--to-sep", "tab", "--start-row", "2"}
            << QByteArray("title line\r\n1\tSmith, J\tK\xC3\xB6ln\r\n") << QStringList{};
        // --quote all quotes every field, even those that need none.
        QTest::newRow("selection, quoting option")
            << QStringList{"save-selection", "--rows", "1", "--to-sep", "|", "--quote", "all", "--start-row", "2"}
            << QByteArray("title line\r\n\"id\"|\"name\"|\"city\"\r\n") << QStringList{};
    }
    void writesTheFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, reported);
        const QString in = dir_.filePath(QStringLiteral("in.csv"));
        const QString out = dir_.filePath(QStringLiteral("out.txt"));
        QVERIFY(writeFile(in, kDocument));
        // QFETCH gives a local copy, so taking the command off leaves the data row as it was.
        const QString command = options.takeFirst();
        const CliRun run = runCli(QStringList{command, in, out} + options);
        // On failure the tool's stderr is printed as the message.
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(readFile(out), expected);
        QCOMPARE(run.lines(), reported);
        QVERIFY(run.err.isEmpty());
    }

    // A document read from UTF-16 LE is written in UTF-16 LE with its mark.
    void keepsTheEncoding()
    {
        const QString in = dir_.filePath(QStringLiteral("in16.csv"));
        const QString out = dir_.filePath(QStringLiteral("out16.txt"));
        // é is one code point, so width 3 pads it with two spaces, where cc gets one.
        QVERIFY(writeFile(in, utf16File(QStringLiteral("\u00e9,b\r\ncc,d\r\n"))));
        const CliRun run = runCli({QStringLiteral("fixed"), in, out, QStringLiteral("--widths"), QStringLiteral("3")});
        QCOMPARE(run.exitCode, 0);
        // The output is written in the same encoding as the input.
        QCOMPARE(readFile(out), utf16File(QStringLiteral("\u00e9  b  \r\ncc d  \r\n")));
    }

    // Refused: the exit code, one line on stderr, nothing on stdout, OUT as it was.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // Exit 2 for option errors: neither or both of --measure and --widths, or a width outside
        // 1 to 65534.
        QTest::newRow("fixed, neither") << QStringList{"fixed"} << 2 << QByteArray("--measure or --widths");
        QTest::newRow("fixed, both") << QStringList{"fixed", "--measure", "--widths", "3"} << 2
                                     << QByteArray("--measure or --widths");
        QTest::newRow("fixed, width 0") << QStringList{"fixed", "--widths", "3,0,3"} << 2 << QByteArray("1 to 65534");
        QTest::newRow("fixed, width 65535") << QStringList{"fixed", "--widths", "65535"} << 2
                                            << QByteArray("1 to 65534");
        // Exit 1 for errors found against the document: two widths for its three columns, or
        // neither --cols nor --rows.
        QTest::newRow("fixed, two widths for three columns")
            << QStringList{"fixed", "--widths", "3,3"} << 1 << QByteArray("tabvou-cli: 2 widths given for 3 columns\n");
        QTest::newRow("selection, neither")
            << QStringList{"save-selection"} << 1 << QByteArray("tabvou-cli: Use the normal way of saving\n");
        // Column and row numbers are checked against the file: 3 columns, and 4 rows counted from
        // the start row.
        QTest::newRow("selection, no such column")
            << QStringList{"save-selection", "--cols", "2,4"} << 1
            << QByteArray("tabvou-cli: Column 4 does not exist: the file has 3 columns\n");
        QTest::newRow("selection, no such row") << QStringList{"save-selection", "--rows", "1,6"} << 1
                                                << QByteArray("tabvou-cli: Row 6 does not exist: the file has 4 rows\n");
    }
    void refusals()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        const QString in = dir_.filePath(QStringLiteral("in.csv"));
        const QString out = dir_.filePath(QStringLiteral("out.txt"));
        QVERIFY(writeFile(in, kDocument));
        // OUT is seeded with old so that any write by a refused run shows.
        QVERIFY(writeFile(out, "old"));
        const QString command = options.takeFirst();
        // Here --start-row 2 comes before the row's own options.
        const CliRun run = runCli(QStringList{command, in, out, "--start-row", "2"} + options);
        QCOMPARE(run.exitCode, exitCode);
        // contains lets the option errors be checked by a fragment of their message.
        QVERIFY2(run.err.contains(message), run.err.constData());
        QVERIFY(run.out.isEmpty());
        QCOMPARE(readFile(out), QByteArray("old"));
    }

    // OUT may be IN: the file is read whole before it is replaced.
    void outIsIn()
    {
        const QString in = dir_.filePath(QStringLiteral("same.csv"));
        QVERIFY(writeFile(in, "a,b\r\nc,d\r\n"));
        // IN given as OUT with no start row: both lines are records, and column 2 leaves b and d.
        const CliRun run = runCli({QStringLiteral("save-selection"), in, in, QStringLiteral("--cols"), QStringLiteral("2")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readFile(in), QByteArray("b\r\nd\r\n"));
    }

private:
    // Temporary directory kept for the object's whole life.
    QTemporaryDir dir_;
};

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCliFixed)
#include "tst_clifixed.moc"

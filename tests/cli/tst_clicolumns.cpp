// The column commands of tabvou-cli through the real binary: structure (add, delete, copy,
// move columns, the caption line) and value edits, the written bytes, the reported records
// and the exit codes.

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// The fixture's lines, as the commands write them back (CR LF after each).
QByteArray crlf(const QStringList &lines)
{
    // Each line is UTF-8 followed by CR LF, the last one included. For example, {"a","b"} gives
    // "a\r\nb\r\n".
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

// Every command reads a fixture and writes a separate output file in the shared temporary folder
// dir_. The test then compares the exact output bytes, the standard output lines and the exit
// code.
class TestCliColumns : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void commands_data();
    void commands();
    void refusedCommandsWriteNothing_data();
    void refusedCommandsWriteNothing();
    void lineBreaksInValuesBecomeSpaces_data();
    void lineBreaksInValuesBecomeSpaces();
    void fieldWidth();
    void startRowAndEncodingKept();
    void overflowFailsAndWritesNothing();

private:
    QTemporaryDir dir_;
};

// The fixture's fourth line "3,Bob" has only 2 of the 4 columns. A command that needs a missing
// column leaves that line as it is and reports it as "Row 4: 3,Bob" on standard output.
void TestCliColumns::commands_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("args"); // after the command's IN and OUT
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("reported");

    // id,name,city,amount / 1,"Smith, John",Zürich,-12 / 2,Ann,Genève,7- / 3,Bob
    const QString columns = QStringLiteral("columns.csv");
    // The caption " Total " is trimmed and goes only on the first line, and every other line gets
    // "x". The short line is padded with empty values so that "x" lands in column 5.
    QTest::newRow("add column with caption")
        << columns << QStringList{"add-column", "--value", "x", "--caption", " Total "}
        << QStringList{"id,name,city,amount,Total", R"(1,"Smith, John",Zürich,-12,x)",
                       "2,Ann,Genève,7-,x", "3,Bob,,,x"}
        << QStringList{};
    QTest::newRow("add column counting")
        << columns << QStringList{"add-column", "--value", "0", "--increment", "5"}
        << QStringList{"id,name,city,amount,5", R"(1,"Smith, John",Zürich,-12,10)", "2,Ann,Genève,7-,15",
                       "3,Bob,,,20"}
        << QStringList{};
    // "abc" is not a whole number, so --increment is ignored and every line gets "abc". --quote
    // all quotes only the added values, and "id" stays unquoted.
    QTest::newRow("add column, no whole number to count from")
        << columns << QStringList{"add-column", "--value", "abc", "--increment", "1", "--quote", "all"}
        << QStringList{R"(id,name,city,amount,"abc")", R"(1,"Smith, John",Zürich,-12,"abc")",
                       R"(2,Ann,Genève,7-,"abc")", R"(3,Bob,,,"abc")"}
        << QStringList{};
    // The range 2-3 is inclusive. "3,Bob" has no column 3, loses its "Bob" and keeps only "3",
    // without being reported.
    QTest::newRow("delete columns") << columns << QStringList{"delete-columns", "--cols", "2-3"}
                                    << QStringList{"id,amount", "1,-12", "2,7-", "3"} << QStringList{};
    // Copying overwrites column 1 with column 3, on the caption line too. Row 4 has no column 3,
    // so it keeps "3,Bob" and is reported.
    QTest::newRow("copy column") << columns << QStringList{"copy-column", "--from", "3", "--to", "1"}
                                 << QStringList{"city,name,city,amount",
                                                R"(Zürich,"Smith, John",Zürich,-12)",
                                                "Genève,Ann,Genève,7-", "3,Bob"}
                                 << QStringList{"Row 4: 3,Bob"};
    // A short line keeps its values in their columns; the missing places become empty.
    QTest::newRow("move column") << columns << QStringList{"move-column", "--from", "4", "--to", "1"}
                                 << QStringList{"amount,id,name,city", R"(-12,1,"Smith, John",Zürich)",
                                                "7-,2,Ann,Genève", ",3,Bob,"}
                                 << QStringList{"Row 4: 3,Bob", "Row 4: 3,Bob"};
    // Moving a column onto itself changes no value and reports nothing, not even the short row 4.
    QTest::newRow("move column to itself")
        << columns << QStringList{"move-column", "--from", "2", "--to", "2"}
        << QStringList{"id,name,city,amount", R"(1,"Smith, John",Zürich,-12)", "2,Ann,Genève,7-",
                       "3,Bob"}
        << QStringList{};
    // A new first line is inserted with one caption per column of the first row: 4 captions,
    // numbered from --colstart with a space after the prefix.
    QTest::newRow("caption line") << columns
                                  << QStringList{"insert-captions", "--prefix", "F", "--colstart", "0"}
                                  << QStringList{"F 0,F 1,F 2,F 3", "id,name,city,amount",
                                                 R"(1,"Smith, John",Zürich,-12)", "2,Ann,Genève,7-",
                                                 "3,Bob"}
                                  << QStringList{};
    // --header leaves the caption line alone. The prefixed "Smith, John" keeps its quotes because
    // it still holds the separator.
    QTest::newRow("prefix below the caption line")
        << columns << QStringList{"affix", "--col", "2", "--prefix", "Mr ", "--header"}
        << QStringList{"id,name,city,amount", R"(1,"Mr Smith, John",Zürich,-12)", "2,Mr Ann,Genève,7-",
                       "3,Mr Bob"}
        << QStringList{};
    // Rows count the caption line as row 1 and may be listed in any order. Row 2 gets "Zürich!",
    // while row 4 has no column 3 and is reported.
    QTest::newRow("suffix on listed rows")
        << columns << QStringList{"affix", "--col", "3", "--suffix", "!", "--rows", "4,2"}
        << QStringList{"id,name,city,amount", R"(1,"Smith, John",Zürich!,-12)", "2,Ann,Genève,7-",
                       "3,Bob"}
        << QStringList{"Row 4: 3,Bob"};
    // --from-row 3 changes rows 3 and 4 only.
    QTest::newRow("prefix and suffix from row 3")
        << columns
        << QStringList{"affix", "--col", "1", "--prefix", "<", "--suffix", ">", "--from-row", "3"}
        << QStringList{"id,name,city,amount", R"(1,"Smith, John",Zürich,-12)", "<2>,Ann,Genève,7-",
                       "<3>,Bob"}
        << QStringList{};
    // Positions count characters: "-" at position 3 of Zürich.
    QTest::newRow("insert characters")
        << columns << QStringList{"insert-chars", "--col", "3", "--value", "-", "--pos", "3", "--header"}
        << QStringList{"id,name,city,amount", R"(1,"Smith, John",Zü-rich,-12)", "2,Ann,Ge-nève,7-",
                       "3,Bob"}
        << QStringList{"Row 4: 3,Bob"};
    // "-12" becomes "12 -" with a one-space gap. "7-" already has its sign at the back and stays,
    // and "amount" has no sign.
    QTest::newRow("move sign to the back")
        << columns << QStringList{"move-sign", "--col", "4", "--gap", "1"}
        << QStringList{"id,name,city,amount", R"(1,"Smith, John",Zürich,12 -)", "2,Ann,Genève,7-",
                       "3,Bob"}
        << QStringList{"Row 4: 3,Bob"};
    // "7-" becomes "-7" with no gap. "-12" is already at the front.
    QTest::newRow("move sign to the front")
        << columns << QStringList{"move-sign", "--col", "4", "--to", "front"}
        << QStringList{"id,name,city,amount", R"(1,"Smith, John",Zürich,-12)", "2,Ann,Genève,-7",
                       "3,Bob"}
        << QStringList{"Row 4: 3,Bob"};
    // Without --header the caption line is changed too ("city" to "ci"). Counting characters,
    // "Zürich" loses "ch" and "Genève" loses "ve".
    QTest::newRow("delete last characters")
        << columns << QStringList{"delete-chars", "--count", "2", "--last", "--cols", "3"}
        << QStringList{"id,name,ci,amount", R"(1,"Smith, John",Züri,-12)", "2,Ann,Genè,7-", "3,Bob"}
        << QStringList{"Row 4: 3,Bob"};
    // The width includes the sign: "-12" becomes "-012" and "7-" becomes "007-", 4 characters
    // each, with the zeros placed after a leading sign. Row 4 lacks column 4, so it is reported,
    // though its column 1 still becomes "0003".
    QTest::newRow("leading zeros below the caption line")
        << columns << QStringList{"add-zeros", "--width", "4", "--cols", "1,4", "--header"}
        << QStringList{"id,name,city,amount", R"(0001,"Smith, John",Zürich,-012)",
                       "0002,Ann,Genève,007-", "0003,Bob"}
        << QStringList{"Row 4: 3,Bob"};
    // A line whose values all stay keeps its bytes (" 007 " starts with a space, not a zero);
    // a changed line is written through the writer, which trims.
    const QString spaces = QStringLiteral("spaces.csv"); //  a , 007 ,x / "  b  ",000,0.50
    // On the second line, "000" becomes empty and "0.50" becomes ".50". That line is rewritten, so
    // the quoted "  b  " is trimmed and written unquoted as "b".
    QTest::newRow("delete zeros") << spaces << QStringList{"delete-zeros", "--all"}
                                  << QStringList{" a , 007 ,x", "b,,.50"} << QStringList{};
    // Only leading spaces go, so "b" keeps its two trailing spaces and needs no quotes.
    QTest::newRow("leading spaces") << spaces << QStringList{"trim-spaces", "--side", "leading"}
                                    << QStringList{"a ,007 ,x", "b  ,000,0.50"} << QStringList{};
    QTest::newRow("both sides") << spaces << QStringList{"trim-spaces"}
                                << QStringList{"a,007,x", "b,000,0.50"} << QStringList{};
}

// The command is built as its name, the fixture path, the output path and then the row's remaining
// options. An empty reported list means the command printed nothing.
void TestCliColumns::commands()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, args);
    QFETCH(QStringList, written);
    QFETCH(QStringList, reported);

    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    QStringList command{args.first(), dataPath(QStringLiteral("cli/") + fixture), out};
    command += args.mid(1);
    const CliRun run = runCli(command);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), reported);
    QCOMPARE(readFile(out), crlf(written));
}

// Exit code 1 is a refusal based on the file's content. Exit code 2 is a bad or conflicting
// option. Each message starts with "tabvou-cli: ".
void TestCliColumns::refusedCommandsWriteNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // The range 1-4 covers every column of the 4-column fixture.
    QTest::newRow("delete all columns") << QStringList{"delete-columns", "--cols", "1-4"} << 1
                                        << "tabvou-cli: You cannot delete all columns";
    QTest::newRow("copy onto itself") << QStringList{"copy-column", "--from", "2", "--to", "2"} << 1
                                      << "tabvou-cli: Select different columns";
    QTest::newRow("nothing to add") << QStringList{"affix", "--col", "1"} << 1
                                    << "tabvou-cli: Nothing to Add";
    // A prefix with an empty suffix is refused with the same message as giving neither.
    QTest::newRow("prefix and suffix need both")
        << QStringList{"affix", "--col", "1", "--prefix", "a", "--suffix", ""} << 1
        << "tabvou-cli: Nothing to Add";
    QTest::newRow("no value to insert")
        << QStringList{"insert-chars", "--col", "1", "--value", "", "--pos", "2"} << 1
        << "tabvou-cli: Nothing to Add";
    // The message counts the columns of the file (4).
    QTest::newRow("column past the last")
        << QStringList{"affix", "--col", "5", "--prefix", "x"} << 1
        << "tabvou-cli: Column 5 does not exist: the file has 4 columns";
    QTest::newRow("columns or all") << QStringList{"delete-zeros"} << 2
                                    << "tabvou-cli: give either --cols LIST or --all";
    QTest::newRow("bad list") << QStringList{"delete-columns", "--cols", "2,x"} << 2
                              << "tabvou-cli: --cols takes numbers and ranges from 1, such as 2,5-7";
    QTest::newRow("rows and from-row")
        << QStringList{"affix", "--col", "1", "--prefix", "x", "--rows", "1", "--from-row", "2"} << 2
        << "tabvou-cli: give either --rows LIST or --from-row R";
    QTest::newRow("unknown side") << QStringList{"trim-spaces", "--side", "middle"} << 2
                                  << "tabvou-cli: --side takes both, leading or trailing";
}

// No refused command may create the output file or print to standard output.
void TestCliColumns::refusedCommandsWriteNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const QString out = dir_.filePath(QStringLiteral("refused.csv"));
    QStringList command{args.first(), dataPath(QStringLiteral("cli/columns.csv")), out};
    command += args.mid(1);
    const CliRun run = runCli(command);
    QCOMPARE(run.exitCode, exitCode);
    // Only the first line of standard error is compared.
    QCOMPARE(QString::fromUtf8(run.err).split(QLatin1Char('\n')).first(), message);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(out));
}

// Every option that puts a text of the user's into the records: a line break in it (each
// kind) becomes one space, so every record stays one line and the file reads back with as
// many lines as it had.
void TestCliColumns::lineBreaksInValuesBecomeSpaces_data()
{
    // The input for every row is "a,b" / "1,2", written by lineBreaksInValuesBecomeSpaces.
    QTest::addColumn<QStringList>("args"); // after the command's IN and OUT
    QTest::addColumn<QStringList>("written");

    // a,b / 1,2
    QTest::newRow("affix --prefix, LF") << QStringList{"affix", "--col", "2", "--prefix", "x\ny"}
                                        << QStringList{"a,x yb", "1,x y2"};
    // A CR LF pair becomes a single space, so "-\r\n-" gives "- -".
    QTest::newRow("affix --suffix, CR LF") << QStringList{"affix", "--col", "1", "--suffix", "-\r\n-"}
                                           << QStringList{"a- -,b", "1- -,2"};
    // A lone CR also becomes a space.
    QTest::newRow("insert-chars --value, CR")
        << QStringList{"insert-chars", "--col", "1", "--value", "x\ry", "--pos", "2"}
        << QStringList{"ax y,b", "1x y,2"};
    QTest::newRow("add-column --value, U+2028")
        << QStringList{"add-column", "--value", QStringLiteral("p\u2028q")} << QStringList{"a,b,p q", "1,2,p q"};
    // The caption goes only on the first line, so the data line gets an empty value: "1,2,".
    QTest::newRow("add-column --caption, U+2029")
        << QStringList{"add-column", "--caption", QStringLiteral("T\u2029U")} << QStringList{"a,b,T U", "1,2,"};
    // Two LFs in a row give two spaces; each break is replaced on its own.
    QTest::newRow("join --with, LF LF") << QStringList{"join", "--cols", "1,2", "--with", "\n\n"}
                                        << QStringList{"a  b", "1  2"};
    // Without --colstart, the captions are numbered from 1.
    QTest::newRow("insert-captions --prefix")
        << QStringList{"insert-captions", "--prefix", "C\nol"} << QStringList{"C ol 1,C ol 2", "a,b", "1,2"};
}

void TestCliColumns::lineBreaksInValuesBecomeSpaces()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, written);
    // The input is rewritten for every row, so it overrides whatever an earlier row left in
    // in.csv.
    const QString in = dir_.filePath(QStringLiteral("in.csv"));
    QVERIFY(writeFile(in, "a,b\r\n1,2\r\n"));
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    QStringList command{args.first(), in, out};
    command += args.mid(1);
    const CliRun run = runCli(command);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(out), crlf(written));
}

// field-width takes no output file and prints one number: the widest value of the column in
// characters, with the caption line counted. Column 3 gives 6 although "Zürich" is 7 bytes in
// UTF-8. Column 4 gives 6 from the caption "amount", and the quotes around "Smith, John" are not
// counted.
void TestCliColumns::fieldWidth()
{
    // Characters, not bytes: Zürich and Genève are six long, "Smith, John" eleven.
    const QString in = dataPath(QStringLiteral("cli/columns.csv"));
    for (const auto &[column, width] :
         {std::pair{"3", "6"}, std::pair{"2", "11"}, std::pair{"4", "6"}}) {
        const CliRun run = runCli({"field-width", in, "--col", column});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines(), QStringList{QLatin1String(width)});
    }
}

void TestCliColumns::startRowAndEncodingKept()
{
    // UTF-16 LE with its mark, a title line above the start row, ";" detected.
    const QString in = dir_.filePath(QStringLiteral("in.csv"));
    const QString out = dir_.filePath(QStringLiteral("out16.csv"));
    QVERIFY(writeFile(in, utf16File(QStringLiteral("Title, not data\r\na;b\r\n1;2\r\n"))));
    // With no --caption, the caption line "a;b" also gets the value. The title line holds a comma
    // but sits above the start row, so it is copied unchanged and gets nothing.
    const CliRun run = runCli({"add-column", in, out, "--start-row", "2", "--value", "ß"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(out), utf16File(QStringLiteral("Title, not data\r\na;b;ß\r\n1;2;ß\r\n")));
}

void TestCliColumns::overflowFailsAndWritesNothing()
{
    const QString in = dir_.filePath(QStringLiteral("two.csv"));
    const QString out = dir_.filePath(QStringLiteral("never.csv"));
    QVERIFY(writeFile(in, "a\nb\n"));
    const CliRun run =
        runCli({"add-column", in, out, "--value", "9223372036854775806", "--increment", "1"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("tabvou-cli: Row 2: the running number would go past"),
             run.err.constData());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestCliColumns)
#include "tst_clicolumns.moc"

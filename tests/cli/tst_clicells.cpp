// tabvou-cli set-cell and new through the real binary: the bytes written and the exit codes.

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// A missing file's bytes, told apart from an empty file.
const QByteArray kNoFile("<no file>");

// A missing file yields kNoFile, so it differs from an empty file in the expected "out" column.
QByteArray contentOf(const QString &path)
{
    return QFile::exists(path) ? readFile(path) : kNoFile;
}

} // namespace

class TestCliCells : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and fails it when the temporary folder could not be made.
    void init() { QVERIFY(dir_.isValid()); }
    void setCell_data();
    void setCell();
    void setCellKeepsEncodingAndStartRow();
    void newFile_data();
    void newFile();
    void newFileReplacesAnOldOne();

private:
    QTemporaryDir dir_;
};

void TestCliCells::setCell_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QStringList>("args"); // after IN OUT
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // kNoFile: OUT must not exist
    QTest::addColumn<QString>("error");

    // Three records: the second has a quoted field holding the separator, and the third is a short
    // record with one field.
    const QByteArray abc("a,b,c\n1,\"2,5\",3\nx\n");
    const QByteArray none = kNoFile;
    // Untouched fields keep their bytes, such as "id" and the quoted "q". The replaced one loses
    // its surrounding spaces, and the line ending becomes CRLF.
    QTest::newRow("middle cell, the rest kept")
        << QByteArray("id, name ,\"q\"\n") << QStringList{"--row", "1", "--col", "2", "--value", "Ann"} << 0
        << QByteArray("id,Ann,\"q\"\r\n") << "";
    QTest::newRow("a value with the separator is quoted")
        << abc << QStringList{"--row", "2", "--col", "1", "--value", "7,5"} << 0
        << QByteArray("a,b,c\r\n\"7,5\",\"2,5\",3\r\nx\r\n") << "";
    // Writing the value the field already holds keeps the line's quotes and spaces, " c "
    // included.
    QTest::newRow("same value leaves the line")
        << QByteArray("a,\"b\", c \n") << QStringList{"--row", "1", "--col", "2", "--value", "b"} << 0
        << QByteArray("a,\"b\", c \r\n") << "";
    // Column 3 of the one-field record "x" is reached by padding with an empty field, which gives
    // "x,,z".
    QTest::newRow("short record gets the field")
        << abc << QStringList{"--row", "3", "--col", "3", "--value", "z"} << 0
        << QByteArray("a,b,c\r\n1,\"2,5\",3\r\nx,,z\r\n") << "";
    // A record whose quote never closes at the end of the file is read as the value "open" and
    // written without quotes.
    QTest::newRow("open quote closed first")
        << QByteArray("a,b,c\n1,\"open\n") << QStringList{"--row", "2", "--col", "3", "--value", "z"} << 0
        << QByteArray("a,b,c\r\n1,open,z\r\n") << "";
    QTest::newRow("empty value") << abc << QStringList{"--row", "1", "--col", "2", "--value", ""} << 0
                                 << QByteArray("a,,c\r\n1,\"2,5\",3\r\nx\r\n") << "";
    QTest::newRow("value starting with dashes")
        << abc << QStringList{"--row", "1", "--col", "1", "--value", "--x"} << 0
        << QByteArray("--x,b,c\r\n1,\"2,5\",3\r\nx\r\n") << "";
    // CRLF and LF each turn into one space: "p\r\nq\nr" becomes "p q r".
    QTest::newRow("line breaks become spaces")
        << abc << QStringList{"--row", "1", "--col", "1", "--value", "p\r\nq\nr"} << 0
        << QByteArray("p q r,b,c\r\n1,\"2,5\",3\r\nx\r\n") << "";
    // The given "," overrides detection, so "a;b" stays one field, and the new value is quoted for
    // its comma, not for its ";".
    QTest::newRow("given separator")
        << QByteArray("a;b,c\n") << QStringList{"--row", "1", "--col", "2", "--value", "d;e,f", "--sep", ","} << 0
        << QByteArray("a;b,\"d;e,f\"\r\n") << "";
    QTest::newRow("detected separator")
        << QByteArray("a;b;c\n") << QStringList{"--row", "1", "--col", "3", "--value", "q"} << 0
        << QByteArray("a;b;q\r\n") << "";
    QTest::newRow("quote all") << abc << QStringList{"--row", "1", "--col", "2", "--value", "v", "--quote", "all"}
                               << 0 << QByteArray("a,\"v\",c\r\n1,\"2,5\",3\r\nx\r\n") << "";
    // " v " is written with its spaces only because of --no-trim.
    QTest::newRow("no trim") << abc << QStringList{"--row", "1", "--col", "2", "--value", " v ", "--no-trim"}
                             << 0 << QByteArray("a, v ,c\r\n1,\"2,5\",3\r\nx\r\n") << "";
    // The row is checked before the column.
    QTest::newRow("row past the last")
        << abc << QStringList{"--row", "4", "--col", "9", "--value", "v"} << 1 << none
        << "tabvou-cli: Row 4 does not exist: the file has 3 rows";
    // "Columns" counts the widest record of the grid, which is 3 here even though the last record
    // has 1 field.
    QTest::newRow("column past the grid")
        << abc << QStringList{"--row", "3", "--col", "4", "--value", "v"} << 1 << none
        << "tabvou-cli: Column 4 does not exist: the file has 3 columns";
    // Missing or out-of-range options stop the run with code 2 before any OUT file exists.
    QTest::newRow("without --value") << abc << QStringList{"--row", "1", "--col", "1"} << 2 << none
                                     << "--value is required";
    QTest::newRow("without --row") << abc << QStringList{"--col", "1", "--value", "v"} << 2 << none
                                   << "--row is required";
    QTest::newRow("without --col") << abc << QStringList{"--row", "1", "--value", "v"} << 2 << none
                                   << "--col is required";
    QTest::newRow("row 0") << abc << QStringList{"--row", "0", "--col", "1", "--value", "v"} << 2 << none
                           << "--row must be a whole number from 1";
}

void TestCliCells::setCell()
{
    QFETCH(QByteArray, in);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, error);

    const QString inPath = dir_.filePath(QStringLiteral("in.csv"));
    const QString outPath = dir_.filePath(QStringLiteral("out.csv"));
    // Removes any OUT file left by an earlier row, so that kNoFile really proves nothing was
    // written.
    QFile::remove(outPath);
    QVERIFY(writeFile(inPath, in));
    const CliRun run = runCli(QStringList{"set-cell", inPath, outPath} + args);
    QCOMPARE(run.exitCode, exitCode);
    // An empty expected error is contained in any text, so the successful rows do not check
    // standard error.
    QVERIFY2(QString::fromUtf8(run.err).contains(error), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(contentOf(outPath), out);
    // IN must come out unchanged, since the result goes only to OUT.
    QCOMPARE(readFile(inPath), in);
}

void TestCliCells::setCellKeepsEncodingAndStartRow()
{
    // Rows count from the start row; the lines above it and the file's encoding come back.
    const QString path = dir_.filePath(QStringLiteral("utf16.csv"));
    QVERIFY(writeFile(path, utf16File(QStringLiteral("title\r\na;ü\r\nb;ö\r\n"))));
    // IN and OUT are the same path. With --start-row 2, row 1 is "a;ü" and row 2 is "b;ö", so "ö"
    // becomes "ß" and "title" stays above.
    const CliRun run =
        runCli({"set-cell", path, path, "--row", "2", "--col", "2", "--value", "ß", "--start-row", "2"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(path), utf16File(QStringLiteral("title\r\na;ü\r\nb;ß\r\n")));
}

void TestCliCells::newFile_data()
{
    QTest::addColumn<QStringList>("args"); // after OUT
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("error");

    const QByteArray none = kNoFile;
    // Three fields need two separators per record, and --rows 2 writes two such records.
    QTest::newRow("3 fields, 2 rows, ;") << QStringList{"--fields", "3", "--rows", "2", "--sep", ";"} << 0
                                         << QByteArray(";;\r\n;;\r\n") << "";
    // One field, one row: one empty record, which opens as one row.
    QTest::newRow("1 field, 1 row") << QStringList{"--fields", "1"} << 0 << QByteArray("\r\n") << "";
    QTest::newRow("tab") << QStringList{"--fields", "2", "--sep", "tab"} << 0 << QByteArray("\t\r\n") << "";
    // Three captions widen the two requested fields to three, and the caption "A;B" is quoted
    // because it holds the separator.
    QTest::newRow("captions widen")
        << QStringList{"--fields", "2", "--captions", "Name;\"A;B\";Town", "--sep", ";"} << 0
        << QByteArray("Name;\"A;B\";Town\r\n;;\r\n") << "";
    // One caption is padded to three. The header's empty captions are quoted, while the data row
    // comes out bare as ",,".
    QTest::newRow("captions padded, quote all")
        << QStringList{"--fields", "3", "--captions", "x", "--quote", "all", "--quote-empty"} << 0
        << QByteArray("\"x\",\"\",\"\"\r\n,,\r\n") << "";
    // Without --fields the single caption sets one field, its line break turns into a space, and
    // two empty records follow it.
    QTest::newRow("captions alone") << QStringList{"--captions", "a\nb", "--rows", "2"} << 0
                                    << QByteArray("a b\r\n\r\n\r\n") << "";
    QTest::newRow("UTF-8 with mark") << QStringList{"--fields", "2", "--encoding", "2"} << 0
                                     << QByteArray("\xEF\xBB\xBF,\r\n") << "";
    // The explicit length 8 keeps the NUL bytes that a plain string literal would cut off.
    QTest::newRow("UTF-16 LE") << QStringList{"--fields", "2", "--encoding", "0"} << 0
                               << QByteArray("\xFF\xFE,\0\r\0\n\0", 8) << "";
    QTest::newRow("UTF-16 BE") << QStringList{"--fields", "2", "--encoding", "1"} << 0
                               << QByteArray("\xFE\xFF\0,\0\r\0\n", 8) << "";
    // Without --encoding, "ß" is written as the single byte DF.
    QTest::newRow("ANSI captions") << QStringList{"--captions", "Straße"} << 0 << QByteArray("Stra\xDF" "e\r\n\r\n")
                                   << "";
    // Neither fields nor captions give nothing to write, which is refused with code 1 and no file.
    QTest::newRow("no fields") << QStringList{"--rows", "3"} << 1 << none << "tabvou-cli: Nothing to do";
    QTest::newRow("fields 0") << QStringList{"--fields", "0"} << 1 << none << "tabvou-cli: Nothing to do";
    // A quote or line break as separator passes argument parsing but is refused afterwards, so the
    // exit code is 1, not 2.
    QTest::newRow("quote as separator")
        << QStringList{"--fields", "2", "--sep", "\""} << 1 << none
        << "tabvou-cli: A double quote or a line break can't be the separator";
    QTest::newRow("LF as separator") << QStringList{"--fields", "2", "--sep", "\n"} << 1 << none
                                     << "A double quote or a line break can't be the separator";
    // Rows are limited to 1 to 25, so both 0 and 26 are usage errors.
    QTest::newRow("26 rows") << QStringList{"--fields", "2", "--rows", "26"} << 2 << none
                             << "--rows must be a whole number from 1 to 25";
    QTest::newRow("0 rows") << QStringList{"--fields", "2", "--rows", "0"} << 2 << none
                            << "--rows must be a whole number from 1 to 25";
    QTest::newRow("negative fields") << QStringList{"--fields", "-1"} << 2 << none << "--fields must be";
    QTest::newRow("encoding 5") << QStringList{"--fields", "2", "--encoding", "5"} << 2 << none
                                << "--encoding must be a whole number from 0 to 4";
}

void TestCliCells::newFile()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, error);

    const QString outPath = dir_.filePath(QStringLiteral("new.csv"));
    // Removes the file left by the previous row, since every row writes new.csv.
    QFile::remove(outPath);
    const CliRun run = runCli(QStringList{"new", outPath} + args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(error), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(contentOf(outPath), out);
}

// The refused run must leave the old bytes. The good run replaces them, and the "old*" listing
// shows that no backup or temporary file remains beside old.csv.
void TestCliCells::newFileReplacesAnOldOne()
{
    const QString path = dir_.filePath(QStringLiteral("old.csv"));
    QVERIFY(writeFile(path, "old,content\r\n"));
    // A refused run leaves it alone; a good one replaces it, without a backup.
    QCOMPARE(runCli({"new", path, "--fields", "0"}).exitCode, 1);
    QCOMPARE(readFile(path), QByteArray("old,content\r\n"));
    QCOMPARE(runCli({"new", path, "--fields", "2", "--rows", "2"}).exitCode, 0);
    QCOMPARE(readFile(path), QByteArray(",\r\n,\r\n"));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("old*")}, QDir::Files), QStringList{"old.csv"});
}

QTEST_GUILESS_MAIN(TestCliCells)
#include "tst_clicells.moc"

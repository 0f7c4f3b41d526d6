// tabvou-cli delete-rows, move-rows, add-rows, paste, copy-rows and copy-columns through the
// real binary: the bytes written to OUT and to the clipboard file, and the exit codes.

#include "../testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Six CRLF lines whose text names their row number, so the expected outputs show which rows were
// moved or removed.
const QByteArray kSixLines("line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\n");

// A missing file's bytes, told apart from an empty file.
const QByteArray kNoFile("<no file>");

// Gives kNoFile for a missing file, so a single comparison checks both "must not exist" and the
// exact bytes of a file that may be empty.
QByteArray contentOf(const QString &path)
{
    return QFile::exists(path) ? readFile(path) : kNoFile;
}

} // namespace

// The rows run against fixed file names in one temporary directory that lasts for all rows.
// commands() clears the outputs of the previous row before each run.
class TestCliRows : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void commands_data();
    void commands();
    void outMayBeIn();
    void keepsTheFilesEncoding();

private:
    QTemporaryDir dir_;
};

// Each row gives the input, the clipboard file before the run, the arguments with IN, OUT and CLIP
// in place of the paths, then the exit code, OUT, the clipboard file afterwards, and a text stderr
// must contain. An empty error text is contained in any stderr.
void TestCliRows::commands_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("clipIn"); // the clipboard file before the run; kNoFile: none
    QTest::addColumn<QStringList>("args");  // IN, OUT and CLIP stand for the files
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");  // kNoFile: OUT must not exist
    QTest::addColumn<QByteArray>("clip"); // the clipboard file afterwards
    QTest::addColumn<QString>("error");   // stderr holds this

    // kNoFile under a shorter name: for clipIn it means no clipboard file is written; for out and
    // clip it means the file must not exist.
    const QByteArray none = kNoFile;
    // delete-rows: the clipboard file gets the deleted lines, the last deleted first.
    QTest::newRow("delete 2 and 5 of 6")
        << kSixLines << none << QStringList{"delete-rows", "IN", "OUT", "--rows", "5,2", "--clip", "CLIP"} << 0
        << QByteArray("line 1\r\nline 3\r\nline 4\r\nline 6\r\n") << QByteArray("line 5\nline 2\n") << "";
    // 2-3, 3 and 6 make the set {2, 3, 6}: repeats and overlaps delete a row only once. Without
    // --clip no clipboard file is written.
    QTest::newRow("delete ranges, repeats and overlaps")
        << kSixLines << none << QStringList{"delete-rows", "IN", "OUT", "--rows", "2-3,3,6"} << 0
        << QByteArray("line 1\r\nline 4\r\nline 5\r\n") << none << "";
    // Deleting every row still writes OUT, as an empty file, not a missing one.
    QTest::newRow("delete every row") << QByteArray("a\nb\n") << none
                                      << QStringList{"delete-rows", "IN", "OUT", "--rows", "1-2"} << 0
                                      << QByteArray() << none << "";
    // Rows are counted from the start row: with start row 2, x is row 1 and y is row 2, so y goes
    // and the title above stays.
    QTest::newRow("delete below a start row")
        << QByteArray("title\r\nx\r\ny\r\nz\r\n") << none
        << QStringList{"delete-rows", "IN", "OUT", "--rows", "2", "--start-row", "2"} << 0
        << QByteArray("title\r\nx\r\nz\r\n") << none << "";
    // One missing row refuses the whole command. Row 3 is not deleted, OUT is not written and no
    // clipboard file appears. The message names the first missing row, 7.
    QTest::newRow("delete a row the file lacks")
        << kSixLines << none << QStringList{"delete-rows", "IN", "OUT", "--rows", "3,7-9", "--clip", "CLIP"} << 1
        << none << none << "tabvou-cli: Row 7 does not exist: the file has 6 rows";
    QTest::newRow("delete without rows") << kSixLines << none << QStringList{"delete-rows", "IN", "OUT"} << 2
                                         << none << none << "--rows is required";
    QTest::newRow("delete row 0") << kSixLines << none << QStringList{"delete-rows", "IN", "OUT", "--rows", "0"}
                                  << 2 << none << none << "--rows takes numbers and ranges from 1";
    QTest::newRow("delete a backwards range")
        << kSixLines << none << QStringList{"delete-rows", "IN", "OUT", "--rows", "4-2"} << 2 << none << none
        << "--rows takes numbers and ranges from 1";

    // move-rows
    QTest::newRow("move 3 and 5 to the top")
        << QByteArray("1\n2\n3\n4\n5\n") << none
        << QStringList{"move-rows", "IN", "OUT", "--rows", "3,5", "--to", "top"} << 0
        << QByteArray("3\r\n5\r\n1\r\n2\r\n4\r\n") << none << "";
    // Moved rows keep their order from the file, 3 before 5, at both top and bottom. The LF input
    // comes out with CRLF.
    QTest::newRow("move 3 and 5 to the bottom")
        << QByteArray("1\n2\n3\n4\n5\n") << none
        << QStringList{"move-rows", "IN", "OUT", "--rows", "3,5", "--to", "bottom"} << 0
        << QByteArray("1\r\n2\r\n4\r\n3\r\n5\r\n") << none << "";
    // --to accepts only top or bottom; any other value is a usage error with exit code 2.
    QTest::newRow("move to the middle") << QByteArray("1\n2\n") << none
                                        << QStringList{"move-rows", "IN", "OUT", "--rows", "1", "--to", "middle"}
                                        << 2 << none << none << "--to takes top or bottom";

    // add-rows: empty records as wide as the first line.
    QTest::newRow("add 3 rows of 4 columns")
        << QByteArray("a,b,c,d\n1,2,3,4\n") << none << QStringList{"add-rows", "IN", "OUT", "--count", "3"} << 0
        << QByteArray("a,b,c,d\r\n1,2,3,4\r\n,,,\r\n,,,\r\n,,,\r\n") << none << "";
    // --at 1 inserts before the first row. The separator found in the file is a semicolon, so an
    // empty record of three columns is two semicolons.
    QTest::newRow("add before row 1, detected separator")
        << QByteArray("a;b;c\n") << none << QStringList{"add-rows", "IN", "OUT", "--count", "1", "--at", "1"} << 0
        << QByteArray(";;\r\na;b;c\r\n") << none << "";
    // With --sep , the first line a;b,c counts two fields, so the empty record is a single comma.
    QTest::newRow("add with a given separator")
        << QByteArray("a;b,c\n") << none << QStringList{"add-rows", "IN", "OUT", "--count", "1", "--sep", ","}
        << 0 << QByteArray("a;b,c\r\n,\r\n") << none << "";
    // A count of 0 still writes OUT, the same record with its line end turned into CRLF.
    QTest::newRow("add none") << QByteArray("a,b\n") << none << QStringList{"add-rows", "IN", "OUT", "--count", "0"}
                              << 0 << QByteArray("a,b\r\n") << none << "";
    // A negative count fails when the arguments are parsed (exit code 2). A count above the limit
    // in the next row is refused with exit code 1 and the limit in the message.
    QTest::newRow("add a negative count")
        << QByteArray("a,b\n") << none << QStringList{"add-rows", "IN", "OUT", "--count", "-1"} << 2 << none
        << none << "--count must be a whole number from 0";
    QTest::newRow("add too many") << QByteArray("a,b\n") << none
                                  << QStringList{"add-rows", "IN", "OUT", "--count", "99999999999"} << 1 << none
                                  << none << "Number of Rows must be a whole number from 0 to 10000000.";
    // The file has one row, so --at 3 names a row it lacks and is refused before anything is
    // written.
    QTest::newRow("add past the end")
        << QByteArray("a,b\n") << none << QStringList{"add-rows", "IN", "OUT", "--count", "1", "--at", "3"} << 1
        << none << none << "Row 3 does not exist: the file has 1 rows";

    // paste: the clipboard file's lines, read as a loaded file is.
    const QByteArray clip("p1\r\np2\r\n");
    // The clipboard lines go in before row 2. paste only reads the clipboard file, which must keep
    // its bytes.
    QTest::newRow("paste at row 2") << kSixLines << clip
                                    << QStringList{"paste", "IN", "OUT", "--clip", "CLIP", "--at", "2"} << 0
                                    << QByteArray("line 1\r\np1\r\np2\r\nline 2\r\nline 3\r\nline 4\r\nline "
                                                  "5\r\nline 6\r\n")
                                    << clip << "";
    // --below inserts after row 2. A clipboard file without a final line end still gives two full
    // CRLF lines.
    QTest::newRow("paste below row 2") << kSixLines << QByteArray("p1\np2")
                                       << QStringList{"paste", "IN", "OUT", "--clip", "CLIP", "--at", "2", "--below"}
                                       << 0
                                       << QByteArray("line 1\r\nline 2\r\np1\r\np2\r\nline 3\r\nline 4\r\nline "
                                                     "5\r\nline 6\r\n")
                                       << QByteArray("p1\np2") << "";
    // Without --at the lines go after the last row. The bytes ahead of p in the clipboard file do
    // not reach OUT, because the clipboard file is read as a loaded file is.
    QTest::newRow("paste after the last row") << QByteArray("a\n") << QByteArray("\xEF\xBB\xBFp\n")
                                              << QStringList{"paste", "IN", "OUT", "--clip", "CLIP"} << 0
                                              << QByteArray("a\r\np\r\n") << QByteArray("\xEF\xBB\xBFp\n") << "";
    // --below only makes sense with a row, so on its own it is a usage error and nothing is
    // written.
    QTest::newRow("paste below without a row")
        << QByteArray("a\n") << clip << QStringList{"paste", "IN", "OUT", "--clip", "CLIP", "--below"} << 2 << none
        << clip << "--below needs --at";
    QTest::newRow("paste at a row the file lacks")
        << QByteArray("a\n") << clip << QStringList{"paste", "IN", "OUT", "--clip", "CLIP", "--at", "2"} << 1
        << none << clip << "Row 2 does not exist: the file has 1 rows";
    // A missing clipboard file is refused after the arguments are parsed (exit code 1) with a
    // loading error, and OUT is not written.
    QTest::newRow("paste a missing clipboard file")
        << QByteArray("a\n") << none << QStringList{"paste", "IN", "OUT", "--clip", "CLIP"} << 1 << none << none
        << "Error with loading";

    // copy-rows and copy-columns write the clipboard file.
    QTest::newRow("copy rows 2 and 4") << kSixLines << none << QStringList{"copy-rows", "IN", "CLIP", "--rows", "4,2"}
                                       << 0 << none << QByteArray("line 2\nline 4\n") << "";
    QTest::newRow("copy rows keep their quotes")
        << QByteArray("\"a,b\",c\nd,e\n") << none << QStringList{"copy-rows", "IN", "CLIP", "--rows", "1"} << 0
        << none << QByteArray("\"a,b\",c\n") << "";
    // --cols 3,1 gives the columns in file order, 1 then 3. The quoted "2,5" lies in column 2 and
    // is not copied.
    QTest::newRow("copy columns 1 and 3")
        << QByteArray("a,b,c\n1,\"2,5\",3\n") << none << QStringList{"copy-columns", "IN", "CLIP", "--cols", "3,1"}
        << 0 << none << QByteArray("a,c\n1,3\n") << "";
    // A copied field that holds the separator keeps its quotes in the clipboard file.
    QTest::newRow("copy a quoted column") << QByteArray("a,b,c\n1,\"2,5\",3\n") << none
                                          << QStringList{"copy-columns", "IN", "CLIP", "--cols", "2"} << 0 << none
                                          << QByteArray("b\n\"2,5\"\n") << "";
    // --quote all quotes every copied field.
    QTest::newRow("copy columns in quote mode")
        << QByteArray("a;b\n") << none << QStringList{"copy-columns", "IN", "CLIP", "--cols", "1-2", "--quote", "all"}
        << 0 << none << QByteArray("\"a\";\"b\"\n") << "";
    // Column 4 is missing from a three-column file, so nothing is copied and no clipboard file is
    // created.
    QTest::newRow("copy a column the file lacks")
        << QByteArray("a,b,c\n") << none << QStringList{"copy-columns", "IN", "CLIP", "--cols", "2-4"} << 1 << none
        << none << "Column 4 does not exist: the file has 3 columns";
    // Row 2 has no third field, so the copy is refused, and the clipboard file written before the
    // run keeps its old content.
    QTest::newRow("copy from a short line")
        << QByteArray("a,b,c\nx,y\n") << QByteArray("old\n")
        << QStringList{"copy-columns", "IN", "CLIP", "--cols", "3"} << 1 << none << QByteArray("old\n")
        << "Row 2 has 2 field(s); column 3 has no value there. Nothing was copied.";
}

// Removes the outputs of the previous row, writes IN and, if the row asks for it, the clipboard
// file, swaps the placeholders for the paths and runs the binary. Every command writes nothing to
// stdout and leaves IN unchanged.
void TestCliRows::commands()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, clipIn);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, clip);
    QFETCH(QString, error);

    const QString inPath = dir_.filePath(QStringLiteral("in.csv"));
    const QString outPath = dir_.filePath(QStringLiteral("out.csv"));
    const QString clipPath = dir_.filePath(QStringLiteral("clip.txt"));
    // Without these removals a file left by an earlier row could stand in for one this run should
    // have written or must not create.
    QFile::remove(outPath);
    QFile::remove(clipPath);
    QVERIFY(writeFile(inPath, in));
    if (clipIn != kNoFile)
        QVERIFY(writeFile(clipPath, clipIn));
    // Only arguments exactly equal to IN, OUT or CLIP are replaced; row numbers and other option
    // values pass through unchanged.
    for (QString &a : args) {
        if (a == QLatin1String("IN"))
            a = inPath;
        else if (a == QLatin1String("OUT"))
            a = outPath;
        else if (a == QLatin1String("CLIP"))
            a = clipPath;
    }
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(error), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(contentOf(outPath), out);
    QCOMPARE(contentOf(clipPath), clip);
    // Even commands that write OUT never touch IN.
    QCOMPARE(readFile(inPath), in);
}

// With IN and OUT the same path, the file is replaced by its moved rows: row 3 goes on top of 1
// and 2.
void TestCliRows::outMayBeIn()
{
    const QString path = dir_.filePath(QStringLiteral("same.csv"));
    QVERIFY(writeFile(path, "1\r\n2\r\n3\r\n"));
    const CliRun run = runCli({"move-rows", path, path, "--rows", "3", "--to", "top"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(path), QByteArray("3\r\n1\r\n2\r\n"));
}

void TestCliRows::keepsTheFilesEncoding()
{
    // A UTF-16 LE file with its mark comes back in UTF-16 LE with the mark; the clipboard
    // file is UTF-8 without one.
    const QString in = dir_.filePath(QStringLiteral("utf16.csv"));
    const QString out = dir_.filePath(QStringLiteral("utf16-out.csv"));
    const QString clip = dir_.filePath(QStringLiteral("utf16-clip.txt"));
    QVERIFY(writeFile(in, utf16File(QStringLiteral("a;ü\r\nb;ö\r\nc;ß\r\n"))));
    // Row 2 is b;ö. OUT keeps rows 1 and 3 in UTF-16 with its mark, while the deleted row lands in
    // the clipboard file as UTF-8 with an LF.
    const CliRun run = runCli({"delete-rows", in, out, "--rows", "2", "--clip", clip});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(out), utf16File(QStringLiteral("a;ü\r\nc;ß\r\n")));
    QCOMPARE(readFile(clip), QStringLiteral("b;ö\n").toUtf8());
}

QTEST_GUILESS_MAIN(TestCliRows)
#include "tst_clirows.moc"

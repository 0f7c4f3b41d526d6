// Appending files below the document and merging one beside it: how each file is fitted to
// the document's field count, the first-line options, files that give no line, and files
// decoded exactly as a load decodes them.
#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/appendmerge.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

// Builds a UTF-16 little-endian file: the FF FE byte order mark followed by the encoded text, so
// the reader can choose its decoding from the mark.
QByteArray utf16le(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder(text));
}

} // namespace

class TestAppendMerge : public QObject
{
    Q_OBJECT

private slots:
    // Every case gets a folder of its own.
    void init()
    {
        // Every row gets a new folder, so files from one row never meet those of another;
        // resetting the pointer deletes the previous folder.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void appends_data();
    void appends();
    void unreadableFileEndsTheAppend();
    void appendStops();
    void merges_data();
    void merges();
    void mergeOfNothing();
    void mergeStopLeavesTheLines();

private:
    // Writes bytes under name in the case's folder and returns the path even when writing fails;
    // the warning then explains the failure that follows.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_->filePath(name);
        if (!writeFile(path, bytes))
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestAppendMerge::appends_data()
{
    QTest::addColumn<QStringList>("document");
    QTest::addColumn<QList<QByteArray>>("files");
    // Kept as an int column and turned back into the enum with FirstLines(firstLines) in appends.
    QTest::addColumn<int>("firstLines"); // FirstLines
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("quoteAll");
    QTest::addColumn<QStringList>("expected");

    const int all = int(FirstLines::All);
    const int omit = int(FirstLines::Omit);
    const int skip = int(FirstLines::Skip);
    // The document has three fields, so each appended line is padded with empty fields: x,y
    // becomes x,y, and p becomes p,,.
    QTest::newRow("short file padded") << QStringList{"a,b,c"} << QList<QByteArray>{"x,y\r\np\r\n"} << all << 1
                                       << false << QStringList{"a,b,c", "x,y,", "p,,"};
    // Extra fields are cut: x,y,z against two columns gives x,y.
    QTest::newRow("long file cut") << QStringList{"a,b"} << QList<QByteArray>{"x,y,z\n"} << all << 1 << false
                                   << QStringList{"a,b", "x,y"};
    // Fitted by its first line only: a later longer line goes in as it is.
    QTest::newRow("later longer line unchanged")
        << QStringList{"a,b"} << QList<QByteArray>{"1,2\n3,4,5\n"} << all << 1 << false
        << QStringList{"a,b", "1,2", "3,4,5"};
    // A fitted line is rebuilt by the writer. "x,1" keeps its quotes because it holds the
    // separator, " y " loses its quotes and blanks, and an empty third field is added.
    QTest::newRow("rebuilt values quoted by the writer")
        << QStringList{"a,b,c"} << QList<QByteArray>{"\"x,1\",\" y \"\n"} << all << 1 << false
        << QStringList{"a,b,c", "\"x,1\",y,"};
    // With quoteAll every rebuilt non-empty value is quoted, while the padding field stays bare.
    QTest::newRow("rebuilt in quote mode") << QStringList{"a,b,c"} << QList<QByteArray>{"x,y\n"} << all << 1
                                           << true << QStringList{"a,b,c", "\"x\",\"y\","};
    // A line whose field count already matches is not rebuilt, so its blanks survive even with
    // quoteAll.
    QTest::newRow("lines of the same count go in as read")
        << QStringList{"a,b"} << QList<QByteArray>{" x , y \n"} << all << 1 << true
        << QStringList{"a,b", " x , y "};
    // Omit drops the file's first line.
    QTest::newRow("omit first line") << QStringList{"a,b"} << QList<QByteArray>{"h1,h2\n1,2\n"} << omit << 1
                                     << false << QStringList{"a,b", "1,2"};
    // The file is fitted by the first line it gives, after the option.
    QTest::newRow("fitted after omitting") << QStringList{"a,b"} << QList<QByteArray>{"h\n1,2,3\n"} << omit
                                           << 1 << false << QStringList{"a,b", "1,2"};
    QTest::newRow("skip the lines above the start row")
        << QStringList{"a,b"} << QList<QByteArray>{"t1\nt2\n1,2\n"} << skip << 3 << false
        << QStringList{"a,b", "1,2"};
    QTest::newRow("skip with start row 1 keeps everything")
        << QStringList{"a,b"} << QList<QByteArray>{"1,2\n"} << skip << 1 << false << QStringList{"a,b", "1,2"};
    // With startRow 4, the first file's two lines are both dropped. The second file has one line,
    // and the same start row drops it too. No line is added, yet appends still expects both files
    // to count as appended.
    QTest::newRow("file with no line left adds nothing")
        << QStringList{"a,b"} << QList<QByteArray>{"t1\nt2\n", "5,6\n"} << skip << 4 << false
        << QStringList{"a,b"};
    // The empty file gives nothing; the second file lacks a final newline and still gives its
    // line.
    QTest::newRow("empty file adds nothing")
        << QStringList{"a,b"} << QList<QByteArray>{"", "1,2"} << all << 1 << false << QStringList{"a,b", "1,2"};
    // Files go in the given order and each is fitted on its own. A lone CR also ends a line, so
    // 5,6\r7,8 gives two lines.
    QTest::newRow("several files in order")
        << QStringList{"a,b"} << QList<QByteArray>{"1,2\n", "3\n", "5,6\r7,8"} << all << 1 << false
        << QStringList{"a,b", "1,2", "3,", "5,6", "7,8"};
    // Decoded as a load decodes: UTF-8 without a mark is UTF-8, not the ANSI code page.
    QTest::newRow("UTF-8 without mark") << QStringList{"a,b"} << QList<QByteArray>{"Jürgen,Ørsted\n"} << all
                                        << 1 << false << QStringList{"a,b", "Jürgen,Ørsted"};
    // The byte order mark selects UTF-16.
    QTest::newRow("UTF-16 LE") << QStringList{"a,b"} << QList<QByteArray>{utf16le("é,ü\r\n")} << all << 1
                               << false << QStringList{"a,b", "é,ü"};
    // A byte that is not valid UTF-8 is decoded with the code page passed to appendFiles, giving é
    // here.
    QTest::newRow("ANSI") << QStringList{"a,b"} << QList<QByteArray>{"caf\xE9,x\n"} << all << 1 << false
                          << QStringList{"a,b", "café,x"};
}

void TestAppendMerge::appends()
{
    QFETCH(QStringList, document);
    QFETCH(QList<QByteArray>, files);
    QFETCH(int, firstLines);
    QFETCH(int, startRow);
    QFETCH(bool, quoteAll);
    QFETCH(QStringList, expected);

    QStringList paths;
    for (int i = 0; i < files.size(); ++i)
        paths << file(QStringLiteral("f%1.csv").arg(i), files.at(i));
    // storeOf and linesOf turn a list of strings into a LineStore and back again.
    LineStore lines = storeOf(document);
    AppendOptions options;
    options.firstLines = FirstLines(firstLines);
    options.startRow = startRow;
    options.options.dq = quoteAll;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // Every row passes the same code page; among the rows here, only the ANSI one depends on it.
    const AppendOutcome outcome = appendFiles(lines, paths, options, *CodePage::get(1252), context);
    QCOMPARE(linesOf(lines), expected);
    // linesAdded must equal how much the store grew, e.g. 5 - 1 = 4 for several files in order.
    QCOMPARE(outcome.linesAdded, qint64(expected.size() - document.size()));
    QCOMPARE(outcome.filesAppended, int(files.size()));
    QVERIFY(outcome.failedFile.isEmpty());
    // After a full append the reported progress must have reached its total.
    QCOMPARE(context.lastDone, context.lastTotal);
}

void TestAppendMerge::unreadableFileEndsTheAppend()
{
    const QString first = file(QStringLiteral("one.csv"), "1,2\n");
    // missing.csv is never written, so reading it fails; three.csv exists but must not be reached.
    const QString missing = dir_->filePath(QStringLiteral("missing.csv"));
    const QString third = file(QStringLiteral("three.csv"), "5,6\n");
    LineStore lines = storeOf({"a,b"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const AppendOutcome outcome =
        appendFiles(lines, {first, missing, third}, AppendOptions{}, *CodePage::get(1252), context);
    // The file before it stays appended; the one after it is not read.
    QCOMPARE(linesOf(lines), (QStringList{"a,b", "1,2"}));
    // The outcome names the failing path and gives a reason, and filesAppended counts only the
    // file before it.
    QCOMPARE(outcome.failedFile, missing);
    QVERIFY(!outcome.reason.isEmpty());
    QCOMPARE(outcome.filesAppended, 1);
}

void TestAppendMerge::appendStops()
{
    QByteArray many;
    for (int i = 0; i < 50; ++i)
        many += "x\n";
    const QString path = file(QStringLiteral("many.csv"), many);
    LineStore lines = storeOf({"a,b"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // stopAfter set to 1 makes the context ask for a stop; the fifty-line file gives the append
    // more than one step in which to notice it.
    context.stopAfter = 1;
    const AppendOutcome outcome = appendFiles(lines, {path}, AppendOptions{}, *CodePage::get(1252), context);
    QVERIFY(outcome.stopped);
}

void TestAppendMerge::merges_data()
{
    QTest::addColumn<QStringList>("document");
    QTest::addColumn<QByteArray>("merged");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("expected");

    // The file's fields go to the right of each document line. A document line with no file line
    // gets empty fields for the file's width, so c becomes c,,.
    QTest::newRow("file shorter than the document")
        << QStringList{"a", "b", "c"} << QByteArray("1,2\n3,4\n") << "," << QStringList{"a,1,2", "b,3,4", "c,,"};
    // Extra file lines become new document lines, with empty fields for the document's width
    // first: 3 becomes ,,3.
    QTest::newRow("file longer than the document")
        << QStringList{"a,b", "c,d"} << QByteArray("1\n2\n3\n") << "," << QStringList{"a,b,1", "c,d,2", ",,3"};
    // A short document line is padded first, so the merged values land in the new columns.
    QTest::newRow("short document line padded")
        << QStringList{"a,b,c", "x"} << QByteArray("1\n2\n") << "," << QStringList{"a,b,c,1", "x,,,2"};
    // The short line x is padded to three fields before the file's two fields are added. y,z has
    // no file line, so it gets one padding field and two empty file fields: y,z,,,.
    QTest::newRow("short line without file line")
        << QStringList{"a,b,c", "x", "y,z"} << QByteArray("1,2\n3,4\n") << ","
        << QStringList{"a,b,c,1,2", "x,,,3,4", "y,z,,,"};
    // A document line longer than the first is not cut: 1,2,3 simply gets y added.
    QTest::newRow("longer document line kept")
        << QStringList{"a,b", "1,2,3"} << QByteArray("x\ny\n") << "," << QStringList{"a,b,x", "1,2,3,y"};
    // Merged file lines are pasted as read, with their quotes and blanks intact.
    QTest::newRow("file lines taken as they are")
        << QStringList{"a"} << QByteArray("\"q,1\", s \n") << "," << QStringList{"a,\"q,1\", s "};
    // The comma inside quotes is not counted, so the document is one field wide and the third file
    // line becomes ,3.
    QTest::newRow("quoted separator is no field")
        << QStringList{"\"a,b\"", "c"} << QByteArray("1\n2\n3\n") << ","
        << QStringList{"\"a,b\",1", "c,2", ",3"};
    // The separator passed in is used both to split and to pad: 3 becomes ;;3.
    QTest::newRow("semicolon") << QStringList{"a;b"} << QByteArray("1;2\n3\n") << ";"
                               << QStringList{"a;b;1;2", ";;3"};
    QTest::newRow("UTF-8 without mark") << QStringList{"a"} << QByteArray("Ærø\n") << ","
                                        << QStringList{"a,Ærø"};
}

void TestAppendMerge::merges()
{
    QFETCH(QStringList, document);
    QFETCH(QByteArray, merged);
    QFETCH(QString, separator);
    QFETCH(QStringList, expected);

    LineStore lines = storeOf(document);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const MergeOutcome outcome = mergeFile(lines, file(QStringLiteral("m.csv"), merged),
                                           separator.toStdString(), *CodePage::get(1252), context);
    // read means the file could be read; empty would mean it gave no line.
    QVERIFY(outcome.read);
    QVERIFY(!outcome.empty);
    QCOMPARE(linesOf(lines), expected);
}

void TestAppendMerge::mergeOfNothing()
{
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    LineStore lines = storeOf({"a,b", "c,d"});
    const MergeOutcome empty =
        mergeFile(lines, file(QStringLiteral("empty.csv"), ""), ",", *CodePage::get(1252), context);
    // An empty file is read but reported as empty. A missing one is not read and comes with a
    // reason. Neither changes the document.
    QVERIFY(empty.read);
    QVERIFY(empty.empty);
    QCOMPARE(linesOf(lines), (QStringList{"a,b", "c,d"}));

    const MergeOutcome missing =
        mergeFile(lines, dir_->filePath(QStringLiteral("none.csv")), ",", *CodePage::get(1252), context);
    QVERIFY(!missing.read);
    QVERIFY(!missing.reason.isEmpty());
    QCOMPARE(linesOf(lines), (QStringList{"a,b", "c,d"}));
}

void TestAppendMerge::mergeStopLeavesTheLines()
{
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 1;
    LineStore lines = storeOf({"a", "b", "c"});
    const MergeOutcome outcome =
        mergeFile(lines, file(QStringLiteral("m.csv"), "1\n2\n3\n"), ",", *CodePage::get(1252), context);
    QVERIFY(outcome.stopped);
    // A stopped merge must leave every document line as it was, with nothing half merged.
    QCOMPARE(linesOf(lines), (QStringList{"a", "b", "c"}));
}

QTEST_GUILESS_MAIN(TestAppendMerge)
#include "tst_appendmerge.moc"

// Splitting the document into files: the two column files and the numbered files, their
// names, the ranges of lines each file gets, and what each file holds.
#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "ops/splitfile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

// Registers WriteOptions with Qt's meta-type system so it can serve as a column type in
// QTest::addColumn and be fetched with QFETCH in splitsColumns.
Q_DECLARE_METATYPE(WriteOptions)

namespace {

// The lines a written file reads back as (decoded as a load decodes it).
QStringList readBack(const QString &path)
{
    // Loads the file through the program's own reader, with code page 1252 as the ANSI decoding;
    // any status other than Ok becomes a single marker line, so the comparison fails and shows the
    // file as unreadable instead of comparing half-read text.
    LoadedText text;
    if (readCsvFile(path, 1, *CodePage::get(1252), text).status != LoadStatus::Ok)
        return {QStringLiteral("<unreadable>")};
    return linesOf(text.lines);
}

// Formats each range as "first-last" and joins them with one blank, e.g. ranges {0,3} and {4,6}
// give "0-3 4-6"; an empty vector gives an empty string, which is how ranges_data spells a refused
// split.
QString rangesText(const std::vector<SplitRange> &ranges)
{
    QStringList parts;
    for (const SplitRange &r : ranges)
        parts << QStringLiteral("%1-%2").arg(r.first).arg(r.last);
    return parts.join(QLatin1Char(' '));
}

// Starts from a default-constructed WriteOptions and sets only trim, so dq keeps its default; the
// quote-mode rows build their own options with dq set instead.
WriteOptions plainOptions(bool trim = true)
{
    WriteOptions options;
    options.trim = trim;
    return options;
}

} // namespace

// Each private slot is a QTest case, most paired with a data table; init runs before each case and
// gives it a fresh folder for the files the split writes.
class TestSplitFile : public QObject
{
    Q_OBJECT

private slots:
    // Every case gets a folder of its own.
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder and
        // files, so the folder listings below see only what the current case wrote.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void columnFileNames_data();
    void columnFileNames();
    void splitsColumns_data();
    void splitsColumns();
    void plainAndGeneralSplitAgree();
    void columnSplitStops();
    void columnFilesReplacedOnlyWhenComplete();
    void ranges_data();
    void ranges();
    void numberedNames_data();
    void numberedNames();
    void filesHoldTheirLines_data();
    void filesHoldTheirLines();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void failedWriteKeepsEarlierFiles();

private:
    // Held through a pointer so init can swap in a new folder; paths taken from it stay valid only
    // until the next init.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Rows give the document path, the prefix and the expected names for column files 1 and 2: the
// prefix goes in front of the document's file name in its folder, with each '?' replaced by the
// file number.
void TestSplitFile::columnFileNames_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("default prefix") << "/data/sales.csv" << "_?_" << "/data/_1_sales.csv"
                                    << "/data/_2_sales.csv";
    QTest::newRow("every question mark") << "/data/sales.csv" << "??" << "/data/11sales.csv"
                                         << "/data/22sales.csv";
    QTest::newRow("name without folder") << "sales.csv" << "p?-" << "p1-sales.csv" << "p2-sales.csv";
    // Without a '?' both files get the same name, "/d/x_a.csv"; prefixHasPlaceholder lets a caller
    // see that case beforehand.
    QTest::newRow("no placeholder") << "/d/a.csv" << "x_" << "/d/x_a.csv" << "/d/x_a.csv";
}

void TestSplitFile::columnFileNames()
{
    QFETCH(QString, document);
    QFETCH(QString, prefix);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QCOMPARE(columnSplitFileName(document, prefix, 1), first);
    QCOMPARE(columnSplitFileName(document, prefix, 2), second);
    // The placeholder check must agree with a plain search for '?' on every row.
    QCOMPARE(prefixHasPlaceholder(prefix), prefix.contains(QLatin1Char('?')));
}

// startColumn is how many leading columns go to the first file and columns is how many fields a
// line should have; errors lists the context's messages, one "Row N: line" per faulty line, with N
// counted from 1.
void TestSplitFile::splitsColumns_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("columns");
    QTest::addColumn<WriteOptions>("options");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("errors");

    WriteOptions quoteAll;
    quoteAll.dq = true;
    // Start 2 of 5: fields 1 and 2 of each line go to the first file, fields 3 to 5 to the second.
    QTest::newRow("third of five columns")
        << QStringList{"a,b,c,d,e", "1,2,3,4,5"} << "," << 2 << 5 << plainOptions()
        << QStringList{"a,b", "1,2"} << QStringList{"c,d,e", "3,4,5"} << QStringList{};
    // "x,y" holds the separator and is quoted again, " b " loses its blanks through trim, and the
    // doubled quotes inside the third value are doubled again when it is requoted.
    QTest::newRow("values requoted, trimmed")
        << QStringList{R"("x,y", b ,"say ""hi""",d)"} << "," << 2 << 4 << plainOptions()
        << QStringList{R"("x,y",b)"} << QStringList{R"("say ""hi""",d)"} << QStringList{};
    // With dq set every non-empty value is written in quotes, even ones holding neither separator
    // nor quote.
    QTest::newRow("quote mode") << QStringList{"a,b,c"} << "," << 1 << 3 << quoteAll
                                << QStringList{R"("a")"} << QStringList{R"("b","c")"} << QStringList{};
    QTest::newRow("fields beyond the columns are left out and reported")
        << QStringList{"a,b,c", "1,2,3,4"} << "," << 1 << 3 << plainOptions()
        << QStringList{"a", "1"} << QStringList{"b,c", "2,3"} << QStringList{"Row 2: 1,2,3,4"};
    // The message shows the line's raw text, quotes included, not the requoted values.
    QTest::newRow("fields beyond the columns, quote mode")
        << QStringList{"a,b", "1,2,\"3\""} << "," << 1 << 2 << quoteAll
        << QStringList{R"("a")", R"("1")"} << QStringList{R"("b")", R"("2")"}
        << QStringList{R"(Row 2: 1,2,"3")"};
    // Every line gives one line to each file: the two files stay paired.
    QTest::newRow("short line in the second part")
        << QStringList{"a,b,c,d", "1,2,3", "x"} << "," << 2 << 4 << plainOptions()
        << QStringList{"a,b", "1,2", "x,"} << QStringList{"c,d", "3,", ","}
        << QStringList{"Row 2: 1,2,3", "Row 3: x"};
    QTest::newRow("short line, quote mode")
        << QStringList{"a,b,c", "1"} << "," << 1 << 3 << quoteAll << QStringList{R"("a")", R"("1")"}
        << QStringList{R"("b","c")", ","} << QStringList{"Row 2: 1"};
    // An empty line reads as one empty field: both files get an empty line, and it is reported as
    // short for 2 columns.
    QTest::newRow("empty line") << QStringList{"a,b", ""} << "," << 1 << 2 << plainOptions()
                                << QStringList{"a", ""} << QStringList{"b", ""} << QStringList{"Row 2: "};
    // The second file's values are joined with the document's own separator, here a tab.
    QTest::newRow("tab") << QStringList{"a\tb\tc"} << "\t" << 1 << 3 << plainOptions()
                         << QStringList{"a"} << QStringList{"b\tc"} << QStringList{};
    // "§" takes two bytes in UTF-8; the split matches the whole byte sequence, and start 2 puts
    // "a§b" in the first file.
    QTest::newRow("separator of two bytes")
        << QStringList{"a§b§c"} << "§" << 2 << 3 << plainOptions() << QStringList{"a§b"} << QStringList{"c"}
        << QStringList{};
}

void TestSplitFile::splitsColumns()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, separator);
    QFETCH(int, startColumn);
    QFETCH(int, columns);
    QFETCH(WriteOptions, options);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, errors);

    ColumnSplit split;
    split.startColumn = startColumn;
    split.columnCount = columns;
    // The separator is handed over as UTF-8 bytes through toStdString.
    split.separator = separator.toStdString();
    split.options = options;
    ScriptedPrompter prompter;
    // The context collects each faulty line's message in errors and carries the stop request; no
    // stop is set here.
    PlainOperationContext context(prompter);
    const ColumnSplitParts parts = splitColumns(storeOf(lines), split, context);
    QCOMPARE(linesOf(parts.first), first);
    QCOMPARE(linesOf(parts.second), second);
    QCOMPARE(context.errors, errors);
    // Each faulty line is counted once and reported once, so the count equals the number of
    // messages.
    QCOMPARE(parts.faulty, qint64(errors.size()));
    QVERIFY(!parts.stopped);
}

// The one-pass split of plain quoting gives what splitting each line and writing its values
// gives, for lines with quotes, doubled quotes, blanks and missing fields.
void TestSplitFile::plainAndGeneralSplitAgree()
{
    // Comma and quote appear twice to come up more often, so quoted fields, doubled quotes and
    // empty fields are common among the random lines.
    const char alphabet[] = {'a', 'b', ',', ',', '"', '"', ' ', '\t', ';', 'x'};
    // A fixed seed makes every run try the same 4000 lines, so a failure can be reproduced.
    QRandomGenerator random(16);
    // The general parser serves as the reference; its quote character is set to the double quote
    // to match plain quoting.
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    for (int round = 0; round < 4000; ++round) {
        std::string line;
        // Lengths run from 0 to 13, so empty lines are among the cases.
        const int length = random.bounded(14);
        for (int i = 0; i < length; ++i)
            line.push_back(alphabet[random.bounded(int(sizeof alphabet))]);
        const bool trim = random.bounded(2) == 1;
        const int columns = 1 + random.bounded(5);
        // start runs from 1 to columns, so when start equals columns the second file gets no
        // fields at all.
        const int start = 1 + random.bounded(columns);
        ColumnSplit split;
        split.startColumn = start;
        split.columnCount = columns;
        split.options = plainOptions(trim);
        LineStore lines;
        lines.append(line);
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        const ColumnSplitParts parts = splitColumns(lines, split, context);

        // One parser is reused for every round; setting the source string loads the new line.
        splitter.SetSourceString(line);
        std::string one;
        std::string two;
        // appendFieldRange writes fields 0 to start-1 into one and the next columns-start fields
        // into two, returning how many it found; e.g. start 2 of 5 takes two fields, then three
        // fields from index 2, and a line of four fields gives have 4.
        const int have = appendFieldRange(one, splitter, 0, start, ",", split.options) +
                         appendFieldRange(two, splitter, start, columns - start, ",", split.options);
        // The failure message quotes the random line, so a mismatch shows which input caused it.
        const QByteArray where = QByteArray::fromStdString("line «" + line + "»");
        QVERIFY2(parts.first.line(0) == one, where.constData());
        QVERIFY2(parts.second.line(0) == two, where.constData());
        const bool beyond = splitter.FieldCount() > columns;
        // The line counts as faulty, once, when it has fewer fields than columns or more; the
        // second case is why the parser's full field count is taken as well.
        QVERIFY2(parts.faulty == (have < columns || beyond ? 1 : 0), where.constData());
    }
}

// With stopAfter 2 the context asks to stop partway through four lines, and the result must report
// the stop.
void TestSplitFile::columnSplitStops()
{
    ColumnSplit split;
    // The separator and start column keep their defaults; only the column count is set.
    split.columnCount = 2;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 2;
    const ColumnSplitParts parts = splitColumns(storeOf({"a,b", "c,d", "e,f", "g,h"}), split, context);
    QVERIFY(parts.stopped);
}

// The two files replace existing ones only when every line was written: a Stop or a file that
// can't be written leaves both targets as they were.
void TestSplitFile::columnFilesReplacedOnlyWhenComplete()
{
    // These are the names the default prefix "_?_" gives for a document named d.csv.
    const QString first = dir_->filePath(QStringLiteral("_1_d.csv"));
    const QString second = dir_->filePath(QStringLiteral("_2_d.csv"));
    // Old contents are written first so each check can see whether a target was touched.
    QVERIFY(writeFile(first, "old one"));
    QVERIFY(writeFile(second, "old two"));
    const LineStore lines = storeOf({"a,b", "c,d", "e,f", "g,h"});
    const LineStore title = storeOf({"Title é"});
    ColumnSplit split;
    split.columnCount = 2;
    ColumnFiles files;
    files.first = first;
    files.second = second;
    // front lines are written at the top of each file, as readBack below shows with "Title é"
    // heading both.
    files.front = &title;
    // UTF-16BE is chosen so the written files can be checked for their byte order mark, FE FF.
    files.encoding = TextEncoding::Utf16BE;
    const auto ansi = CodePage::get(1252);
    // files.ansi borrows the code page held by ansi, which stays alive to the end of the function.
    files.ansi = ansi.get();
    ScriptedPrompter prompter;

    PlainOperationContext stopping(prompter);
    stopping.stopAfter = 2;
    // Stopping after two lines must leave both old files byte for byte as they were.
    QVERIFY(splitColumnsToFiles(lines, split, files, stopping).stopped);
    QCOMPARE(readFile(first), QByteArray("old one"));
    QCOMPARE(readFile(second), QByteArray("old two"));

    PlainOperationContext context(prompter);
    ColumnFiles intoFolder = files;
    // The second target is the folder itself, which can't be opened as a file, so the write fails
    // there.
    intoFolder.second = dir_->path();
    const ColumnFilesOutcome failed = splitColumnsToFiles(lines, split, intoFolder, context);
    // The outcome names the path that failed and carries a message for it.
    QCOMPARE(failed.failedPath, dir_->path());
    QVERIFY(!failed.failure.isEmpty());
    // The first target is still the old one even though its own content could have been written.
    QCOMPARE(readFile(first), QByteArray("old one"));

    // The same context is reused after the failure; this complete run replaces both targets.
    const ColumnFilesOutcome written = splitColumnsToFiles(lines, split, files, context);
    QVERIFY(written.failedPath.isEmpty());
    // The title comes back from the UTF-16 file with its accent intact, ahead of the first
    // column's values.
    QCOMPARE(readBack(first), (QStringList{"Title é", "a", "c", "e", "g"}));
    QCOMPARE(readBack(second), (QStringList{"Title é", "b", "d", "f", "h"}));
    QVERIFY(readFile(second).startsWith("\xFE\xFF"));
    // Hidden files are listed too, so any temporary file left beside the targets would make this
    // fail.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"_1_d.csv", "_2_d.csv"}));
}

void TestSplitFile::ranges_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("expected"); // empty: refused

    QTest::newRow("10 into 3") << 10 << 3 << "0-3 4-6 7-9";
    QTest::newRow("10 into 4, share 2") << 10 << 4 << "0-2 3-4 5-6 7-9";
    QTest::newRow("14 into 4, share 4") << 14 << 4 << "0-4 5-8 9-12 13-13";
    QTest::newRow("one file") << 5 << 1 << "0-4";
    QTest::newRow("one line one file") << 1 << 1 << "0-0";
    QTest::newRow("5 into 6") << 5 << 6 << "";
    QTest::newRow("6 into 4 would run past the end") << 6 << 4 << "";
    // The first file's range starts at line 0 and ends at line share: 3 into 3 leaves the
    // last file nothing.
    QTest::newRow("3 into 3 leaves the last file empty") << 3 << 3 << "";
    // 4 into 3 gives the first file two lines and the other two one line each.
    QTest::newRow("4 into 3") << 4 << 3 << "0-1 2-2 3-3";
    // A count of files at or below zero is refused, as is a document with no lines.
    QTest::newRow("zero files") << 10 << 0 << "";
    QTest::newRow("below zero") << 10 << -2 << "";
    QTest::newRow("no lines") << 0 << 1 << "";
}

void TestSplitFile::ranges()
{
    QFETCH(int, lines);
    QFETCH(int, files);
    QFETCH(QString, expected);
    const std::vector<SplitRange> ranges = splitRanges(lines, files);
    QCOMPARE(rangesText(ranges), expected);
    // Every line lands in exactly one file.
    if (!ranges.empty()) {
        QCOMPARE(ranges.front().first, 0);
        QCOMPARE(ranges.back().last, lines - 1);
        for (std::size_t k = 1; k < ranges.size(); ++k)
            QCOMPARE(ranges[k].first, ranges[k - 1].last + 1);
    }
}

// The numbered name keeps the chosen name's folder and its file name up to the last dot, then adds
// "_N" and the normalized extension.
void TestSplitFile::numberedNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("first");

    QTest::newRow("other extension") << "/out/part.txt" << ".csv" << "/out/part_1.csv";
    // Only the last dot ends the base, so "my.csv.data.csv" keeps "my.csv.data".
    QTest::newRow("base up to the last dot") << "/out/my.csv.data.csv" << ".csv" << "/out/my.csv.data_1.csv";
    QTest::newRow("no dot") << "/out/part" << ".txt" << "/out/part_1.txt";
    // A dot in the folder part doesn't count: "part" has no extension to strip.
    QTest::newRow("dot in the folder only") << "/o.d/part" << ".csv" << "/o.d/part_1.csv";
    // normalizedExtension supplies the missing dot and trims the blanks around the extension.
    QTest::newRow("extension without dot") << "/out/p.csv" << "txt" << "/out/p_1.txt";
    // An extension of blanks only gives ".csv" in this row.
    QTest::newRow("extension of blanks") << "/out/p.csv" << "   " << "/out/p_1.csv";
    QTest::newRow("extension with blanks around") << "/out/p.csv" << " .dat " << "/out/p_1.dat";
}

void TestSplitFile::numberedNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, extension);
    QFETCH(QString, first);
    // numberedFileName takes the normalized extension, so the raw text goes through
    // normalizedExtension first.
    QCOMPARE(numberedFileName(chosen, 1, normalizedExtension(extension)), first);
}

// files is the number of files asked for; captionLine and skippedLines ask for the caption line
// and the lines above the start row to head every file.
void TestSplitFile::filesHoldTheirLines_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("captionLine");
    QTest::addColumn<bool>("skippedLines");
    QTest::addColumn<QList<QStringList>>("expected");

    // The document: caption line "h", rows r1..r5; above the start row "t1", "t2". Two
    // files share 3 lines each: the first holds lines 0 to 3, the second the rest.
    QTest::newRow("plain") << 2 << false << false
                           << QList<QStringList>{{"h", "r1", "r2", "r3"}, {"r4", "r5"}};
    QTest::newRow("caption line once per file")
        << 2 << true << false << QList<QStringList>{{"h", "r1", "r2", "r3"}, {"h", "r4", "r5"}};
    // The skipped lines come before every file's own lines, the first file's included.
    QTest::newRow("skipped lines once per file")
        << 2 << false << true
        << QList<QStringList>{{"t1", "t2", "h", "r1", "r2", "r3"}, {"t1", "t2", "r4", "r5"}};
    QTest::newRow("both") << 3 << true << true
                          << QList<QStringList>{{"t1", "t2", "h", "r1", "r2"}, {"t1", "t2", "h", "r3", "r4"},
                                                {"t1", "t2", "h", "r5"}};
}

void TestSplitFile::filesHoldTheirLines()
{
    QFETCH(int, files);
    QFETCH(bool, captionLine);
    QFETCH(bool, skippedLines);
    QFETCH(QList<QStringList>, expected);

    const LineStore lines = storeOf({"h", "r1", "r2", "r3", "r4", "r5"});
    const LineStore skipped = storeOf({"t1", "t2"});
    SplitIntoFiles split;
    split.files = files;
    // Given without a dot, "txt" still gives part_1.txt, replacing the chosen name's .csv.
    split.extension = QStringLiteral("txt");
    split.captionLine = captionLine;
    split.skippedLines = skippedLines;
    SplitTarget target;
    target.chosenName = dir_->filePath(QStringLiteral("part.csv"));
    // UTF-16LE is chosen so each written file can be checked for its mark, FF FE.
    target.encoding = TextEncoding::Utf16LE;
    const auto ansi = CodePage::get(1252);
    target.ansi = ansi.get();
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    QStringList announced;
    // The callback gets each file's name as it is written, in order, which the comparison with
    // paths below checks.
    const SplitFilesResult result = splitIntoFiles(lines, skipped, split, target, context,
                                                   [&](const QString &name) { announced << name; });
    QVERIFY(!result.refusal);
    QVERIFY(result.failedPath.isEmpty());
    QCOMPARE(result.paths.size(), files);
    QCOMPARE(announced, result.paths);
    for (int k = 0; k < files; ++k) {
        const QString path = dir_->filePath(QStringLiteral("part_%1.txt").arg(k + 1));
        QCOMPARE(result.paths.at(k), path);
        // Each entry names the file number from 1, the path between bars and the range of rows,
        // counted from 0.
        QVERIFY(result.entries.at(k).startsWith(QStringLiteral("File%1: |%2| from Row: ").arg(k + 1).arg(path)));
        QCOMPARE(readBack(path), expected.at(k));
        // Written in the encoding asked for, with its mark.
        QVERIFY(readFile(path).startsWith("\xFF\xFE"));
    }
    // For three files the exact ranges are checked, 0-2, 3-4 and 5-5, the same ones the "both"
    // row's contents show.
    if (files == 3)
        QCOMPARE(result.entries,
                 (QStringList{"File1: |" + result.paths[0] + "| from Row: 0 to: 2",
                              "File2: |" + result.paths[1] + "| from Row: 3 to: 4",
                              "File3: |" + result.paths[2] + "| from Row: 5 to: 5"}));
}

// Each row must be refused before anything is written; message is compared as a prefix of the
// refusal.
void TestSplitFile::refusalsWriteNothing_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("chosen"); // relative to the folder
    QTest::addColumn<QString>("message");

    QTest::newRow("zero files") << 0 << "doc.csv" << tooFewFilesMessage();
    // Seven files for six lines is more files than lines.
    QTest::newRow("more files than lines") << 7 << "out.csv" << decreaseFilesMessage();
    // Four files for six lines is the "6 into 4" case of ranges_data.
    QTest::newRow("a range past the end") << 4 << "out.csv" << decreaseFilesMessage();
    // doc_1.csv is the open document: its own file is never replaced.
    QTest::newRow("the document's own file") << 2 << "doc.csv" << overwritesDocumentMessage("");
    // "link" points at the folder, so "link/doc_1.csv" is the document's file under another path;
    // the check has to see through the link.
    QTest::newRow("through a link") << 2 << "link/doc.csv" << overwritesDocumentMessage("");
}

void TestSplitFile::refusalsWriteNothing()
{
    QFETCH(int, files);
    QFETCH(QString, chosen);
    QFETCH(QString, message);

    // A folder of its own, not dir_, holds the document, its link and whatever a wrong split might
    // write.
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("doc_1.csv"));
    QVERIFY(writeFile(document, "keep me\r\n"));
    // QFile::link makes a symbolic link named "link" to the folder itself.
    QVERIFY(QFile::link(folder.path(), folder.filePath(QStringLiteral("link"))));
    SplitIntoFiles split;
    split.files = files;
    SplitTarget target;
    target.chosenName = folder.filePath(chosen);
    // documentFile names the open document's file, which no numbered file may replace.
    target.documentFile = document;
    const auto ansi = CodePage::get(1252);
    target.ansi = ansi.get();
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const SplitFilesResult result =
        splitIntoFiles(storeOf({"a", "b", "c", "d", "e", "f"}), LineStore(), split, target, context);
    QVERIFY(result.refusal);
    QVERIFY(result.refusal->startsWith(message));
    QVERIFY(result.paths.isEmpty());
    // NoSymLinks keeps the link out of the listing, so any numbered file written would show up
    // next to doc_1.csv.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::NoSymLinks), QStringList{"doc_1.csv"});
    // The document keeps its content, line end included.
    QCOMPARE(readFile(document), QByteArray("keep me\r\n"));
}

// A write that fails partway stops the split; files already written stay, later ones are never
// made.
void TestSplitFile::failedWriteKeepsEarlierFiles()
{
    // The second file's name is a folder: it can't be written.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("p_2.csv")));
    SplitIntoFiles split;
    split.files = 3;
    SplitTarget target;
    target.chosenName = dir_->filePath(QStringLiteral("p.csv"));
    const auto ansi = CodePage::get(1252);
    target.ansi = ansi.get();
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const SplitFilesResult result =
        splitIntoFiles(storeOf({"a", "b", "c", "d"}), LineStore(), split, target, context);
    // Only the file written before the failure is listed in paths.
    QCOMPARE(result.paths, QStringList{dir_->filePath(QStringLiteral("p_1.csv"))});
    QCOMPARE(result.failedPath, dir_->filePath(QStringLiteral("p_2.csv")));
    QVERIFY(!result.failure.isEmpty());
    QCOMPARE(readBack(result.paths.at(0)), (QStringList{"a", "b"}));
    // The third file is not attempted after the second fails.
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("p_3.csv"))));
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication; the moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestSplitFile)
#include "tst_splitfile.moc"

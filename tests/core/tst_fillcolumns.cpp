// Filling columns: one value into a column, values from a list, random numbers and row
// numbers, with the lines they report and the bytes they leave alone.
#include "../linesupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/linetext.h"
#include "ops/fillcolumns.h"

#include <QRegularExpression>
#include <QTest>

#include <set>

using testsupport::linesOf;
using testsupport::storeOf;

namespace {

// Converts UTF-8 bytes to a QString using the view's own length, so the view need not end in a
// null; results of fillEntryValue are compared through it.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Builds the comma-separated target every case here uses, with the given column count and rows;
// the default RowChoice::from(0) is also the choice editColumn makes when there is no caption
// line.
ValueTarget targetOf(int columnCount, const RowChoice &rows = RowChoice::from(0))
{
    ValueTarget target;
    target.separator = ",";
    target.columnCount = columnCount;
    target.rows = rows;
    return target;
}

// The values of the last field of every line from first on.
QStringList lastFields(const LineStore &lines, std::size_t first = 0)
{
    // Takes the text after the last comma of each line, so "r3,v,7" gives "7" and "r0,,rnd" gives
    // "rnd".
    QStringList values;
    for (std::size_t i = first; i < lines.size(); ++i)
        values << lines.lineText(i).section(QLatin1Char(','), -1);
    return values;
}

} // namespace

// Each private slot is a Qt Test function, and a slot paired with one ending in _data runs once
// for each row the _data slot adds.
class TestFillColumns : public QObject
{
    Q_OBJECT

private slots:
    void editColumn_data();
    void editColumn();
    void entryValue_data();
    void entryValue();
    void fillColumn();
    void randomNumbers_data();
    void randomNumbers();
    void randomNumbersBySeed();
    void randomNumbersStopChangesNothing();
    void rowNumbers_data();
    void rowNumbers();
};

// Each row holds the document, the zero-based column to set, the value and whether the first line
// is a caption line. It also holds the explicit row indices (empty for a run from the start), the
// lines expected after the edit and the reports expected in the context.
void TestFillColumns::editColumn_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    const QStringList three{"a,b,c", "1,2,3", "4,\"5,5\",6", "7"};
    // The one-field line "7" lacks column 1, so it stays as it is and is reported with its row
    // numbered from 1; the quoted "5,5" is replaced whole like any other field.
    QTest::newRow("every row") << three << 1 << "x" << false << QList<int>{}
                               << QStringList{"a,x,c", "1,x,3", "4,x,6", "7"} << QStringList{"Row 4: 7"};
    // With a caption line only rows from index 1 change, and "7" has a column 0, so it becomes
    // empty rather than being reported.
    QTest::newRow("below the captions") << three << 0 << "" << true << QList<int>{}
                                        << QStringList{"a,b,c", ",2,3", ",\"5,5\",6", ""}
                                        << QStringList{};
    // Row index 9 lies past the four lines and is skipped without a report, and "v;w" stays
    // unquoted because the separator is a comma.
    QTest::newRow("listed rows, past the end ignored")
        << three << 2 << "v;w" << false << QList<int>{0, 2, 9} << QStringList{"a,b,v;w", "1,2,3", "4,\"5,5\",v;w", "7"}
        << QStringList{};
    // Only row 1 is listed, and the value holding a comma is written in quotes so the line still
    // splits into three fields.
    QTest::newRow("a value with the separator is quoted")
        << three << 0 << "p,q" << true << QList<int>{1} << QStringList{"a,b,c", "\"p,q\",2,3", "4,\"5,5\",6", "7"}
        << QStringList{};
}

void TestFillColumns::editColumn()
{
    QFETCH(QStringList, lines);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(bool, header);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);

    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    LineStore store = storeOf(lines);
    // An empty row list becomes a run starting after the caption line if there is one, else at 0;
    // otherwise the listed indices are converted to the std::size_t vector that RowChoice::only
    // takes.
    const RowChoice choice = rows.isEmpty() ? RowChoice::from(header ? 1 : 0)
                                            : RowChoice::only(std::vector<std::size_t>(rows.begin(), rows.end()));
    const std::string v = value.toStdString();
    ::editColumn(store, targetOf(3, choice), column, v, context);
    // Both the rewritten lines and the exact list of reports must match.
    QCOMPARE(linesOf(store), expected);
    QCOMPARE(context.errors, errors);
}

// An entry wrapped whole in quotes loses them and has each doubled quote halved. Anything else,
// such as a lone quote inside, two quoted fields or a single quote character, comes back
// unchanged.
void TestFillColumns::entryValue_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("quoted") << "\"a,b\"" << "a,b";
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\"" << "say \"hi\"";
    QTest::newRow("empty quoted") << "\"\"" << "";
    QTest::newRow("a lone quote inside is no quoted field") << "\"a\"b\"" << "\"a\"b\"";
    QTest::newRow("two quoted fields") << "\"a\",\"b\"" << "\"a\",\"b\"";
    QTest::newRow("one quote") << "\"" << "\"";
}

void TestFillColumns::entryValue()
{
    QFETCH(QString, entry);
    QFETCH(QString, value);
    const std::string e = entry.toStdString();
    std::string scratch;
    // The scratch string is passed along with the entry and stays alive until the result has been
    // turned into a QString.
    QCOMPARE(text(fillEntryValue(e, scratch)), value);
}

void TestFillColumns::fillColumn()
{
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // Two entries for four lines: rows 3 and 4 stay and are reported; a line lacking the
    // column too. A final line break adds no entry.
    LineStore lines = storeOf({"a,b", "c,d", "e", "g,h"});
    // The quoted entry is unquoted to x,1, then quoted again when written because it holds the
    // comma separator.
    const LineStore entries = linesFromText("\"x,1\"\ny\n");
    QCOMPARE(entries.size(), std::size_t(2));
    // Entries go into column 1 one per line, in order. "e" has no column 1 and is reported, and
    // "g,h" is reported because no entry is left for it; outcome.errors counts both.
    const ValuePassOutcome outcome = ::fillColumn(lines, targetOf(2), 1, entries, context);
    QCOMPARE(linesOf(lines), QStringList({"a,\"x,1\"", "c,y", "e", "g,h"}));
    QCOMPARE(context.errors, QStringList({"Row 3: e", "Row 4: g,h"}));
    QCOMPARE(outcome.errors, 2);

    // More entries than lines: the surplus is not used.
    PlainOperationContext more(prompter);
    // This part is checked with a fresh context, so its list of reports starts empty; only the
    // prompter is shared.
    LineStore two = storeOf({"1,2", "3,4"});
    ::fillColumn(two, targetOf(2), 0, storeOf({"p", "q", "r"}), more);
    // Column 0 of each line takes "p" and then "q", and "r" has no line to go to.
    QCOMPARE(linesOf(two), QStringList({"p,2", "q,4"}));
    QVERIFY(more.errors.isEmpty());
}

void TestFillColumns::randomNumbers_data()
{
    // Each row gives the number of lines, the caption (empty for none), whether numbers may not
    // repeat and whether they are padded with leading zeros.
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("zeros");

    QTest::newRow("unique, no caption") << 10 << "" << true << false;
    QTest::newRow("unique with caption misses none") << 10 << "rnd" << true << false;
    // 120 drawn numbers may repeat, and zero padding makes each of them three digits wide.
    QTest::newRow("drawn, zeros") << 120 << "" << false << true;
    QTest::newRow("unique, zeros, caption") << 100 << "n" << true << true;
    QTest::newRow("one line with caption") << 1 << "only" << true << false;
}

void TestFillColumns::randomNumbers()
{
    QFETCH(int, lineCount);
    QFETCH(QString, caption);
    QFETCH(bool, unique);
    QFETCH(bool, zeros);

    QStringList source;
    for (int i = 0; i < lineCount; ++i)
        source << QStringLiteral("r%1,v").arg(i);
    source[0] = QStringLiteral("r0"); // a short line is padded first
    LineStore lines = storeOf(source);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    RandomColumnRequest request;
    request.separator = ",";
    request.columnCount = 2;
    request.caption = caption;
    request.unique = unique;
    request.zeros = zeros;
    request.seed = 42;
    // The new column goes after the two counted columns, and the fixed seed of 42 is used.
    QVERIFY(!addRandomColumn(lines, request, context).stopped);

    const bool withCaption = !caption.isEmpty();
    QCOMPARE(lines.lineText(0).left(4), QStringLiteral("r0,,"));
    if (withCaption)
        QCOMPARE(lines.lineText(0), QStringLiteral("r0,,") + caption);
    // With a caption, the first line takes the caption and only the remaining lines get numbers,
    // so 10 lines with a caption give 9 numbers, each from 1 to 9.
    const int m = withCaption ? lineCount - 1 : lineCount;
    const QStringList numbers = lastFields(lines, withCaption ? 1 : 0);
    QCOMPARE(numbers.size(), m);
    // The padded width comes from the whole line count, not from m: with 100 lines and a caption,
    // 99 numbers are expected three digits wide, so 5 appears as 005.
    const int width = QString::number(lineCount).size();
    std::set<int> seen;
    for (const QString &n : numbers) {
        if (zeros)
            QCOMPARE(n.size(), width);
        else
            QVERIFY2(!n.startsWith(QLatin1Char('0')), qPrintable(n));
        const int value = n.toInt();
        QVERIFY(value >= 1 && value <= m);
        seen.insert(value);
    }
    // All values lie in 1 to m, so m distinct values mean every number from 1 to m appears exactly
    // once.
    if (unique)
        QCOMPARE(int(seen.size()), m);
}

void TestFillColumns::randomNumbersBySeed()
{
    const QStringList source{"a", "b", "c", "d", "e", "f", "g", "h"};
    // Runs one pass over the same eight one-field lines with a ';' separator and returns the
    // resulting lines, so runs can be compared by seed and mode.
    auto column = [&](std::uint64_t seed, bool unique) {
        LineStore lines = storeOf(source);
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        RandomColumnRequest request;
        request.separator = ";";
        request.columnCount = 1;
        request.unique = unique;
        request.seed = seed;
        addRandomColumn(lines, request, context);
        return linesOf(lines);
    };
    // The same seed gives the same column with and without uniqueness, and seeds 7 and 8 give
    // different unique columns for these eight lines. The largest 64-bit seed is accepted and
    // repeats too.
    QCOMPARE(column(7, true), column(7, true));
    QCOMPARE(column(7, false), column(7, false));
    QVERIFY(column(7, true) != column(8, true));
    QCOMPARE(column(std::numeric_limits<std::uint64_t>::max(), false),
             column(std::numeric_limits<std::uint64_t>::max(), false));
}

void TestFillColumns::randomNumbersStopChangesNothing()
{
    LineStore lines = storeOf({"a", "b", "c", "d"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // The context stops the pass partway through the four lines; the result reports the stop, and
    // no line has gained a column.
    context.stopAfter = 2;
    RandomColumnRequest request;
    request.separator = ",";
    request.columnCount = 1;
    QVERIFY(addRandomColumn(lines, request, context).stopped);
    QCOMPARE(linesOf(lines), QStringList({"a", "b", "c", "d"}));
}

void TestFillColumns::rowNumbers_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("captionLine");
    QTest::addColumn<bool>("zeros");
    QTest::addColumn<QStringList>("expected");

    // Without a caption line, numbering starts at 0 on the first line, and the empty third line
    // becomes "2," with an empty field after the number.
    QTest::newRow("from 0") << QStringList{"a,b", "c,d", ""} << "nr" << false << false
                            << QStringList{"0,a,b", "1,c,d", "2,"};
    // With a caption line, the caption takes the first line's new column and the next line is
    // numbered 1, its row index.
    QTest::newRow("caption line") << QStringList{"x,\"y,z\"", "c,d"} << "nr" << true << false
                                  << QStringList{"nr,x,\"y,z\"", "1,c,d"};
    // An empty caption leaves the first line numbered 0 even when captionLine is set.
    QTest::newRow("caption line without caption") << QStringList{"x,y", "c,d"} << "" << true << false
                                                  << QStringList{"0,x,y", "1,c,d"};
    // The caption holding a comma is quoted, and with only two lines zero padding leaves "1" a
    // single digit.
    QTest::newRow("caption needing quotes") << QStringList{"x", "c"} << "n,r" << true << true
                                            << QStringList{"\"n,r\",x", "1,c"};
}

void TestFillColumns::rowNumbers()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, caption);
    QFETCH(bool, captionLine);
    QFETCH(bool, zeros);
    QFETCH(QStringList, expected);

    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    RowNumbersRequest request;
    request.separator = ",";
    request.caption = caption;
    request.captionLine = captionLine;
    request.zeros = zeros;
    addRowNumbers(store, request, context);
    QCOMPARE(linesOf(store), expected);

    // 120 lines with zeros: 000 to 119.
    QStringList many;
    for (int i = 0; i < 120; ++i)
        many << QStringLiteral("v");
    LineStore big = storeOf(many);
    request.captionLine = false;
    request.zeros = true;
    addRowNumbers(big, request, context);
    QCOMPARE(big.lineText(0), QStringLiteral("000,v"));
    QCOMPARE(big.lineText(119), QStringLiteral("119,v"));
}

QTEST_GUILESS_MAIN(TestFillColumns)
#include "tst_fillcolumns.moc"

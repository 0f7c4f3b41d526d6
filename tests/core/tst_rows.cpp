// Whole-row operations of the engine: deleting, moving and copying a set of rows, adding empty
// rows, putting lines in, copying chosen columns, the line of one record, and lines to and
// from clipboard text.
#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/linetext.h"
#include "ops/rows.h"

#include <QTest>

#include <climits>

using testsupport::linesOf;
using testsupport::storeOf;

// Lets RowSpans and MoveTarget be QTest data columns.
Q_DECLARE_METATYPE(RowSpans)
Q_DECLARE_METATYPE(MoveTarget)

namespace {

// Rows given as the user counts them (from 1), one span per entry "a" or "a-b".
RowSpans rowsOf(const QStringList &items)
{
    RowSpans rows;
    for (const QString &item : items) {
        const QStringList ends = item.split(QLatin1Char('-'));
        // Subtracting 1 turns user row 1 into index 0. Spans are inclusive, so "2-4" gives {1, 3}.
        // The spans are neither sorted nor merged here.
        const std::size_t first = ends.at(0).toULongLong() - 1;
        rows.push_back({first, ends.size() > 1 ? ends.at(1).toULongLong() - 1 : first});
    }
    return rows;
}

// Lines are numbered from 1, so the text of each line matches the row number a test uses.
QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

} // namespace

class TestRows : public QObject
{
    Q_OBJECT

private slots:
    void mergesSpans_data();
    void mergesSpans();
    void deletes_data();
    void deletes();
    void moves_data();
    void moves();
    void stopChangesNothing();
    void copiesAndInserts();
    void addsEmptyRows_data();
    void addsEmptyRows();
    void limitsRowsToAdd();
    void copiesColumns_data();
    void copiesColumns();
    void copyColumnsStopsAtAMissingField();
    void buildsARecordLine_data();
    void buildsARecordLine();
    void linesToAndFromText_data();
    void linesToAndFromText();
};

void TestRows::mergesSpans_data()
{
    QTest::addColumn<RowSpans>("spans");
    QTest::addColumn<RowSpans>("merged");
    // Spans come back sorted by their first row.
    QTest::newRow("sorted") << RowSpans{{5, 6}, {1, 2}} << RowSpans{{1, 2}, {5, 6}};
    QTest::newRow("overlapping") << RowSpans{{1, 4}, {3, 8}} << RowSpans{{1, 8}};
    // With inclusive spans, rows 2 and 3 are neighbours, so {1,2} and {3,3} join into one span.
    QTest::newRow("touching") << RowSpans{{1, 2}, {3, 3}} << RowSpans{{1, 3}};
    // Spans inside a larger one, even repeated ones, vanish into it.
    QTest::newRow("inside") << RowSpans{{0, 9}, {2, 3}, {0, 0}} << RowSpans{{0, 9}};
    QTest::newRow("repeated") << RowSpans{{4, 4}, {4, 4}} << RowSpans{{4, 4}};
    QTest::newRow("none") << RowSpans{} << RowSpans{};
}

void TestRows::mergesSpans()
{
    QFETCH(RowSpans, spans);
    QFETCH(RowSpans, merged);
    QCOMPARE(mergeRowSpans(spans), merged);
}

void TestRows::deletes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QByteArray>("clipboard"); // the deleted lines, the last deleted first

    QTest::newRow("rows 2 and 5 of 6") << numbered(6) << QStringList{"2", "5"}
                                       << QStringList{"line 1", "line 3", "line 4", "line 6"}
                                       << QByteArray("line 5\nline 2\n");
    QTest::newRow("first and last") << numbered(4) << QStringList{"1", "4"} << QStringList{"line 2", "line 3"}
                                    << QByteArray("line 4\nline 1\n");
    QTest::newRow("a block") << numbered(5) << QStringList{"2-4"} << QStringList{"line 1", "line 5"}
                             << QByteArray("line 4\nline 3\nline 2\n");
    // Deleting every row leaves an empty store.
    QTest::newRow("every row") << numbered(3) << QStringList{"1-3"} << QStringList{}
                               << QByteArray("line 3\nline 2\nline 1\n");
    // Lines go as they are stored, quotes and all.
    QTest::newRow("raw lines") << QStringList{R"("a,b",c)", "x,y"} << QStringList{"1"}
                               << QStringList{"x,y"} << QByteArray("\"a,b\",c\n");
    // With no rows given, the store is unchanged and nothing goes to the clipboard.
    QTest::newRow("nothing") << numbered(2) << QStringList{} << numbered(2) << QByteArray();
    // Every 3rd of 30 000 rows: one pass over 10 000 spans.
    QStringList many = numbered(30000);
    QStringList left;
    QStringList every3rd;
    QByteArray deleted;
    for (int i = 0; i < many.size(); ++i) {
        // Zero-based i with i % 3 == 1 picks 1, 4, 7 and so on, which are user rows 2, 5, 8.
        if (i % 3 == 1)
            every3rd << QString::number(i + 1);
        else
            left << many.at(i);
    }
    // Built from the last deleted row backwards, to match LineOrder::Reversed.
    for (qsizetype k = every3rd.size() - 1; k >= 0; --k)
        deleted += "line " + every3rd.at(k).toUtf8() + '\n';
    QTest::newRow("scattered") << many << every3rd << left << deleted;
}

void TestRows::deletes()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, left);
    QFETCH(QByteArray, clipboard);

    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // Merged first, as deleteRows is handed sorted spans everywhere in this test.
    const DeletedRows result = deleteRows(store, mergeRowSpans(rowsOf(rows)), context);
    QVERIFY(!result.stopped);
    QCOMPARE(linesOf(store), left);
    QCOMPARE(testsupport::bytes(joinLines(result.deleted, LineOrder::Reversed)), clipboard);
    // textBytes must be updated on delete. It counts line text only, without breaks: the four
    // lines left of six give 4 × 6 = 24.
    QCOMPARE(store.textBytes(), std::size_t(left.join(QString()).toUtf8().size()));
    // Progress reached its total, so the whole operation ran.
    QCOMPARE(context.lastDone, context.lastTotal);
}

void TestRows::moves_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<MoveTarget>("to");
    QTest::addColumn<QList<int>>("order"); // line numbers afterwards

    // Moved rows keep their own order, and the rows left behind keep theirs.
    QTest::newRow("3 and 5 to the top") << QStringList{"3", "5"} << MoveTarget::Top << QList<int>{3, 5, 1, 2, 4};
    QTest::newRow("3 and 5 to the bottom")
        << QStringList{"3", "5"} << MoveTarget::Bottom << QList<int>{1, 2, 4, 3, 5};
    QTest::newRow("block to the top") << QStringList{"2-3"} << MoveTarget::Top << QList<int>{2, 3, 1, 4, 5};
    QTest::newRow("first to the bottom") << QStringList{"1"} << MoveTarget::Bottom << QList<int>{2, 3, 4, 5, 1};
    // Rows that are already in place must not be reordered.
    QTest::newRow("already on top") << QStringList{"1-2"} << MoveTarget::Top << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("every row") << QStringList{"1-5"} << MoveTarget::Bottom << QList<int>{1, 2, 3, 4, 5};
}

void TestRows::moves()
{
    QFETCH(QStringList, rows);
    QFETCH(MoveTarget, to);
    QFETCH(QList<int>, order);

    LineStore store = storeOf(numbered(5));
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    QVERIFY(moveRows(store, mergeRowSpans(rowsOf(rows)), to, context));
    QStringList expected;
    for (int n : order)
        expected << QStringLiteral("line %1").arg(n);
    QCOMPARE(linesOf(store), expected);
}

void TestRows::stopChangesNothing()
{
    ScriptedPrompter prompter;
    // For both stop settings, delete and move report a stop and leave all 8 lines as they were, so
    // nothing is changed unless the operation completes.
    for (const qint64 stopAfter : {0, 3}) {
        LineStore store = storeOf(numbered(8));
        PlainOperationContext context(prompter);
        context.stopAfter = stopAfter;
        // Not merged here; these spans are already sorted and apart.
        const DeletedRows deleted = deleteRows(store, rowsOf({"2", "4", "6"}), context);
        QVERIFY(deleted.stopped);
        QVERIFY(deleted.deleted.empty());
        QCOMPARE(linesOf(store), numbered(8));

        PlainOperationContext moving(prompter);
        moving.stopAfter = stopAfter;
        // moveRows returns false when it stops, as it returned true in moves.
        QVERIFY(!moveRows(store, rowsOf({"2", "4", "6"}), MoveTarget::Top, moving));
        QCOMPARE(linesOf(store), numbered(8));
    }
}

void TestRows::copiesAndInserts()
{
    const LineStore lines = storeOf(numbered(6));
    // Copying leaves the source store as it was.
    const LineStore copied = copyRows(lines, rowsOf({"2", "4-5"}));
    QCOMPARE(linesOf(copied), (QStringList{"line 2", "line 4", "line 5"}));
    // joinLines without an order gives lines first to last, each followed by a line feed.
    QCOMPARE(testsupport::bytes(joinLines(copied)), QByteArray("line 2\nline 4\nline 5\n"));

    const LineStore pasted = storeOf({"p", "q", "r"});
    // at is the index the pasted lines go before: 0 puts them first, and 6, the line count,
    // appends them.
    for (const auto &[at, expected] :
         std::initializer_list<std::pair<std::size_t, QStringList>>{
             {4, {"line 1", "line 2", "line 3", "line 4", "p", "q", "r", "line 5", "line 6"}},
             {0, {"p", "q", "r", "line 1", "line 2", "line 3", "line 4", "line 5", "line 6"}},
             {6, {"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "p", "q", "r"}}}) {
        LineStore store = storeOf(numbered(6));
        insertLines(store, pasted, at);
        QCOMPARE(linesOf(store), expected);
    }
    // Inserting at 0 into an empty store also works.
    LineStore empty;
    insertLines(empty, pasted, 0);
    QCOMPARE(linesOf(empty), (QStringList{"p", "q", "r"}));
}

void TestRows::addsEmptyRows_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("expected");

    // Four columns need three separators. at 2 is after both existing lines.
    QTest::newRow("3 rows of 4 columns") << 4 << "," << 3 << 2 << QStringList{"a", "b", ",,,", ",,,", ",,,"};
    QTest::newRow("none") << 4 << "," << 0 << 2 << QStringList{"a", "b"};
    // A single column has no separator, so each empty row is an empty line.
    QTest::newRow("one column") << 1 << ";" << 2 << 2 << QStringList{"a", "b", "", ""};
    QTest::newRow("tab") << 3 << "\t" << 1 << 2 << QStringList{"a", "b", "\t\t"};
    QTest::newRow("before the first") << 2 << ";" << 2 << 0 << QStringList{";", ";", "a", "b"};
    QTest::newRow("between") << 2 << "|" << 1 << 1 << QStringList{"a", "|", "b"};
}

void TestRows::addsEmptyRows()
{
    QFETCH(int, columns);
    QFETCH(QString, separator);
    QFETCH(int, count);
    QFETCH(int, at);
    QFETCH(QStringList, expected);

    LineStore store = storeOf({"a", "b"});
    // emptyRecord builds one line of columns - 1 separators, and addEmptyRows puts count copies of
    // it before index at.
    addEmptyRows(store, std::size_t(count), emptyRecord(columns, separator.toStdString()), std::size_t(at));
    QCOMPARE(linesOf(store), expected);
}

void TestRows::limitsRowsToAdd()
{
    // With no rows yet, the cap is 10 000 000.
    QCOMPARE(maxRowsToAdd(0), std::size_t(10'000'000));
    // Near INT_MAX the cap is what is left below it: INT_MAX - 5 rows allow 5 more.
    QCOMPARE(maxRowsToAdd(std::size_t(INT_MAX) - 5), std::size_t(5));
    QCOMPARE(maxRowsToAdd(std::size_t(INT_MAX)), std::size_t(0));
    // At or beyond INT_MAX the answer is 0 rather than a wrapped-around size.
    QCOMPARE(maxRowsToAdd(std::size_t(INT_MAX) + 10), std::size_t(0));
    QCOMPARE(rowsToAddMessage(12), QStringLiteral("Number of Rows must be a whole number from 0 to 10000000."));
}

void TestRows::copiesColumns_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("quoteAll");
    QTest::addColumn<QStringList>("expected");

    // Field numbers are zero-based, so 0 and 2 are the first and third columns.
    QTest::newRow("columns 1 and 3") << QStringList{"a,b,c", "1,2,3"} << QList<int>{0, 2} << "," << false
                                     << QStringList{"a,c", "1,3"};
    QTest::newRow("in the order given") << QStringList{"a,b,c"} << QList<int>{2, 0} << "," << false
                                        << QStringList{"c,a"};
    // A value holding the separator is quoted again on output, so the copied line still splits the
    // same way.
    QTest::newRow("a value holding the separator stays quoted")
        << QStringList{R"("x,y",b)"} << QList<int>{0, 1} << "," << false << QStringList{R"("x,y",b)"};
    QTest::newRow("quote mode") << QStringList{"a;b"} << QList<int>{1} << ";" << true << QStringList{R"("b")"};
    // Lines longer than the chosen columns are fine; only the fields asked for must exist.
    QTest::newRow("longer lines") << QStringList{"a,b", "c,d,e,f"} << QList<int>{1} << "," << false
                                  << QStringList{"b", "d"};
}

void TestRows::copiesColumns()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, fields);
    QFETCH(QString, separator);
    QFETCH(bool, quoteAll);
    QFETCH(QStringList, expected);

    WriteOptions options;
    // Only dq is set; the other options keep their defaults.
    options.dq = quoteAll;
    const std::vector<int> chosen(fields.begin(), fields.end());
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::string sep = separator.toStdString();
    const ColumnCopy copy = copyColumns(storeOf(lines), chosen, sep, sep, options, context);
    QVERIFY(copy.complete);
    QCOMPARE(linesOf(copy.lines), expected);
}

void TestRows::copyColumnsStopsAtAMissingField()
{
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::vector<int> fields{0, 2};
    // Row index 2 ("x,y") has no third field. The copy fails as a whole with no lines, and
    // failedRow is zero-based.
    const ColumnCopy copy = copyColumns(storeOf({"a,b,c", "1,2,3", "x,y", "p,q,r"}), fields, ",", ",", {}, context);
    QVERIFY(!copy.complete);
    QVERIFY(copy.lines.empty());
    QCOMPARE(copy.failedRow, std::size_t(2));
    // The message counts from 1: row 3 and column 3 for index 2 and field 2.
    QCOMPARE(missingFieldMessage(copy),
             QStringLiteral("Row 3 has 2 field(s); column 3 has no value there. Nothing was copied."));

    PlainOperationContext stopping(prompter);
    stopping.stopAfter = 1;
    // A stopped copy also returns no lines.
    const ColumnCopy stopped = copyColumns(storeOf({"a,b,c", "1,2,3", "4,5,6"}), fields, ",", ",", {}, stopping);
    QVERIFY(stopped.stopped);
    QVERIFY(stopped.lines.empty());
}

void TestRows::buildsARecordLine_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("original");
    QTest::addColumn<bool>("quoteEmpty");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringList{"a", "b", "c"} << "" << false << "a,b,c";
    QTest::newRow("separator in a value") << QStringList{"x,y", "b"} << "" << false << R"("x,y",b)";
    QTest::newRow("empty box") << QStringList{"a", "", "c"} << "" << false << "a,,c";
    // With dq on and both dqan and dqa off, the plain value a is quoted as well as the empty one.
    QTest::newRow("empty box, empty fields quoted") << QStringList{"a", ""} << "" << true << R"("a","")";
    // A pasted line break never splits the record.
    QTest::newRow("line feed") << QStringList{"one\ntwo", "b"} << "" << false << "one two,b";
    // CR LF becomes one space, not two.
    QTest::newRow("CR LF is one break") << QStringList{"one\r\ntwo"} << "" << false << "one two";
    QTest::newRow("CR") << QStringList{"one\rtwo"} << "" << false << "one two";
    QTest::newRow("paragraph separator") << QStringList{QStringLiteral("one\u2029two")} << "" << false
                                         << "one two";
    QTest::newRow("line separator") << QStringList{QStringLiteral("one\u2028two")} << "" << false << "one two";
    // Breaks at the ends turn into spaces, which trimming then removes.
    QTest::newRow("breaks at the ends are trimmed") << QStringList{"\nvalue\n"} << "" << false << "value";
    // Fields past the grid's columns stay in the record.
    QTest::newRow("longer record") << QStringList{"A", "B"} << R"(a,b,"c,d",e)" << false << R"(A,B,"c,d",e)";
    // Values past the original record's fields are added as new fields.
    QTest::newRow("shorter record") << QStringList{"A", "B", "C"} << "a" << false << "A,B,C";
}

void TestRows::buildsARecordLine()
{
    QFETCH(QStringList, values);
    QFETCH(QString, original);
    QFETCH(bool, quoteEmpty);
    QFETCH(QString, expected);

    WriteOptions options;
    if (quoteEmpty) {
        options.dq = true;
        options.dqan = false;
        options.dqa = false;
        options.dqEmptyCells = true;
    }
    // original is the record's current line, which supplies any fields beyond the values given.
    const std::string line = recordLine(values, original.toStdString(), ",", options);
    QCOMPARE(testsupport::text(line), expected);
    // Whatever the values hold, the record stays on one line.
    QVERIFY(!testsupport::text(line).contains(QLatin1Char('\n')));
}

void TestRows::linesToAndFromText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("line feeds") << QByteArray("a,b\nc,d\n") << QStringList{"a,b", "c,d"};
    // A last line without a break still counts.
    QTest::newRow("no final break") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // Empty lines between breaks are kept.
    QTest::newRow("empty lines") << QByteArray("a\n\nb\n") << QStringList{"a", "", "b"};
    // A single break gives one empty line, while empty text gives none.
    QTest::newRow("only a break") << QByteArray("\n") << QStringList{""};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("UTF-8") << QByteArray("Zürich;ß\n") << QStringList{QStringLiteral("Zürich;ß")};
    // A character outside the BMP: four bytes in UTF-8 and a surrogate pair in UTF-16; both
    // readers must keep it whole.
    QTest::newRow("outside the BMP") << QByteArray("a\xF0\x9F\x98\x80" "b\r\n") << QStringList{QStringLiteral("a\U0001F600b")};
}

void TestRows::linesToAndFromText()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);

    const LineStore store = linesFromText(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(linesOf(store), lines);
    // The same text as the clipboard gives it, in UTF-16.
    const QString utf16 = QString::fromUtf8(text);
    // QString's buffer is UTF-16, so it can be viewed as char16_t without copying.
    QCOMPARE(linesOf(linesFromUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(utf16.utf16()),
                                                        std::size_t(utf16.size())))),
             lines);
    // Written back: a line feed after every line.
    QByteArray written;
    for (const QString &line : lines)
        written += line.toUtf8() + '\n';
    // joinLines ends every line with a line feed, so CR LF and CR input come back with LF only,
    // and the last line gains a break.
    QCOMPARE(testsupport::bytes(joinLines(store)), written);
}

// Needs a core application but no GUI.
QTEST_GUILESS_MAIN(TestRows)
#include "tst_rows.moc"

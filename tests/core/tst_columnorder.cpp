/*
 * Checks applyColumnOrder, which rewrites every line so that output field i takes the value of the
 * field the order table names at index i. Each value is written again, so quoting follows the
 * writer and the options rather than the old bytes. A line without a named field gets an empty
 * field and one "Row n: line" report for each missing field. The outcome carries the report count
 * and the stop flag, and a stopped pass leaves the store untouched. Progress is reported through
 * the same context.
 */
#include "../linesupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/linestore.h"
#include "ops/columnorder.h"

#include <QTest>

using testsupport::linesOf;
using testsupport::storeOf;

class TestColumnOrder : public QObject
{
    Q_OBJECT

private slots:
    void reorders_data();
    void reorders();
    void stopLeavesLinesAlone();
    void progressReachesTheEnd();
};

void TestColumnOrder::reorders_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("quoteAll");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    // The table lists source fields by output position: {2, 0, 1} puts field 2 first, so "a,b,c"
    // becomes "c,a,b".
    QTest::newRow("third column first") << QStringList{"a,b,c", "1,2,3"} << QList<int>{2, 0, 1} << ","
                                        << false << QStringList{"c,a,b", "3,1,2"} << QStringList{};
    // The value holding the separator and the value with doubled quotes are quoted again on
    // output; the old quotes are not copied.
    QTest::newRow("values are requoted")
        << QStringList{R"("x,y",b,"say ""hi""")"} << QList<int>{1, 2, 0} << "," << false
        << QStringList{R"(b,"say ""hi""","x,y")"} << QStringList{};
    QTest::newRow("quote mode quotes every value") << QStringList{"a,b"} << QList<int>{1, 0} << ","
                                                   << true << QStringList{R"("b","a")"} << QStringList{};
    QTest::newRow("other separator") << QStringList{"a;b;c"} << QList<int>{1, 2, 0} << ";" << false
                                     << QStringList{"b;c;a"} << QStringList{};
    // The blanks around " a " and " b " are dropped when the values are written again.
    QTest::newRow("trimmed on write") << QStringList{" a , b "} << QList<int>{1, 0} << "," << false
                                      << QStringList{"b,a"} << QStringList{};
    // A short line keeps every value in its column: the missing field becomes empty.
    QTest::newRow("short line") << QStringList{"a,b,c", "x,y"} << QList<int>{2, 0, 1} << "," << false
                                << QStringList{"c,a,b", ",x,y"} << QStringList{"Row 2: x,y"};
    // "x" lacks fields 2 and 1, so ",,x" comes out and the same row is reported twice, once for
    // each missing field.
    QTest::newRow("two fields missing") << QStringList{"x"} << QList<int>{2, 1, 0} << "," << false
                                        << QStringList{",,x"} << QStringList{"Row 1: x", "Row 1: x"};
    // Fields past the grid's columns stay where they were.
    QTest::newRow("long line") << QStringList{"a,b", "1,2,3,4"} << QList<int>{1, 0} << "," << false
                               << QStringList{"b,a", "2,1,3,4"} << QStringList{};
    // An empty line reads as a single empty field, so it is written back empty with nothing
    // reported.
    QTest::newRow("empty line") << QStringList{""} << QList<int>{0} << "," << false << QStringList{""}
                                << QStringList{};
}

void TestColumnOrder::reorders()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, order);
    QFETCH(QString, separator);
    QFETCH(bool, quoteAll);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);

    // Each data row builds its own store, prompter and context, so the collected errors belong to
    // that row alone.
    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    WriteOptions options;
    options.dq = quoteAll;
    // applyColumnOrder takes a std::vector, so the QList from the data table is copied into one.
    const std::vector<int> table(order.begin(), order.end());
    const ColumnOrderOutcome outcome =
        applyColumnOrder(store, table, separator.toStdString(), options, context);
    QVERIFY(!outcome.stopped);
    QCOMPARE(linesOf(store), expected);
    QCOMPARE(context.errors, errors);
    // The count in the outcome must match the messages the context collected.
    QCOMPARE(outcome.errors, errors.size());
}

void TestColumnOrder::stopLeavesLinesAlone()
{
    LineStore store = storeOf({"a,b,c", "d,e,f", "g,h,i"});
    const LineStore before = store;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 2; // Stop pressed while the third line is being done
    const std::vector<int> table{2, 1, 0};
    // Stop comes while the third line is being done, so the pass reports stopped and neither of
    // the two finished lines reaches the store.
    const ColumnOrderOutcome outcome = applyColumnOrder(store, table, ",", WriteOptions{}, context);
    QVERIFY(outcome.stopped);
    QCOMPARE(linesOf(store), linesOf(before));
    // The very same text, not a copy: nothing was written.
    QCOMPARE(static_cast<const void *>(store.line(0).data()),
             static_cast<const void *>(before.line(0).data()));
}

void TestColumnOrder::progressReachesTheEnd()
{
    LineStore store = storeOf({"a,b"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::vector<int> table{1, 0};
    applyColumnOrder(store, table, ",", WriteOptions{}, context);
    // With one line, the last progress report is 1 done of 1, so the final step is reported as
    // well.
    QCOMPARE(context.lastDone, 1);
    QCOMPARE(context.lastTotal, 1);
}

QTEST_GUILESS_MAIN(TestColumnOrder)
#include "tst_columnorder.moc"

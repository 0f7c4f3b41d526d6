// Column structure in the engine: adding a column (values, captions, running numbers, short
// and long lines), deleting, copying and moving columns, and the line of generic captions.
#include "../linesupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/columns.h"

#include <QTest>

#include <limits>

using testsupport::linesOf;
using testsupport::storeOf;

class TestColumns : public QObject
{
    Q_OBJECT

private slots:
    void separatorRefusal();
    void wholeNumbers_data();
    void wholeNumbers();
    void addColumn_data();
    void addColumn();
    void runningNumberOverflowFails();
    void addColumnStopLeavesLinesAlone();
    void deleteColumns_data();
    void deleteColumns();
    void copyColumn_data();
    void copyColumn();
    void moveOrder_data();
    void moveOrder();
    void moveColumn_data();
    void moveColumn();
    void captionLine();
};

void TestColumns::separatorRefusal()
{
    // Single separators are accepted, "§" too although it takes two bytes in UTF-8. Empty text, a
    // doubled "||" and ", " with its trailing blank are each refused with a non-empty message.
    for (const char *usable : {",", ";", "\t", "|", "§"})
        QVERIFY2(columnSeparatorRefusal(usable).isEmpty(), usable);
    for (const char *unusable : {"", "||", ", "})
        QVERIFY2(!columnSeparatorRefusal(unusable).isEmpty(), unusable);
}

void TestColumns::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<qint64>("value");

    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("negative") << "-12" << true << qint64(-12);
    // Blanks around the digits are trimmed before reading.
    QTest::newRow("blanks around") << " 7 " << true << qint64(7);
    QTest::newRow("past 32 bits") << "5000000000" << true << qint64(5000000000);
    // The qint64 maximum is accepted and one more is refused, so a value that would wrap reads as
    // no number.
    QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("too large") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    // A decimal point makes the text not whole, so "1.5" is refused rather than cut to 1.
    QTest::newRow("decimal") << "1.5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestColumns::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(qint64, value);
    const std::optional<qint64> n = wholeNumber(text);
    QCOMPARE(n.has_value(), whole);
    if (whole)
        QCOMPARE(*n, value);
}

void TestColumns::addColumn_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    // An increment of 0 leaves request.increment unset, which means every line gets the same
    // value.
    QTest::addColumn<int>("increment"); // 0: no running number
    QTest::addColumn<bool>("quoteAll");
    QTest::addColumn<QStringList>("expected");

    const QStringList header{"a,b", "1,2", "3,4"};
    // With a caption the first line takes the caption, and running numbers start on the second
    // line at value plus increment: 0 + 1 gives 1, then 2.
    QTest::newRow("caption and running number")
        << header << 2 << "0"
        << "Total" << 1 << false << QStringList{"a,b,Total", "1,2,1", "3,4,2"};
    // Without a caption the first line takes a running number too, starting at value plus
    // increment: 10 + 5 gives 15, then 20 and 25.
    QTest::newRow("running number without caption")
        << header << 2 << "10"
        << "" << 5 << false << QStringList{"a,b,15", "1,2,20", "3,4,25"};
    // A negative increment counts down: -1 - 2 gives -3, then -5 and -7.
    QTest::newRow("counting down") << header << 2 << "-1"
                                   << "" << -2 << false << QStringList{"a,b,-3", "1,2,-5", "3,4,-7"};
    QTest::newRow("constant value") << header << 2 << "x"
                                    << "" << 0 << false << QStringList{"a,b,x", "1,2,x", "3,4,x"};
    QTest::newRow("empty value and caption") << header << 2 << ""
                                             << "" << 0 << false << QStringList{"a,b,", "1,2,", "3,4,"};
    // Quote mode writes an empty value as nothing at all, not as a pair of quotes.
    QTest::newRow("empty value stays empty in quote mode") << QStringList{"a"} << 1 << ""
                                                           << "" << 0 << true << QStringList{"a,"};
    QTest::newRow("value holding the separator") << QStringList{"a"} << 1 << "x,y"
                                                 << "" << 0 << false << QStringList{R"(a,"x,y")"};
    // In quote mode the caption "N" on the first line is quoted as well as the value "7".
    QTest::newRow("quote mode") << QStringList{"a", "b"} << 1 << "7"
                                << "N" << 0 << true << QStringList{R"(a,"N")", R"(b,"7")"};
    // A short line is padded first, so the value lands in the new column.
    QTest::newRow("short line padded") << QStringList{"a,b,c", "a", ""} << 3 << "V"
                                       << "" << 0 << false << QStringList{"a,b,c,V", "a,,,V", ",,,V"};
    // Fields past the grid's columns follow the new column; the line keeps its bytes.
    QTest::newRow("long line") << QStringList{"a,b", R"("x,y", b ,c,d)"} << 2 << "V"
                               << "" << 0 << false << QStringList{"a,b,V", R"("x,y", b ,V,c,d)"};
    // Under "," the whole line is one field, so one empty field pads it to two columns before V,
    // and its own bytes, quotes and blanks stay as they were.
    QTest::newRow("line bytes kept") << QStringList{R"(" a ";b)"} << 2 << "V"
                                     << "" << 0 << false << QStringList{R"(" a ";b,,V)"};
    // The second line "c" has one of two fields, so it is padded with one empty field before V.
    // The first line takes the caption "H".
    QTest::newRow("two-byte separator") << QStringList{"a§b", "c"} << 2 << "V"
                                        << "H" << 0 << false << QStringList{"a§b§H", "c§§V"};
}

void TestColumns::addColumn()
{
    QFETCH(QStringList, lines);
    QFETCH(int, columns);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(int, increment);
    QFETCH(bool, quoteAll);
    QFETCH(QStringList, expected);

    LineStore store = storeOf(lines);
    // Only the first line decides the separator: "§" where it appears, "," otherwise.
    const std::string separator = lines.first().contains(QStringLiteral("§")) ? "§" : ",";
    AddColumnRequest request;
    request.separator = separator;
    request.options.dq = quoteAll;
    request.columnCount = columns;
    request.value = value;
    request.caption = caption;
    if (increment != 0)
        request.increment = increment;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // The qualifier reaches the free function, which the slot of the same name would hide inside
    // the class.
    const ColumnOutcome outcome = ::addColumn(store, request, context);
    QVERIFY(!outcome.stopped);
    QCOMPARE(linesOf(store), expected);
    QVERIFY(context.errors.isEmpty());
}

void TestColumns::runningNumberOverflowFails()
{
    // The run goes once up from max - 1 and once down from min + 1. Row 1 reaches the qint64 limit
    // exactly, and row 2 would pass it, so the failure must name row 2.
    for (const int increment : {1, -1}) {
        const QStringList lines{"a", "b", "c"};
        LineStore store = storeOf(lines);
        AddColumnRequest request;
        request.separator = ",";
        request.columnCount = 1;
        request.value = QString::number(increment > 0 ? std::numeric_limits<qint64>::max() - 1
                                                      : std::numeric_limits<qint64>::min() + 1);
        request.increment = increment;
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        // The failure comes as an OperationFailure exception, and reaching QFAIL means none was
        // thrown.
        try {
            ::addColumn(store, request, context);
            QFAIL("no failure");
        } catch (const OperationFailure &failure) {
            QVERIFY2(failure.message().startsWith(QLatin1String("Row 2: ")),
                     qPrintable(failure.message()));
        }
        // The new lines never replaced the old ones.
        QCOMPARE(linesOf(store), lines);
    }
}

void TestColumns::addColumnStopLeavesLinesAlone()
{
    const QStringList lines{"a", "b", "c"};
    LineStore store = storeOf(lines);
    AddColumnRequest request;
    request.separator = ",";
    request.columnCount = 1;
    request.value = QStringLiteral("x");
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // Stop comes after the first line, and the store must keep all three lines unchanged.
    context.stopAfter = 1;
    QVERIFY(::addColumn(store, request, context).stopped);
    QCOMPARE(linesOf(store), lines);
}

void TestColumns::deleteColumns_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<QStringList>("expected");

    // The deleted list is given out of order. Fields past the fifth column go as well:
    // "a,b,c,d,e,f,g" keeps a, c and e only. The short "x,y" just loses y.
    QTest::newRow("second and fourth of five") << QStringList{"1,2,3,4,5", "a,b,c,d,e,f,g", "x,y"} << 5
                                               << QList<int>{3, 1} << QStringList{"1,3,5", "a,c,e", "x"};
    // The kept values are written again: "x,y" still holds the separator and the doubled quotes
    // still need quoting, so both come out quoted as before.
    QTest::newRow("values rewritten") << QStringList{R"("x,y", b ,"say ""hi""")"} << 3 << QList<int>{1}
                                      << QStringList{R"("x,y","say ""hi""")"};
    QTest::newRow("first column") << QStringList{"nr,a", "1,b"} << 2 << QList<int>{0}
                                  << QStringList{"a", "b"};
    // An empty line is not padded, so it stays empty.
    QTest::newRow("empty line") << QStringList{""} << 2 << QList<int>{1} << QStringList{""};
}

void TestColumns::deleteColumns()
{
    QFETCH(QStringList, lines);
    QFETCH(int, columns);
    QFETCH(QList<int>, deleted);
    QFETCH(QStringList, expected);

    LineStore store = storeOf(lines);
    const std::vector<int> gone(deleted.begin(), deleted.end());
    // keptColumns turns the deleted columns into the kept ones, and deleteColumns is given only
    // that kept list.
    const std::vector<int> keep = keptColumns(columns, gone);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    QVERIFY(!::deleteColumns(store, keep, ",", WriteOptions{}, context).stopped);
    QCOMPARE(linesOf(store), expected);
}

void TestColumns::copyColumn_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    // The grid has three columns.
    QTest::newRow("copy") << QStringList{"a,b,c", "1,2,3"} << 0 << 2 << QStringList{"a,b,a", "1,2,1"}
                          << QStringList{};
    // The copied value holds the separator, so it is quoted again in the target field.
    QTest::newRow("quoted value") << QStringList{R"("x,y",b,c)"} << 0 << 1
                                  << QStringList{R"("x,y","x,y",c)"} << QStringList{};
    // "1,2" has no third field, so that line is reported and left as it was, while "a,b,c" takes a
    // into field 1.
    QTest::newRow("short line reported") << QStringList{"a,b,c", "1,2"} << 0 << 1
                                         << QStringList{"a,a,c", "1,2"} << QStringList{"Row 2: 1,2"};
    // Fields past the grid's columns are kept.
    QTest::newRow("long line") << QStringList{"a,b,c,d,e"} << 2 << 0 << QStringList{"c,b,c,d,e"}
                               << QStringList{};
    // The target already holds a, even though the source is quoted, so nothing is written. The
    // blanks of " c " stay.
    QTest::newRow("same value keeps the bytes")
        << QStringList{R"("a",a, c )"} << 0 << 1 << QStringList{R"("a",a, c )"} << QStringList{};
}

void TestColumns::copyColumn()
{
    QFETCH(QStringList, lines);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);

    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // The 3 is the grid's column count, which decides when a line counts as short or long.
    const ColumnOutcome outcome = ::copyColumn(store, source, target, 3, ",", WriteOptions{}, context);
    QCOMPARE(linesOf(store), expected);
    QCOMPARE(context.errors, errors);
    QCOMPARE(outcome.errors, errors.size());
}

void TestColumns::moveOrder_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<int>>("order");

    // The result lists sources by output position: moving column 3 to 0 gives {3, 0, 1, 2}, and
    // the other columns shift right by one.
    QTest::newRow("4 to 1") << 3 << 0 << QList<int>{3, 0, 1, 2};
    // Moving 0 to 2 shifts columns 1 and 2 left to close the gap: {1, 2, 0, 3}.
    QTest::newRow("1 to 3") << 0 << 2 << QList<int>{1, 2, 0, 3};
    QTest::newRow("2 to 3") << 1 << 2 << QList<int>{0, 2, 1, 3};
    // A source equal to the target, or one outside the four columns, gives the order unchanged.
    QTest::newRow("same place") << 2 << 2 << QList<int>{0, 1, 2, 3};
    QTest::newRow("outside") << 7 << 0 << QList<int>{0, 1, 2, 3};
}

void TestColumns::moveOrder()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QList<int>, order);
    // The first argument, 4, is the number of columns the order covers.
    const std::vector<int> table = ::moveOrder(4, source, target);
    QCOMPARE(QList<int>(table.begin(), table.end()), order);
}

void TestColumns::moveColumn_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("4 to 1") << QStringList{"a,b,c,d"} << 3 << 0 << QStringList{"d,a,b,c"}
                            << QStringList{};
    QTest::newRow("1 to 3") << QStringList{"a,b,c,d"} << 0 << 2 << QStringList{"b,c,a,d"}
                            << QStringList{};
    // A short line gets an empty field where it has none; its values keep their columns.
    QTest::newRow("short line") << QStringList{"a,b,c,d", "a,b"} << 3 << 0
                                << QStringList{"d,a,b,c", ",a,b,"}
                                << QStringList{"Row 2: a,b", "Row 2: a,b"};
    // Only columns 0 and 1 swap, and the fields past the fourth column stay where they were.
    QTest::newRow("long line") << QStringList{"a,b,c,d,e,f"} << 0 << 1 << QStringList{"b,a,c,d,e,f"}
                               << QStringList{};
}

void TestColumns::moveColumn()
{
    QFETCH(QStringList, lines);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);

    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const ColumnOrderOutcome outcome =
        ::moveColumn(store, source, target, 4, ",", WriteOptions{}, context);
    QVERIFY(!outcome.stopped);
    QCOMPARE(linesOf(store), expected);
    // The short line "a,b" lacks fields 2 and 3, so two reports name the same row, and the moved,
    // missing field 3 becomes the empty first field.
    QCOMPARE(context.errors, errors);
}

void TestColumns::captionLine()
{
    // The lambda builds WriteOptions from the quote flag and turns the std::string caption line
    // into a QString for comparing.
    const auto line = [](const char *prefix, int columns, int colstart, const char *separator,
                         bool quoteAll) {
        WriteOptions options;
        options.dq = quoteAll;
        return QString::fromStdString(
            ::captionLine(QString::fromUtf8(prefix), columns, colstart, separator, options));
    };
    // Each caption is the prefix, a blank and a number. Numbering starts at colstart and runs for
    // the given count of columns.
    QCOMPARE(line("Column", 3, 1, ",", false), QStringLiteral("Column 1,Column 2,Column 3"));
    QCOMPARE(line("F", 2, 0, ";", false), QStringLiteral("F 0;F 1"));
    QCOMPARE(line("Col", 2, 1, ",", true), QStringLiteral(R"("Col 1","Col 2")"));
    // A prefix holding the separator makes the whole caption "a,b 1" quoted.
    QCOMPARE(line("a,b", 1, 1, ",", false), QStringLiteral(R"("a,b 1")"));
}

QTEST_GUILESS_MAIN(TestColumns)
#include "tst_columns.moc"

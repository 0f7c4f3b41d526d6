// Joining two columns and splitting one: where each split divides a field, how the lines
// are rebuilt (only the fields that change go through the writer), short lines, the caption
// line, separators of more than one byte, and Stop.
#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/joinsplit.h"

#include <QTest>

using testsupport::linesOf;
using testsupport::storeOf;

// Registering both rule types as metatypes lets them serve as QTest data columns, so addColumn and
// QFETCH can carry whole rules.
Q_DECLARE_METATYPE(SplitRule)
Q_DECLARE_METATYPE(JoinRule)

namespace {

// Builds a rule that cuts the given column after `position` characters. The rows below show what
// happens at the ends: zero or a negative position puts the whole field in the second part, and a
// position at or past the end leaves it all in the first part.
SplitRule atPosition(int position, int column = 0)
{
    SplitRule rule;
    rule.column = column;
    rule.at = SplitAt::Position;
    rule.position = position;
    return rule;
}

// Builds a rule that cuts at an occurrence of `text`. `from` picks the first or the last
// occurrence, and `side` decides whether the found text ends the first part (After) or starts the
// second (Before).
SplitRule atText(const char *text, TextSide side, SearchFrom from, int column = 0)
{
    SplitRule rule;
    rule.column = column;
    rule.at = SplitAt::Text;
    rule.text = text;
    rule.side = side;
    rule.from = from;
    return rule;
}

// Builds a rule that cuts at the first run of number characters, either before the run or after
// it. `chars` picks which characters count as part of the run.
SplitRule atNumber(NumberSide side, NumberChars chars, int column = 0)
{
    SplitRule rule;
    rule.column = column;
    rule.at = SplitAt::Number;
    rule.numberSide = side;
    rule.numberChars = chars;
    return rule;
}

// Builds a rule that joins `second` onto `first` with `between` in the middle. The joined value
// takes the place of column `first`, and column `second` is removed from the line.
JoinRule joining(int first, int second, const char *between = "", CaptionLine line = CaptionLine::Data)
{
    JoinRule rule;
    rule.first = first;
    rule.second = second;
    rule.between = between;
    rule.firstLine = line;
    return rule;
}

// Passing through testsupport::text lets the byte views that splitField returns be compared with
// the QString columns.
QString text(std::string_view s)
{
    return testsupport::text(s);
}

} // namespace

class TestJoinSplit : public QObject
{
    Q_OBJECT

private slots:
    void splitField_data();
    void splitField();
    void join_data();
    void join();
    void split_data();
    void split();
    void joinSameColumnIsRefused();
    void stopLeavesTheLines_data();
    void stopLeavesTheLines();
};

void TestJoinSplit::splitField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<SplitRule>("rule");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("position 2") << "abcdef" << atPosition(2) << "ab"
                                << "cdef";
    QTest::newRow("position 0") << "abcdef" << atPosition(0) << ""
                                << "abcdef";
    QTest::newRow("negative position") << "abcdef" << atPosition(-3) << ""
                                       << "abcdef";
    // Here position 10 is past the 6 characters, so everything stays in the first part.
    QTest::newRow("position past the end") << "abcdef" << atPosition(10) << "abcdef"
                                           << "";
    QTest::newRow("position at the end") << "abcdef" << atPosition(6) << "abcdef"
                                         << "";
    // Characters are code points, not bytes or UTF-16 units.
    QTest::newRow("accented letters") << "äöüß" << atPosition(2) << "äö"
                                      << "üß";
    // The emoji is one code point but two UTF-16 units, so position 1 takes the whole emoji.
    QTest::newRow("emoji count as one") << "😀😀x" << atPosition(1) << "😀"
                                        << "😀x";
    // A split by position keeps the blank at the cut. The numeric rows further down drop blanks
    // instead.
    QTest::newRow("parts keep their blanks") << "ab cd" << atPosition(3) << "ab "
                                             << "cd";

    const auto after = TextSide::After;
    const auto before = TextSide::Before;
    const auto start = SearchFrom::Start;
    const auto end = SearchFrom::End;
    // Worked example: in "12-34-56" the first "-" is at index 2, so After gives "12-" and "34-56".
    // Searching from the end finds index 5 and gives "12-34-" and "56".
    QTest::newRow("after text from start") << "12-34-56" << atText("-", after, start) << "12-"
                                           << "34-56";
    QTest::newRow("after text from end") << "12-34-56" << atText("-", after, end) << "12-34-"
                                         << "56";
    QTest::newRow("before text from start") << "12-34-56" << atText("-", before, start) << "12"
                                            << "-34-56";
    QTest::newRow("before text from end") << "12-34-56" << atText("-", before, end) << "12-34"
                                          << "-56";
    // Cutting before a match at index 0 would leave an empty first part. This row expects the
    // field to stay whole in the first part instead, the same result as a miss.
    QTest::newRow("before text at the start") << "-12" << atText("-", before, start) << "-12"
                                              << "";
    QTest::newRow("text not found") << "1234" << atText("-", after, start) << "1234"
                                    << "";
    // An empty search text gives the same result as text that is not found: the whole field in the
    // first part and an empty second part.
    QTest::newRow("empty text") << "1234" << atText("", after, start) << "1234"
                                << "";
    QTest::newRow("longer text") << "a::b::c" << atText("::", after, end) << "a::b::"
                                 << "c";
    QTest::newRow("text with accents") << "Größe€Maß" << atText("€", after, start) << "Größe€"
                                       << "Maß";
    // The match is case-sensitive: "X" is skipped and the lowercase "x" at index 3 is found.
    QTest::newRow("case counts") << "aXbx" << atText("x", before, start) << "aXb"
                                 << "x";
    // The last occurrence is the last one, also when it is the field's last character.
    QTest::newRow("from end, text is the last character")
        << "12-34-" << atText("-", before, end) << "12-34"
        << "-";

    const auto first = NumberSide::BeforeFirst;
    const auto last = NumberSide::AfterLast;
    // With Address, letters after the digits are not number characters. Before the run gives "Main
    // Street" and "12a", and after the run cuts straight after "12".
    QTest::newRow("address before number")
        << "Main Street 12a" << atNumber(first, NumberChars::Address) << "Main Street"
        << "12a";
    QTest::newRow("address after number")
        << "Main Street 12a" << atNumber(last, NumberChars::Address) << "Main Street 12"
        << "a";
    // With WithSigns the minus belongs to the run, so "-12.50" stays whole in the first part.
    QTest::newRow("signs after number")
        << "price -12.50 EUR" << atNumber(last, NumberChars::WithSigns) << "price -12.50"
        << "EUR";
    QTest::newRow("without signs the minus stays in front")
        << "price -12.50 EUR" << atNumber(first, NumberChars::Plain) << "price -"
        << "12.50 EUR";
    // With Plain, both "." and "," belong to the run, so "1.234,5" is one run.
    QTest::newRow("comma and point count as number characters")
        << "total 1.234,5 kg" << atNumber(last, NumberChars::Plain) << "total 1.234,5"
        << "kg";
    // Address does not count ".", so the cut lands between "No." and "5".
    QTest::newRow("address ignores the point")
        << "No.5" << atNumber(first, NumberChars::Address) << "No."
        << "5";
    QTest::newRow("no number") << " no figures " << atNumber(first, NumberChars::Plain) << " no figures "
                               << "";
    // When the run starts the field, cutting before it moves the whole field, trailing blank
    // included, into the second part.
    QTest::newRow("number first, before: the whole field moves")
        << "12 Main St " << atNumber(first, NumberChars::Address) << ""
        << "12 Main St ";
    QTest::newRow("number to the end, after: the whole field stays")
        << " Box 17" << atNumber(last, NumberChars::Address) << " Box 17"
        << "";
    // Only the first run of number characters is used. In "a1b2" the cut follows "1", and the
    // later "2" is ignored.
    QTest::newRow("only the first run counts") << "a1b2" << atNumber(last, NumberChars::Address) << "a1"
                                               << "b2";
    // Every blank and tab next to the cut is removed, and so is the trailing blank after "5".
    QTest::newRow("blanks around the cut go")
        << "Street \t 5 " << atNumber(first, NumberChars::Address) << "Street"
        << "5";
}

// The field is turned into UTF-8 bytes before splitting. The leading :: is needed so the call
// reaches the free function and not this test slot of the same name.
void TestJoinSplit::splitField()
{
    QFETCH(QString, field);
    QFETCH(SplitRule, rule);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const std::string utf8 = field.toStdString();
    const SplitParts parts = ::splitField(utf8, rule);
    QCOMPARE(text(parts.first), first);
    QCOMPARE(text(parts.second), second);
}

void TestJoinSplit::join_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<JoinRule>("rule");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    // "a,b,c,d" joined on columns 0 and 2 with a blank gives "a c" in column 0. Column 2 is
    // dropped, so "b" and "d" move up.
    QTest::newRow("columns 0 and 2 with a blank") << QStringList{"a,b,c,d"} << "," << joining(0, 2, " ")
                                                  << QStringList{"a c,b,d"} << QStringList{};
    // The value is built first-then-second, so "c" followed by "a" gives "ca". It takes column 2's
    // place, which becomes index 1 once column 0 is removed.
    QTest::newRow("second before first")
        << QStringList{"a,b,c,d"} << "," << joining(2, 0) << QStringList{"b,ca,d"} << QStringList{};
    QTest::newRow("last two columns")
        << QStringList{"a,b,c"} << "," << joining(1, 2, "-") << QStringList{"a,b-c"} << QStringList{};
    // On the caption line the captions are not joined. Column 0 keeps "Street" and "No" is
    // dropped, while data lines are joined as usual.
    QTest::newRow("caption line keeps its first caption")
        << QStringList{"Street,No,City", "Main St,12,Bonn"} << ","
        << joining(0, 1, " ", CaptionLine::Captions) << QStringList{"Street,City", "Main St 12,Bonn"}
        << QStringList{};
    // Line "x" lacks column 2, so it is left as it is and reported by its row number counted from
    // 1. The outcome's error count matches the number of messages.
    QTest::newRow("short line unchanged and reported")
        << QStringList{"a,b,c", "x", "1,2,3"} << "," << joining(0, 2) << QStringList{"ac,b", "x", "13,2"}
        << QStringList{"Row 2: x"};
    // Fields the join does not touch keep their bytes: quotes, blanks and all.
    QTest::newRow("untouched fields stay as they were")
        << QStringList{R"( a ,"q,1", b ,"x""y")"} << "," << joining(0, 2)
        << QStringList{R"(a  b,"q,1","x""y")"} << QStringList{};
    // The joined value "1,5;2" holds the comma separator, so the writer quotes it.
    QTest::newRow("joined value is quoted when it holds the separator")
        << QStringList{R"("1,5",2,z)"} << "," << joining(0, 1, ";") << QStringList{R"("1,5;2",z)"}
        << QStringList{};
    QTest::newRow("text between holding the separator")
        << QStringList{"a;b"} << ";" << joining(0, 1, ";") << QStringList{R"("a;b")"} << QStringList{};
    QTest::newRow("tab separator") << QStringList{"a\tb\tc"} << "\t" << joining(0, 1, "+")
                                   << QStringList{"a+b\tc"} << QStringList{};
    // The separator is two bytes in UTF-8, so fields must be cut on the whole byte sequence.
    // Columns 1 and 3 give "b d", and "c" moves to column 2.
    QTest::newRow("separator of two bytes") << QStringList{"a¦b¦c¦d"} << "¦" << joining(1, 3, " ")
                                            << QStringList{"a¦b d¦c"} << QStringList{};
}

void TestJoinSplit::join()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, separator);
    QFETCH(JoinRule, rule);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);
    // Each line of the data row becomes one line of the store. The pass writes with the default
    // WriteOptions and puts its reports into the context.
    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const ColumnPassOutcome outcome =
        joinColumns(store, rule, separator.toStdString(), WriteOptions{}, context);
    QCOMPARE(linesOf(store), expected);
    QCOMPARE(context.errors, errors);
    QCOMPARE(outcome.errors, int(errors.size()));
    QVERIFY(!outcome.stopped);
}

void TestJoinSplit::split_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<SplitRule>("rule");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    // The caption line is split like any other line: "code" becomes "co" and "de". Each split adds
    // one column directly after the split column.
    QTest::newRow("caption line is split too")
        << QStringList{"id,code,x", "1,abcdef,y"} << "," << atPosition(2, 1)
        << QStringList{"id,co,de,x", "1,ab,cdef,y"} << QStringList{};
    QTest::newRow("last column") << QStringList{"a,abcdef"} << "," << atPosition(3, 1)
                                 << QStringList{"a,abc,def"} << QStringList{};
    // Splitting "b" at 1 leaves an empty second part, which gives a trailing ",". Fields after the
    // split column, quoted ones included, keep their bytes.
    QTest::newRow("fields past the grid's columns stay")
        << QStringList{"a,b", "c,dd,extra,\"q,q\""} << "," << atPosition(1, 1)
        << QStringList{"a,b,", "c,d,d,extra,\"q,q\""} << QStringList{};
    // "only" has no column 2, so it is kept and reported. The other lines split "c" at 1 into "c"
    // and an empty part.
    QTest::newRow("short line unchanged and reported")
        << QStringList{"a,b,c", "only", "1,2,3"} << "," << atPosition(1, 2)
        << QStringList{"a,b,c,", "only", "1,2,3,"} << QStringList{"Row 2: only"};
    // Both parts, "a,b-" and "c,d", hold the separator, so each is written quoted.
    QTest::newRow("quoted field: parts quoted where they must be")
        << QStringList{R"(x,"a,b-c,d",y)"} << "," << atText("-", TextSide::After, SearchFrom::Start, 1)
        << QStringList{R"(x,"a,b-","c,d",y)"} << QStringList{};
    // The record writer trims the parts it writes (the default write options).
    QTest::newRow("parts written through the writer")
        << QStringList{"ab cd"} << "," << atPosition(3) << QStringList{"ab,cd"} << QStringList{};
    QTest::newRow("numeric split on semicolons")
        << QStringList{"Main Street 12a;Bonn"} << ";"
        << atNumber(NumberSide::BeforeFirst, NumberChars::Address) << QStringList{"Main Street;12a;Bonn"}
        << QStringList{};
    QTest::newRow("separator of two bytes")
        << QStringList{"x¦Größe€Maß¦z"} << "¦" << atText("€", TextSide::Before, SearchFrom::End, 1)
        << QStringList{"x¦Größe¦€Maß¦z"} << QStringList{};
    // An empty line still has an empty column 0. Splitting it gives two empty fields, written as
    // ",".
    QTest::newRow("empty line has column 0")
        << QStringList{""} << "," << atPosition(2) << QStringList{","} << QStringList{};
}

void TestJoinSplit::split()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, separator);
    QFETCH(SplitRule, rule);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);
    // Same steps as join(), with the same defaults, but for splitColumn.
    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const ColumnPassOutcome outcome =
        splitColumn(store, rule, separator.toStdString(), WriteOptions{}, context);
    QCOMPARE(linesOf(store), expected);
    QCOMPARE(context.errors, errors);
    QCOMPARE(outcome.errors, int(errors.size()));
}

// joinRefusal returns a message when both columns are the same and nothing otherwise. joinColumns
// given a refused rule must leave the store untouched.
void TestJoinSplit::joinSameColumnIsRefused()
{
    QCOMPARE(joinRefusal(joining(1, 1)),
             std::optional<QString>(QStringLiteral("Select different columns")));
    QVERIFY(!joinRefusal(joining(0, 1)));
    LineStore store = storeOf({"a,b"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    joinColumns(store, joining(1, 1), ",", WriteOptions{}, context);
    QCOMPARE(linesOf(store), QStringList{"a,b"});
}

void TestJoinSplit::stopLeavesTheLines_data()
{
    QTest::addColumn<bool>("joinPass");
    QTest::newRow("join") << true;
    QTest::newRow("split") << false;
}

// Each of the 100 lines has three columns, so both passes could change every line.
void TestJoinSplit::stopLeavesTheLines()
{
    QFETCH(bool, joinPass);
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("%1,abc,def").arg(i);
    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // The context is set to stop the pass. The outcome must say stopped, and the store must still
    // equal the input, so a stopped pass changes no line.
    context.stopAfter = 50;
    const ColumnPassOutcome outcome =
        joinPass ? joinColumns(store, joining(1, 2), ",", WriteOptions{}, context)
                 : splitColumn(store, atPosition(1, 1), ",", WriteOptions{}, context);
    QVERIFY(outcome.stopped);
    QCOMPARE(linesOf(store), lines);
}

QTEST_GUILESS_MAIN(TestJoinSplit)
#include "tst_joinsplit.moc"

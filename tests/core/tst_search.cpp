// Search and replace in the engine: the global search over raw lines, the global replace line
// by line (case folded per character, cut at the match's own positions), and the column
// search's rule, its replacement inside one field and its runs with their status texts.

#include "ops/search.h"

#include "../linesupport.h"
#include "common/operationcontext.h"
#include "common/prompter.h"

#include <QTest>

namespace {

using testsupport::linesOf;
using testsupport::storeOf;

// "case", "ignore" or "turkic" (insensitive with the Turkish i's).
CaseRule caseOf(const QString &rule)
{
    // Both "ignore" and "turkic" give Insensitive; only "case" is case sensitive, and any other
    // string is treated as insensitive too.
    return rule == QLatin1String("case") ? CaseRule::Sensitive : CaseRule::Insensitive;
}
FoldLocale localeOf(const QString &rule)
{
    // Only "turkic" selects the Turkish folding; "case" and "ignore" both use the default locale.
    return rule == QLatin1String("turkic") ? FoldLocale::Turkic : FoldLocale::Default;
}

// Builds a rule for one column: exact asks for the whole cell value, otherwise the text only has
// to occur in it; the text is passed on as UTF-8.
ColumnSearchRule columnRule(int column, const QString &text, bool exact, const QString &rule)
{
    ColumnSearchRule r;
    r.column = column;
    r.text = text.toStdString();
    r.match = exact ? CellMatch::Exact : CellMatch::Contains;
    r.caseRule = caseOf(rule);
    r.locale = localeOf(rule);
    return r;
}

} // namespace

// The test functions are declared here and defined below the class.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void findLineFromARow_data();
    void findLineFromARow();
    void replaceInText_data();
    void replaceInText();
    void replaceRefusals_data();
    void replaceRefusals();
    void replaceInLinesStoresOnlyChangedLines();
    void replaceInLinesStops();
    void columnJudge_data();
    void columnJudge();
    void columnReplaceInLine_data();
    void columnReplaceInLine();
    void columnRuns_data();
    void columnRuns();
    void columnRunStops();
};

void TestSearch::findLineFromARow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("found"); // -1: none

    // Lines: 0 a,b  1 "x, y",Lyon  2 lyon,z  3 KELVIN  4 empty line
    QTest::newRow("across the separator") << "b\",L" << "case" << 0 << -1;
    QTest::newRow("quote and separator are text") << "y\",Ly" << "case" << 0 << 1;
    // The row search starts at is examined too, and "lyon" is found on row 2 itself.
    QTest::newRow("the start row is examined first") << "lyon" << "case" << 2 << 2;
    // The search only goes forward from the start row: "Lyon" in exact case exists only on row 1,
    // before row 2, so nothing is found.
    QTest::newRow("past the start row") << "Lyon" << "case" << 2 << -1;
    QTest::newRow("case folded") << "LYON" << "ignore" << 0 << 1;
    QTest::newRow("kelvin sign folds to k") << "kelvin" << "ignore" << 0 << 3;
    QTest::newRow("empty text is found nowhere") << "" << "ignore" << 0 << -1;
    // A start row past the five lines gives no row rather than an error.
    QTest::newRow("start beyond the end") << "a" << "case" << 9 << -1;
}

void TestSearch::findLineFromARow()
{
    QFETCH(QString, text);
    QFETCH(QString, rule);
    QFETCH(int, from);
    QFETCH(int, found);
    const LineStore lines = storeOf({QStringLiteral("a,b"), QStringLiteral("\"x, y\",Lyon"), QStringLiteral("lyon,z"),
                                     QString::fromUtf8("\xE2\x84\xAA" "ELVIN"), QString()});
    const TextMatcher matcher(text.toStdString(), caseOf(rule), localeOf(rule));
    // findLine answers with an optional row index; the test turns "none" into -1 to compare it
    // with the data column.
    const std::optional<std::size_t> row = findLine(lines, matcher, std::size_t(from));
    QCOMPARE(row ? int(*row) : -1, found);
}

void TestSearch::replaceInText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    QTest::newRow("every occurrence") << "ab,ab,b" << "ab" << "X" << "case" << "X,X,b" << 2;
    // The search resumes after each match in the source line, so the "a" inside an inserted "ab"
    // is not matched again: two "a"s in "aa" give "abab", three replacements in all.
    QTest::newRow("a replacement is not searched again") << "a,aa" << "a" << "ab" << "case" << "ab,abab" << 3;
    // The replacement "aa" holds the searched "a" but is not searched again: "aXa" gives "aaXaa"
    // with only 2 replacements.
    QTest::newRow("longer text holding the searched one") << "aXa" << "a" << "aa" << "case" << "aaXaa" << 2;
    QTest::newRow("no match leaves it") << "abc" << "x" << "y" << "case" << "abc" << 0;
    QTest::newRow("case kept apart") << "Lyon,lyon" << "lyon" << "P" << "case" << "Lyon,P" << 1;
    QTest::newRow("case folded") << "Lyon,LYON,lyon" << "lyon" << "P" << "ignore" << "P,P,P" << 3;
    // An empty replacement deletes every match.
    QTest::newRow("replaced with nothing") << "a-b-c" << "-" << "" << "case" << "abc" << 2;
    QTest::newRow("a quote may be replaced") << "\"a\",b" << "\"" << "'" << "case" << "'a',b" << 2;
    // Characters whose case pairs differ in length: the cut is made at the match's own bytes,
    // so the separator after them stays where it was.
    QTest::newRow("kelvin sign, 3 bytes, folds to k")
        << QString::fromUtf8("\xE2\x84\xAA" "elvin,degrees") << "kelvin" << "K" << "ignore" << "K,degrees" << 1;
    // The capital sharp s takes 3 bytes, its match in the search text 2; both spellings of the
    // word are replaced and each comma stays in place.
    QTest::newRow("capital sharp s, 3 bytes, folds to 2")
        << QString::fromUtf8("STRA\xE1\xBA\x9E" "E,x,stra\xC3\x9F" "e") << QString::fromUtf8("stra\xC3\x9F" "e")
        << "street" << "ignore" << "street,x,street" << 2;
    QTest::newRow("dotted capital I under Turkish rules")
        << QString::fromUtf8("\xC4\xB0stanbul,\xC4\xB0zmir") << "istanbul" << "X" << "turkic"
        << QString::fromUtf8("X,\xC4\xB0zmir") << 1;
    QTest::newRow("dotless i under Turkish rules")
        << QString::fromUtf8("ISPARTA,isparta") << QString::fromUtf8("\xC4\xB1sparta") << "Y" << "turkic"
        << "Y,isparta" << 1;
    // A one-byte "k" matches a three-byte Kelvin sign, and the x before it and the y after it are
    // kept exactly.
    QTest::newRow("text before and after a long character")
        << QString::fromUtf8("x\xE2\x84\xAA,\xE2\x84\xAAy") << "k" << "-" << "ignore" << "x-,-y" << 2;
}

void TestSearch::replaceInText()
{
    QFETCH(QString, line);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, rule);
    QFETCH(QString, expected);
    QFETCH(int, count);
    const TextMatcher matcher(find.toStdString(), caseOf(rule), localeOf(rule));
    // out starts with "kept:" to show replaceAllInto appends to it; with no match it appends
    // nothing, not even the unchanged line.
    std::string out = "kept:";
    const std::size_t n = replaceAllInto(out, line.toStdString(), matcher, with.toStdString());
    QCOMPARE(int(n), count);
    QCOMPARE(QString::fromStdString(out), count > 0 ? QStringLiteral("kept:") + expected : QStringLiteral("kept:"));

    // The same through the pass over lines.
    LineStore lines = storeOf({line});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // The same line through replaceInLines: with no match the stored line is left as it was, which
    // linesOf confirms.
    const ReplaceResult result = replaceInLines(lines, matcher, with.toStdString(), context);
    QCOMPARE(linesOf(lines), QStringList{expected});
    QCOMPARE(int(result.replacements), count);
}

void TestSearch::replaceRefusals_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("refusal"); // empty: none

    // An empty search text is refused before any other check.
    QTest::newRow("empty search text") << "" << "x" << "," << "Nothing to do ...";
    QTest::newRow("separator in the search text") << "a,b" << "x" << "," << "Don't use the current separator [,] to replace";
    // The separator is refused in the replacement as well as in the search text; here it is ";".
    QTest::newRow("separator in the replacement") << "a" << "x;y" << ";" << "Don't use the current separator [;] to replace";
    // A tab separator is checked like any other; an empty replacement does not avoid the refusal.
    QTest::newRow("tab separator") << "a\tb" << "" << "\t" << "Don't use the current separator [\t] to replace";
    // A line break in the search text is refused with its own text, even where the separator is
    // not involved.
    QTest::newRow("line feed") << "a\nb" << "x" << "," << "Don't use a line break to replace";
    // A carriage return counts as a line break too, in the replacement as well.
    QTest::newRow("carriage return in the replacement") << "a" << "x\r" << "," << "Don't use a line break to replace";
    QTest::newRow("a quote is allowed") << "\"" << "'" << "," << "";
    // Only the current separator is refused: ";" is allowed while the separator is ",".
    QTest::newRow("another separator's character is allowed") << "a;b" << "" << "," << "";
}

void TestSearch::replaceRefusals()
{
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, separator);
    QFETCH(QString, refusal);
    // globalReplaceRefusal gives the reason to refuse, or nothing when the replace may go ahead;
    // replaceRefusalText turns the reason into text, with the separator placed between the
    // brackets.
    const auto why = globalReplaceRefusal(find.toStdString(), with.toStdString(), separator.toStdString());
    QCOMPARE(why ? replaceRefusalText(*why, separator) : QString(), refusal);
}

void TestSearch::replaceInLinesStoresOnlyChangedLines()
{
    LineStore lines = storeOf({QStringLiteral("a,b"), QStringLiteral("c,d"), QStringLiteral("b,b")});
    const std::string_view untouched = lines.line(1);
    const TextMatcher matcher("b", CaseRule::Sensitive);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const ReplaceResult result = replaceInLines(lines, matcher, "B", context);
    QCOMPARE(linesOf(lines), (QStringList{"a,B", "c,d", "B,B"}));
    // Three replacements over two lines: one in "a,b" and two in "b,b".
    QCOMPARE(int(result.replacements), 3);
    QCOMPARE(int(result.changedLines), 2);
    // The line without a match still points at its old text.
    QCOMPARE(static_cast<const void *>(lines.line(1).data()), static_cast<const void *>(untouched.data()));
    // All three lines are reported done, including the one that did not change.
    QCOMPARE(context.lastDone, 3);
}

void TestSearch::replaceInLinesStops()
{
    LineStore lines = storeOf({"x", "x", "x", "x"});
    const TextMatcher matcher("x", CaseRule::Sensitive);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // Even with stopAfter at 2 the first three lines are replaced before the pass reports stopped,
    // and the fourth keeps its x; lines already changed stay changed.
    context.stopAfter = 2;
    const ReplaceResult result = replaceInLines(lines, matcher, "y", context);
    QVERIFY(result.stopped);
    QCOMPARE(linesOf(lines), (QStringList{"y", "y", "y", "x"}));
}

void TestSearch::columnJudge_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("rule");
    // Missing means the record has no such column; "no" means the cell is there but does not
    // match.
    QTest::addColumn<QString>("cell"); // missing, no, match

    QTest::newRow("contains") << "a,Lyon,b" << 1 << "yo" << false << "case" << "match";
    // "yo" is only in column 0 here; column 1 holds "x".
    QTest::newRow("not in another column") << "Lyon,x" << 1 << "yo" << false << "case" << "no";
    QTest::newRow("exact wants the whole value") << "a,Lyon" << 1 << "Lyo" << true << "case" << "no";
    QTest::newRow("exact") << "a,Lyon" << 1 << "Lyon" << true << "case" << "match";
    QTest::newRow("exact without case") << "a,LYON" << 1 << "lyon" << true << "ignore" << "match";
    QTest::newRow("case sensitive") << "a,LYON" << 1 << "lyon" << false << "case" << "no";
    QTest::newRow("accented capitals fold too") << QString::fromUtf8("a,\xC3\x89" "cole") << 1
                                                << QString::fromUtf8("\xC3\xA9" "co") << false << "ignore" << "match";
    QTest::newRow("quoted value, separator inside") << "x,\"Smith, John\",y" << 1 << "h, J" << false << "case"
                                                    << "match";
    // The quoted cell is unquoted and its doubled quotes read as one before comparing, so the
    // exact text say "hi" matches.
    QTest::newRow("doubled quotes are one") << "x,\"say \"\"hi\"\"\"" << 1 << "say \"hi\"" << true << "case"
                                            << "match";
    // The surrounding quotes are not part of the value, so text that starts with a quote is not
    // found in it.
    QTest::newRow("the quotes are not the value") << "x,\"ab\"" << 1 << "\"ab" << false << "case" << "no";
    // An empty search text matches only an empty cell, not every cell.
    QTest::newRow("empty text finds the empty cell") << "a,,b" << 1 << "" << false << "case" << "match";
    QTest::newRow("empty text skips filled cells") << "a,x,b" << 1 << "" << false << "case" << "no";
    // A quoted empty cell reads as empty, so it matches the empty text exactly.
    QTest::newRow("empty quoted cell is empty") << "a,\"\",b" << 1 << "" << true << "case" << "match";
    QTest::newRow("record without the column") << "a,b" << 2 << "a" << false << "case" << "missing";
}

void TestSearch::columnJudge()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(QString, rule);
    QFETCH(QString, cell);
    // The search parses each line itself with "," as separator before judging the cell.
    const ColumnSearch search(columnRule(column, text, exact, rule), ",");
    const ColumnSearch::Cell verdict = search.judge(line.toStdString());
    const QString got = verdict == ColumnSearch::Cell::Missing ? QStringLiteral("missing")
                        : verdict == ColumnSearch::Cell::Match ? QStringLiteral("match")
                                                               : QStringLiteral("no");
    QCOMPARE(got, cell);
}

void TestSearch::columnReplaceInLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected"); // empty: not changed

    // Column 1 of each line.
    QTest::newRow("every occurrence in the cell") << "aa,abab,ab" << "ab" << "case" << "X" << "aa,XX,ab";
    // "Case sensitive" on: the cell is chosen by the exact case, and inside it only that case
    // is replaced.
    QTest::newRow("case sensitive inside the cell") << "x,Ab ab AB,y" << "ab" << "case" << "-" << "x,Ab - AB,y";
    // Folded, every case of "ab" in the cell is replaced, while the cells around it stay as they
    // were.
    QTest::newRow("case folded inside the cell") << "x,Ab ab AB,y" << "ab" << "ignore" << "-" << "x,- - -,y";
    QTest::newRow("kelvin sign in a cell") << QString::fromUtf8("x,\xE2\x84\xAA" "elvin,y") << "kelvin" << "ignore"
                                           << "K" << "x,K,y";
    // Empty text matches the empty cell, and the replacement fills it.
    QTest::newRow("empty cell filled") << "a,,b" << "" << "case" << "new" << "a,new,b";
    // The new value holds the separator, so it is written quoted.
    QTest::newRow("value with the separator is quoted") << "a,b,c" << "b" << "case" << "1,2" << "a,\"1,2\",c";
    // The cells that are not replaced are copied byte for byte, with their quotes and blanks.
    QTest::newRow("rest of the line kept as bytes") << "\"q\" ,b,  \"r\"" << "b" << "case" << "B"
                                                    << "\"q\" ,B,  \"r\"";
    // The rewritten value "b C" needs no quotes, so the cell loses them.
    QTest::newRow("quoted cell written plain") << "a,\"b c\",d" << "c" << "case" << "C" << "a,b C,d";
    QTest::newRow("no match") << "a,b,c" << "z" << "case" << "Z" << "";
    // Replacing "b" with "b" leaves the line the same, and that counts as no change.
    QTest::newRow("same text again") << "a,b,c" << "b" << "case" << "b" << "";
}

void TestSearch::columnReplaceInLine()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(QString, rule);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    const ColumnSearch search(columnRule(1, text, false, rule), ",");
    std::string out;
    // replaceIn reports whether the line changed; out is only checked when it did.
    const bool changed = search.replaceIn(line.toStdString(), with.toStdString(), WriteOptions{}, out);
    QCOMPARE(changed, !expected.isEmpty());
    if (changed)
        QCOMPARE(QString::fromStdString(out), expected);
}

void TestSearch::columnRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("found"); // -1: none
    QTest::addColumn<int>("examined");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("status"); // after a run that did not end on a match
    QTest::addColumn<QStringList>("lines");

    // Lines: 0 k,v  1 a,Lyon  2 b  3 c,lyon  4 d,
    const QStringList original = {"k,v", "a,Lyon", "b", "c,lyon", "d,"};
    // From row 0, Find stops on the match in row 1 after examining rows 0 and 1.
    QTest::newRow("find the first") << "Lyon" << false << 0 << 1 << 2 << QStringList() << "" << original;
    // From row 2, row 2 has no column 1: it is reported with its one-based number and its text and
    // is not counted as examined; the match is row 3 after one examined row.
    QTest::newRow("find from a row, short record reported")
        << "lyon" << false << 2 << 3 << 1 << QStringList{"Row 3: b"} << "" << original;
    // Rows 3 and 4 are examined without a match in exact case, and the run ends with "Search is
    // ready".
    QTest::newRow("find nothing more") << "Lyon" << false << 2 << -1 << 2 << QStringList{"Row 3: b"}
                                       << "Search is ready" << original;
    // Starting past the last row examines nothing, and the status reads "No match found" instead.
    QTest::newRow("nothing examined") << "Lyon" << false << 5 << -1 << 0 << QStringList() << "No match found"
                                      << original;
    // Replace all examines the four rows that have column 1, replaces in rows 1 and 3 and reports
    // the count in its status.
    QTest::newRow("replace all")
        << "yon" << true << 0 << -1 << 4 << QStringList{"Row 3: b"} << "Search is ready, 2 items replaced"
        << QStringList{"k,v", "a,LX", "b", "c,lX", "d,"};
    // Empty text matches only row 4's empty cell, so "d," becomes "d,X".
    QTest::newRow("replace the empty cell")
        << "" << true << 0 << -1 << 4 << QStringList{"Row 3: b"} << "Search is ready, 1 items replaced"
        << QStringList{"k,v", "a,Lyon", "b", "c,lyon", "d,X"};
}

void TestSearch::columnRuns()
{
    QFETCH(QString, text);
    QFETCH(bool, replace);
    QFETCH(int, from);
    QFETCH(int, found);
    QFETCH(int, examined);
    QFETCH(QStringList, errors);
    QFETCH(QString, status);
    QFETCH(QStringList, lines);
    LineStore store = storeOf({"k,v", "a,Lyon", "b", "c,lyon", "d,"});
    const ColumnSearch search(columnRule(1, text, false, "case"), ",");
    const std::string with = "X";
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const ColumnRunMode mode = replace ? ColumnRunMode::ReplaceAll : ColumnRunMode::Find;
    // In Find mode the run stops at the first match and reports its row; in ReplaceAll mode it
    // goes through every row, found stays empty and the store is changed in place.
    const ColumnRun run = runColumnSearch(store, search, mode, with, WriteOptions{}, std::size_t(from), context);
    QCOMPARE(run.found ? int(*run.found) : -1, found);
    QCOMPARE(int(run.examined), examined);
    // Each short row adds a message to the context and is counted in run.errors.
    QCOMPARE(context.errors, errors);
    QCOMPARE(int(run.errors), int(errors.size()));
    // The status is only checked for runs that did not end on a match.
    if (!run.found)
        QCOMPARE(columnRunStatus(run, mode), status);
    QCOMPARE(linesOf(store), lines);
}

void TestSearch::columnRunStops()
{
    LineStore store = storeOf({"a,x", "b,x", "c,x", "d,x"});
    const ColumnSearch search(columnRule(1, "x", false, "case"), ",");
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 2;
    const ColumnRun run =
        runColumnSearch(store, search, ColumnRunMode::ReplaceAll, "y", WriteOptions{}, 0, context);
    QVERIFY(run.stopped);
    // The run stopped with lastRow at 3, while the row at index 3 still holds x.
    QCOMPARE(int(run.lastRow), 3);
    QCOMPARE(linesOf(store), (QStringList{"a,y", "b,y", "c,y", "d,x"}));
    QCOMPARE(columnRunStatus(run, ColumnRunMode::ReplaceAll), QStringLiteral("Stopped by user, 3 items replaced"));
    // In Find mode the stop status carries no count.
    QCOMPARE(columnRunStatus(run, ColumnRunMode::Find), QStringLiteral("Stopped by user"));
    // A stop before any row was examined reads the same in both modes.
    ColumnRun none;
    none.stopped = true;
    QCOMPARE(columnRunStatus(none, ColumnRunMode::ReplaceAll), QStringLiteral("Stopped by user"));
}

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"

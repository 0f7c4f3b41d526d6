// Removing duplicate records and blank lines: which records count as equal (letter case,
// look-alike characters, quoting, short records, chosen columns), what stays and in which
// order, Stop, and the default name of the duplicates file.
#include "ops/duplicates.h"

#include "../linesupport.h"
#include "../testsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/newcsv.h"

#include <QDir>
#include <QTemporaryDir>

#include <random>
#include <set>

using testsupport::linesOf;
using testsupport::storeOf;

using Columns = QList<int>;
// Registers FoldLocale as a Qt metatype so that QTest::addColumn and QFETCH can carry it as a
// column of the data-driven tests.
Q_DECLARE_METATYPE(FoldLocale)

namespace {

// Builds the options that the test passes to removeDuplicates and to expectedKept. An empty column
// list selects the whole-line key, and any other list selects the Columns key with the indices
// copied in their given order, repeats included. The separator is handed on as UTF-8 bytes, so a
// multi-byte separator such as § arrives as its full byte sequence.
DuplicateOptions optionsFor(const Columns &columns, const QString &separator = QStringLiteral(","),
                            FoldLocale fold = FoldLocale::Default)
{
    DuplicateOptions options;
    options.key = columns.isEmpty() ? DuplicateKey::WholeLine : DuplicateKey::Columns;
    options.columns.assign(columns.begin(), columns.end());
    options.separator = separator.toStdString();
    options.fold = fold;
    return options;
}

// What the removal should do, worked out the slow and obvious way: the folded key of every
// line (the chosen fields as a list) in an ordered set.
QStringList expectedKept(const QStringList &lines, const DuplicateOptions &options)
{
    // Each key is a vector of fields rather than one joined string. This keeps "ab" + "c" apart
    // from "a" + "bc", which the "fields are not glued together" row relies on.
    std::set<std::vector<std::string>> seen;
    TNewCSV splitter;
    // The double quote is the quote character, so quoted fields are compared by their unquoted
    // values, with a doubled quote read as one quote.
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparatorUtf8(options.separator);
    QStringList kept;
    for (const QString &line : lines) {
        std::vector<std::string> key;
        if (options.key == DuplicateKey::WholeLine) {
            key.push_back(foldCase(line.toStdString(), options.fold));
        } else {
            splitter.SetSourceString(line);
            // Putting the indices into a std::set sorts them and drops repeats. For example, {1,
            // 0, 1} becomes {0, 1}, which is why the order and repetition of the chosen columns
            // never change the result.
            std::set<int> columns(options.columns.begin(), options.columns.end());
            for (int c : columns)
                key.push_back(foldCase(splitter.fieldOrEmpty(c), options.fold));
        }
        // insert reports success only for a key not seen before. So the first line with each key
        // stays, later ones go, and the kept lines keep their original order.
        if (seen.insert(key).second)
            kept << line;
    }
    return kept;
}

} // namespace

// Data-driven QTest cases for removeDuplicates, removeBlankLines, the duplicates file name and the
// result messages. Each test builds its own LineStore and a PlainOperationContext over a
// ScriptedPrompter.
class TestDuplicates : public QObject
{
    Q_OBJECT

private slots:
    void removeDuplicates_data();
    void removeDuplicates();
    void noDuplicatesLeavesTheLinesAlone();
    void stopLeavesTheLinesAsTheyWere();
    void randomDocumentsAgainstAnOrderedSet();
    void noColumnsIsRefused();
    void removeBlankLines_data();
    void removeBlankLines();
    void stopDuringBlankLines();
    void defaultFileNameCountsUp();
    void messages();
};

// Each row gives the input lines, the chosen columns (empty for whole lines), the separator, the
// fold locale, the lines expected to stay in the store and the lines expected in the duplicates
// list, both in document order.
void TestDuplicates::removeDuplicates_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Columns>("columns"); // empty: whole lines
    QTest::addColumn<QString>("separator");
    QTest::addColumn<FoldLocale>("fold");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("duplicates");

    // Abbreviations for the rows: plain is the default fold, and an empty Columns list selects
    // whole-line comparison.
    const FoldLocale plain = FoldLocale::Default;
    const Columns whole;
    // Letter case.
    QTest::newRow("letter case, the first stays")
        << QStringList{"Abc,1", "x", "aBC,1", "ABC,1"} << whole << "," << plain << QStringList{"Abc,1", "x"}
        << QStringList{"aBC,1", "ABC,1"};
    // Ń folds to ń but not to a plain n. So GDAŃSK matches Gdańsk, while gdansk is a different
    // line.
    QTest::newRow("accented capitals")
        << QStringList{"Gdańsk", "GDAŃSK", "gdansk"} << whole << "," << plain << QStringList{"Gdańsk", "gdansk"}
        << QStringList{"GDAŃSK"};
    // Only the seventeenth byte differs in case. This checks that folding covers the whole line
    // and not just a leading part of it.
    QTest::newRow("case differs past the first eight bytes")
        << QStringList{"abcdefghijklmnopQ", "ABCDEFGHIJKLMNOPq", "abcdefghijklmnop"} << whole << "," << plain
        << QStringList{"abcdefghijklmnopQ", "abcdefghijklmnop"} << QStringList{"ABCDEFGHIJKLMNOPq"};
    // The Kelvin sign U+212A folds together with K and k, so the first line keeps its place and
    // both plain spellings are removed.
    QTest::newRow("kelvin sign is a capital k") << QStringList{"\u212Aelvin", "kelvin", "KELVIN"} << whole << ","
                                                 << plain << QStringList{"\u212Aelvin"}
                                                 << QStringList{"kelvin", "KELVIN"};
    // Capital sharp s U+1E9E folds with ß. ß is not expanded to ss, so STRASSE stays as a separate
    // line.
    QTest::newRow("capital sharp s") << QStringList{"Straße", "STRA\u1E9EE", "STRASSE"} << whole << "," << plain
                                     << QStringList{"Straße", "STRASSE"} << QStringList{"STRA\u1E9EE"};
    // Characters that only look or sort alike are other data.
    QTest::newRow("full-width letters") << QStringList{"abc", "\uFF41\uFF42\uFF43", "\uFF21\uFF22\uFF23"} << whole
                                        << "," << plain << QStringList{"abc", "\uFF41\uFF42\uFF43"}
                                        << QStringList{"\uFF21\uFF22\uFF23"};
    // Only case is folded. Compatibility forms such as superscripts or full-width letters, and
    // invisible characters such as the soft hyphen, keep lines apart.
    QTest::newRow("superscript digit") << QStringList{"x2", "x\u00B2"} << whole << "," << plain
                                       << QStringList{"x2", "x\u00B2"} << QStringList{};
    QTest::newRow("soft hyphen") << QStringList{"ab", "a\u00ADb"} << whole << "," << plain
                                 << QStringList{"ab", "a\u00ADb"} << QStringList{};
    // Accents are not stripped. RÉSUMÉ matches résumé, but plain resume stays distinct.
    QTest::newRow("accent or none") << QStringList{"resume", "résumé", "RÉSUMÉ"} << whole << "," << plain
                                    << QStringList{"resume", "résumé"} << QStringList{"RÉSUMÉ"};
    // Turkish dotted and dotless i.
    QTest::newRow("dotless i, Turkish") << QStringList{"IĞDIR", "ığdır", "iğdir"} << whole << ","
                                        << FoldLocale::Turkic << QStringList{"IĞDIR", "iğdir"}
                                        << QStringList{"ığdır"};
    QTest::newRow("dotless i, elsewhere") << QStringList{"IĞDIR", "ığdır", "iğdir"} << whole << "," << plain
                                          << QStringList{"IĞDIR", "ığdır"} << QStringList{"iğdir"};
    QTest::newRow("dotted capital I, Turkish") << QStringList{"İzmir", "izmir"} << whole << ","
                                               << FoldLocale::Turkic << QStringList{"İzmir"}
                                               << QStringList{"izmir"};
    // Whole lines are raw text.
    QTest::newRow("quoting differs, whole lines") << QStringList{"\"a\",b", "a,b"} << whole << "," << plain
                                                  << QStringList{"\"a\",b", "a,b"} << QStringList{};
    // Empty lines are compared like any other line. The second empty line is a duplicate of the
    // first.
    QTest::newRow("blank lines are equal") << QStringList{"", "a", "", "A"} << whole << "," << plain
                                           << QStringList{"", "a"} << QStringList{"", "A"};
    // No first line is treated as a caption. ID,NAME folds to id,name and is removed.
    QTest::newRow("the caption line takes part")
        << QStringList{"id,name", "1,x", "ID,NAME"} << whole << "," << plain << QStringList{"id,name", "1,x"}
        << QStringList{"ID,NAME"};
    // Chosen columns compare values, field by field.
    QTest::newRow("quoting differs, same values")
        << QStringList{"\"a\",b,1", "a,B,2"} << Columns{0, 1} << "," << plain << QStringList{"\"a\",b,1"}
        << QStringList{"a,B,2"};
    QTest::newRow("fields are not glued together")
        << QStringList{"ab,c", "a,bc", "AB,C"} << Columns{0, 1} << "," << plain << QStringList{"ab,c", "a,bc"}
        << QStringList{"AB,C"};
    // Trace with columns {0, 2}. "a,b" gives (a, empty) and stays, and "A,x," and "a" give the
    // same key and go. "a,y,z" gives (a, z) and stays.
    QTest::newRow("a missing field counts as empty")
        << QStringList{"a,b", "A,x,", "a", "a,y,z"} << Columns{0, 2} << "," << plain << QStringList{"a,b", "a,y,z"}
        << QStringList{"A,x,", "a"};
    // The comma inside the quotes belongs to the value, so column 1 is x,y for the first line and
    // X,Y for the second.
    QTest::newRow("separator inside quotes")
        << QStringList{"1,\"x,y\"", "2,\"X,Y\"", "3,x"} << Columns{1} << "," << plain
        << QStringList{"1,\"x,y\"", "3,x"} << QStringList{"2,\"X,Y\""};
    // The quoted "say ""hi""" decodes to say "hi". That equals the unquoted second value, so the
    // second line stays only because the third is its duplicate: the expected kept list holds the
    // first two and drops the third.
    QTest::newRow("doubled quotes in a value")
        << QStringList{"\"say \"\"hi\"\"\",1", "say \"hi\",2", "\"SAY \"\"HI\"\"\",3"} << Columns{0} << "," << plain
        << QStringList{"\"say \"\"hi\"\"\",1", "say \"hi\",2"} << QStringList{"\"SAY \"\"HI\"\"\",3"};
    // Columns {1, 0, 1} compare the same fields as {0, 1}. A,B therefore duplicates a,b, while a,c
    // differs in column 1.
    QTest::newRow("order and repeats of the columns don't matter")
        << QStringList{"a,b,1", "A,B,2", "a,c,3"} << Columns{1, 0, 1} << "," << plain
        << QStringList{"a,b,1", "a,c,3"} << QStringList{"A,B,2"};
    QTest::newRow("only the chosen columns") << QStringList{"1;Oslo;x", "2;OSLO;y", "3;Bergen;x"} << Columns{1}
                                             << ";" << plain << QStringList{"1;Oslo;x", "3;Bergen;x"}
                                             << QStringList{"2;OSLO;y"};
    // The unbalanced quote in the second field of each line does not affect column 0. The keys are
    // a and A, so the second line goes.
    QTest::newRow("a quote after the chosen columns")
        << QStringList{"a,\"b", "A,c\""} << Columns{0} << "," << plain << QStringList{"a,\"b"}
        << QStringList{"A,c\""};
    // § takes two bytes in UTF-8, and splitting must treat it as one separator, giving column 1
    // values a, A and a.
    QTest::newRow("separator of two bytes") << QStringList{"x§a§1", "x§A§2", "y§a§3"} << Columns{1} << "§"
                                            << plain << QStringList{"x§a§1"} << QStringList{"x§A§2", "y§a§3"};
    QTest::newRow("no duplicates") << QStringList{"a", "b", "c"} << whole << "," << plain
                                   << QStringList{"a", "b", "c"} << QStringList{};
    QTest::newRow("empty document") << QStringList{} << whole << "," << plain << QStringList{} << QStringList{};
}

// Runs one row and checks three things: the store keeps exactly the expected lines, the outcome
// lists the removed lines in order with found equal to their count, and the reference model agrees
// with the row. The last check requires the reported progress to reach its total.
void TestDuplicates::removeDuplicates()
{
    QFETCH(QStringList, lines);
    QFETCH(Columns, columns);
    QFETCH(QString, separator);
    QFETCH(FoldLocale, fold);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, duplicates);

    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const DuplicateOutcome outcome =
        ::removeDuplicates(store, optionsFor(columns, separator, fold), context);
    QVERIFY(!outcome.stopped);
    QCOMPARE(linesOf(store), kept);
    QCOMPARE(linesOf(outcome.duplicates), duplicates);
    QCOMPARE(outcome.found, std::size_t(duplicates.size()));
    QCOMPARE(expectedKept(lines, optionsFor(columns, separator, fold)), kept);
    QCOMPARE(context.lastDone, context.lastTotal);
}

// When nothing is found the store must not be rebuilt. The test records the address of the first
// line's bytes and requires it to be unchanged afterwards.
void TestDuplicates::noDuplicatesLeavesTheLinesAlone()
{
    LineStore store = storeOf({"a", "b"});
    const char *first = store.line(0).data();
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const DuplicateOutcome outcome = ::removeDuplicates(store, optionsFor({}), context);
    QCOMPARE(outcome.found, std::size_t(0));
    QCOMPARE(store.line(0).data(), first);
}

// The lines cycle v0 to v9 twenty times, so only the first ten are unique and each later line is a
// duplicate. The context is asked to stop after 100 units of progress.
void TestDuplicates::stopLeavesTheLinesAsTheyWere()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("v%1").arg(i % 10);
    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 100;
    const DuplicateOutcome outcome = ::removeDuplicates(store, optionsFor({}), context);
    QVERIFY(outcome.stopped);
    // A stopped run leaves the document exactly as it was, even though duplicates were already
    // found.
    QCOMPARE(linesOf(store), lines);
    // The duplicates found before the stop: every line from the eleventh up to where it
    // stopped, in order.
    QVERIFY(outcome.found >= 90 && outcome.found < 190);
    QCOMPARE(outcome.duplicates.size(), outcome.found);
    QCOMPARE(linesOf(outcome.duplicates), lines.mid(10, qsizetype(outcome.found)));
}

// Documents of random short records, many of them equal up to case or quoting, with every
// kind of key: what stays is what an ordered set of folded keys keeps.
void TestDuplicates::randomDocumentsAgainstAnOrderedSet()
{
    const QStringList values = {"a", "A", "b", "ä", "Ä", "\"a\"", "\"A,b\"", "", "k", "\u212A", "ı", "I",
                                "i", "abcdefghij", "ABCDEFGHIJ"};
    // A fixed seed makes every round the same on every run, so a failing round can be reproduced.
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        QStringList lines;
        // Between 0 and 59 lines, so empty documents are included. Each line joins 1 to 4 values;
        // a value such as "A,b" stays one quoted field despite its comma.
        const int count = int(rng() % 60);
        for (int n = 0; n < count; ++n) {
            QStringList fields;
            const int fieldCount = 1 + int(rng() % 4);
            for (int f = 0; f < fieldCount; ++f)
                fields << values[qsizetype(rng() % std::size_t(values.size()))];
            lines << fields.join(QLatin1Char(','));
        }
        Columns columns;
        // About two rounds in three use 1 to 3 chosen columns from 0 to 4. These can repeat and
        // can lie beyond a line's last field, which then counts as empty.
        if (rng() % 3 != 0) {
            const int chosen = 1 + int(rng() % 3);
            for (int c = 0; c < chosen; ++c)
                columns << int(rng() % 5);
        }
        // About one round in four uses the Turkic fold, which matters for the values I, i and ı.
        const FoldLocale fold = rng() % 4 == 0 ? FoldLocale::Turkic : FoldLocale::Default;
        const DuplicateOptions options = optionsFor(columns, QStringLiteral(","), fold);
        LineStore store = storeOf(lines);
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        const DuplicateOutcome outcome = ::removeDuplicates(store, options, context);
        const QStringList kept = expectedKept(lines, options);
        QCOMPARE(linesOf(store), kept);
        QCOMPARE(outcome.found, std::size_t(lines.size() - kept.size()));
        // Kept and removed lines together are the document, each in its order.
        QStringList merged = linesOf(store) + linesOf(outcome.duplicates);
        QStringList sortedLines = lines;
        merged.sort();
        sortedLines.sort();
        QCOMPARE(merged, sortedLines);
    }
}

// A Columns key with no chosen columns must be rejected with std::invalid_argument before anything
// changes: both lines are still there afterwards.
void TestDuplicates::noColumnsIsRefused()
{
    LineStore store = storeOf({"a", "a"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    DuplicateOptions options;
    options.key = DuplicateKey::Columns;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ::removeDuplicates(store, options, context));
    QCOMPARE(store.size(), std::size_t(2));
}

void TestDuplicates::removeBlankLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("kept");
    // Only zero-length lines count as blank. Lines holding a space, a comma, a semicolon or a tab
    // stay.
    QTest::newRow("only empty lines go") << QStringList{"", "a", " ", ",", "", "", "b", ""}
                                         << QStringList{"a", " ", ",", "b"};
    QTest::newRow("none") << QStringList{"a", ";", "\t"} << QStringList{"a", ";", "\t"};
    QTest::newRow("all") << QStringList{"", ""} << QStringList{};
    QTest::newRow("empty document") << QStringList{} << QStringList{};
}

void TestDuplicates::removeBlankLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, kept);
    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    int calls = 0;
    QStringList whenCalled;
    // The callback records how often it runs and what the store holds at that moment. This lets
    // the test check that it fires before the removal and that it is skipped when nothing is
    // removed.
    const BlankLinesOutcome outcome = ::removeBlankLines(store, context, [&] {
        ++calls;
        whenCalled = linesOf(store);
    });
    QVERIFY(!outcome.stopped);
    QCOMPARE(outcome.removed, std::size_t(lines.size() - kept.size()));
    QCOMPARE(linesOf(store), kept);
    // Called once, before the lines change, and only when they do.
    QCOMPARE(calls, outcome.removed > 0 ? 1 : 0);
    if (calls)
        QCOMPARE(whenCalled, lines);
}

// 5000 lines alternate between x and an empty line, so 2500 would be removed. The context stops
// after 2000 units of progress.
void TestDuplicates::stopDuringBlankLines()
{
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << (i % 2 ? QString() : QStringLiteral("x"));
    LineStore store = storeOf(lines);
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 2000;
    bool called = false;
    const BlankLinesOutcome outcome = ::removeBlankLines(store, context, [&] { called = true; });
    QVERIFY(outcome.stopped);
    // A stop removes nothing at all, and the callback never runs, so a stopped run leaves the
    // store untouched.
    QCOMPARE(outcome.removed, std::size_t(0));
    QVERIFY(!called);
    QCOMPARE(linesOf(store), lines);
}

// The default name is duplicates.csv in the given folder, and a trailing slash on the folder gives
// the same path. When that name is taken, the lowest free _dupN suffix from 1 is used. With _dup1
// and _dup3 present, the gap _dup2 is chosen.
void TestDuplicates::defaultFileNameCountsUp()
{
    QTemporaryDir folder;
    const QString base = QDir(folder.path()).filePath(QStringLiteral("duplicates"));
    QCOMPARE(defaultDuplicatesFileName(folder.path()), base + ".csv");
    QVERIFY(testsupport::writeFile(base + ".csv", "x"));
    QCOMPARE(defaultDuplicatesFileName(folder.path() + "/"), base + "_dup1.csv");
    QVERIFY(testsupport::writeFile(base + "_dup1.csv", "x"));
    QVERIFY(testsupport::writeFile(base + "_dup3.csv", "x"));
    QCOMPARE(defaultDuplicatesFileName(folder.path()), base + "_dup2.csv");
}

// The texts are compared verbatim, punctuation included, for zero and for a non-zero count.
void TestDuplicates::messages()
{
    QCOMPARE(duplicatesRemovedMessage(0), QStringLiteral("No duplicates found"));
    QCOMPARE(duplicatesRemovedMessage(12), QStringLiteral("Removed 12 duplicates"));
    QCOMPARE(blankLinesRemovedMessage(0), QStringLiteral("No blank lines found"));
    QCOMPARE(blankLinesRemovedMessage(1), QStringLiteral("Removed: 1 blank lines"));
}

// Creates a QCoreApplication without a GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestDuplicates)
#include "tst_duplicates.moc"

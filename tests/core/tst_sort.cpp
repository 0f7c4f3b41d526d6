// The three sorts of the engine and the text order under them: every order must be the one
// the locale's collator gives (checked against the collator itself on random and tricky
// texts), equal keys keep their document order, and the lines are replaced only when a sort
// ran to its end.

#include "../linesupport.h"

#include "common/collation.h"
#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/sort.h"

#include <QCollator>
#include <QTest>

#include <algorithm>
#include <random>

using testsupport::linesOf;
using testsupport::storeOf;

namespace {

// Dereferences the optional from collationLocaleNamed without checking it, so every name passed
// here must be one that function recognises; unknown names give no locale, as
// localeFromEnvironment shows.
QLocale locale(const char *name)
{
    return *collationLocaleNamed(QString::fromLatin1(name));
}

// The order the collator itself gives, stable.
QStringList collatorOrder(QStringList texts, const char *localeName, CaseRule rule)
{
    // Builds the reference order straight from QCollator for the same locale and case rule,
    // independent of TextOrder and its tables.
    QCollator collator{locale(localeName)};
    collator.setCaseSensitivity(rule == CaseRule::Sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // Stable sort, so texts the collator finds equal keep their input order, which is the tie rule
    // the engine's sorts must also follow.
    std::stable_sort(texts.begin(), texts.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return texts;
}

// Texts built to hit the corners of the tables: case, accents before and after letters,
// punctuation and spaces, digits, combining accents, characters the tables don't know,
// texts that are beginnings of others, and long shared beginnings past the prefix.
QStringList trickyTexts()
{
    // Contains the empty text and both the precomposed and the combining-accent spelling of the
    // same letter, so the comparisons must also agree where the collator may report two texts as
    // equal.
    return {"",         "a",         "A",          "á",          "a\u0301",   "Á",      "ab",
            "aB",       "Ab",        "AB",         "a b",        "a-b",       "a,b",    "a_b",
            "ab ",      "10",        "9",          "09",         "1,5",       "1.5",    "résumé",
            "resume",   "Resume",    "résume",     "rèsumé",     "Straße",    "Strasse", "strasse",
            "ø",        "o",         "Øre",        "Ore",        "ı",         "I",      "i",
            "İ",        "Ç",         "c",          "\u4E2D",     "\u00AD",    "x\u00ADy", "xy",
            "longprefixsharedABC",   "longprefixsharedabd",      "longprefixsharedab",
            "longprefixshared\u00E9", "longprefixsharede", "\t",  " ",         "~",      "!"};
}

// Deterministic for a given seed, since std::mt19937 yields the same sequence each run, so a
// failing row can be repeated exactly. Pieces include the separator "," and the quote, which
// callers filter out or replace.
QStringList randomTexts(int count, std::uint32_t seed)
{
    const QStringList pieces{"a", "b", "B", "e", "é", "E", "É", "o", "ö", "s", "ß", " ", ",", "-", "1", "2",
                             "0", "\u0301", "ø", "i", "I", "ı", "İ", "z", "Z", "\"", "x"};
    std::mt19937 random(seed);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString t;
        // Each text has 0 to 8 pieces, so about one text in nine is empty and empty keys are
        // always in the mix.
        const int length = int(random() % 9);
        for (int k = 0; k < length; ++k)
            t += pieces.at(int(random() % pieces.size()));
        texts << t;
    }
    return texts;
}

// The context keeps a reference to the prompter, so the prompter must be declared first; members
// are built in declaration order, which makes the prompter exist before the context takes it.
struct Engine
{
    ScriptedPrompter prompter;
    PlainOperationContext context{prompter};
};

} // namespace

class TestSort : public QObject
{
    Q_OBJECT

private slots:
    void localeFromEnvironment_data();
    void localeFromEnvironment();
    void orderEqualsCollator_data();
    void orderEqualsCollator();
    void columnSort_data();
    void columnSort();
    void largeSortOnWorkers_data();
    void largeSortOnWorkers();
    void globalSortKeepsHeader();
    void sortedInputIsUnchanged();
    void stopLeavesLines();
    void multiColumnSort_data();
    void multiColumnSort();
    void multiColumnMissingField();
};

void TestSort::localeFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcCollate");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");
    // Precedence is LC_ALL, then LC_COLLATE, then LANG, and the encoding suffix is dropped:
    // "de_DE.UTF-8" gives "de_DE".
    QTest::newRow("LC_ALL first") << QByteArray("de_DE.UTF-8") << QByteArray("tr_TR.UTF-8")
                                  << QByteArray("en_US.UTF-8") << "de_DE";
    QTest::newRow("then LC_COLLATE") << QByteArray() << QByteArray("tr_TR.UTF-8") << QByteArray("en_US.UTF-8")
                                     << "tr_TR";
    QTest::newRow("then LANG") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << "en_US";
    // POSIX in LC_ALL gives the C locale even though LANG names a real one, so the first variable
    // that is set decides.
    QTest::newRow("POSIX") << QByteArray("POSIX") << QByteArray() << QByteArray("de_DE") << "C";
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << "C";
}

void TestSort::localeFromEnvironment()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcCollate);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);
    // The environment is process-wide, so the three values are saved here and written back below
    // before any QCOMPARE, so that a failing compare, which returns from the function, does not
    // leave this row's values behind.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_COLLATE"), qgetenv("LANG")};
    const char *names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    const QByteArray values[] = {lcAll, lcCollate, lang};
    // An empty value unsets the variable rather than setting it to empty, so the "nothing" row
    // really has none of the three.
    for (int i = 0; i < 3; ++i) {
        if (values[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], values[i]);
    }
    const QLocale found = collationLocaleFromEnvironment();
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], saved[i]);
    QCOMPARE(found.name(), expected);
    // An unknown locale name yields an empty optional rather than some fallback locale.
    QVERIFY(!collationLocaleNamed(QStringLiteral("xx_nonsense")).has_value());
}

void TestSort::orderEqualsCollator_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<bool>("caseSensitive");
    // Four locales times two case rules gives eight rows, named for example "tr_TR
    // case-insensitive".
    for (const char *name : {"en_US", "de_DE", "tr_TR", "C"})
        for (const bool cs : {true, false})
            QTest::addRow("%s %s", name, cs ? "case-sensitive" : "case-insensitive") << QString::fromLatin1(name) << cs;
}

void TestSort::orderEqualsCollator()
{
    QFETCH(QString, localeName);
    QFETCH(bool, caseSensitive);
    const QByteArray name = localeName.toLatin1();
    const CaseRule rule = caseSensitive ? CaseRule::Sensitive : CaseRule::Insensitive;
    const TextOrder order(locale(name.constData()), rule);
    // The tables must hold for these locales, or sorting falls back to the slow path.
    QVERIFY(order.tablesTrusted());

    // About 51 tricky texts plus 3000 random ones from seed 7; the filter below then drops any
    // text containing a comma or a quote.
    QStringList texts = trickyTexts() + randomTexts(3000, 7);
    // Through the column sort, with the texts as one-column lines (no separator in them).
    texts.removeIf([](const QString &t) { return t.contains(u',') || t.contains(u'"'); });
    Engine engine;
    LineStore lines = storeOf(texts);
    // HeaderLine::Sorted means the first line is sorted like the others, and with column 0 and no
    // separator in any text, the whole text is the key.
    QVERIFY(!sortByColumn(lines, HeaderLine::Sorted, 0, ",", order, SortDirection::Ascending, engine.context)
                 .stopped);
    // Equality with the stable collator order checks the order of distinct texts and also that
    // ties stay in document order.
    QCOMPARE(linesOf(lines), collatorOrder(texts, name.constData(), rule));

    // Every pair of the tricky texts, both ways.
    const QStringList tricky = trickyTexts();
    // Every ordered pair, each text against itself included, so the check covers both directions
    // and the equal case.
    for (const QString &a : tricky) {
        for (const QString &b : tricky) {
            // TextOrder compares UTF-8 byte strings, so each QString is converted before both the
            // collator-backed compare and the table-based one are called.
            const std::string ua = a.toStdString();
            const std::string ub = b.toStdString();
            const int expected = order.collatorCompare(ua, ub);
            const int got = order.compare(ua, ub);
            // Only signs are compared: (x > 0) - (x < 0) maps any int to -1, 0 or 1, so expected
            // -7 and got -1 both give -1 and pass, while expected 0 and got 3 give 0 and 1 and
            // fail.
            if ((expected > 0) - (expected < 0) != (got > 0) - (got < 0))
                QFAIL(qPrintable(QStringLiteral("%1 vs %2: %3, collator %4").arg(a, b).arg(got).arg(expected)));
        }
    }
}

void TestSort::columnSort_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // Keys compared as text, digit by digit: "10" < "100" < "9". Rows r1 and r4 both have key "9".
    const QStringList numbers{"r1,9", "r2,10", "r3,100", "r4,9"};
    QTest::newRow("numbers as text") << "en_US" << true << false << 1 << numbers
                                     << QStringList{"r2,10", "r3,100", "r1,9", "r4,9"};
    // Descending is not the ascending result reversed: r1 still comes before r4, because ties keep
    // document order in both directions.
    QTest::newRow("numbers as text, Z..A") << "en_US" << true << true << 1 << numbers
                                           << QStringList{"r1,9", "r4,9", "r3,100", "r2,10"};
    // A missing field ("2"), an empty field ("4,") and a quoted empty field ("5,\"\"") all count
    // as the same empty key. They sort before every other key ascending and after them descending,
    // in document order 2, 4, 5 both times.
    const QStringList gaps{"1,b", "2", "3,a", "4,", "5,\"\""};
    QTest::newRow("empty keys first") << "en_US" << true << false << 1 << gaps
                                      << QStringList{"2", "4,", "5,\"\"", "3,a", "1,b"};
    QTest::newRow("empty keys last") << "en_US" << true << true << 1 << gaps
                                     << QStringList{"1,b", "3,a", "2", "4,", "5,\"\""};
    // Case-sensitive en_US puts lower case before upper case ("eagle" before "Eagle") and
    // unaccented before accented ("ecole" before "école"); "3,ecole" and "7,ecole" tie and keep
    // their order.
    const QStringList accents{"1,Eagle", "2,école", "3,ecole", "4,Ecole", "5,eagle", "6,École", "7,ecole"};
    QTest::newRow("accents and case") << "en_US" << true << false << 1 << accents
                                      << QStringList{"5,eagle", "1,Eagle", "3,ecole", "7,ecole", "4,Ecole",
                                                     "2,école", "6,École"};
    // Without case, "Eagle"/"eagle" tie and stay 1, 5, and "ecole"/"Ecole"/"ecole" tie and stay 3,
    // 4, 7; only accents still separate keys.
    QTest::newRow("without case, ties keep order")
        << "en_US" << false << false << 1 << accents
        << QStringList{"1,Eagle", "5,eagle", "3,ecole", "4,Ecole", "7,ecole", "2,école", "6,École"};
    // Descending reverses the groups (école, ecole, eagle) but each group keeps document order
    // inside it.
    QTest::newRow("without case, Z..A, ties keep order")
        << "en_US" << false << true << 1 << accents
        << QStringList{"2,école", "6,École", "3,ecole", "4,Ecole", "7,ecole", "1,Eagle", "5,eagle"};
    // A quoted field keeps its comma, so the keys are b,a / a,z / b without the quotes, giving a,z
    // < b < b,a.
    QTest::newRow("quoted key with separator")
        << "en_US" << true << false << 0 << QStringList{"\"b,a\",1", "\"a,z\",2", "b,3"}
        << QStringList{"\"a,z\",2", "b,3", "\"b,a\",1"};
    QTest::newRow("quotes after the key")
        << "en_US" << true << false << 1 << QStringList{"1,b,\"q,1\"", "2,\"a\",x", "3,a,\"q\"\"2\"", "4,\"a,\""}
        << QStringList{"2,\"a\",x", "3,a,\"q\"\"2\"", "4,\"a,\"", "1,b,\"q,1\""};
    // In de_DE the sharp s sorts directly after "ss": Strase < Strasse < Straße < Strat.
    QTest::newRow("German sharp s") << "de_DE" << true << false << 0
                                    << QStringList{"Strasse", "Straße", "Strase", "Strat"}
                                    << QStringList{"Strase", "Strasse", "Straße", "Strat"};
    QTest::newRow("Turkish dotless i") << "tr_TR" << true << false << 0
                                       << QStringList{"ia", "Ia", "ıb", "İc", "ha"}
                                       << QStringList{"ha", "Ia", "ıb", "ia", "İc"};
    // The C locale sorts by code point: upper case, then "_", then lower case, then the non-ASCII
    // "é".
    QTest::newRow("C locale, code order") << "C" << true << false << 0 << QStringList{"b", "B", "a", "_", "é"}
                                          << QStringList{"B", "_", "a", "b", "é"};
}

void TestSort::columnSort()
{
    QFETCH(QString, localeName);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, descending);
    QFETCH(int, column);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    const TextOrder order(locale(localeName.toLatin1().constData()),
                          caseSensitive ? CaseRule::Sensitive : CaseRule::Insensitive);
    Engine engine;
    LineStore store = storeOf(lines);
    const SortOutcome outcome =
        sortByColumn(store, HeaderLine::Sorted, column, ",", order,
                     descending ? SortDirection::Descending : SortDirection::Ascending, engine.context);
    QVERIFY(!outcome.stopped);
    QCOMPARE(linesOf(store), expected);
}

void TestSort::largeSortOnWorkers_data()
{
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("descending");
    // Cutting keys to their first one or two characters leaves few distinct keys, so almost every
    // line ties with many others.
    QTest::addColumn<int>("keyLength"); // 0: as made; short keys repeat, and sort by rank
    QTest::newRow("A..Z") << true << false << 0;
    QTest::newRow("Z..A without case") << false << true << 0;
    QTest::newRow("few keys, A..Z") << true << false << 1;
    QTest::newRow("few keys, Z..A without case") << false << true << 2;
}

void TestSort::largeSortOnWorkers()
{
    QFETCH(bool, caseSensitive);
    QFETCH(bool, descending);
    QFETCH(int, keyLength);
    // Enough lines for the worker threads; keys repeat a lot, so ties must keep their order.
    // (Without quote characters, so that a line's second field is its text between the
    // separators.)
    const QStringList keys = randomTexts(45000, 11).replaceInStrings(QStringLiteral("\""), QStringLiteral("'"));
    QStringList lines;
    // Each line is "index;key;x"; the leading index makes every line distinct, so any tie put out
    // of document order shows up in the comparison.
    for (int i = 0; i < keys.size(); ++i)
        lines << QStringLiteral("%1;%2;x").arg(i).arg(keyLength ? keys.at(i).left(keyLength) : keys.at(i));
    const CaseRule rule = caseSensitive ? CaseRule::Sensitive : CaseRule::Insensitive;
    const TextOrder order(locale("en_US"), rule);
    QCollator collator{locale("en_US")};
    collator.setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QStringList expected = lines;
    auto keyOf = [](const QString &line) { return line.section(u';', 1, 1); };
    // Reference order on field 1 with the collator; for descending the comparison is flipped
    // rather than the list reversed, so ties still keep document order.
    std::stable_sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(keyOf(a), keyOf(b));
        return descending ? c > 0 : c < 0;
    });
    Engine engine;
    LineStore store = storeOf(lines);
    const SortDirection direction = descending ? SortDirection::Descending : SortDirection::Ascending;
    QVERIFY(!sortByColumn(store, HeaderLine::Sorted, 1, ";", order, direction, engine.context).stopped);
    QCOMPARE(linesOf(store), expected);
    // Progress ran over three passes, to the end.
    QCOMPARE(engine.context.lastDone, engine.context.lastTotal);
    // Three progress steps per line: with 45000 lines the total must be 135000, and done must
    // reach it.
    QCOMPARE(engine.context.lastTotal, qint64(3 * lines.size()));

    // The multi-column sort on the key, then a column that is the same everywhere, gives the
    // same order (values written back as they were: no trimming).
    store = storeOf(lines);
    // Keys can begin or end with spaces, since " " is one of the random pieces; trimming on
    // write-back would change those lines and break the comparison with the unsorted reference.
    WriteOptions asTheyWere;
    asTheyWere.trim = false;
    // Column order {0, 1, 2} keeps the columns in place; sort positions {1, 2} sort by the key,
    // then by "x", which is the same on every line, so that second key never breaks a tie. No line
    // lacks a field, so missingFieldLine stays empty.
    QVERIFY(!sortByColumns(store, HeaderLine::Sorted, {0, 1, 2}, {1, 2}, ";", asTheyWere, order, direction,
                           engine.context)
                 .missingFieldLine);
    QCOMPARE(linesOf(store), expected);

    // The global sort over the same lines.
    QStringList whole = lines;
    // Reference for the whole-line sort: the collator on the full text; every line is distinct, so
    // there are no ties to keep.
    std::stable_sort(whole.begin(), whole.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return descending ? c > 0 : c < 0;
    });
    store = storeOf(lines);
    sortWholeLines(store, HeaderLine::Sorted, order, direction, engine.context);
    QCOMPARE(linesOf(store), whole);
}

void TestSort::globalSortKeepsHeader()
{
    const TextOrder order(locale("en_US"), CaseRule::Sensitive);
    Engine engine;
    // With HeaderLine::Kept the first line, "name,n", stays first in both directions and is left
    // out of the sort.
    const QStringList lines{"name,n", "b,\"2\"", "\"a\",1", "a,1", "B,3"};
    LineStore store = storeOf(lines);
    sortWholeLines(store, HeaderLine::Kept, order, SortDirection::Ascending, engine.context);
    // Quotes are part of the text: the quote sorts before letters.
    QCOMPARE(linesOf(store), (QStringList{"name,n", "\"a\",1", "a,1", "b,\"2\"", "B,3"}));
    // No two lines compare equal, so descending is exactly the ascending body reversed, with the
    // header still on top.
    sortWholeLines(store, HeaderLine::Kept, order, SortDirection::Descending, engine.context);
    QCOMPARE(linesOf(store), (QStringList{"name,n", "B,3", "b,\"2\"", "a,1", "\"a\",1"}));
}

void TestSort::sortedInputIsUnchanged()
{
    // A column that rises then falls, and many equal keys: the result is the collator's
    // order with ties in document order, and sorting it again changes nothing.
    QStringList lines;
    for (int i = 0; i < 16000; ++i) {
        // The value rises from 0 to 7999 and then falls back to 1, so the column is sorted for the
        // first half and reversed for the second.
        const int v = i < 8000 ? i : 16000 - i;
        // v / 3, padded to five digits, makes runs of equal keys: "00000" comes from i = 0, 1, 2,
        // 15998 and 15999, and the stable result keeps them in that order.
        lines << QStringLiteral("%1,%2").arg(i).arg(v / 3, 5, 10, QLatin1Char('0'));
    }
    const TextOrder order(locale("en_US"), CaseRule::Sensitive);
    Engine engine;
    LineStore store = storeOf(lines);
    sortByColumn(store, HeaderLine::Sorted, 1, ",", order, SortDirection::Ascending, engine.context);
    const QStringList once = linesOf(store);
    QStringList expected = lines;
    // Keys are only zero-padded digits, so plain QString code-unit order agrees with the en_US
    // collator here and can serve as the reference.
    std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return a.section(u',', 1) < b.section(u',', 1);
    });
    QCOMPARE(once, expected);
    // Sorting the sorted result again must change nothing, ties included.
    sortByColumn(store, HeaderLine::Sorted, 1, ",", order, SortDirection::Ascending, engine.context);
    QCOMPARE(linesOf(store), once);
}

void TestSort::stopLeavesLines()
{
    const TextOrder order(locale("en_US"), CaseRule::Sensitive);
    QStringList lines;
    for (int i = 0; i < 30000; ++i)
        lines << QStringLiteral("%1,%2").arg(i).arg(30000 - i);
    // 30000 equals the line count and 60001 is one past twice it; wherever the stop falls, the
    // sort must report stopped and leave every line where it was.
    for (const qint64 stopAt : {qint64(1), qint64(30000), qint64(60001)}) {
        Engine engine;
        engine.context.stopAfter = stopAt;
        // A fresh store each time, so an earlier stop cannot leave changed lines for the next one.
        LineStore store = storeOf(lines);
        QVERIFY(sortByColumn(store, HeaderLine::Sorted, 1, ",", order, SortDirection::Ascending, engine.context)
                    .stopped);
        QCOMPARE(linesOf(store), lines);
    }
    // The global sort has no Stop: it runs to its end.
    Engine engine;
    // stopAfter is set as low as it goes, yet the whole-line sort ignores it.
    engine.context.stopAfter = 1;
    LineStore store = storeOf(lines);
    QVERIFY(!sortWholeLines(store, HeaderLine::Sorted, order, SortDirection::Descending, engine.context).stopped);
    // The first line is no longer "0,30000" but the line whose text sorts highest, which shows the
    // lines were reordered to the end.
    QCOMPARE(store.line(0), std::string_view("9999,20001"));
}

void TestSort::multiColumnSort_data()
{
    QTest::addColumn<QList<int>>("columnOrder");
    QTest::addColumn<QList<int>>("sortPositions");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // Field by field, "Smith" sorts before "Smith Jr", so both Smith lines come before "Smith
    // Jr,Adam"; the two Smiths then order by the second field, Adam before Zoe.
    const QStringList names{"Smith,Zoe", "Smith Jr,Adam", "Smith,Adam", "Jones,Zed"};
    QTest::newRow("field by field") << QList<int>{0, 1} << QList<int>{0, 1} << false << false << names
                                    << QStringList{"Jones,Zed", "Smith,Adam", "Smith,Zoe", "Smith Jr,Adam"};
    QTest::newRow("field by field, Z..A") << QList<int>{0, 1} << QList<int>{0, 1} << false << true << names
                                          << QStringList{"Smith Jr,Adam", "Smith,Zoe", "Smith,Adam", "Jones,Zed"};
    // Column order {2, 0, 1} rebuilds each line as city, first, last, header included; sort
    // positions {0, 2} refer to the rebuilt line, so the sort is by city, then last name. Lyon:
    // Kim < Ng puts Bob before Al; Oslo: Ann and Cy both "Lee" tie and keep document order.
    QTest::newRow("reordered, header follows")
        << QList<int>{2, 0, 1} << QList<int>{0, 2} << true << false
        << QStringList{"first,last,city", "Ann,Lee,Oslo", "Bob,Kim,Lyon", "Al,Ng,Lyon", "Cy,Lee,Oslo"}
        << QStringList{"city,first,last", "Lyon,Bob,Kim", "Lyon,Al,Ng", "Oslo,Ann,Lee", "Oslo,Cy,Lee"};
    // The two listed columns are swapped and "x,1" gets its quotes back because it holds the
    // separator; "extra", past the listed columns, stays at the end. "w" < "x,1", and the two
    // "x,1" lines order by a < b.
    QTest::newRow("extra fields keep their place, quotes rebuilt")
        << QList<int>{1, 0} << QList<int>{0, 1} << false << false
        << QStringList{"b,\"x,1\",extra", "a,\"x,1\"", "c,w"}
        << QStringList{"w,c", "\"x,1\",a", "\"x,1\",b,extra"};
}

void TestSort::multiColumnSort()
{
    QFETCH(QList<int>, columnOrder);
    QFETCH(QList<int>, sortPositions);
    QFETCH(bool, header);
    QFETCH(bool, descending);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    // Case-insensitive here, so the rows' expectations do not depend on case.
    const TextOrder order(locale("en_US"), CaseRule::Insensitive);
    Engine engine;
    LineStore store = storeOf(lines);
    const SortOutcome outcome = sortByColumns(
        store, header ? HeaderLine::Kept : HeaderLine::Sorted, {columnOrder.begin(), columnOrder.end()},
        {sortPositions.begin(), sortPositions.end()}, ",", WriteOptions{}, order,
        descending ? SortDirection::Descending : SortDirection::Ascending, engine.context);
    QVERIFY(!outcome.stopped);
    QVERIFY(!outcome.missingFieldLine);
    QCOMPARE(linesOf(store), expected);
}

void TestSort::multiColumnMissingField()
{
    const TextOrder order(locale("en_US"), CaseRule::Sensitive);
    QStringList lines{"h1,h2,h3"};
    for (int i = 0; i < 30000; ++i)
        lines << (i == 20000 || i == 25000 ? QStringLiteral("short,%1").arg(i) : QStringLiteral("a,%1,b").arg(i));
    for (const int size : {5, int(lines.size())}) {
        const QStringList input = lines.mid(0, size) + QStringList{"x,y"};
        Engine engine;
        LineStore store = storeOf(input);
        const SortOutcome outcome = sortByColumns(store, HeaderLine::Kept, {2, 1, 0}, {0, 1}, ",", WriteOptions{},
                                                  order, SortDirection::Ascending, engine.context);
        // value_or(0) cannot pass by accident, since both expected indexes are nonzero; the
        // following compare shows the store is left as it was given.
        QCOMPARE(outcome.missingFieldLine.value_or(0), std::size_t(size == 5 ? 5 : 20001));
        QCOMPARE(linesOf(store), input);
    }
    // The header line counts as well.
    Engine engine;
    LineStore store = storeOf({"h1,h2", "a,b,c"});
    QCOMPARE(sortByColumns(store, HeaderLine::Kept, {2, 1, 0}, {0, 1}, ",", WriteOptions{}, order,
                           SortDirection::Ascending, engine.context)
                 .missingFieldLine.value_or(9),
             std::size_t(0));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestSort)
#include "tst_sort.moc"

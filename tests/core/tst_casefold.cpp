/*
 * Checks foldCase, which case-folds UTF-8 text, and the two types built on it. TextMatcher finds a
 * needle without regard to case and reports each match as a byte position and length in the
 * original text. FoldedHasher hashes and compares texts as their folded forms would. Table rows
 * pin single foldings and the Turkic rule chosen by locale name. Seeded random rounds compare the
 * matcher and the hasher with plain folding, so any failure repeats with the same seed.
 */
#include "common/casefold.h"

#include "../testsupport.h"

#include <random>

namespace {

// Match positions and lengths are byte offsets into the original UTF-8, so substr cuts out exactly
// the original characters that matched.
QString cut(const std::string &text, const TextMatcher::Match &m)
{
    return QString::fromStdString(text.substr(m.pos, m.len));
}

} // namespace

class TestCaseFold : public QObject
{
    Q_OBJECT

private slots:
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("ascii") << "Hello, WORLD 42" << "hello, world 42";
        QTest::newRow("accents") << "ÄÖÜ Éé" << "äöü éé";
        // Some folds change the byte length: the Kelvin sign takes three bytes in UTF-8, k only
        // one.
        QTest::newRow("kelvin sign folds to k") << "\u212A" << "k";
        QTest::newRow("long s folds to s") << "\u017F" << "s";
        // The expected result is one character, not ss, so folding maps character to character.
        QTest::newRow("capital sharp s folds to sharp s, one character") << "\u1E9E" << "ß";
        QTest::newRow("dotted capital I stays one character") << "\u0130" << "\u0130";
        // Capital sigma and final sigma both fold to σ.
        QTest::newRow("greek final sigma") << "ΣΑΣ ς" << "σασ σ";
        // Characters outside the basic plane fold as well.
        QTest::newRow("supplementary plane") << "\U00010400x" << "\U00010428x";
        QTest::newRow("emoji unchanged") << "\U0001F600A" << "\U0001F600a";
    }

    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(QString::fromStdString(foldCase(text.toStdString())), folded);
        // Folding never changes the number of characters.
        QCOMPARE(QString::fromStdString(foldCase(text.toStdString())).toUcs4().size(), text.toUcs4().size());
    }

    void turkicFolding()
    {
        QCOMPARE(QString::fromStdString(foldCase("I\u0130i", FoldLocale::Turkic)), QStringLiteral("\u0131ii"));
        QCOMPARE(QString::fromStdString(foldCase("I", FoldLocale::Default)), QStringLiteral("i"));
        // Every capital I doubles in length: the folded text may be twice the original.
        QCOMPARE(QString::fromStdString(foldCase(std::string(100, 'I'), FoldLocale::Turkic)),
                 QString(100, QChar(0x0131)));
    }

    void invalidBytesKept()
    {
        // A lone FF, a C3 with no continuation byte and a cut-off three-byte sequence: bytes that
        // are not valid UTF-8 pass through unchanged while the letters around them fold.
        const std::string bad("A\xFF\xC3" "B\xE2\x82", 6);
        QCOMPARE(foldCase(bad), std::string("a\xFF\xC3" "b\xE2\x82", 6));
    }

    void findCutsAtOriginalPositions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("expected"); // the original text the match covers; empty: none
        QTest::newRow("ascii") << "abc,DEF,ghi" << "def" << "DEF";
        QTest::newRow("after a kelvin sign") << "\u212A,x,Y" << "y" << "Y";
        // The folded needle kelvin matches the Kelvin sign, and the match covers that sign's three
        // original bytes.
        QTest::newRow("kelvin sign matched by k") << "a,\u212Aelvin,b" << "kelvin" << "\u212Aelvin";
        // İ keeps its bytes when folded, so the offset of a match after it still points into the
        // original.
        QTest::newRow("dotted I before the match") << "\u0130stanbul,ABC" << "abc" << "ABC";
        QTest::newRow("sharp s forms") << "Stra\u1E9Ee" << "straße" << "Stra\u1E9Ee";
        QTest::newRow("not found") << "abc" << "abd" << "";
        // An empty needle never matches.
        QTest::newRow("empty needle matches nothing") << "abc" << "" << "";
    }

    void findCutsAtOriginalPositions()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, expected);
        const std::string t = text.toStdString();
        const TextMatcher m(needle.toStdString(), CaseRule::Insensitive);
        const auto found = m.find(t);
        // Rows with no expected text check that find returns nothing.
        if (expected.isEmpty()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(cut(t, *found), expected);
    }

    void findFromAndAll()
    {
        // The text mixes X, x and Kelvin signs: the three x forms match x, and k matches the two
        // Kelvin signs.
        const std::string t = "aXa\u212Aax\u212AX";
        const TextMatcher m("x", CaseRule::Insensitive);
        const auto all = m.findAll(t);
        QCOMPARE(all.size(), std::size_t(3));
        QCOMPARE(cut(t, all[0]), QStringLiteral("X"));
        QCOMPARE(cut(t, all[1]), QStringLiteral("x"));
        QCOMPARE(cut(t, all[2]), QStringLiteral("X"));
        // Searching from one byte past the first match skips it and finds the second at the
        // position findAll gave.
        const auto second = m.find(t, all[0].pos + 1);
        QVERIFY(second);
        QCOMPARE(second->pos, all[1].pos);
        const TextMatcher k("k", CaseRule::Insensitive);
        QCOMPARE(k.findAll(t).size(), std::size_t(2));
    }

    void caseSensitiveRule()
    {
        const TextMatcher m("abc", CaseRule::Sensitive);
        QVERIFY(!m.contains("ABC"));
        QVERIFY(m.contains("xabcx"));
        QVERIFY(m.equals("abc"));
        QVERIFY(!m.equals("abcd"));
        // An empty needle does not even equal empty text.
        QVERIFY(!TextMatcher("").equals(""));
    }

    void equalsFolds()
    {
        const TextMatcher m("Gdańsk", CaseRule::Insensitive);
        QVERIFY(m.equals("GDAŃSK"));
        // Folding keeps accents, so Ń and N stay different.
        QVERIFY(!m.equals("GDANSK"));
        // Full-width letters are other characters, not another case.
        QVERIFY(!TextMatcher("a", CaseRule::Insensitive).equals("\uFF41"));
    }

    // A match of the folded needle always maps back to text that folds to the needle.
    void randomMatchesMapBack()
    {
        const std::vector<std::string> alphabet = {"a", "A", "k", "K", "\u212A", "ß", "\u1E9E", "é", "É",
                                                   "\u0130", "i", ",", "\U0001F600", "σ", "Σ", "ς"};
        // The seed is fixed, so every run draws the same texts.
        std::mt19937 rng(7);
        for (int round = 0; round < 2000; ++round) {
            std::string text, needle;
            const int n = int(rng() % 12);
            for (int i = 0; i < n; ++i)
                text += alphabet[rng() % alphabet.size()];
            const int k = 1 + int(rng() % 3);
            for (int i = 0; i < k; ++i)
                needle += alphabet[rng() % alphabet.size()];
            const TextMatcher m(needle, CaseRule::Insensitive);
            // Every match, cut from the original text, must fold to the folded needle. contains
            // must agree with a plain search for the folded needle in the folded text.
            for (const auto &match : m.findAll(text))
                QCOMPARE(foldCase(text.substr(match.pos, match.len)), foldCase(needle));
            const bool expected = foldCase(text).find(foldCase(needle)) != std::string::npos;
            QCOMPARE(m.contains(text), expected);
        }
    }

    // contains answers as find does, also on text that is not UTF-8 and for needles that
    // begin inside a character.
    void containsAgreesWithFind()
    {
        // The pieces include a lone lead byte and a lone continuation byte, so texts are often not
        // valid UTF-8 and a needle can start inside a character.
        const std::vector<std::string> alphabet = {"a", "A", "\xC3", "\xA9", "\xC3\xA9", "\xC3\x89", "\xE2\x84\xAA", "k"};
        std::mt19937 rng(11);
        for (int round = 0; round < 5000; ++round) {
            std::string text, needle;
            for (int i = int(rng() % 10); i > 0; --i)
                text += alphabet[rng() % alphabet.size()];
            for (int i = 1 + int(rng() % 3); i > 0; --i)
                needle += alphabet[rng() % alphabet.size()];
            for (const CaseRule rule : {CaseRule::Sensitive, CaseRule::Insensitive}) {
                const TextMatcher m(needle, rule);
                // The check runs under both case rules.
                QCOMPARE(m.contains(text), m.find(text).has_value());
            }
        }
    }

    void foldLocaleByName()
    {
        // The language part must be exactly tr or az, ending at an underscore, hyphen, dot or the
        // end of the name; trx and the empty name fall back to Default.
        for (const char *name : {"tr_TR.UTF-8", "tr", "az_AZ", "tr-TR"})
            QCOMPARE(foldLocaleForName(name), FoldLocale::Turkic);
        for (const char *name : {"en_US.UTF-8", "de_DE", "C", "", "trx_XX"})
            QCOMPARE(foldLocaleForName(name), FoldLocale::Default);
    }

    void localeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("turkic");
        QTest::newRow("tr_TR") << "tr_TR" << true;
        QTest::newRow("tr_TR.UTF-8") << "tr_TR.UTF-8" << true;
        QTest::newRow("az") << "az" << true;
        QTest::newRow("en_US") << "en_US.UTF-8" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a language that only starts with tr") << "tru" << false;
    }

    void localeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, turkic);
        QCOMPARE(foldLocaleForName(name.toStdString()) == FoldLocale::Turkic, turkic);
    }

    // The hasher hashes and compares exactly as the folded texts do, whichever way it takes
    // (eight ASCII bytes at a time, or folding first); lengths around the word size matter.
    void hasherAgreesWithFolding()
    {
        const std::vector<std::string> alphabet = {"a", "A", "z", "Z", "@", "[", "k", "K", "\u212A",
                                                   "I", "i", "\u0131", "\u0130", "ß", "\u1E9E",
                                                   "é", "É", "\uFF41", "\xFF", ",", "0"};
        std::mt19937 rng(3);
        for (const FoldLocale locale : {FoldLocale::Default, FoldLocale::Turkic}) {
            FoldedHasher hasher(locale);
            for (int round = 0; round < 20000; ++round) {
                std::string a, b;
                const int n = int(rng() % 20);
                for (int i = 0; i < n; ++i) {
                    const std::string &piece = alphabet[rng() % alphabet.size()];
                    a += piece;
                    // b is mostly a in other letter case, sometimes something else.
                    b += rng() % 8 == 0 ? alphabet[rng() % alphabet.size()] : foldCase(piece, locale);
                }
                // The random swap means neither argument is always the unfolded one.
                if (rng() % 2)
                    std::swap(a, b);
                const bool equal = foldCase(a, locale) == foldCase(b, locale);
                // equal must agree with comparing the folded texts, and texts that are equal must
                // hash alike.
                QCOMPARE(hasher.equal(a, b), equal);
                if (equal)
                    QCOMPARE(hasher.hash(a), hasher.hash(b));
            }
        }
    }

    void hasherTellsTextsApart()
    {
        using namespace std::string_literals;
        FoldedHasher hasher;
        // Every pair here must differ, both in equal and in hash. The list covers lengths just
        // under and over eight bytes, an embedded NUL, a soft hyphen, superscript two, and strasse
        // against straße.
        const std::vector<std::string> texts = {"",         "a",         "ab",        "abcdefgh",
                                                "abcdefghi", "abcdefgh\0"s, "\0"s,       "b",
                                                "\uFF41",    "a\u00ADb",   "x2",        "x\u00B2",
                                                "strasse",   "straße",    "abcdefgHX", "abcdefgHj"};
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                QVERIFY(!hasher.equal(texts[i], texts[j]));
                QVERIFY(hasher.hash(texts[i]) != hasher.hash(texts[j]));
            }
        // Seventeen letters make two full eight-byte words and one byte more.
        QVERIFY(hasher.equal("ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq"));
        // The same letters in other case hash alike, non-ASCII letters included.
        QCOMPARE(hasher.hash("Gdańsk GDAŃSK"), hasher.hash("GDAŃSK gdańsk"));
    }
};

QTEST_GUILESS_MAIN(TestCaseFold)
#include "tst_casefold.moc"

#pragma once

#include "casefold.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The locale texts are ordered in: LC_ALL, then LC_COLLATE, then LANG, as the C library
// reads them ("de_DE.UTF-8" is de_DE; "C", "POSIX" or nothing at all is the C locale).
QLocale collationLocaleFromEnvironment();
// A locale by name ("en_US", "de_DE.UTF-8", "tr_TR", "C"); nullopt for a name Qt does not know.
std::optional<QLocale> collationLocaleNamed(const QString &name);

// The order QCollator gives texts for one locale and case rule, made fast enough to sort
// millions of records with.
//
// At construction the collator itself is asked, once, how it orders the printable ASCII
// characters and the accented Latin letters: which characters share a primary weight
// (differ only by accent or case) and how the ASCII ones order within such a class. Texts
// made of those characters are then compared with tables instead of the collator, and every
// text gets a fixed-size prefix of its primary weights that decides most comparisons by two
// integer compares. Only where the tables can't decide (other characters, or texts whose
// primary weights are equal but which hold accents) is the collator asked.
//
// The tables are trusted only after they reproduced the collator's own order on all
// two-character ASCII texts and on a few thousand random texts; a collator that orders in a
// way the tables can't express (contractions such as a tailored "ch") is simply asked for
// every comparison the prefixes leave open.
class TextOrder
{
public:
    TextOrder(const QLocale &locale, CaseRule rule);
    ~TextOrder();
    TextOrder(const TextOrder &) = delete;
    TextOrder &operator=(const TextOrder &) = delete;

    const QLocale &locale() const { return locale_; }
    CaseRule caseRule() const { return rule_; }
    // False when the checks at construction failed and the collator decides everything the
    // prefixes leave open. (Tests look at it.)
    bool tablesTrusted() const { return trusted_; }

    // The primary prefix of a text: kPrefixSlots one-byte slots, most significant first,
    // packed into 12 bytes. A slot holds the primary class of a character (2 and up), 0 once
    // the text ended, or 1 from the first character the tables don't know on.
    static constexpr int kPrefixSlots = 12;
    struct Prefix
    {
        std::uint64_t hi = 0;
        std::uint32_t lo = 0;
    };
    Prefix prefix(std::string_view utf8) const;

    // Given two prefixes that differ, true when the difference decides the order of their
    // texts (no slot of unknown order is involved); less is then a < b.
    static bool prefixDecides(const Prefix &a, const Prefix &b, bool &less);

    // Compares two texts as the collator does (<0, 0, >0). The first call of a thread makes
    // that thread's own collator, so it may be called from several threads at once.
    int compare(std::string_view a, std::string_view b) const;

    // The collator's full comparison, without tables (tests compare against it).
    int collatorCompare(std::string_view a, std::string_view b) const;

private:
    // What the tables know of one character.
    struct CharInfo
    {
        std::uint8_t primary = 0;  // primary class from 2; 0: unknown
        std::uint8_t tertiary = 0; // rank within the class for plain ASCII
        bool plain = false;        // its whole weight is known (printable ASCII)
    };
    static constexpr char32_t kTableEnd = 0x250; // Latin-1 and Latin Extended-A and -B

    void deriveTables();
    bool verifyTables() const;
    // The table comparison; nullopt when it can't decide.
    std::optional<int> tableCompare(std::string_view a, std::string_view b) const;
    QCollator &threadCollator() const;

    QLocale locale_;
    CaseRule rule_;
    bool trusted_ = false;
    std::array<CharInfo, kTableEnd> table_{};
    QCollator collator_; // the constructing thread's (the derivation uses it)
    std::uint64_t serial_;
};

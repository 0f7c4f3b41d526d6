#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Case-insensitive matching for the filter, search and replace, and duplicates.
//
// Case is folded one code point at a time with Unicode simple case folding, which maps every
// character to exactly one character. A match found in the folded text therefore covers the
// same characters of the original, and is cut from the original at the original's own byte
// positions (the UTF-8 byte lengths may differ: the Kelvin sign folds to "k"). Lower-casing
// for the locale is never used to find positions: it can change a text's length ("İ").

enum class CaseRule
{
    Sensitive,
    Insensitive
};

// Turkish and Azeri fold the dotted and dotless i's their own way (I to ı, İ to i).
enum class FoldLocale
{
    Default,
    Turkic
};

// The folded form of one code point.
char32_t foldCodePoint(char32_t c, FoldLocale locale = FoldLocale::Default);

// Folds UTF-8 text; bytes that are not valid UTF-8 are kept as they are. The result is the key
// duplicates are compared by, and what matches are looked for in.
std::string foldCase(std::string_view utf8, FoldLocale locale = FoldLocale::Default);
// The same into a buffer the caller reuses (cleared first), so a pass over many lines allocates
// once.
void foldCaseInto(std::string_view utf8, std::string &out, FoldLocale locale = FoldLocale::Default);

// The fold rules of a locale by its name ("tr_TR", "az_AZ.UTF-8" fold Turkic; others, "C"
// and empty, the default way).
FoldLocale foldLocaleForName(std::string_view localeName);
// The fold rules of the user's locale: LC_ALL, else LC_COLLATE, else LANG.
FoldLocale foldLocaleFromEnvironment();

// Hashes and compares texts by their folded form without building it where it can: ASCII
// text is folded eight bytes at a time as it is hashed, and only other text is folded into
// a scratch buffer first. Texts whose folded forms are equal hash equally. Hashing many
// lines this way is what makes case-insensitive duplicate detection run at memory speed.
// Not thread-safe: it keeps its scratch buffers.
class FoldedHasher
{
public:
    explicit FoldedHasher(FoldLocale locale = FoldLocale::Default) : locale_(locale) {}

    FoldLocale locale() const { return locale_; }
    // The hash of foldCase(utf8, locale).
    std::uint64_t hash(std::string_view utf8);
    // foldCase(a, locale) == foldCase(b, locale).
    bool equal(std::string_view a, std::string_view b);

private:
    FoldLocale locale_;
    std::string scratchA_;
    std::string scratchB_;
};

// Finds a text in lines under a case rule and reports where, in the line's own bytes.
// An empty needle is found nowhere. Not thread-safe: it keeps scratch buffers for speed.
class TextMatcher
{
public:
    struct Match
    {
        std::size_t pos = 0; // byte offset in the text searched
        std::size_t len = 0; // byte length there
    };

    explicit TextMatcher(std::string_view needle, CaseRule rule = CaseRule::Sensitive,
                         FoldLocale locale = FoldLocale::Default);

    bool empty() const { return needle_.empty(); }
    CaseRule rule() const { return rule_; }

    // The first match starting at byte `from` or later.
    std::optional<Match> find(std::string_view text, std::size_t from = 0) const;
    // Whether the needle occurs anywhere: the same answer as find, without working out where
    // (a filter judging millions of lines needs only the yes or no).
    bool contains(std::string_view text) const;
    // The whole text equals the needle under the rule (an empty needle equals nothing).
    bool equals(std::string_view text) const;
    // Every match, left to right, not overlapping.
    std::vector<Match> findAll(std::string_view text) const;

private:
    // Folds text into folded_ and, when it held any non-ASCII byte, fills offsets_ with the
    // original offset of every folded byte (plus one past the end). Returns false when the
    // text was pure ASCII, so folded offsets are original offsets.
    bool foldText(std::string_view text) const;
    Match toOriginal(std::size_t foldedPos, bool mapped) const;

    std::string needle_; // folded when the rule is Insensitive
    CaseRule rule_;
    // The needle begins with a lead byte (or ASCII), so it can only be found where a folded
    // character begins, and contains needs no positions to rule out matches inside one.
    bool startsOnBoundary_ = true;
    FoldLocale locale_;
    mutable std::string folded_;
    mutable std::vector<std::size_t> offsets_;
};

#include "casefold.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The decoded code point at s[i] and its byte length; an invalid sequence gives length 0.
struct Decoded
{
    char32_t cp;
    std::size_t len;
};

Decoded decodeAt(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t cp;
    if (b0 < 0xC2)
        return {0, 0}; // continuation byte or overlong lead
    if (b0 < 0xE0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 < 0xF0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 < 0xF5) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return {0, 0};
    }
    if (i + len > s.size())
        return {0, 0};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return {0, 0};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 0};
    return {cp, len};
}

std::size_t encodeTo(char32_t cp, char *out)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

inline char asciiFold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Where the run of ASCII bytes starting at i ends.
std::size_t asciiRunEnd(std::string_view s, std::size_t i)
{
#if defined(__SSE2__)
    for (; i + 16 <= s.size(); i += 16) {
        const auto high = unsigned(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s.data() + i))));
        if (high != 0)
            return i + std::size_t(std::countr_zero(high));
    }
#endif
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

bool isAscii(std::string_view s)
{
    unsigned char any = 0;
    for (const char c : s)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Folds s onto the end of out. With offsets, records the original offset of every byte
// appended, and one past the end.
void foldAppend(std::string_view s, std::string &out, std::vector<std::size_t> *offsets,
                FoldLocale locale)
{
    const bool turkic = locale == FoldLocale::Turkic;
    std::size_t i = 0;
    char buf[4];
    while (i < s.size()) {
        // A run of ASCII folds byte by byte, in one go (Turkish rules fold I apart).
        std::size_t run = asciiRunEnd(s, i);
        if (turkic)
            if (const void *capitalI = std::memchr(s.data() + i, 'I', run - i))
                run = std::size_t(static_cast<const char *>(capitalI) - s.data());
        if (run > i) {
            const std::size_t at = out.size();
            out.append(s.data() + i, run - i);
            std::transform(out.begin() + std::ptrdiff_t(at), out.end(), out.begin() + std::ptrdiff_t(at),
                           asciiFold);
            if (offsets)
                for (std::size_t k = i; k < run; ++k)
                    offsets->push_back(k);
            i = run;
            continue;
        }
        const char c = s[i];
        const Decoded d = static_cast<unsigned char>(c) < 0x80 ? Decoded{char32_t(c), 1} : decodeAt(s, i);
        if (d.len == 0) {
            out.push_back(c); // not UTF-8: kept as it is
            if (offsets)
                offsets->push_back(i);
            ++i;
            continue;
        }
        const std::size_t n = encodeTo(foldCodePoint(d.cp, locale), buf);
        out.append(buf, n);
        if (offsets)
            offsets->insert(offsets->end(), n, i);
        i += d.len;
    }
    if (offsets)
        offsets->push_back(s.size());
}

// ---- hashing folded text eight bytes at a time ----

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kMul = 0xA0761D6478BD642FULL;
constexpr std::uint64_t kMulLength = 0xE7037ED1A0B428DBULL;

inline std::uint64_t loadWord(const char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

inline std::uint64_t loadTail(const char *p, std::size_t n)
{
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

// Multiplies into 128 bits and folds the halves: every input bit reaches every output bit.
inline std::uint64_t mum(std::uint64_t a, std::uint64_t b)
{
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return std::uint64_t(r) ^ std::uint64_t(r >> 64);
}

// The ASCII capitals of a word of ASCII bytes in lower case. Each byte lies below 0x80, so
// the additions never carry into the next byte.
inline std::uint64_t lowerAsciiWord(std::uint64_t w)
{
    const std::uint64_t fromA = w + (0x80 - 'A') * kOnes;     // high bit: byte >= 'A'
    const std::uint64_t pastZ = w + (0x80 - 'Z' - 1) * kOnes; // high bit: byte > 'Z'
    return w | ((fromA & ~pastZ & kHighBits) >> 2);
}

inline bool hasByte(std::uint64_t w, unsigned char b)
{
    const std::uint64_t x = w ^ (kOnes * b);
    return ((x - kOnes) & ~x & kHighBits) != 0;
}

// A word the ASCII fast path can fold: ASCII only, and for Turkic no capital I (it folds to
// the two-byte dotless i).
inline bool foldableWord(std::uint64_t w, bool turkic)
{
    return (w & kHighBits) == 0 && !(turkic && hasByte(w, 'I'));
}

// Hashes s word by word. With FoldAscii every word is folded first, and the hash gives up
// (false) at the first word that is not plain ASCII.
template <bool FoldAscii> bool hashWords(std::string_view s, bool turkic, std::uint64_t &out)
{
    const char *p = s.data();
    std::size_t n = s.size();
    std::uint64_t h = kSeed ^ (std::uint64_t(n) * kMulLength);
    auto step = [&](std::uint64_t w) {
        if constexpr (FoldAscii) {
            if (!foldableWord(w, turkic))
                return false;
            w = lowerAsciiWord(w);
        }
        h = mum(h ^ w, kMul);
        return true;
    };
    for (; n >= 8; p += 8, n -= 8)
        if (!step(loadWord(p)))
            return false;
    if (n > 0 && !step(loadTail(p, n)))
        return false;
    out = mum(h, kMulLength);
    return true;
}

// Folds s into out (replacing it). Runs of ASCII are folded eight bytes at a time; only
// other characters are decoded one by one.
void foldInto(std::string_view s, std::string &out, FoldLocale locale)
{
    const bool turkic = locale == FoldLocale::Turkic;
    // A folded character is at most twice as long as the original (the Turkic I becomes the
    // two-byte dotless i; two-byte letters may fold to three bytes).
    out.resize(2 * s.size() + 8);
    char *d = out.data();
    const char *p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            const std::uint64_t w = loadWord(p + i);
            if (foldableWord(w, turkic)) {
                const std::uint64_t folded = lowerAsciiWord(w);
                std::memcpy(d, &folded, 8);
                d += 8;
                i += 8;
                continue;
            }
        }
        const char c = p[i];
        if (static_cast<unsigned char>(c) < 0x80 && !(turkic && c == 'I')) {
            *d++ = asciiFold(c);
            ++i;
            continue;
        }
        const Decoded decoded = static_cast<unsigned char>(c) < 0x80 ? Decoded{char32_t(c), 1} : decodeAt(s, i);
        if (decoded.len == 0) {
            *d++ = c; // not UTF-8: kept as it is
            ++i;
            continue;
        }
        d += encodeTo(foldCodePoint(decoded.cp, locale), d);
        i += decoded.len;
    }
    out.resize(std::size_t(d - out.data()));
}

// Equal folded forms of two ASCII texts of one length, decided word by word; nullopt when a
// word is not plain ASCII and the texts have to be folded in full.
std::optional<bool> equalAsciiFolded(std::string_view a, std::string_view b, bool turkic)
{
    std::size_t i = 0;
    const std::size_t n = a.size();
    auto step = [&](std::uint64_t x, std::uint64_t y) -> std::optional<bool> {
        if (!foldableWord(x, turkic) || !foldableWord(y, turkic))
            return std::nullopt;
        return lowerAsciiWord(x) == lowerAsciiWord(y);
    };
    for (; i + 8 <= n; i += 8) {
        const std::optional<bool> same = step(loadWord(a.data() + i), loadWord(b.data() + i));
        // A difference within a plain ASCII prefix is a difference of the folded texts too.
        if (!same || !*same)
            return same;
    }
    if (i < n)
        return step(loadTail(a.data() + i, n - i), loadTail(b.data() + i, n - i));
    return true;
}

} // namespace

FoldLocale foldLocaleForName(std::string_view name)
{
    if (name.size() < 2 || !(name.substr(0, 2) == "tr" || name.substr(0, 2) == "az"))
        return FoldLocale::Default;
    if (name.size() == 2)
        return FoldLocale::Turkic;
    const char next = name[2];
    return (next == '_' || next == '.' || next == '-' || next == '@') ? FoldLocale::Turkic
                                                                        : FoldLocale::Default;
}

FoldLocale foldLocaleFromEnvironment()
{
    for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return foldLocaleForName(value);
    }
    return FoldLocale::Default;
}

std::uint64_t FoldedHasher::hash(std::string_view utf8)
{
    const bool turkic = locale_ == FoldLocale::Turkic;
    std::uint64_t h = 0;
    if (hashWords<true>(utf8, turkic, h))
        return h;
    foldCaseInto(utf8, scratchA_, locale_);
    hashWords<false>(scratchA_, turkic, h);
    return h;
}

bool FoldedHasher::equal(std::string_view a, std::string_view b)
{
    if (a.size() == b.size())
        if (const std::optional<bool> same = equalAsciiFolded(a, b, locale_ == FoldLocale::Turkic))
            return *same;
    foldCaseInto(a, scratchA_, locale_);
    foldCaseInto(b, scratchB_, locale_);
    return scratchA_ == scratchB_;
}

char32_t foldCodePoint(char32_t c, FoldLocale locale)
{
    if (locale == FoldLocale::Turkic) {
        if (c == U'I')
            return U'\u0131';
        if (c == U'\u0130')
            return U'i';
    }
    if (c < 0x80)
        return char32_t(asciiFold(char(c)));
    return QChar::toCaseFolded(c);
}

void foldCaseInto(std::string_view utf8, std::string &out, FoldLocale locale)
{
    foldInto(utf8, out, locale);
}

std::string foldCase(std::string_view utf8, FoldLocale locale)
{
    std::string out;
    foldCaseInto(utf8, out, locale);
    return out;
}

TextMatcher::TextMatcher(std::string_view needle, CaseRule rule, FoldLocale locale)
    : needle_(rule == CaseRule::Insensitive ? foldCase(needle, locale) : std::string(needle)),
      rule_(rule), locale_(locale)
{
    startsOnBoundary_ = needle_.empty() || (static_cast<unsigned char>(needle_[0]) & 0xC0) != 0x80;
}

bool TextMatcher::contains(std::string_view text) const
{
    if (needle_.empty())
        return false;
    if (rule_ == CaseRule::Sensitive)
        return text.find(needle_) != std::string_view::npos;
    if (!startsOnBoundary_)
        return find(text).has_value();
    foldCaseInto(text, folded_, locale_);
    return folded_.find(needle_) != std::string::npos;
}

bool TextMatcher::foldText(std::string_view text) const
{
    folded_.clear();
    offsets_.clear();
    if (locale_ == FoldLocale::Default && isAscii(text)) {
        folded_.resize(text.size());
        std::transform(text.begin(), text.end(), folded_.begin(), asciiFold);
        return false;
    }
    folded_.reserve(text.size() + 8);
    offsets_.reserve(text.size() + 9);
    foldAppend(text, folded_, &offsets_, locale_);
    return true;
}

TextMatcher::Match TextMatcher::toOriginal(std::size_t foldedPos, bool mapped) const
{
    if (!mapped)
        return {foldedPos, needle_.size()};
    // The match starts on the first byte of a folded character and ends after the last byte
    // of one, so both ends map to character boundaries of the original.
    const std::size_t start = offsets_[foldedPos];
    const std::size_t end = offsets_[foldedPos + needle_.size()];
    return {start, end - start};
}

std::optional<TextMatcher::Match> TextMatcher::find(std::string_view text, std::size_t from) const
{
    if (needle_.empty() || from > text.size())
        return std::nullopt;
    if (rule_ == CaseRule::Sensitive) {
        const std::size_t at = text.find(needle_, from);
        if (at == std::string_view::npos)
            return std::nullopt;
        return Match{at, needle_.size()};
    }
    const bool mapped = foldText(text);
    std::size_t foldedFrom = from;
    if (mapped)
        foldedFrom = std::size_t(std::lower_bound(offsets_.begin(), offsets_.end(), from) - offsets_.begin());
    const std::string_view folded(folded_);
    std::size_t at = folded.find(needle_, foldedFrom);
    // A match must begin where a folded character begins (a byte whose predecessor maps to an
    // earlier original offset); with valid UTF-8 needles that is always so, but bytes kept from
    // invalid input could line up otherwise.
    while (at != std::string_view::npos && mapped && at > 0 && offsets_[at] == offsets_[at - 1])
        at = folded.find(needle_, at + 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    return toOriginal(at, mapped);
}

bool TextMatcher::equals(std::string_view text) const
{
    if (needle_.empty())
        return false;
    if (rule_ == CaseRule::Sensitive)
        return text == needle_;
    foldText(text);
    return folded_ == needle_;
}

std::vector<TextMatcher::Match> TextMatcher::findAll(std::string_view text) const
{
    std::vector<Match> found;
    if (needle_.empty())
        return found;
    if (rule_ == CaseRule::Sensitive) {
        for (std::size_t at = text.find(needle_); at != std::string_view::npos;
             at = text.find(needle_, at + needle_.size()))
            found.push_back({at, needle_.size()});
        return found;
    }
    const bool mapped = foldText(text);
    const std::string_view folded(folded_);
    std::size_t at = folded.find(needle_);
    while (at != std::string_view::npos) {
        if (mapped && at > 0 && offsets_[at] == offsets_[at - 1]) {
            at = folded.find(needle_, at + 1);
            continue;
        }
        found.push_back(toOriginal(at, mapped));
        at = folded.find(needle_, at + needle_.size());
    }
    return found;
}

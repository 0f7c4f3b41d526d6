#include "collation.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <bit>
#include <random>
#include <vector>

namespace {

// Each TextOrder has its own number, so a thread's collator is made again for another one.
std::atomic<std::uint64_t> nextSerial{1};

QString localeName(QString name)
{
    // "de_DE.UTF-8@euro" names de_DE.
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        name.truncate(cut);
    return name;
}

int sign(int c) { return (c > 0) - (c < 0); }

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The code point at p (UTF-8, at most two bytes long here) and its byte length; a longer or
// broken sequence gives a code point no table holds.
inline char32_t decodeShort(const unsigned char *p, const unsigned char *end, int &length)
{
    const unsigned char c = *p;
    if (c < 0x80) {
        length = 1;
        return c;
    }
    if ((c & 0xE0) == 0xC0 && end - p >= 2 && (p[1] & 0xC0) == 0x80 && c >= 0xC2) {
        length = 2;
        return char32_t(c & 0x1F) << 6 | char32_t(p[1] & 0x3F);
    }
    length = 1;
    return 0x110000;
}

} // namespace

QLocale collationLocaleFromEnvironment()
{
    for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty())
            continue;
        return collationLocaleNamed(value).value_or(QLocale::c());
    }
    return QLocale::c();
}

std::optional<QLocale> collationLocaleNamed(const QString &name)
{
    const QString bare = localeName(name);
    if (bare == QLatin1String("C") || bare == QLatin1String("POSIX"))
        return QLocale::c();
    const QLocale locale(bare);
    // QLocale falls back to C for names it doesn't know.
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return locale;
}

TextOrder::TextOrder(const QLocale &locale, CaseRule rule)
    : locale_(locale), rule_(rule), collator_(locale), serial_(nextSerial++)
{
    collator_.setCaseSensitivity(rule == CaseRule::Sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    collator_.setNumericMode(false);
    collator_.setIgnorePunctuation(false);
    deriveTables();
    trusted_ = verifyTables();
    if (!trusted_)
        table_.fill(CharInfo{});
}

TextOrder::~TextOrder() = default;

void TextOrder::deriveTables()
{
    auto cmp = [this](const QString &a, const QString &b) { return collator_.compare(a, b); };
    const QString lo = QStringLiteral("a");
    const QString hi = QStringLiteral("b");
    // The probes below need two characters of different primary weight, lo first.
    if (!(cmp(lo + lo, hi) < 0 && cmp(hi, lo + lo) > 0))
        return;
    // x and y (x not after y) share a primary weight when the characters after them decide.
    auto samePrimary = [&](const QString &x, const QString &y) { return cmp(x + hi, y + lo) > 0; };

    std::vector<QString> ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        ascii.emplace_back(QChar(c));
    std::stable_sort(ascii.begin(), ascii.end(),
                     [&](const QString &a, const QString &b) { return cmp(a, b) < 0; });

    std::vector<QString> representatives; // the first character of each class, in order
    int primary = 1;
    int tertiary = 0;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        if (i == 0 || !samePrimary(ascii[i - 1], ascii[i])) {
            if (++primary > 255)
                return;
            tertiary = 0;
            representatives.push_back(ascii[i]);
        } else if (cmp(ascii[i - 1], ascii[i]) < 0) {
            ++tertiary;
        }
        CharInfo &info = table_[ascii[i].at(0).unicode()];
        info.primary = std::uint8_t(primary);
        info.tertiary = std::uint8_t(tertiary);
        info.plain = true;
    }
    const QString lowest = representatives.front();

    // An accented letter whose only primary weight is that of an ASCII class (é is e with an
    // accent) takes that class; anything else (its own letter, an expansion such as ß, an
    // ignorable character) stays unknown.
    for (char32_t cp = 0xA0; cp < kTableEnd; ++cp) {
        const QString c = QString(QChar(char16_t(cp)));
        // The last class whose primary weight is not above the character's.
        std::size_t first = 0;
        std::size_t last = representatives.size();
        while (last - first > 1) {
            const std::size_t mid = (first + last) / 2;
            if (cmp(c + hi, representatives[mid] + lo) > 0)
                first = mid;
            else
                last = mid;
        }
        const QString &r = representatives[first];
        if (cmp(c + hi, r + lo) > 0 && samePrimary(r, c) && cmp(c, r + lowest) < 0 &&
            cmp(c + lowest, r) > 0)
            table_[cp].primary = table_[r.at(0).unicode()].primary;
    }
}

bool TextOrder::verifyTables() const
{
    if (table_['a'].primary == 0)
        return false;
    auto agrees = [this](const std::string &a, const std::string &b) {
        const int expected = sign(collatorCompare(a, b));
        if (const auto c = tableCompare(a, b); c && sign(*c) != expected)
            return false;
        const Prefix pa = prefix(a);
        const Prefix pb = prefix(b);
        bool less = false;
        if ((pa.hi != pb.hi || pa.lo != pb.lo) && prefixDecides(pa, pb, less))
            return expected == (less ? -1 : 1);
        return true;
    };

    // Every two-character ASCII text, in the tables' order: each neighbour pair must be in
    // the collator's order too (a chain of agreeing neighbours is the same order).
    std::vector<std::string> pairs;
    for (char x = 0x20; x < 0x7F; ++x)
        for (char y = 0x20; y < 0x7F; ++y)
            pairs.push_back(std::string{x, y});
    std::stable_sort(pairs.begin(), pairs.end(), [this](const std::string &a, const std::string &b) {
        return tableCompare(a, b).value_or(0) < 0;
    });
    for (std::size_t i = 1; i < pairs.size(); ++i)
        if (!agrees(pairs[i - 1], pairs[i]))
            return false;

    // Random short texts over ASCII, the accented letters the tables placed, and a few
    // characters they don't know (a combining accent, ß, ø, a CJK character, a control).
    std::vector<std::string> alphabet;
    for (char c = 0x20; c < 0x7F; ++c)
        alphabet.emplace_back(1, c);
    for (char32_t cp = 0xA0; cp < kTableEnd; ++cp)
        if (table_[cp].primary)
            alphabet.push_back(QString(QChar(char16_t(cp))).toStdString());
    for (const char *other : {"\u0301", "\u00DF", "\u00F8", "\u4E2D", "\x01", "\u00AD"})
        alphabet.emplace_back(other);
    std::mt19937 random(20240613);
    auto text = [&] {
        std::string s;
        const int length = int(random() % 7);
        for (int i = 0; i < length; ++i) {
            // Mostly letters of a small set, so that texts share prefixes.
            s += random() % 4 ? alphabet[33 + random() % 6] : alphabet[random() % alphabet.size()];
        }
        return s;
    };
    for (int i = 0; i < 4000; ++i) {
        std::string a = text();
        std::string b = random() % 2 ? a + text() : text();
        if (!agrees(a, b) || !agrees(b, a))
            return false;
    }
    return true;
}

TextOrder::Prefix TextOrder::prefix(std::string_view utf8) const
{
    std::uint8_t slot[kPrefixSlots] = {};
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    int s = 0;
    for (; p < end && s <= kPrefixSlots; ++s) {
        int length = 1;
        const char32_t cp = decodeShort(p, end, length);
        const std::uint8_t primary = cp < kTableEnd ? table_[cp].primary : 0;
        if (primary == 0) {
            // What follows an unknown character is unknown, and so is the character before
            // it: a combining accent or a contraction may change it.
            for (int k = std::max(s - 1, 0); k < kPrefixSlots; ++k)
                slot[k] = 1;
            break;
        }
        if (s < kPrefixSlots)
            slot[s] = primary;
        p += length;
    }
    Prefix out;
    for (int k = 0; k < 8; ++k)
        out.hi = out.hi << 8 | slot[k];
    for (int k = 8; k < kPrefixSlots; ++k)
        out.lo = out.lo << 8 | slot[k];
    return out;
}

bool TextOrder::prefixDecides(const Prefix &a, const Prefix &b, bool &less)
{
    std::uint8_t sa;
    std::uint8_t sb;
    if (a.hi != b.hi) {
        const int shift = 56 - (std::countl_zero(a.hi ^ b.hi) & ~7);
        sa = std::uint8_t(a.hi >> shift);
        sb = std::uint8_t(b.hi >> shift);
        less = a.hi < b.hi;
    } else if (a.lo != b.lo) {
        const int shift = 24 - (std::countl_zero(a.lo ^ b.lo) & ~7);
        sa = std::uint8_t(a.lo >> shift);
        sb = std::uint8_t(b.lo >> shift);
        less = a.lo < b.lo;
    } else {
        return false;
    }
    return sa != 1 && sb != 1;
}

std::optional<int> TextOrder::tableCompare(std::string_view a, std::string_view b) const
{
    const auto *pa = reinterpret_cast<const unsigned char *>(a.data());
    const auto *ea = pa + a.size();
    const auto *pb = reinterpret_cast<const unsigned char *>(b.data());
    const auto *eb = pb + b.size();
    auto primaryAt = [this](const unsigned char *p, const unsigned char *end, int &length) {
        const char32_t cp = decodeShort(p, end, length);
        return cp < kTableEnd ? table_[cp].primary : std::uint8_t(0);
    };
    // The primary level, character by character.
    bool plain = true;
    int la = 1;
    int lb = 1;
    std::uint8_t ca = 0;
    std::uint8_t cb = 0;
    if (pa < ea)
        ca = primaryAt(pa, ea, la);
    if (pb < eb)
        cb = primaryAt(pb, eb, lb);
    while (pa < ea && pb < eb) {
        if (ca == 0 || cb == 0)
            return std::nullopt;
        plain = plain && la == 1 && lb == 1 && table_[*pa].plain && table_[*pb].plain;
        pa += la;
        pb += lb;
        int nla = 1;
        int nlb = 1;
        const std::uint8_t na = pa < ea ? primaryAt(pa, ea, nla) : std::uint8_t(2);
        const std::uint8_t nb = pb < eb ? primaryAt(pb, eb, nlb) : std::uint8_t(2);
        if (ca != cb) {
            // Decided here, unless what follows may still change either character.
            if (na == 0 || nb == 0)
                return std::nullopt;
            return ca < cb ? -1 : 1;
        }
        ca = na;
        cb = nb;
        la = nla;
        lb = nlb;
    }
    if (pa < ea || pb < eb) {
        // One text's primary weights are a beginning of the other's, if what is left of the
        // longer one has primary weights at all.
        const unsigned char *p = pa < ea ? pa : pb;
        const unsigned char *end = pa < ea ? ea : eb;
        while (p < end) {
            int length = 1;
            if (primaryAt(p, end, length) == 0)
                return std::nullopt;
            p += length;
        }
        return pa < ea ? 1 : -1;
    }
    if (!plain)
        return std::nullopt;
    // Equal primary weights, plain ASCII of the same length: the first character whose
    // rank within its class differs decides (accents and case, as this collator has them).
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int ta = table_[static_cast<unsigned char>(a[i])].tertiary;
        const int tb = table_[static_cast<unsigned char>(b[i])].tertiary;
        if (ta != tb)
            return ta < tb ? -1 : 1;
    }
    return 0;
}

int TextOrder::compare(std::string_view a, std::string_view b) const
{
    if (a == b)
        return 0;
    if (const auto c = tableCompare(a, b))
        return *c;
    return collatorCompare(a, b);
}

QCollator &TextOrder::threadCollator() const
{
    thread_local std::uint64_t serial = 0;
    thread_local std::unique_ptr<QCollator> collator;
    if (serial != serial_ || !collator) {
        collator = std::make_unique<QCollator>(locale_);
        collator->setCaseSensitivity(collator_.caseSensitivity());
        collator->setNumericMode(false);
        collator->setIgnorePunctuation(false);
        serial = serial_;
    }
    return *collator;
}

int TextOrder::collatorCompare(std::string_view a, std::string_view b) const
{
    thread_local QString ta;
    thread_local QString tb;
    ta = qstr(a);
    tb = qstr(b);
    return threadCollator().compare(ta, tb);
}

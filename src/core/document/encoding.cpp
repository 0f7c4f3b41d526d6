/*
 * Converts file text between the five TextEncodings and the UTF-8 the program works in, and
 * decides a file's encoding from its first bytes. UTF-16 and UTF-8 are converted by hand here.
 * ANSI text goes through a CodePage, which is built once per number and cached: single-byte pages
 * use 256-entry tables, multi-byte pages use iconv. decodeText and encodeText choose the path by
 * encoding. Decoding strips the byte order mark, while encoding writes none, so the caller writes
 * byteOrderMark first. The status and caption helpers index fixed arrays by the enum's numeric
 * value.
 */
#include "encoding.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <iconv.h>

namespace {

// Continuation bytes have the form 10xxxxxx.
bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Length of the run of continuation bytes starting at p, counted up to 4.
int continuationRun(const unsigned char *p, const unsigned char *end)
{
    int run = 0;
    while (p < end && run < 4 && isContinuation(*p)) {
        ++p;
        ++run;
    }
    return run;
}

// The run after the lead must be exactly as long as the lead asks for, so a stray extra
// continuation byte also fails. next is the first byte after the lead (0 when there is none). For
// leads E0, ED, F0 and F4 it is range-checked to reject overlong forms, surrogates and values
// above U+10FFFF. Example: C3 A9 20 gives a run of 1 and passes; E9 20 gives a run of 0 and fails.
bool firstSequenceIsUtf8(const unsigned char *p, const unsigned char *end)
{
    const unsigned char lead = *p++;
    const int run = continuationRun(p, end);
    const unsigned char next = p < end ? *p : 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        return run == 1;
    if (lead == 0xE0)
        return next >= 0xA0 && next <= 0xBF && run == 2;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return run == 2;
    if (lead == 0xED)
        return next >= 0x80 && next <= 0x9F && run == 2;
    if (lead == 0xF0)
        return next >= 0x90 && next <= 0xBF && run == 3;
    if (lead >= 0xF1 && lead <= 0xF3)
        return run == 3;
    if (lead == 0xF4)
        return next >= 0x80 && next <= 0x8F && run == 3;
    return false;
}

// Standard UTF-8 layout by range: one byte below 0x80, two below 0x800, three below 0x10000, else
// four. Example: U+00E9 gives C0|3 = C3, then 80|29 = A9.
void appendUtf8(std::string &out, char32_t cp)
{
    char buf[4];
    int n;
    if (cp < 0x80) {
        buf[0] = char(cp);
        n = 1;
    } else if (cp < 0x800) {
        buf[0] = char(0xC0 | (cp >> 6));
        buf[1] = char(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        buf[0] = char(0xE0 | (cp >> 12));
        buf[1] = char(0x80 | ((cp >> 6) & 0x3F));
        buf[2] = char(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        buf[0] = char(0xF0 | (cp >> 18));
        buf[1] = char(0x80 | ((cp >> 12) & 0x3F));
        buf[2] = char(0x80 | ((cp >> 6) & 0x3F));
        buf[3] = char(0x80 | (cp & 0x3F));
        n = 4;
    }
    out.append(buf, std::size_t(n));
}

// Same layout as appendUtf8, but writes into a buffer the caller has sized and returns the
// position after the last byte, so the UTF-16 loop can write without growing a string.
char *writeUtf8(char *out, char32_t cp)
{
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}

constexpr char32_t kReplacement = 0xFFFD;

// Reads one UTF-8 character at p; an invalid byte is consumed alone and gives U+FFFD.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    // p already points past the lead here. When a later check fails, only the lead is consumed, so
    // the following bytes are read again and each stray continuation byte becomes its own U+FFFD.
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra;
    char32_t cp;
    char32_t min;
    // C0 and C1 are left out because they could only start overlong two-byte forms; F5 and above
    // are left out because they lead past U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        return kReplacement;
    }
    // A sequence cut off by the end of input.
    if (end - p < extra)
        return kReplacement;
    for (int i = 0; i < extra; ++i)
        if (!isContinuation(p[i]))
            return kReplacement;
    for (int i = 0; i < extra; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    // min rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. The other tests
    // reject values above U+10FFFF and UTF-16 surrogates. Example: C3 A9 gives (3<<6)|0x29 = 0xE9.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    p += extra;
    return cp;
}

std::string iconvNameFor(int number)
{
    // A number in this table takes its iconv name straight from it; any other number is tried with
    // the prefixes below.
    static const std::map<int, const char *> special = {
        {20127, "ASCII"},     {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28595, "ISO-8859-5"},
        {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"}, {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"},
        {28605, "ISO-8859-15"}, {20866, "KOI8-R"},   {21866, "KOI8-U"},     {10000, "MACINTOSH"},
        {54936, "GB18030"},   {20932, "EUC-JP"},     {51932, "EUC-JP"},     {51949, "EUC-KR"},
        {51936, "EUC-CN"},    {51950, "EUC-TW"},     {20936, "GB2312"},     {874, "CP874"},
    };
    if (auto it = special.find(number); it != special.end())
        return it->second;
    // Each prefix is tested by opening a converter to UTF-8, and the first name iconv accepts is
    // kept, so 1252 becomes "CP1252" when the library knows that spelling. An empty result tells
    // build that the page can't be converted.
    for (const char *prefix : {"CP", "WINDOWS-", "IBM"}) {
        const std::string name = prefix + std::to_string(number);
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        if (cd != iconv_t(-1)) {
            iconv_close(cd);
            return name;
        }
    }
    return {};
}

class Iconv
{
public:
    // iconv_open returns (iconv_t)-1 on failure; ok() tests for that value, and the destructor
    // closes only a descriptor that was opened. Copying is deleted so the descriptor is closed
    // once.
    Iconv(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return cd_ != iconv_t(-1); }

    // Converts all of in, appending to out; onError is called with the input left and
    // returns how many bytes to skip after appending its own replacement.
    template <typename OnError> void convert(std::string_view in, std::string &out, OnError onError)
    {
        // iconv's input parameter is a non-const char pointer, hence the cast; the input is only
        // read.
        char *src = const_cast<char *>(in.data());
        std::size_t srcLeft = in.size();
        // Output goes out in 16 KiB chunks, and whatever each pass wrote is appended before its
        // result is looked at.
        char buffer[16384];
        while (srcLeft > 0) {
            char *dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, std::size_t(dst - buffer));
            // E2BIG only means the buffer is full, so the loop simply continues with an empty
            // buffer. Any other error hands the remaining input to onError; min keeps the skip
            // from passing the end. The reset call returns the converter to its initial state
            // before conversion resumes.
            if (r == std::size_t(-1) && errno != E2BIG) {
                const std::size_t skip = std::min(srcLeft, onError(std::string_view(src, srcLeft), out));
                src += skip;
                srcLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }

private:
    iconv_t cd_;
};

} // namespace

TextEncoding detectEncoding(std::string_view head)
{
    // Only the first kDetectionBytes count, so a non-ASCII character further on doesn't affect the
    // result.
    const std::size_t n = std::min(head.size(), kDetectionBytes);
    const auto *p = reinterpret_cast<const unsigned char *>(head.data());
    const auto *end = p + n;
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return TextEncoding::Utf8Bom;
    // Skipping the ASCII prefix lets the first non-ASCII sequence decide. A UTF-16 mark stops this
    // at byte 0 and fails the UTF-8 test, so the mark checks below still apply. A head with no
    // byte of 0x80 or more ends as ANSI.
    const auto *q = p;
    while (q < end && *q < 0x80)
        ++q;
    if (q < end && firstSequenceIsUtf8(q, end))
        return TextEncoding::Utf8;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return TextEncoding::Utf16LE;
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return TextEncoding::Utf16BE;
    return TextEncoding::Ansi;
}

// Only the mark counts here, so UTF-8 without a mark is read as Ansi, unlike detectEncoding.
TextDecoder decoderForBom(std::string_view head)
{
    const auto *p = reinterpret_cast<const unsigned char *>(head.data());
    if (head.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return TextDecoder::Utf8;
    if (head.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return TextDecoder::Utf16LE;
    if (head.size() >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return TextDecoder::Utf16BE;
    return TextDecoder::Ansi;
}

// UTF-8 without a mark and ANSI both report the Ansi decoder, as decoderForBom would for a file
// without a mark. The status bar then shows the ANSI page's name.
TextDecoder decoderForEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return TextDecoder::Utf16LE;
    case TextEncoding::Utf16BE:
        return TextDecoder::Utf16BE;
    case TextEncoding::Utf8Bom:
        return TextDecoder::Utf8;
    case TextEncoding::Utf8:
    case TextEncoding::Ansi:
        break;
    }
    return TextDecoder::Ansi;
}

QString GetCharsetByEncoding(TextDecoder decoder, int ansiCodePage)
{
    switch (decoder) {
    case TextDecoder::Utf16LE:
        return QStringLiteral("utf16le");
    case TextDecoder::Utf16BE:
        return QStringLiteral("utf16");
    case TextDecoder::Utf8:
        return QStringLiteral("utf8");
    case TextDecoder::Ansi:
        break;
    }
    // For the Ansi decoder the name comes from the code page, so 1252 gives "latin1". A page not
    // listed gives an empty string, and the status bar then shows "[]".
    static const std::map<int, const char *> names = {
        {437, "cp850"},     {850, "cp850"},     {858, "cp850"},     {852, "cp852"},     {866, "cp866"},
        {874, "tis620"},    {10021, "tis620"},  {932, "cp932"},     {936, "gbk"},       {949, "euckr"},
        {20949, "euckr"},   {51949, "euckr"},   {950, "big5"},      {10002, "big5"},    {51950, "big5"},
        {1200, "utf16le"},  {1201, "utf16"},    {1250, "latin2"},   {28592, "latin2"},  {1251, "cp1251"},
        {1252, "latin1"},   {28591, "latin1"},  {1253, "greek"},    {28597, "greek"},   {1254, "latin5"},
        {28599, "latin5"},  {1255, "hebrew"},   {28598, "hebrew"},  {38598, "hebrew"},  {1256, "cp1256"},
        {1257, "cp1257"},   {10000, "macroman"}, {10001, "sjis"},   {10008, "gb2312"},  {20936, "gb2312"},
        {51936, "gb2312"},  {10029, "macce"},   {12001, "utf32"},   {20107, "swe7"},    {20127, "ascii"},
        {20866, "koi8r"},   {20932, "ujis"},    {51932, "ujis"},    {21866, "koi8u"},   {28603, "latin7"},
        {28605, "latin9"},  {54936, "gb18030"}, {65001, "utf8"},
    };
    const auto it = names.find(ansiCodePage);
    return it == names.end() ? QString() : QString::fromLatin1(it->second);
}

QString encodingStatusText(TextEncoding encoding, TextDecoder decoder, int ansiCodePage)
{
    static const char *const prefixes[] = {" UTF-16 LE  [", " UTF-16 BE  [", " UTF-8 BOM  [",
                                           " UTF-8 no BOM  [", " ANSI  ["};
    // Indexed by the enum's value 0 to 4, so the order of prefixes must follow TextEncoding.
    return QString::fromLatin1(prefixes[int(encoding)]) + GetCharsetByEncoding(decoder, ansiCodePage) +
           QLatin1Char(']');
}

QString encodingCaption(TextEncoding encoding)
{
    // Indexed by the enum's value, in TextEncoding order, like the status prefixes.
    static const char *const captions[] = {"Unicode LE", "Unicode BE", "UTF-8 BOM", "UTF-8 no BOM", "ANSI"};
    return QString::fromLatin1(captions[int(encoding)]);
}

// The views point at string literals, which live for the whole run.
std::string_view byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case TextEncoding::Utf16BE:
        return "\xFE\xFF";
    case TextEncoding::Utf8Bom:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf8:
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

std::shared_ptr<const CodePage> CodePage::get(int number)
{
    // The mutex guards only the cache; a page, once built, is const. A failed build is cached as
    // nullptr, so an unconvertible number isn't tried again.
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const CodePage>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(number); it != cache.end())
        return it->second;
    // Built with new because the constructor is private, which make_shared can't reach.
    std::shared_ptr<CodePage> page(new CodePage(number));
    if (!page->build())
        page.reset();
    cache[number] = page;
    return page;
}

bool CodePage::build()
{
    // 65001 is UTF-8: no tables are built, and decode and encode pass the bytes through.
    if (number_ == 65001) {
        singleByte_ = false;
        return true;
    }
    iconvName_ = iconvNameFor(number_);
    if (iconvName_.empty())
        return false;
    Iconv cd("UTF-32LE", iconvName_.c_str());
    if (!cd.ok())
        return false;
    // Each byte value is converted alone with a fresh converter, so no state from the previous
    // byte carries over. After a success, a flush pulls out any output a stateful converter is
    // still holding.
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char *src = &in;
        std::size_t srcLeft = 1;
        char32_t cp[2] = {0, 0};
        char *dst = reinterpret_cast<char *>(cp);
        std::size_t dstLeft = sizeof cp;
        iconv_t raw = iconv_open("UTF-32LE", iconvName_.c_str());
        const std::size_t r = iconv(raw, &src, &srcLeft, &dst, &dstLeft);
        // errno is saved at once, before the flush and iconv_close can overwrite it.
        const int err = errno;
        if (r != std::size_t(-1)) {
            // A stateful or lead byte produces nothing until the next byte arrives.
            char *flushDst = dst;
            iconv(raw, nullptr, nullptr, &flushDst, &dstLeft);
            dst = flushDst;
        }
        iconv_close(raw);
        const std::size_t produced = std::size_t(dst - reinterpret_cast<char *>(cp)) / 4;
        // EINVAL on a single byte means an incomplete sequence: the byte is a lead byte, so the
        // page is multi-byte and every conversion goes through iconv. The tables are left unbuilt.
        if (r == std::size_t(-1) && err == EINVAL) {
            singleByte_ = false;
            return true;
        }
        // A byte that fails or gives more than one character is treated like an undefined byte.
        // Example: an undefined 0x81 decodes to U+0081, and encode turns U+0081 back into 0x81.
        if (r == std::size_t(-1) || produced != 1)
            toUnicode_[b] = char32_t(b); // undefined in the code page: keep the byte's own number
        else
            toUnicode_[b] = cp[0];
    }
    // Zero-filled, because 0 marks a character that has no byte.
    fromBmp_ = std::make_unique<unsigned char[]>(0x10000);
    std::memset(fromBmp_.get(), 0, 0x10000);
    // Counting down lets the lowest byte win when two bytes give the same character, since it is
    // written last.
    for (int b = 255; b >= 0; --b) {
        std::string u;
        appendUtf8(u, toUnicode_[b]);
        std::memcpy(utf8Of_[b].data(), u.data(), u.size());
        utf8Of_[b][3] = char(u.size());
        if (toUnicode_[b] < 0x10000)
            fromBmp_[toUnicode_[b]] = static_cast<unsigned char>(b);
    }
    return true;
}

std::size_t CodePage::decodeInto(std::string_view bytes, char *out) const
{
    // Multi-byte pages decode into a temporary string, which is then copied; out must hold the
    // result.
    if (!singleByte_) {
        std::string tmp;
        decode(bytes, tmp);
        std::memcpy(out, tmp.data(), tmp.size());
        return tmp.size();
    }
    char *o = out;
    for (unsigned char b : bytes) {
        if (b < 0x80 && toUnicode_[b] == b) {
            *o++ = char(b);
        } else {
            // Three bytes are always copied, but o moves on by the stored length, so the next
            // character overwrites a shorter form's extra bytes. The three bytes per input byte
            // that maxDecodedSize allows leave room for this.
            const auto &u = utf8Of_[b];
            const int n = u[3];
            std::memcpy(o, u.data(), 3);
            o += n;
        }
    }
    return std::size_t(o - out);
}

void CodePage::decode(std::string_view bytes, std::string &out) const
{
    if (number_ == 65001) {
        // UTF-8 bytes are copied unchanged; no validation happens on this path.
        out.append(bytes);
        return;
    }
    if (singleByte_) {
        const std::size_t old = out.size();
        // The string grows to the bound, is decoded into, then shrinks to the length written.
        out.resize(old + maxDecodedSize(bytes.size()));
        out.resize(old + decodeInto(bytes, out.data() + old));
        return;
    }
    Iconv cd("UTF-8", iconvName_.c_str());
    // Each byte iconv can't convert becomes one U+FFFD and is skipped on its own, and decoding
    // continues after it.
    cd.convert(bytes, out, [](std::string_view, std::string &o) {
        appendUtf8(o, kReplacement);
        return std::size_t(1);
    });
}

void CodePage::encode(std::string_view utf8, std::string &out) const
{
    if (number_ == 65001) {
        out.append(utf8);
        return;
    }
    if (singleByte_) {
        const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
        const auto *end = p + utf8.size();
        out.reserve(out.size() + utf8.size());
        while (p < end) {
            // Characters the code page keeps as they are go over in runs.
            const auto *run = p;
            // ASCII characters the page keeps unchanged are copied as one run.
            while (p < end && *p < 0x80 && toUnicode_[*p] == *p)
                ++p;
            if (p != run) {
                out.append(reinterpret_cast<const char *>(run), std::size_t(p - run));
                continue;
            }
            const char32_t cp = nextCodePoint(p, end);
            // fromBmp_ uses 0 for "unmapped", so the character byte 0 stands for is recognised by
            // comparing with toUnicode_[0]. Characters above U+FFFF, unmapped ones, and the U+FFFD
            // that nextCodePoint gives for invalid UTF-8 become "?" unless the page has them.
            // Example in 1252: U+00E9 becomes byte E9.
            if (cp < 0x10000 && (fromBmp_[cp] != 0 || cp == toUnicode_[0]))
                out.push_back(char(fromBmp_[cp]));
            else
                out.push_back('?');
        }
        return;
    }
    Iconv cd(iconvName_.c_str(), "UTF-8");
    // For each character iconv can't write, one "?" is appended and exactly one UTF-8 character is
    // skipped. Its length comes from nextCodePoint, which is one byte when the sequence is
    // invalid.
    cd.convert(utf8, out, [](std::string_view rest, std::string &o) {
        o.push_back('?');
        const auto *p = reinterpret_cast<const unsigned char *>(rest.data());
        nextCodePoint(p, p + rest.size());
        return std::size_t(p - reinterpret_cast<const unsigned char *>(rest.data()));
    });
}

QString CodePage::toUnicode(std::string_view bytes) const
{
    // Both Qt wrappers go through the std::string UTF-8 form and decode or encode.
    std::string utf8;
    decode(bytes, utf8);
    return QString::fromStdString(utf8);
}

std::string CodePage::fromUnicode(const QString &text) const
{
    std::string out;
    encode(text.toStdString(), out);
    return out;
}

std::size_t utf16ToUtf8(std::string_view bytes, bool bigEndian, char *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    // A final odd byte has no unit and is handled after the loop.
    const std::size_t units = bytes.size() / 2;
    char *o = out;
    auto unit = [&](std::size_t i) -> char16_t {
        return bigEndian ? char16_t((p[2 * i] << 8) | p[2 * i + 1]) : char16_t(p[2 * i] | (p[2 * i + 1] << 8));
    };
    // Where the byte that must be zero and the byte that holds the ASCII character of a unit
    // stand.
    const std::size_t zeroByte = bigEndian ? 0 : 1;
    const std::size_t asciiByte = 1 - zeroByte;
    for (std::size_t i = 0; i < units; ++i) {
        // Runs of ASCII, most of a typical file, go eight units at a time.
        while (i + 8 <= units) {
            const unsigned char *q = p + 2 * i;
            // bits gathers each unit's byte that must be zero and the top bit of its other byte,
            // so zero means all eight units are ASCII. In little endian, "A" is 41 00: zeroByte 1
            // holds 00 and asciiByte 0 holds 41.
            unsigned bits = 0;
            for (std::size_t k = 0; k < 8; ++k)
                bits |= unsigned(q[2 * k + zeroByte]) | (q[2 * k + asciiByte] & 0x80u);
            if (bits != 0)
                break;
            for (std::size_t k = 0; k < 8; ++k)
                o[k] = char(q[2 * k + asciiByte]);
            o += 8;
            i += 8;
        }
        // The fast loop may have used up every unit.
        if (i >= units)
            break;
        const char16_t u = unit(i);
        if (u < 0x80) {
            *o++ = char(u);
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char16_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                o = writeUtf8(o, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
            } else {
                o = writeUtf8(o, kReplacement);
            }
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            o = writeUtf8(o, kReplacement);
        } else {
            o = writeUtf8(o, u);
        }
    }
    // A trailing odd byte gives one U+FFFD; the +3 in maxUtf8FromUtf16 leaves room for it.
    if (bytes.size() % 2)
        o = writeUtf8(o, kReplacement);
    return std::size_t(o - out);
}

void utf8ToUtf16(std::string_view utf8, bool bigEndian, std::string &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    // Each UTF-8 byte yields at most two output bytes (a four-byte sequence gives a four-byte
    // surrogate pair), so this reserve is enough.
    out.reserve(out.size() + 2 * utf8.size());
    auto put = [&](char16_t u) {
        if (bigEndian) {
            out.push_back(char(u >> 8));
            out.push_back(char(u & 0xFF));
        } else {
            out.push_back(char(u & 0xFF));
            out.push_back(char(u >> 8));
        }
    };
    while (p < end) {
        if (*p < 0x80) {
            put(*p++);
            continue;
        }
        const char32_t cp = nextCodePoint(p, end);
        // Split into a surrogate pair: for 0x1F600, 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 &
        // 0x3FF = 0x200 gives DE00.
        if (cp >= 0x10000) {
            put(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            put(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            put(char16_t(cp));
        }
    }
}

// No mark is written here. Both UTF-8 forms copy the text as it is; ANSI goes through the code
// page.
void encodeText(std::string_view utf8, TextEncoding encoding, const CodePage &ansi, std::string &out)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        utf8ToUtf16(utf8, false, out);
        break;
    case TextEncoding::Utf16BE:
        utf8ToUtf16(utf8, true, out);
        break;
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8:
        out.append(utf8);
        break;
    case TextEncoding::Ansi:
        ansi.encode(utf8, out);
        break;
    }
}

std::string decodeText(std::string_view bytes, TextEncoding encoding, const CodePage &ansi)
{
    std::string out;
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // The first two bytes are dropped as the mark; min guards input shorter than the mark. The
        // rest is converted into a buffer sized by maxUtf8FromUtf16.
        bytes.remove_prefix(std::min<std::size_t>(2, bytes.size()));
        out.resize(maxUtf8FromUtf16(bytes.size()));
        out.resize(utf16ToUtf8(bytes, encoding == TextEncoding::Utf16BE, out.data()));
        break;
    }
    case TextEncoding::Utf8Bom:
        // The three mark bytes are dropped, and the rest is taken as UTF-8 unchanged.
        bytes.remove_prefix(std::min<std::size_t>(3, bytes.size()));
        out.assign(bytes);
        break;
    case TextEncoding::Utf8:
        out.assign(bytes);
        break;
    case TextEncoding::Ansi:
        // ANSI bytes are decoded through the given code page and appended to the empty string.
        ansi.decode(bytes, out);
        break;
    }
    return out;
}

#pragma once

#include "hugememory.h"

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>

// The five text encodings, numbered as the program has always numbered them.
enum class TextEncoding : int {
    Utf16LE = 0,
    Utf16BE = 1,
    Utf8Bom = 2,
    Utf8 = 3, // without byte order mark
    Ansi = 4, // the ANSI code page (a setting, Windows-1252 unless changed)
};

// How the text of a file is first read: by its byte order mark alone, else as ANSI.
enum class TextDecoder { Ansi, Utf8, Utf16LE, Utf16BE };

constexpr int kDefaultAnsiCodePage = 1252;
constexpr int kDefaultOemCodePage = 850;
constexpr std::size_t kDetectionBytes = 16384;

// Decides the encoding of a file from its first bytes (at most kDetectionBytes are looked
// at): a UTF-8 mark; else the first non-ASCII sequence decides whether it is UTF-8; else a
// UTF-16 mark; else ANSI.
TextEncoding detectEncoding(std::string_view head);
// The decoder chosen by the byte order mark alone.
TextDecoder decoderForBom(std::string_view head);
// The decoder whose reading a load reports for a file of this detected encoding.
TextDecoder decoderForEncoding(TextEncoding encoding);

// The short character-set name shown between brackets on the status bar.
QString GetCharsetByEncoding(TextDecoder decoder, int ansiCodePage = kDefaultAnsiCodePage);
// The status bar text after a load, e.g. " UTF-8 no BOM  [latin1]".
QString encodingStatusText(TextEncoding encoding, TextDecoder decoder, int ansiCodePage);
// The Encode menu caption of an encoding ("Unicode LE", "UTF-8 BOM", ...).
QString encodingCaption(TextEncoding encoding);
// The byte order mark written for an encoding (empty for UTF-8 without mark and ANSI).
std::string_view byteOrderMark(TextEncoding encoding);

// A code page converter between its bytes and UTF-8. Single-byte code pages are converted
// through a table, in which a byte the code page leaves undefined stands for the character
// of the same number, so every byte value survives a load and a save. Multi-byte code
// pages go through iconv. A character the code page lacks is written as "?".
class CodePage
{
public:
    // The converter for a Windows code page number; nullptr when the system can't convert it.
    static std::shared_ptr<const CodePage> get(int number);

    int number() const { return number_; }
    bool isSingleByte() const { return singleByte_; }
    bool isUtf8() const { return number_ == 65001; }

    // Appends the UTF-8 form of bytes to out.
    void decode(std::string_view bytes, std::string &out) const;
    // Writes the UTF-8 form of bytes to out, which must hold maxDecodedSize(bytes.size());
    // returns the length written.
    std::size_t decodeInto(std::string_view bytes, char *out) const;
    static std::size_t maxDecodedSize(std::size_t bytes) { return 3 * bytes + 16; }
    // Appends the code page form of UTF-8 text to out.
    void encode(std::string_view utf8, std::string &out) const;

    QString toUnicode(std::string_view bytes) const;
    std::string fromUnicode(const QString &text) const;

private:
    explicit CodePage(int number) : number_(number) {}
    bool build();

    int number_;
    bool singleByte_ = true;
    std::string iconvName_;
    std::array<char32_t, 256> toUnicode_{};
    std::array<std::array<char, 4>, 256> utf8Of_{}; // UTF-8 bytes of each byte value, length in [3]
    std::unique_ptr<unsigned char[]> fromBmp_;      // BMP character -> byte, 0 when unmapped
};

// UTF-16 in either byte order to UTF-8. Unpaired surrogates and a final odd byte become
// U+FFFD. out must hold maxUtf8FromUtf16(bytes); returns the length written.
std::size_t utf16ToUtf8(std::string_view bytes, bool bigEndian, char *out);
inline std::size_t maxUtf8FromUtf16(std::size_t bytes) { return bytes / 2 * 3 + 3; }
// UTF-8 to UTF-16 in either byte order, appended to out. Invalid UTF-8 bytes become U+FFFD.
void utf8ToUtf16(std::string_view utf8, bool bigEndian, std::string &out);

// Appends text in encoding to out (no mark). UTF-8 text is copied as it is.
void encodeText(std::string_view utf8, TextEncoding encoding, const CodePage &ansi, std::string &out);
// Decodes the whole content of a file (mark included) read as the given encoding into UTF-8.
std::string decodeText(std::string_view bytes, TextEncoding encoding, const CodePage &ansi);

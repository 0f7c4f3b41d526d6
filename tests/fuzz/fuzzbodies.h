#pragma once

// What each fuzz target checks for one input. The libFuzzer programs (fuzz_*.cpp, built by
// clang with the sanitizers through scripts/fuzz) and the replay test of the normal suite
// (tests/core/tst_fuzzreplay.cpp, which runs the fixtures and every input that ever failed)
// share these bodies, so an input kept under tests/fuzz/crashes fails the normal test run
// for as long as its fault is there.

#include "document/encoding.h"
#include "document/fieldcounter.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/recordwriter.h"
#include "document/separator.h"
#include "settings/tinifile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The input a failure belongs to, named by the replay test before each run.
inline std::string &currentInput()
{
    static std::string name;
    return name;
}

[[noreturn]] inline void failed(const char *what, int line)
{
    std::fprintf(stderr, "fuzz check failed (fuzzbodies.h:%d): %s%s%s\n", line, what,
                 currentInput().empty() ? "" : " for input ", currentInput().c_str());
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::failed(#condition, __LINE__);                                                  \
    } while (false)

inline const CodePage &ansi()
{
    static const std::shared_ptr<const CodePage> page = CodePage::get(kDefaultAnsiCodePage);
    return *page;
}

// Whether bytes are valid UTF-8 (a byte order mark at the start counts as a character: a
// line may begin with one).
inline bool isUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

inline std::vector<std::string> splitFields(TNewCSV &splitter, std::string_view line)
{
    splitter.SetSourceString(line);
    std::vector<std::string> fields;
    fields.reserve(std::size_t(splitter.FieldCount()));
    for (int i = 0; i < splitter.FieldCount(); ++i)
        fields.emplace_back(splitter.field(i));
    return fields;
}

inline std::string_view trimmedValue(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

// The writer's quoting modes, each with and without trimming and quoted empty values.
inline std::vector<WriteOptions> writerModes()
{
    std::vector<WriteOptions> modes;
    for (bool trim : {false, true})
        for (int quoting = 0; quoting < 3; ++quoting)
            for (bool emptyCells : {false, true}) {
                WriteOptions o;
                o.trim = trim;
                o.dq = quoting != 0;
                o.dqan = quoting == 1;
                o.dqa = quoting == 2;
                o.dqEmptyCells = emptyCells;
                modes.push_back(o);
            }
    return modes;
}

// Splitting a line, writing its fields back through the record writer and splitting the
// result gives the same fields (trimmed, when the writer trims). The splitter reads quotes as
// the document's splitter does.
inline void checkRoundTrip(std::string_view line, std::string_view separator)
{
    static const std::vector<WriteOptions> modes = writerModes();
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    const std::vector<std::string> fields = splitFields(splitter, line);
    const std::vector<std::string_view> values(fields.begin(), fields.end());
    std::string rebuilt;
    for (const WriteOptions &options : modes) {
        rebuilt.clear();
        rebuildLine(rebuilt, values, separator, options);
        const std::vector<std::string> again = splitFields(splitter, rebuilt);
        FUZZ_CHECK(again.size() == fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string_view want = options.trim ? trimmedValue(fields[i]) : std::string_view(fields[i]);
            FUZZ_CHECK(again[i] == want);
        }
    }
}

// Loading: any bytes go through encoding detection, decoding and line splitting; the lines
// have no line breaks left, decoded text is UTF-8, the lines written back in their encoding
// load again as the same lines, and every line's fields survive the record writer.
inline void loading(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    LoadedText text;
    const LoadOutcome outcome = readCsvBytes(bytes, 1, ansi(), text);
    FUZZ_CHECK(outcome.status != LoadStatus::Failed);

    std::string written(byteOrderMark(text.encoding));
    const bool decoded = text.encoding == TextEncoding::Utf16LE || text.encoding == TextEncoding::Utf16BE ||
                         (text.encoding == TextEncoding::Ansi && !ansi().isUtf8());
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const std::string_view line = text.lines.line(i);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        if (decoded)
            FUZZ_CHECK(isUtf8(line));
        encodeText(line, text.encoding, ansi(), written);
        encodeText("\r\n", text.encoding, ansi(), written);
    }

    LoadedText again;
    readCsvBytes(written, 1, ansi(), again);
    FUZZ_CHECK(again.lines.size() == text.lines.size());
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        FUZZ_CHECK(again.lines.line(i) == text.lines.line(i));

    // The document's separator, as the window would detect it.
    std::string separator = ",";
    if (!text.lines.empty())
        if (const auto found = DetectSeparator(text.lines.front()))
            separator = found->toStdString();
    if (separator == "\"")
        return;
    const std::size_t lines = std::min<std::size_t>(text.lines.size(), 64);
    for (std::size_t i = 0; i < lines; ++i)
        checkRoundTrip(text.lines.line(i), separator);
}

// Fields: the first byte picks the separator, the second the quote character, the rest is
// the line. The splitter and the field counter agree on the count; with the document's
// quote character every writer mode writes fields that split back into the same fields.
inline void fields(const std::uint8_t *data, std::size_t size)
{
    static const char *const separators[] = {",", ";", "\t", "|", " ", "\xC2\xA7", "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80", "\"", "ab", "", "\xC2"};
    static const char *const quotes[] = {"\"", "", "'", "\"\"", "\xC2\xA7", "\xC2"};
    if (size < 2)
        return;
    const std::string_view separator = separators[data[0] % std::size(separators)];
    const std::string_view quote = quotes[data[1] % std::size(quotes)];
    const std::string_view line(reinterpret_cast<const char *>(data) + 2, size - 2);

    TNewCSV splitter;
    splitter.setDQUtf8(quote);
    splitter.setSeparatorUtf8(separator);
    splitter.SetSourceString(line);
    FUZZ_CHECK(FieldCounter(separator, quote).count(line) == std::size_t(splitter.FieldCount()));

    if (quote == "\"" && isSingleCharacter(separator) && separator != "\"")
        checkRoundTrip(line, separator);
}

// Settings: any bytes read as a settings file; every value read, written back through the
// store and read again is the same. folder is a scratch folder for the two files.
inline void settings(const std::uint8_t *data, std::size_t size, const QString &folder)
{
    const QString inPath = folder + QStringLiteral("/in.ini");
    const QString outPath = folder + QStringLiteral("/out.ini");
    {
        QFile in(inPath);
        FUZZ_CHECK(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(in.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    QFile::remove(outPath);

    struct Value
    {
        QString section, key, text;
    };
    std::vector<Value> values;
    const TIniFile read(inPath);
    for (const QString &section : read.ReadSections()) {
        for (const QString &key : read.ReadSection(section)) {
            values.push_back({section, key, read.ReadString(section, key, QString())});
            // The typed readers take any text without harm.
            read.ReadInteger(section, key, 0);
            read.ReadBool(section, key, false);
            read.ReadFloat(section, key, 0.0);
            read.ReadFont(section, key);
        }
    }
    {
        TIniFile written(outPath);
        const TIniFile::Batch batch(written);
        for (const Value &v : values)
            written.WriteString(v.section, v.key, v.text);
    }
    if (values.empty())
        return;
    const TIniFile again(outPath);
    for (const Value &v : values)
        FUZZ_CHECK(again.ReadString(v.section, v.key, QStringLiteral("\x01missing")) == v.text);
}

} // namespace fuzz

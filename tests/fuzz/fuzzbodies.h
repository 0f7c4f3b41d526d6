#pragma once

// What each fuzz target checks for one input. The libFuzzer programs (fuzz_*.cpp, built by
// clang with the sanitizers through scripts/fuzz) and the replay test of the normal suite
// (tests/core/tst_fuzzreplay.cpp, which runs the fixtures and every input that ever failed)
// share these bodies, so an input kept under tests/fuzz/crashes fails the normal test run
// for as long as its fault is there.

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/encoding.h"
#include "document/fieldcounter.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/recordwriter.h"
#include "document/separator.h"
#include "ops/textimport.h"
#include "ops/xmlexport.h"
#include "settings/tinifile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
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

#define FUZZ_CHECK(condition)                                                                           \
    do {                                                                                                \
        if (!(condition))                                                                               \
            ::fuzz::failed(#condition, __LINE__);                                                       \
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
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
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
            const std::string_view want =
                options.trim ? trimmedValue(fields[i]) : std::string_view(fields[i]);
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
    const bool decoded = text.encoding == TextEncoding::Utf16LE ||
                         text.encoding == TextEncoding::Utf16BE ||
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
    static const char *const separators[] = {
        ",",  ";",  "\t", "|",   " ", "\xC2\xA7", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\"", "ab", "",   "\xC2"};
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

// The text the XML export gives a non-empty field: controls and the non-characters U+FFFE
// and U+FFFF as blanks, each byte that does not start a valid UTF-8 character as U+FFFD.
inline QString xmlValueOf(std::string_view field)
{
    QString out;
    const auto *p = reinterpret_cast<const unsigned char *>(field.data());
    const std::size_t n = field.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        int extra = 0;
        char32_t c = b;
        char32_t least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
            least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
            least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
            least = 0x10000;
        } else if (b >= 0x80) {
            extra = -1;
        }
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + std::size_t(k) >= n || (p[i + std::size_t(k)] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (p[i + std::size_t(k)] & 0x3F);
        }
        if (valid && extra > 0 && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out += QChar(QChar::ReplacementCharacter);
            ++i;
            continue;
        }
        if (c < 32 || c == 0xFFFE || c == 0xFFFF)
            c = ' ';
        if (c >= 0x10000) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        i += std::size_t(extra) + 1;
    }
    return out;
}

// Whether name is an XML name by today's rules (XML 1.0, fifth edition), without a colon
// (a prefix would need a namespace).
inline bool isXmlNameToday(const QString &name)
{
    const auto startChar = [](char32_t c) {
        return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
               (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
               (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
               (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
               (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
               (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
               (c >= 0x10000 && c <= 0xEFFFF);
    };
    const QList<uint> chars = name.toUcs4();
    if (chars.isEmpty() || !startChar(chars.front()))
        return false;
    return std::all_of(chars.begin() + 1, chars.end(), [&](char32_t c) {
        return startChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
               (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
    });
}

// XML export: the first byte picks the shape and the options, the second the separator, the
// rest is the document, its first line the captions. Every column name is an XML name, the
// file is well-formed XML, and each record holds the fields of its line as the export
// writes them. folder is a scratch folder for the file.
inline void xmlExport(const std::uint8_t *data, std::size_t size, const QString &folder)
{
    static const char *const separators[] = {",", ";", "\t", "|"};
    if (size < 2)
        return;
    const std::uint8_t flags = data[0];
    const std::string_view separator = separators[data[1] % std::size(separators)];
    LoadedText text;
    if (readCsvBytes(std::string_view(reinterpret_cast<const char *>(data) + 2, size - 2), 1, ansi(),
                     text)
            .status != LoadStatus::Ok)
        return;

    XmlExportRequest request;
    XmlOptions &o = request.options;
    o.attributes = flags & 1;
    o.oneLine = flags & 2;
    o.doctype = flags & 4;
    o.translateChars = flags & 8;
    o.withSource = flags & 16;
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    splitter.SetSourceString(text.lines.front());
    QStringList captions;
    for (int i = 0; i < std::min(splitter.FieldCount(), 64); ++i) {
        const std::string_view caption = splitter.field(i);
        captions << QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    }
    request.columns = xmlColumns(captions, flags & 32, QList<bool>(captions.size(), true), o);
    request.firstLine = CaptionLine::Captions;
    request.sourcePath = folder + QStringLiteral("/in <&\"--> \u00FC.csv");
    request.createdAt = QStringLiteral("1-3-2024 14:07:09");
    for (const XmlColumn &column : request.columns) {
        FUZZ_CHECK(isXmlName(column.name));
        FUZZ_CHECK(isXmlNameToday(column.name));
    }
    const QString path = folder + QStringLiteral("/out.xml");
    if (xmlExportRefusal(path, text.lines.size(), request))
        return;

    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    std::string xml;
    const XmlExportOutcome outcome = exportXml(path, text.lines, separator, request, context,
                                               [&](std::string_view part) { xml.append(part); });
    FUZZ_CHECK(outcome.status == XmlExportOutcome::Status::Written);

    std::vector<QStringList> records;
    QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), qsizetype(xml.size())));
    int depth = 0;
    QString value;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2) {
                records.emplace_back();
                for (const QXmlStreamAttribute &attribute : reader.attributes())
                    records.back() << attribute.value().toString();
            }
            value.clear();
            break;
        case QXmlStreamReader::Characters:
            value += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 3)
                records.back() << value;
            --depth;
            break;
        default:
            break;
        }
    }
    // The parser follows the older rules for names, which refuse some characters beyond
    // ASCII that names may hold today; such a name was checked against today's rules above.
    const bool namesBeyondAscii =
        std::any_of(request.columns.begin(), request.columns.end(), [](const XmlColumn &column) {
            return std::any_of(column.name.begin(), column.name.end(),
                               [](QChar c) { return c.unicode() > 127; });
        });
    if (reader.hasError() && namesBeyondAscii &&
        reader.errorString() == QLatin1String("Invalid XML name."))
        return;
    if (reader.hasError())
        std::fprintf(stderr, "XML parser, line %lld: %s\n", qlonglong(reader.lineNumber()),
                     qPrintable(reader.errorString()));
    FUZZ_CHECK(!reader.hasError());
    FUZZ_CHECK(records.size() + 1 == text.lines.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        splitter.SetSourceString(text.lines.line(r + 1));
        QStringList want;
        for (const XmlColumn &column : request.columns) {
            if (column.index >= splitter.FieldCount())
                break;
            const std::string_view field = splitter.field(column.index);
            want << (field.empty() ? QStringLiteral("_") : xmlValueOf(field));
        }
        if (records[r] != want)
            std::fprintf(stderr, "record %zu reads back as\n  %s\nnot as\n  %s\n", r + 1,
                         records[r].join(QStringLiteral("|")).toUtf8().toHex(' ').constData(),
                         want.join(QStringLiteral("|")).toUtf8().toHex(' ').constData());
        FUZZ_CHECK(records[r] == want);
    }
}

// The text import: the first bytes choose the kind, the start row, up to four cut positions,
// the separator and the writer's mode; the rest is the source file, read as the wizard reads
// it. A delimited import keeps the lines from the start row as they are, a blank import gives
// every line one blank per position, and a fixed-width import gives every line exactly one
// field more than there are positions, whatever the bytes of the source.
inline void textImport(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return;
    static const char *const separators[] = {",", ";", "|", "\t", " ", "\xC2\xA7"};
    static const std::vector<WriteOptions> modes = writerModes();
    ImportRequest request;
    request.kind = ImportKind(data[0] % 3);
    request.startRow = 1 + data[1] % 4;
    request.separator = separators[(data[2] >> 4) % std::size(separators)];
    request.options = modes[data[3] % modes.size()];
    const std::size_t count = data[2] % 5;
    std::size_t used = 4;
    int at = 0;
    for (std::size_t k = 0; k < count && used < size; ++k, ++used) {
        at += 1 + data[used] % 9;
        request.positions.push_back(at);
    }
    LoadedText text;
    const std::string_view source(reinterpret_cast<const char *>(data) + used, size - used);
    if (readCsvBytes(source, 1, ansi(), text).status != LoadStatus::Ok ||
        !startRowInside(request.startRow, text.lines.size()))
        return;
    std::vector<std::string> before;
    for (std::size_t i = std::size_t(request.startRow - 1); i < text.lines.size(); ++i)
        before.emplace_back(text.lines.line(i));

    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::optional<LineStore> lines = importLines(std::move(text.lines), request, context);
    FUZZ_CHECK(lines.has_value());
    FUZZ_CHECK(lines->size() == before.size());
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(request.separator);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::string_view line = lines->line(i);
        switch (request.kind) {
        case ImportKind::Delimited:
            FUZZ_CHECK(line == before[i]);
            break;
        case ImportKind::Blanks:
            FUZZ_CHECK(line.size() == before[i].size() + request.positions.size());
            break;
        case ImportKind::FixedWidth:
            splitter.SetSourceString(line);
            FUZZ_CHECK(std::size_t(splitter.FieldCount()) == request.positions.size() + 1);
            break;
        case ImportKind::Crippled: // never chosen above: its repair is one row of the file
            break;
        }
    }
}

} // namespace fuzz

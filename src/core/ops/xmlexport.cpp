#include "xmlexport.h"

#include "common/operationcontext.h"
#include "common/version.h"
#include "document/linestore.h"
#include "document/newcsv.h"
#include "document/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <cerrno>
#include <charconv>
#include <memory>

#include <iconv.h>

namespace {

constexpr std::string_view kEol = "\r\n";
// The XML text is handed to the file (and the source window) in pieces of about this size.
constexpr std::size_t kFlushBytes = 1 << 20;

const QString kCannotClose = QStringLiteral("Cannot close XML file");

// ---- characters ----

// XML 1.0 (fifth edition) name characters. The colon is left out: a name with a prefix
// would need a namespace declaration that the file doesn't have.
bool isNameStartChar(char32_t c)
{
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The characters a caption always loses on its way to a name: controls, and the ASCII
// punctuation except "." and "_" (so "e-mail" gives "email" as it always did), and three
// currency and control characters of the old code page.
bool droppedFromCaption(char32_t c)
{
    return c < 32 || (c >= 33 && c <= 45) || c == 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) ||
           c == 96 || (c >= 123 && c <= 126) || c == 0x83 || c == 0xA3 || c == 0xA5;
}

// The code point a valid UTF-8 sequence starts with at p, and its length; length 0 when
// the bytes there are not valid UTF-8 (overlong forms and surrogates included).
struct Decoded
{
    char32_t c = 0;
    int length = 0;
};

Decoded decodeUtf8(const unsigned char *p, std::size_t left)
{
    const unsigned char b0 = p[0];
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1))
        return {char32_t(b0 & 0x1F) << 6 | (p[1] & 0x3F), 2};
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
        if (cont(1, lo, hi) && cont(2))
            return {char32_t(b0 & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F), 3};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (cont(1, lo, hi) && cont(2) && cont(3))
            return {char32_t(b0 & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                        char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F),
                    4};
    }
    return {0xFFFD, 0};
}

void appendReference(std::string &out, char32_t c)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, std::uint32_t(c)).ptr;
    out.append("&#");
    out.append(digits, std::size_t(end - digits));
    out.push_back(';');
}

// What the value rule does with each byte: copy it, escape it, blank it, or look at the
// character it starts.
enum ByteKind : unsigned char
{
    Plain,
    Markup,
    Control,
    NonAscii
};

constexpr std::array<ByteKind, 256> byteKinds()
{
    std::array<ByteKind, 256> kinds{};
    for (int b = 0; b < 256; ++b)
        kinds[std::size_t(b)] = b < 32 ? Control : b >= 128 ? NonAscii : Plain;
    for (char c : {'<', '>', '&', '"', '\''})
        kinds[static_cast<unsigned char>(c)] = Markup;
    return kinds;
}
constexpr std::array<ByteKind, 256> kByteKinds = byteKinds();

// The value rule's character step: markup characters as entities, controls (and the
// non-characters U+FFFE and U+FFFF) as one blank, characters above 127 as character
// references when translating. Bytes that are not valid UTF-8 stand for U+FFFD.
void appendEscaped(std::string &out, std::string_view value, bool translate)
{
    const auto *p = reinterpret_cast<const unsigned char *>(value.data());
    const std::size_t size = value.size();
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < size) {
        const ByteKind kind = kByteKinds[p[i]];
        if (kind == Plain) {
            ++i;
            continue;
        }
        out.append(value.data() + run, i - run);
        if (kind == Markup) {
            switch (p[i]) {
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '&':
                out.append("&amp;");
                break;
            case '"':
                out.append("&quot;");
                break;
            default:
                out.append("&apos;");
                break;
            }
            ++i;
        } else if (kind == Control) {
            out.push_back(' ');
            ++i;
        } else {
            const Decoded d = decodeUtf8(p + i, size - i);
            const std::size_t length = d.length > 0 ? std::size_t(d.length) : 1;
            if (d.c == 0xFFFE || d.c == 0xFFFF)
                out.push_back(' ');
            else if (translate)
                appendReference(out, d.c);
            else if (d.length > 0)
                out.append(value.data() + i, length);
            else
                out.append("\xEF\xBF\xBD");
            i += length;
        }
        run = i;
    }
    out.append(value.data() + run, size - run);
}

// Text for a comment: controls become blanks, and no "--" and no "-" at the end remain, so
// the comment can't end early or break the file.
std::string commentText(const QString &text)
{
    QString clean;
    for (char32_t c : text.toUcs4()) {
        if (c < 32 || c == 0xFFFE || c == 0xFFFF)
            c = ' ';
        clean += QString::fromUcs4(&c, 1);
    }
    while (clean.contains(QLatin1String("--")))
        clean.replace(QLatin1String("--"), QLatin1String("- -"));
    if (clean.endsWith(QLatin1Char('-')))
        clean += QLatin1Char(' ');
    return clean.toStdString();
}

// ---- charsets ----

bool isUtf8Name(const QString &name)
{
    return name.isEmpty() || name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// An encoding name as the declaration may hold one: a letter, then letters, digits, ".",
// "_" and "-".
bool isEncodingName(const QString &name)
{
    if (name.isEmpty() || name.at(0).unicode() > 127 || !name.at(0).isLetter())
        return false;
    for (QChar c : name)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-'))
            return false;
    return true;
}

// Turns the UTF-8 XML text into the charset the file is written in; a character the
// charset lacks becomes a character reference. UTF-8 passes through untouched.
class CharsetWriter
{
public:
    // nullptr when the program can't write the charset.
    static std::unique_ptr<CharsetWriter> open(const QString &name)
    {
        auto writer = std::unique_ptr<CharsetWriter>(new CharsetWriter);
        if (isUtf8Name(name))
            return writer;
        if (!isEncodingName(name))
            return nullptr;
        // iconv knows some names the declaration may use with "-" where the list has "_"
        // ("EUC_JP").
        for (const QString &candidate : {name, QString(name).replace(u'_', u'-')}) {
            const QByteArray iconvName = candidate.toLatin1();
            writer->cd_ = iconv_open(iconvName.constData(), "UTF-8");
            if (writer->cd_ != iconv_t(-1)) {
                writer->probe_ = iconv_open(iconvName.constData(), "UTF-8");
                return writer;
            }
        }
        return nullptr;
    }
    ~CharsetWriter()
    {
        for (iconv_t cd : {cd_, probe_})
            if (cd != iconv_t(-1))
                iconv_close(cd);
    }
    CharsetWriter(const CharsetWriter &) = delete;
    CharsetWriter &operator=(const CharsetWriter &) = delete;

    bool passesThrough() const { return cd_ == iconv_t(-1); }

    bool has(char32_t c) const
    {
        if (passesThrough())
            return true;
        char32_t one[1] = {c};
        const std::string utf8 = QString::fromUcs4(one, 1).toStdString();
        char *in = const_cast<char *>(utf8.data());
        std::size_t inLeft = utf8.size();
        char buffer[32];
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(probe_, nullptr, nullptr, nullptr, nullptr);
        return iconv(probe_, &in, &inLeft, &out, &outLeft) != std::size_t(-1);
    }

    void append(std::string_view utf8, std::string &out)
    {
        char *in = const_cast<char *>(utf8.data());
        std::size_t inLeft = utf8.size();
        while (inLeft > 0) {
            const std::size_t base = out.size();
            out.resize(base + 4 * inLeft + 64);
            char *dst = out.data() + base;
            std::size_t dstLeft = out.size() - base;
            const std::size_t r = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
            out.resize(out.size() - dstLeft);
            if (r != std::size_t(-1) || errno == E2BIG)
                continue;
            // The character at in can't be written in the charset (or is no UTF-8): its
            // reference instead, which is plain ASCII (in a charset that can't write even
            // that, the character is left out).
            const Decoded d = decodeUtf8(reinterpret_cast<const unsigned char *>(in), inLeft);
            if (!inReference_) {
                std::string reference;
                appendReference(reference, d.c);
                inReference_ = true;
                append(reference, out);
                inReference_ = false;
            }
            const std::size_t skip = d.length > 0 ? std::size_t(d.length) : 1;
            in += skip;
            inLeft -= skip;
        }
    }

    // Returns a stateful charset to its initial state at the end of the file.
    void finish(std::string &out)
    {
        if (passesThrough())
            return;
        char buffer[64];
        char *dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
    }

private:
    CharsetWriter() = default;
    iconv_t cd_ = iconv_t(-1);
    iconv_t probe_ = iconv_t(-1);
    bool inReference_ = false;
};

QString nothingToDo()
{
    return QStringLiteral("Nothing to do because:\r\n\r\n1. you did not load a file or;\r\n"
                          "2. there is no column to write.");
}

// The refusal of a root or record name, when it has one.
std::optional<QString> nameRefusal(const QString &label, const QString &name, const QString &charset,
                                   const CharsetWriter *writer)
{
    if (!isXmlName(name))
        return label + name + QStringLiteral("\r\nis not a valid XML name");
    if (writer) {
        for (char32_t c : name.toUcs4())
            if (!writer->has(c))
                return label + name + QStringLiteral("\r\ncannot be written in ") + charset;
    }
    return std::nullopt;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The texts around each record and each value in one of the four shapes.
struct Shape
{
    std::string recordStart;
    std::string recordEnd;
    std::vector<std::string> valueStart;
    std::vector<std::string> valueEnd;
};

Shape shapeFor(const XmlExportRequest &request)
{
    const XmlOptions &o = request.options;
    const std::string record = utf8(o.record);
    Shape shape;
    const std::string eol(kEol);
    if (o.attributes) {
        shape.recordStart = o.oneLine ? "<" + record : "   <" + record + eol;
        // A multi-line record is followed by an empty line: its one-line text is empty.
        shape.recordEnd = o.oneLine ? "/>" + eol : "   />" + eol + eol;
    } else {
        shape.recordStart = o.oneLine ? "<" + record + ">" : "   <" + record + ">" + eol;
        shape.recordEnd = o.oneLine ? "</" + record + ">" + eol : "   </" + record + ">" + eol + eol;
    }
    for (const XmlColumn &column : request.columns) {
        const std::string name = utf8(column.name);
        if (o.attributes) {
            shape.valueStart.push_back((o.oneLine ? " " : "      ") + name + "=\"");
            shape.valueEnd.push_back(o.oneLine ? "\"" : "\"" + eol);
        } else {
            shape.valueStart.push_back((o.oneLine ? "<" : "      <") + name + ">");
            shape.valueEnd.push_back("</" + name + ">" + (o.oneLine ? std::string() : eol));
        }
    }
    return shape;
}

void appendLine(std::string &out, std::string_view text)
{
    out.append(text);
    out.append(kEol);
}

// The declaration, the comments above the body and the DTD.
void appendHead(std::string &out, const XmlExportRequest &request, qint64 records)
{
    const XmlOptions &o = request.options;
    const std::string root = utf8(o.root);
    const std::string record = utf8(o.record);
    if (o.charset.isEmpty())
        appendLine(out, R"(<?xml version="1.0" standalone="yes"?>)");
    else
        appendLine(out,
                   R"(<?xml version="1.0" encoding=")" + utf8(o.charset) + R"(" standalone="yes"?>)");
    appendLine(out, "<!-- Source File: " + commentText(request.sourcePath) + " -->");
    appendLine(out, "<!-- Number of Records: " + std::to_string(records) + " -->");
    appendLine(out, "<!-- Created with: " + commentText(programNameAndVersion()) +
                        ", at: " + commentText(request.createdAt) + " -->");
    if (!o.doctype)
        return;
    appendLine(out, "<!-- Start of the internal DTD -->");
    appendLine(out, "<!DOCTYPE " + root + "[");
    // A root without records is valid only when records are optional.
    appendLine(out, "   <!ELEMENT " + root + " (" + record + (records > 0 ? ")+" : ")*") + ">");
    // The source attribute is required only where the root has one.
    if (o.withSource)
        appendLine(out, "   <!ATTLIST " + root + " source CDATA #REQUIRED>");
    if (o.attributes) {
        appendLine(out, "   <!ELEMENT " + record + " EMPTY>");
        for (const XmlColumn &column : request.columns)
            appendLine(out, "   <!ATTLIST " + record + " " + utf8(column.name) + " CDATA #IMPLIED>");
    } else {
        QStringList names;
        for (const XmlColumn &column : request.columns)
            names << column.name;
        appendLine(out, "   <!ELEMENT " + record + " (" + utf8(names.join(QLatin1Char(','))) + ")>");
        // A name that repeats is one element type, declared once.
        names.removeDuplicates();
        for (const QString &name : std::as_const(names))
            appendLine(out, "   <!ELEMENT " + utf8(name) + " (#PCDATA)>");
    }
    appendLine(out, "   ]>");
}

} // namespace

QString xmlNameFromCaption(const QString &caption, int column,
                           const std::function<bool(char32_t)> &charsetHas)
{
    const QList<uint> characters = caption.toUcs4();
    QString name;
    if (!characters.isEmpty() && characters.first() >= '0' && characters.first() <= '9')
        name += QLatin1Char('_');
    for (char32_t c : characters) {
        if (c == U' ')
            c = '_';
        if (droppedFromCaption(c) || !isNameChar(c) || (charsetHas && !charsetHas(c)))
            continue;
        name += QString::fromUcs4(&c, 1);
    }
    if (name.isEmpty())
        return QStringLiteral("Column") + QString::number(column);
    if (!isNameStartChar(name.toUcs4().first()))
        name.prepend(QLatin1Char('_'));
    return name;
}

bool isXmlName(const QString &name)
{
    const QList<uint> characters = name.toUcs4();
    if (characters.isEmpty() || !isNameStartChar(characters.first()))
        return false;
    return std::all_of(characters.begin(), characters.end(), [](uint c) { return isNameChar(c); });
}

std::vector<XmlColumn> xmlColumns(const QStringList &captions, bool captionNames,
                                  const QList<bool> &written, const XmlOptions &options)
{
    const std::unique_ptr<CharsetWriter> charset = CharsetWriter::open(options.charset);
    std::function<bool(char32_t)> has;
    if (charset && !charset->passesThrough())
        has = [&charset](char32_t c) { return charset->has(c); };
    // Names that would clash: a repeated attribute makes the record unreadable, and with
    // the DTD an element name equal to the root's or the record's would be declared twice.
    const bool elementDtd = options.doctype && !options.attributes;
    auto clashes = [&](const QString &name, const QSet<QString> &taken) {
        return (options.attributes && taken.contains(name)) ||
               (elementDtd && (name == options.root || name == options.record));
    };
    std::vector<XmlColumn> columns;
    QSet<QString> taken;
    for (int k = 0; k < captions.size(); ++k) {
        if (!written.value(k, true))
            continue;
        QString name = captionNames ? xmlNameFromCaption(captions.at(k), k, has)
                                    : QStringLiteral("Column") + QString::number(k);
        const QString suffix = QLatin1Char('_') + QString::number(k + 1);
        while (clashes(name, taken))
            name += suffix;
        taken.insert(name);
        columns.push_back(XmlColumn{k, name});
    }
    return columns;
}

std::optional<XmlRefusal> xmlExportRefusal(const QString &path, std::size_t lineCount,
                                           const XmlExportRequest &request)
{
    if (lineCount == 0 || request.columns.empty())
        return XmlRefusal{MessageKind::Information, nothingToDo()};
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return XmlRefusal{MessageKind::Error, QStringLiteral("Folder: ") + folder +
                                                  QStringLiteral("\r\n") +
                                                  QStringLiteral("does not exist")};
    const XmlOptions &o = request.options;
    const std::unique_ptr<CharsetWriter> charset = CharsetWriter::open(o.charset);
    std::optional<QString> refusal;
    if (!charset)
        refusal = QStringLiteral("Charset: ") + o.charset + QStringLiteral("\r\ncannot be written");
    else if (!(refusal = nameRefusal(QStringLiteral("Root Name: "), o.root, o.charset, charset.get())))
        refusal = nameRefusal(QStringLiteral("Record Name: "), o.record, o.charset, charset.get());
    if (!refusal && o.doctype && o.root == o.record)
        refusal = QStringLiteral("Root Name and Record Name must differ when the file has a !DOCTYPE");
    if (refusal)
        return XmlRefusal{MessageKind::Warning, *refusal};
    return std::nullopt;
}

XmlExportOutcome exportXml(const QString &path, const LineStore &lines, std::string_view separator,
                           const XmlExportRequest &request, OperationContext &context,
                           const XmlSourceSink &sink)
{
    XmlExportOutcome outcome;
    const std::unique_ptr<CharsetWriter> charset = CharsetWriter::open(request.options.charset);
    SafeFile file;
    if (!charset || !file.open(path)) {
        outcome.status = XmlExportOutcome::Status::Failed;
        outcome.message = kCannotClose;
        return outcome;
    }

    std::string xml;
    xml.reserve(kFlushBytes + (1 << 16));
    std::string encoded;
    auto flush = [&] {
        if (sink && !xml.empty())
            sink(xml);
        if (charset->passesThrough()) {
            file.write(xml);
        } else {
            encoded.clear();
            charset->append(xml, encoded);
            file.write(encoded);
        }
        xml.clear();
    };

    const XmlOptions &o = request.options;
    const std::size_t total = lines.size();
    const std::size_t first = request.firstLine == CaptionLine::Captions ? 1 : 0;
    appendHead(xml, request, qint64(total > first ? total - first : 0));
    appendLine(xml, "<!-- Start of the body -->");
    const std::string root = utf8(o.root);
    if (o.withSource) {
        std::string source;
        appendEscaped(source, utf8(request.sourcePath), o.translateChars);
        appendLine(xml, "<" + root + " source=\"" + source + "\">");
    } else {
        appendLine(xml, "<" + root + ">");
    }

    const Shape shape = shapeFor(request);
    TNewCSV splitter;
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    for (std::size_t r = first; r < total; ++r) {
        if (context.stopRequested()) {
            // The source window keeps what was written so far; the file goes.
            if (sink && !xml.empty())
                sink(xml);
            outcome.status = XmlExportOutcome::Status::Stopped;
            return outcome;
        }
        context.progress(qint64(r), qint64(total));
        splitter.SetSourceString(lines.line(r));
        const int fields = splitter.FieldCount();
        xml.append(shape.recordStart);
        bool complete = true;
        for (std::size_t k = 0; k < request.columns.size(); ++k) {
            const int index = request.columns[k].index;
            if (index >= fields) {
                complete = false;
                break;
            }
            xml.append(shape.valueStart[k]);
            const std::string_view value = splitter.field(index);
            if (value.empty())
                xml.push_back('_');
            else
                appendEscaped(xml, value, o.translateChars);
            xml.append(shape.valueEnd[k]);
        }
        // A short record is closed after the fields it has, so the file stays readable.
        xml.append(shape.recordEnd);
        ++outcome.records;
        if (!complete) {
            ++outcome.errors;
            context.addError(QStringLiteral("Row %1: ").arg(qulonglong(r + 1)) + lines.lineText(r));
        }
        if (xml.size() >= kFlushBytes)
            flush();
    }
    context.progress(qint64(total), qint64(total));
    appendLine(xml, "</" + root + ">");
    appendLine(xml, "<!-- End of the body -->");
    flush();
    encoded.clear();
    charset->finish(encoded);
    file.write(encoded);
    if (!file.commit()) {
        outcome.status = XmlExportOutcome::Status::Failed;
        outcome.message = kCannotClose;
    }
    return outcome;
}

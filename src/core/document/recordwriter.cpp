/*
 * Turns field values back into line text. Every value goes through appendField, which trims it
 * when asked and then quotes it by the WriteOptions rules. rebuildLine, appendFields and
 * appendFieldRange join such values with the separator, and QuoteField and PrepareForSave do the
 * same for a single value. The quoting tests look at the value before trimming, while the trimmed
 * text is what gets written.
 */
#include "recordwriter.h"

#include "common/textutil.h"
#include "newcsv.h"

#include <QChar>

#include <algorithm>

namespace {

// The first character of s is a decimal digit of any script (Unicode category Nd).
bool startsWithDigit(std::string_view s)
{
    if (s.empty())
        return false;
    const auto c0 = static_cast<unsigned char>(s[0]);
    // ASCII is checked directly; only other lead bytes are decoded through QString.
    if (c0 < 0x80)
        return c0 >= '0' && c0 <= '9';
    // Four bytes are enough for any one UTF-8 character, so no more of the value is decoded.
    const QString first = QString::fromUtf8(s.data(), qsizetype(std::min<std::size_t>(s.size(), 4)));
    if (first.isEmpty())
        return false;
    // A character beyond the Basic Multilingual Plane arrives as two UTF-16 units and is rejoined
    // before the digit test.
    const char32_t cp = first.at(0).isHighSurrogate() && first.size() > 1
                            ? QChar::surrogateToUcs4(first.at(0), first.at(1))
                            : first.at(0).unicode();
    return QChar::isDigit(cp);
}

void appendQuoted(std::string &out, std::string_view text, std::string_view q)
{
    out.append(q);
    // With a one-byte quote, each quote is copied with the run before it and then written once
    // more. For example, a"b with quote " becomes "a""b".
    if (q.size() == 1) {
        const char qc = q[0];
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == qc) {
                out.append(text.substr(start, i + 1 - start));
                out.push_back(qc);
                start = i + 1;
            }
        }
        out.append(text.substr(start));
    } else if (!q.empty()) {
        std::size_t start = 0;
        for (std::size_t hit; (hit = text.find(q, start)) != std::string_view::npos;) {
            out.append(text.substr(start, hit + q.size() - start));
            out.append(q);
            start = hit + q.size();
        }
        out.append(text.substr(start));
    } else {
        out.append(text);
    }
    out.append(q);
}

bool needsPlainQuoting(std::string_view value, std::string_view separator)
{
    // The double quote forces quoting whatever quote string appendQuoted is given later, and an
    // empty separator never matches.
    return (!separator.empty() && value.find(separator) != std::string_view::npos) ||
           value.find('"') != std::string_view::npos;
}

} // namespace

std::string QuoteField(std::string_view text, std::string_view q)
{
    std::string out;
    out.reserve(text.size() + 2 * q.size());
    appendQuoted(out, text, q);
    return out;
}

QString QuoteField(const QString &text, const QString &q)
{
    return QString::fromStdString(QuoteField(text.toStdString(), q.toStdString()));
}

void appendField(std::string &out, std::string_view value, std::string_view separator,
                 const WriteOptions &options)
{
    const std::string_view t = options.trim ? trimBlanks(value) : value;
    if (options.dq) {
        // Only a value that is empty before trimming is skipped. With trim on, "  " trims to
        // nothing but is still written as "".
        if (value.empty()) {
            if (options.dqEmptyCells)
                out.append("\"\"");
            return;
        }
        // A value that starts with a digit goes unquoted in alpha mode, unless it holds the
        // separator or a quote: then it is quoted as in plain mode so the line reads back.
        if (!options.dqan && startsWithDigit(value) && !needsPlainQuoting(value, separator)) {
            out.append(t);
            return;
        }
        appendQuoted(out, t, "\"");
        return;
    }
    // In plain mode a value is quoted only when it must be, so a,b under "," becomes "a,b".
    if (needsPlainQuoting(value, separator))
        appendQuoted(out, t, "\"");
    else
        out.append(t);
}

std::string PrepareForSave(std::string_view value, std::string_view separator, const WriteOptions &options)
{
    std::string out;
    // Two extra bytes leave room for the usual pair of quotes.
    out.reserve(value.size() + 2);
    appendField(out, value, separator, options);
    return out;
}

QString PrepareForSave(const QString &value, const QString &separator, const WriteOptions &options)
{
    return QString::fromStdString(PrepareForSave(value.toStdString(), separator.toStdString(), options));
}

void rebuildLine(std::string &out, std::span<const std::string_view> values, std::string_view separator,
                 const WriteOptions &options)
{
    // out is cleared first, so one buffer can be reused line after line.
    out.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.append(separator);
        appendField(out, values[i], separator, options);
    }
}

std::string rebuildLine(std::span<const std::string_view> values, std::string_view separator,
                        const WriteOptions &options)
{
    std::string out;
    rebuildLine(out, values, separator, options);
    return out;
}

int appendFields(std::string &out, const TNewCSV &splitter, int count, std::string_view separator,
                 const WriteOptions &options)
{
    const int kept = std::min(splitter.FieldCount(), count);
    for (int f = 0; f < kept; ++f) {
        if (f > 0)
            out.append(separator);
        appendField(out, splitter.field(f), separator, options);
    }
    return kept;
}

int appendFieldRange(std::string &out, const TNewCSV &splitter, int first, int count,
                     std::string_view separator, const WriteOptions &options)
{
    // With 5 fields, first 3 and count 4, have is 2: fields 3 and 4 are written, then two bare
    // separators, giving x,y,, and the result 2.
    const int have = std::clamp(splitter.FieldCount() - first, 0, count);
    for (int f = 0; f < count; ++f) {
        if (f > 0)
            out.append(separator);
        if (f < have)
            appendField(out, splitter.field(first + f), separator, options);
    }
    return have;
}

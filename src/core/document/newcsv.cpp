#include "newcsv.h"

#include <algorithm>
#include <cstring>

bool isSingleCharacter(std::string_view text)
{
    if (text.empty())
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return text.size() == length;
}

TNewCSV::TNewCSV()
{
    setSeparatorUtf8(",");
    SetSourceString(std::string_view("one,two,three"));
}

void TNewCSV::setSeparatorUtf8(std::string_view separator)
{
    separator_.assign(separator);
    // A separator of more than one character (or none) never matches a character, so the
    // whole line stays one field.
    separatorUsable_ = isSingleCharacter(separator_);
}

void TNewCSV::setDQUtf8(std::string_view quote)
{
    quote_.assign(quote);
    quoteUsable_ = isSingleCharacter(quote_);
}

void TNewCSV::SetSourceString(std::string_view line, int fieldLimit)
{
    source_.assign(line);
    buffer_.clear();
    ends_.clear();
    buffer_.reserve(line.size());
    const std::size_t limit = std::size_t(std::max(fieldLimit, 1));
    if (separatorUsable_ && separator_.size() == 1 && (!quoteUsable_ || quote_.size() == 1))
        splitPlain(source_, limit);
    else
        splitGeneral(source_, limit);
}

// Separator and quote are single bytes: the common case, done span by span.
void TNewCSV::splitPlain(std::string_view line, std::size_t limit)
{
    const char sep = separator_[0];
    const bool quoting = quoteUsable_;
    const char quote = quoting ? quote_[0] : '\0';
    const char *p = line.data();
    const char *const end = p + line.size();

    // The fields before the first quote hold no quotes: they are cut at each separator.
    const char *firstQuote =
        quoting ? static_cast<const char *>(std::memchr(p, quote, line.size())) : nullptr;
    const char *const plainEnd = firstQuote ? firstQuote : end;
    for (;;) {
        const void *hit = std::memchr(p, sep, std::size_t(plainEnd - p));
        if (!hit)
            break;
        const char *stop = static_cast<const char *>(hit);
        buffer_.append(p, std::size_t(stop - p));
        if (endField(limit))
            return;
        p = stop + 1;
    }
    if (!firstQuote) {
        buffer_.append(p, std::size_t(end - p));
        endField(limit);
        return;
    }

    // From the field that holds the first quote on, quotes are followed character by character.
    bool inQuotes = false;
    while (p < end) {
        const char c = *p;
        if (c == quote) {
            if (inQuotes && p + 1 < end && p[1] == quote) {
                buffer_.push_back(quote);
                p += 2;
                continue;
            }
            inQuotes = !inQuotes;
            ++p;
        } else if (c == sep && !inQuotes) {
            if (endField(limit))
                return;
            ++p;
        } else {
            // Copy the run of ordinary characters up to the next quote or separator.
            const char *run = p + 1;
            while (run < end && *run != quote && (*run != sep || inQuotes))
                ++run;
            buffer_.append(p, std::size_t(run - p));
            p = run;
        }
    }
    endField(limit);
}

// Any one-character separator and quote: compare them as byte sequences. UTF-8 lead bytes
// never occur inside a character, so a match always starts on a character boundary.
void TNewCSV::splitGeneral(std::string_view line, std::size_t limit)
{
    const std::string_view sep = separatorUsable_ ? std::string_view(separator_) : std::string_view();
    const std::string_view quote = quoteUsable_ ? std::string_view(quote_) : std::string_view();
    auto at = [&](std::size_t p, std::string_view what) {
        return !what.empty() && line.size() - p >= what.size() &&
               std::memcmp(line.data() + p, what.data(), what.size()) == 0;
    };
    bool inQuotes = false;
    std::size_t p = 0;
    while (p < line.size()) {
        if (at(p, quote)) {
            if (inQuotes && at(p + quote.size(), quote)) {
                buffer_.append(quote);
                p += 2 * quote.size();
                continue;
            }
            inQuotes = !inQuotes;
            p += quote.size();
        } else if (!inQuotes && at(p, sep)) {
            if (endField(limit))
                return;
            p += sep.size();
        } else {
            buffer_.push_back(line[p]);
            ++p;
        }
    }
    endField(limit);
}

QStringList TNewCSV::FieldList() const
{
    QStringList list;
    list.reserve(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        list << fieldText(i);
    return list;
}

std::vector<std::string_view> TNewCSV::fields() const
{
    std::vector<std::string_view> list;
    list.reserve(ends_.size());
    for (int i = 0; i < FieldCount(); ++i)
        list.push_back(field(i));
    return list;
}

std::string TNewCSV::GetItemAt(std::string_view separator, std::string_view source, int pos)
{
    if (source.empty())
        return {};
    setSeparatorUtf8(separator);
    SetSourceString(source);
    return std::string(fieldOrEmpty(pos));
}

QString TNewCSV::GetItemAt(const QString &separator, const QString &source, int pos)
{
    return QString::fromStdString(GetItemAt(separator.toStdString(), source.toStdString(), pos));
}

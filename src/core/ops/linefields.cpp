#include "linefields.h"

#include "common/bytescan.h"

#include <cstring>

LineFields::LineFields(std::string_view separator)
    : separator_(separator), usable_(isSingleCharacter(separator))
{
    splitter_.setDQUtf8("\"");
    splitter_.setSeparatorUtf8(separator);
}

void LineFields::split(std::string_view line)
{
    views_.clear();
    ends_.clear();
    line_ = line;
    rawKnown_ = usable_ && separator_.size() == 1;
    if (!usable_) {
        views_.push_back(line);
        return;
    }
    const bool quoted = std::memchr(line.data(), '"', line.size()) != nullptr;
    if (separator_.size() == 1) {
        const char sep = separator_[0];
        if (quoted) {
            splitQuoted(line, sep);
            return;
        }
        // Without a quote every character between separators is copied as it stands.
        const char *p = line.data();
        const char *const end = p + line.size();
        for (;;) {
            const void *hit = std::memchr(p, sep, std::size_t(end - p));
            const char *stop = hit ? static_cast<const char *>(hit) : end;
            views_.emplace_back(p, std::size_t(stop - p));
            ends_.push_back(std::size_t(stop - line.data()));
            if (!hit)
                return;
            p = stop + 1;
        }
    }
    if (quoted) {
        splitter_.SetSourceString(line);
        for (int i = 0; i < splitter_.FieldCount(); ++i)
            views_.push_back(splitter_.field(i));
        return;
    }
    std::size_t start = 0;
    for (std::size_t hit; (hit = line.find(separator_, start)) != std::string_view::npos;) {
        views_.push_back(line.substr(start, hit - start));
        start = hit + separator_.size();
    }
    views_.push_back(line.substr(start));
}

// The splitter's rules: a quote flips the quoted state, except that inside quotes a doubled
// quote stands for one quote of the value; a separator outside quotes ends the field. The
// value gathers the stretches between the dropped quotes.
void LineFields::splitQuoted(std::string_view line, char sep)
{
    constexpr char quote = '"';
    const char *const base = line.data();
    const std::size_t size = line.size();
    // Every character goes into at most one value: the views into the buffer never move.
    buffer_.clear();
    buffer_.reserve(size);

    std::size_t runBegin = 0;
    std::size_t runEnd = 0;
    bool hasRun = false;
    std::size_t built = std::string::npos; // where the value starts in the buffer, once built
    auto take = [&](std::size_t from, std::size_t to) {
        if (built != std::string::npos) {
            buffer_.append(base + from, to - from);
        } else if (!hasRun) {
            runBegin = from;
            runEnd = to;
            hasRun = true;
        } else if (from == runEnd) {
            runEnd = to;
        } else {
            built = buffer_.size();
            buffer_.append(base + runBegin, runEnd - runBegin);
            buffer_.append(base + from, to - from);
        }
    };
    auto endField = [&](std::size_t end) {
        ends_.push_back(end);
        if (built != std::string::npos)
            views_.emplace_back(buffer_.data() + built, buffer_.size() - built);
        else if (hasRun)
            views_.emplace_back(base + runBegin, runEnd - runBegin);
        else
            views_.emplace_back();
        hasRun = false;
        built = std::string::npos;
    };

    bool inQuotes = false;
    std::size_t p = 0;
    while (p < size) {
        // At the start of a field outside quotes: a field without a quote character is the
        // stretch up to the next separator.
        if (!inQuotes && !hasRun) {
            const std::size_t found = findEither(line.substr(p), sep, quote);
            const std::size_t stop = found == std::string_view::npos ? size : p + found;
            if (stop == size) {
                views_.emplace_back(base + p, stop - p);
                ends_.push_back(stop);
                return;
            }
            if (base[stop] == sep) {
                views_.emplace_back(base + p, stop - p);
                ends_.push_back(stop);
                p = stop + 1;
                if (p == size) {
                    views_.emplace_back(); // the line ends with a separator
                    ends_.push_back(size);
                    return;
                }
                continue;
            }
        }
        const char c = base[p];
        if (c == quote) {
            if (inQuotes && p + 1 < size && base[p + 1] == quote) {
                take(p, p + 1);
                p += 2;
            } else {
                inQuotes = !inQuotes;
                ++p;
            }
        } else if (c == sep && !inQuotes) {
            endField(p);
            ++p;
        } else {
            // Inside quotes only a quote ends the stretch; outside, a quote or a separator.
            std::size_t q = p + 1;
            if (inQuotes) {
                const void *next = std::memchr(base + q, quote, size - q);
                q = next ? std::size_t(static_cast<const char *>(next) - base) : size;
            } else {
                while (q < size && base[q] != quote && base[q] != sep)
                    ++q;
            }
            take(p, q);
            p = q;
        }
    }
    endField(size);
}

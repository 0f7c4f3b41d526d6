#include "fieldcounter.h"

#include "newcsv.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

FieldCounter::FieldCounter(std::string_view separator, std::string_view quote)
    : separator_(separator), quote_(quote), separatorUsable_(isSingleCharacter(separator)),
      quoteUsable_(isSingleCharacter(quote))
{
}

std::size_t FieldCounter::count(std::string_view line) const
{
    if (!separatorUsable_)
        return 1;
    if (separator_.size() == 1 && (!quoteUsable_ || quote_.size() == 1))
        return countBytes(line);
    return countGeneral(line);
}

namespace {

// The splitter's state machine, fed only with the positions of separators and quotes.
struct QuoteState
{
    const char *data;
    std::size_t size;
    char quote;
    bool inQuotes = false;
    std::size_t skipBelow = 0; // the second quote of a doubled pair is no event of its own
    std::size_t separators = 0;

    // True when the event was a separator that ends a field.
    bool event(std::size_t pos)
    {
        if (pos < skipBelow)
            return false;
        if (data[pos] == quote) {
            // The quote test comes first, as in the splitter, so a separator equal to the
            // quote character acts as a quote.
            if (inQuotes && pos + 1 < size && data[pos + 1] == quote)
                skipBelow = pos + 2;
            else
                inQuotes = !inQuotes;
            return false;
        }
        if (inQuotes)
            return false;
        ++separators;
        return true;
    }
};

} // namespace

std::size_t FieldCounter::countBytes(std::string_view line) const
{
    const char sep = separator_[0];
    const bool quoting = quoteUsable_;
    // Only separator and quote positions reach the state machine, so without a quote
    // character any byte other than the separator stands in for it harmlessly.
    const char quote = quoting ? quote_[0] : static_cast<char>(sep ^ 1);
    QuoteState state{line.data(), line.size(), quote};
    std::size_t pos = 0;
    const std::size_t size = line.size();

#if defined(__SSE2__)
    const __m128i sepv = _mm_set1_epi8(sep);
    const __m128i quotev = _mm_set1_epi8(quote);
    for (; pos + 16 <= size; pos += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line.data() + pos));
        const auto sepMask = std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(block, sepv)));
        const auto quoteMask =
            quoting ? std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quotev))) : 0u;
        if (quoteMask == 0 && !state.inQuotes) {
            state.separators += std::size_t(std::popcount(sepMask));
            continue;
        }
        for (std::uint32_t events = sepMask | quoteMask; events != 0; events &= events - 1)
            state.event(pos + std::size_t(std::countr_zero(events)));
    }
#endif
    for (; pos < size; ++pos) {
        const char c = line[pos];
        if (c == sep || (quoting && c == quote))
            state.event(pos);
    }
    return state.separators + 1;
}

std::optional<FieldCounter::Span> FieldCounter::span(std::string_view line, std::size_t index) const
{
    if (!separatorUsable_)
        return index == 0 ? std::optional<Span>(Span{0, line.size()}) : std::nullopt;
    if (separator_.size() == 1 && (!quoteUsable_ || quote_.size() == 1))
        return spanBytes(line, index);
    return spanGeneral(line, index);
}

std::optional<FieldCounter::Span> FieldCounter::spanBytes(std::string_view line, std::size_t index) const
{
    const char sep = separator_[0];
    const bool quoting = quoteUsable_;
    const char quote = quoting ? quote_[0] : static_cast<char>(sep ^ 1);
    QuoteState state{line.data(), line.size(), quote};
    const std::size_t size = line.size();
    std::size_t begin = 0; // just after the separator that ends the field before
    // True once the separator ending the field is seen.
    auto reachesEnd = [&](std::size_t pos) {
        if (!state.event(pos))
            return false;
        if (state.separators == index)
            begin = pos + 1;
        return state.separators == index + 1;
    };
    std::size_t pos = 0;

#if defined(__SSE2__)
    const __m128i sepv = _mm_set1_epi8(sep);
    const __m128i quotev = _mm_set1_epi8(quote);
    for (; pos + 16 <= size; pos += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line.data() + pos));
        const auto sepMask = std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(block, sepv)));
        const auto quoteMask =
            quoting ? std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quotev))) : 0u;
        if (quoteMask == 0 && !state.inQuotes) {
            const auto separators = std::size_t(std::popcount(sepMask));
            // The block lies wholly before the field.
            if (state.separators + separators < index) {
                state.separators += separators;
                continue;
            }
        }
        for (std::uint32_t events = sepMask | quoteMask; events != 0; events &= events - 1) {
            const std::size_t at = pos + std::size_t(std::countr_zero(events));
            if (reachesEnd(at))
                return Span{begin, at};
        }
    }
#endif
    for (; pos < size; ++pos) {
        const char c = line[pos];
        if ((c == sep || (quoting && c == quote)) && reachesEnd(pos))
            return Span{begin, pos};
    }
    if (state.separators == index)
        return Span{begin, size};
    return std::nullopt;
}

std::optional<FieldCounter::Span> FieldCounter::spanGeneral(std::string_view line, std::size_t index) const
{
    const std::string_view sep = separator_;
    const std::string_view quote = quoteUsable_ ? std::string_view(quote_) : std::string_view();
    auto at = [&](std::size_t p, std::string_view what) {
        return !what.empty() && line.size() - p >= what.size() &&
               std::memcmp(line.data() + p, what.data(), what.size()) == 0;
    };
    bool inQuotes = false;
    std::size_t separators = 0;
    std::size_t begin = 0;
    std::size_t p = 0;
    while (p < line.size()) {
        if (at(p, quote)) {
            if (inQuotes && at(p + quote.size(), quote)) {
                p += 2 * quote.size();
                continue;
            }
            inQuotes = !inQuotes;
            p += quote.size();
        } else if (!inQuotes && at(p, sep)) {
            if (separators == index)
                return Span{begin, p};
            ++separators;
            p += sep.size();
            if (separators == index)
                begin = p;
        } else {
            ++p;
        }
    }
    if (separators == index)
        return Span{begin, line.size()};
    return std::nullopt;
}

// Separator or quote of several UTF-8 bytes: compared as byte sequences, as the splitter
// does. A lead byte never occurs inside a character, so matches start on boundaries.
std::size_t FieldCounter::countGeneral(std::string_view line) const
{
    const std::string_view sep = separator_;
    const std::string_view quote = quoteUsable_ ? std::string_view(quote_) : std::string_view();
    auto at = [&](std::size_t p, std::string_view what) {
        return !what.empty() && line.size() - p >= what.size() &&
               std::memcmp(line.data() + p, what.data(), what.size()) == 0;
    };
    bool inQuotes = false;
    std::size_t separators = 0;
    std::size_t p = 0;
    while (p < line.size()) {
        if (at(p, quote)) {
            if (inQuotes && at(p + quote.size(), quote)) {
                p += 2 * quote.size();
                continue;
            }
            inQuotes = !inQuotes;
            p += quote.size();
        } else if (!inQuotes && at(p, sep)) {
            ++separators;
            p += sep.size();
        } else {
            ++p;
        }
    }
    return separators + 1;
}

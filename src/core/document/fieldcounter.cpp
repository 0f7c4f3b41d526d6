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

// Runs the state machine over the separator and quote bytes of line, in order. visit(pos)
// sees each of them and ends the scan by returning true. A 16-byte block without a quote,
// met outside quotes, is first offered whole to skipBlock(separators), which may take it as
// counted. Gives the position where visit ended the scan, or npos.
template <class SkipBlock, class Visit>
std::size_t scanBytes(std::string_view line, char sep, bool quoting, QuoteState &state,
                      SkipBlock skipBlock, Visit visit)
{
    const char quote = state.quote;
    const std::size_t size = line.size();
    std::size_t pos = 0;
#if defined(__SSE2__)
    const __m128i sepv = _mm_set1_epi8(sep);
    const __m128i quotev = _mm_set1_epi8(quote);
    for (; pos + 16 <= size; pos += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line.data() + pos));
        const auto sepMask = std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(block, sepv)));
        const auto quoteMask =
            quoting ? std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quotev))) : 0u;
        if (quoteMask == 0 && !state.inQuotes && skipBlock(std::size_t(std::popcount(sepMask))))
            continue;
        for (std::uint32_t events = sepMask | quoteMask; events != 0; events &= events - 1) {
            const std::size_t at = pos + std::size_t(std::countr_zero(events));
            if (visit(at))
                return at;
        }
    }
#endif
    for (; pos < size; ++pos) {
        const char c = line[pos];
        if ((c == sep || (quoting && c == quote)) && visit(pos))
            return pos;
    }
    return std::string_view::npos;
}

// Separator or quote of several UTF-8 bytes: compared as byte sequences, as the splitter
// does. A lead byte never occurs inside a character, so matches start on boundaries.
// onSeparator(pos) sees every separator outside quotes and ends the walk by returning true;
// gives the position where it did, or npos.
template <class OnSeparator>
std::size_t walkGeneral(std::string_view line, std::string_view sep, std::string_view quote,
                        OnSeparator onSeparator)
{
    auto at = [&](std::size_t p, std::string_view what) {
        return !what.empty() && line.size() - p >= what.size() &&
               std::memcmp(line.data() + p, what.data(), what.size()) == 0;
    };
    bool inQuotes = false;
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
            if (onSeparator(p))
                return p;
            p += sep.size();
        } else {
            ++p;
        }
    }
    return std::string_view::npos;
}

} // namespace

FieldCounter::ByteState FieldCounter::byteState() const
{
    const char sep = separator_[0];
    // Only separator and quote positions reach the state machine, so without a quote
    // character any byte other than the separator stands in for it harmlessly.
    return {sep, quoteUsable_, quoteUsable_ ? quote_[0] : static_cast<char>(sep ^ 1)};
}

std::size_t FieldCounter::countBytes(std::string_view line) const
{
    const ByteState start = byteState();
    QuoteState state{line.data(), line.size(), start.quote};
    scanBytes(
        line, start.sep, start.quoting, state,
        [&](std::size_t separators) {
            state.separators += separators;
            return true;
        },
        [&](std::size_t pos) {
            state.event(pos);
            return false;
        });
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
    const ByteState start = byteState();
    QuoteState state{line.data(), line.size(), start.quote};
    std::size_t begin = 0; // just after the separator that ends the field before
    const std::size_t end = scanBytes(
        line, start.sep, start.quoting, state,
        [&](std::size_t separators) {
            // Skipped only when the block lies wholly before the field.
            if (state.separators + separators >= index)
                return false;
            state.separators += separators;
            return true;
        },
        [&](std::size_t pos) {
            if (!state.event(pos))
                return false;
            if (state.separators == index)
                begin = pos + 1;
            return state.separators == index + 1;
        });
    if (end != std::string_view::npos)
        return Span{begin, end};
    if (state.separators == index)
        return Span{begin, line.size()};
    return std::nullopt;
}

std::optional<FieldCounter::Span> FieldCounter::spanGeneral(std::string_view line, std::size_t index) const
{
    std::size_t separators = 0;
    std::size_t begin = 0;
    const std::size_t end = walkGeneral(line, separator_, generalQuote(), [&](std::size_t pos) {
        if (separators == index)
            return true;
        ++separators;
        if (separators == index)
            begin = pos + separator_.size();
        return false;
    });
    if (end != std::string_view::npos)
        return Span{begin, end};
    if (separators == index)
        return Span{begin, line.size()};
    return std::nullopt;
}

std::size_t FieldCounter::countGeneral(std::string_view line) const
{
    std::size_t separators = 0;
    walkGeneral(line, separator_, generalQuote(), [&](std::size_t) {
        ++separators;
        return false;
    });
    return separators + 1;
}

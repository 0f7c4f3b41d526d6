#include "fieldcounter.h"

#include "newcsv.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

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
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    if (separator_.size() == 1 && (!quoteUsable_ || quote_.size() == 1))
        return scanBytes(line, nullptr, all) + 1;
    return scanGeneral(line, nullptr, all) + 1;
}

void FieldCounter::separatorOffsets(std::string_view line, std::size_t limit,
                                    std::vector<std::uint32_t> &offsets) const
{
    offsets.clear();
    if (!separatorUsable_ || limit == 0)
        return;
    if (separator_.size() == 1 && (!quoteUsable_ || quote_.size() == 1))
        scanBytes(line, &offsets, limit);
    else
        scanGeneral(line, &offsets, limit);
}

std::optional<FieldCounter::Span> FieldCounter::span(std::string_view line, std::size_t index) const
{
    // The separators before the field and the one after it; kept per thread, so reading a
    // field of every line allocates nothing.
    thread_local std::vector<std::uint32_t> offsets;
    separatorOffsets(line, index + 1, offsets);
    if (offsets.size() < index)
        return std::nullopt;
    const std::size_t begin = index == 0 ? 0 : offsets[index - 1] + separator_.size();
    const std::size_t end = offsets.size() > index ? offsets[index] : line.size();
    return Span{begin, end};
}

namespace {

// The splitter's state machine, fed only with the positions of separators and quotes.
struct QuoteState
{
    const char *data;
    std::size_t size;
    char quote;
    bool inQuotes = false;
    std::vector<std::uint32_t> *offsets; // where separators are recorded, when wanted
    std::size_t limit;                    // stop counting after this many separators
    std::size_t skipBelow = 0; // the second quote of a doubled pair is no event of its own
    std::size_t separators = 0;

    bool done() const { return separators >= limit; }
    void separatorAt(std::size_t pos)
    {
        if (offsets)
            offsets->push_back(std::uint32_t(pos));
        ++separators;
    }
    void event(std::size_t pos)
    {
        if (pos < skipBelow || done())
            return;
        if (data[pos] == quote) {
            // The quote test comes first, as in the splitter, so a separator equal to the
            // quote character acts as a quote.
            if (inQuotes && pos + 1 < size && data[pos + 1] == quote)
                skipBelow = pos + 2;
            else
                inQuotes = !inQuotes;
        } else if (!inQuotes) {
            separatorAt(pos);
        }
    }
};

} // namespace

std::size_t FieldCounter::scanBytes(std::string_view line, std::vector<std::uint32_t> *offsets,
                                    std::size_t limit) const
{
    const char sep = separator_[0];
    const bool quoting = quoteUsable_;
    // Only separator and quote positions reach the state machine, so without a quote
    // character any byte other than the separator stands in for it harmlessly.
    const char quote = quoting ? quote_[0] : static_cast<char>(sep ^ 1);
    QuoteState state{line.data(), line.size(), quote, false, offsets, limit};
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
        if (quoteMask == 0 && !state.inQuotes && !offsets &&
            state.separators + std::size_t(std::popcount(sepMask)) < limit) {
            state.separators += std::size_t(std::popcount(sepMask));
            continue;
        }
        for (std::uint32_t events = sepMask | quoteMask; events != 0; events &= events - 1)
            state.event(pos + std::size_t(std::countr_zero(events)));
        if (state.done())
            return state.separators;
    }
#endif
    for (; pos < size && !state.done(); ++pos) {
        const char c = line[pos];
        if (c == sep || (quoting && c == quote))
            state.event(pos);
    }
    return state.separators;
}

// Separator or quote of several UTF-8 bytes: compared as byte sequences, as the splitter
// does. A lead byte never occurs inside a character, so matches start on boundaries.
std::size_t FieldCounter::scanGeneral(std::string_view line, std::vector<std::uint32_t> *offsets,
                                      std::size_t limit) const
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
    while (p < line.size() && separators < limit) {
        if (at(p, quote)) {
            if (inQuotes && at(p + quote.size(), quote)) {
                p += 2 * quote.size();
                continue;
            }
            inQuotes = !inQuotes;
            p += quote.size();
        } else if (!inQuotes && at(p, sep)) {
            if (offsets)
                offsets->push_back(std::uint32_t(p));
            ++separators;
            p += sep.size();
        } else {
            ++p;
        }
    }
    return separators;
}

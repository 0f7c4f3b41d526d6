#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first position of byte a or byte b in text, or npos. Fields are short, so this looks at
// sixteen bytes at a time where it can and at single bytes for the rest, instead of two
// library scans of a few bytes each.
inline std::size_t findEither(std::string_view text, char a, char b)
{
    const char *const data = text.data();
    const std::size_t size = text.size();
    std::size_t pos = 0;
#if defined(__SSE2__)
    const __m128i av = _mm_set1_epi8(a);
    const __m128i bv = _mm_set1_epi8(b);
    for (; pos + 16 <= size; pos += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + pos));
        const auto mask = std::uint32_t(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, av), _mm_cmpeq_epi8(block, bv))));
        if (mask != 0)
            return pos + std::size_t(std::countr_zero(mask));
    }
#endif
    for (; pos < size; ++pos)
        if (data[pos] == a || data[pos] == b)
            return pos;
    return std::string_view::npos;
}

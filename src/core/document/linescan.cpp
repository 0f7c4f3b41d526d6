/*
 * Splits a text buffer into line references and tests it for non-ASCII bytes, with AVX2 or SSE2 on
 * x86 and a byte loop elsewhere. Indexer keeps where the current line began; the vector paths find
 * CR and LF bytes 32 or 16 at a time and pass each to lineBreak, then the byte loop takes the tail
 * and finish adds a last line that has no break. On x86 the AVX2 test runs once per process.
 */
#include "linescan.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TABVOU_X86 1
#endif

namespace {

// The references point into text itself, so text must outlive refs.
struct Indexer
{
    const char *text;
    std::size_t size;
    HugeArray<LineStore::Ref> &refs;
    std::size_t lineStart = 0;

    // Handles a CR or LF at position i; returns the position to continue after it.
    std::size_t lineBreak(std::size_t i)
    {
        // A Ref holds its length in 32 bits, so a longer line is rejected instead of cut short.
        const std::size_t length = i - lineStart;
        if (length > UINT32_MAX)
            throw std::length_error("a line is longer than 4 GiB");
        refs.push_back(LineStore::Ref{text + lineStart, std::uint32_t(length), 0});
        std::size_t next = i + 1;
        // CR followed by LF is one break: in "a\r\nb" the CR at 1 gives next 3, so the second line
        // starts at b.
        if (text[i] == '\r' && next < size && text[next] == '\n')
            ++next;
        lineStart = next;
        return next;
    }

    void scalarFrom(std::size_t i)
    {
        while (i < size) {
            const char c = text[i];
            if (c == '\n' || c == '\r')
                i = lineBreak(i);
            else
                ++i;
        }
    }

    void finish()
    {
        // Only text after the last break forms a line; a text ending in a break leaves lineStart
        // at size and adds no empty line.
        if (lineStart < size) {
            const std::size_t length = size - lineStart;
            if (length > UINT32_MAX)
                throw std::length_error("a line is longer than 4 GiB");
            refs.push_back(LineStore::Ref{text + lineStart, std::uint32_t(length), 0});
        }
    }

#ifdef TABVOU_X86
    __attribute__((target("avx2"))) void avx2()
    {
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i cr = _mm256_set1_epi8('\r');
        std::size_t i = 0;
        while (i + 32 <= size) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i));
            std::uint32_t mask = std::uint32_t(
                _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v, cr))));
            const std::size_t blockEnd = i + 32;
            while (mask) {
                // The lowest set bit comes first, so breaks are handled in text order.
                const std::size_t pos = i + std::size_t(__builtin_ctz(mask));
                const std::size_t next = lineBreak(pos);
                // A CR LF pair consumes the LF too; drop every bit before the new start.
                if (next >= blockEnd) {
                    mask = 0;
                } else {
                    // Clearing the bits below next drops the handled break and an LF taken with
                    // its CR: a CR at bit 5 followed by LF gives next - i = 7, clearing bits 0 to
                    // 6.
                    const unsigned shift = unsigned(next - i);
                    mask &= ~((1u << shift) - 1u);
                }
                // next passes blockEnd only when the block ends in CR and the next block starts
                // with its LF; the next load then begins after that LF.
                if (next > blockEnd) {
                    i = next;
                    goto nextBlock;
                }
            }
            i = blockEnd;
        nextBlock:;
        }
        // The fewer than 32 bytes left go through the byte loop, so no load reads past size.
        scalarFrom(i);
    }

    // The same scan in 16-byte blocks, used when the CPU lacks AVX2.
    void sse2()
    {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        std::size_t i = 0;
        while (i + 16 <= size) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            std::uint32_t mask =
                std::uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
            const std::size_t blockEnd = i + 16;
            while (mask) {
                const std::size_t pos = i + std::size_t(__builtin_ctz(mask));
                const std::size_t next = lineBreak(pos);
                if (next >= blockEnd) {
                    mask = 0;
                } else {
                    mask &= ~((1u << unsigned(next - i)) - 1u);
                }
                if (next > blockEnd) {
                    i = next;
                    goto nextBlock;
                }
            }
            i = blockEnd;
        nextBlock:;
        }
        scalarFrom(i);
    }
#endif
};

#ifdef TABVOU_X86
bool haveAvx2()
{
    // The static keeps the CPU check from the first call.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

__attribute__((target("avx2"))) bool nonAsciiAvx2(const char *p, std::size_t n)
{
    std::size_t i = 0;
    __m256i acc = _mm256_setzero_si256();
    // Four 32-byte loads are ORed into acc per step, so one movemask tells whether any byte so far
    // had its high bit set.
    for (; i + 128 <= n; i += 128) {
        const auto *q = reinterpret_cast<const __m256i *>(p + i);
        acc = _mm256_or_si256(acc, _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(q), _mm256_loadu_si256(q + 1)),
                                                   _mm256_or_si256(_mm256_loadu_si256(q + 2), _mm256_loadu_si256(q + 3))));
        // Tested only when i is a multiple of 65536, so a non-ASCII byte early on ends the scan
        // soon without a test every step.
        if ((i & 0xFFFF) == 0 && _mm256_movemask_epi8(acc))
            return true;
    }
    if (_mm256_movemask_epi8(acc))
        return true;
    // Up to 127 trailing bytes are checked one at a time.
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return true;
    return false;
}
#endif

} // namespace

void indexLines(std::string_view text, HugeArray<LineStore::Ref> &refs)
{
    Indexer indexer{text.data(), text.size(), refs};
#ifdef TABVOU_X86
    if (haveAvx2())
        indexer.avx2();
    else
        indexer.sse2();
#else
    indexer.scalarFrom(0);
#endif
    indexer.finish();
}

bool hasNonAscii(std::string_view text)
{
#ifdef TABVOU_X86
    if (haveAvx2())
        return nonAsciiAvx2(text.data(), text.size());
#endif
    // The byte loop serves every build without AVX2.
    for (unsigned char c : text)
        if (c >= 0x80)
            return true;
    return false;
}

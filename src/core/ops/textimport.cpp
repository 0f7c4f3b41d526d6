#include "textimport.h"

#include "common/operationcontext.h"
#include "common/textutil.h"
#include "document/backup.h"
#include "document/linescan.h"
#include "document/textwriter.h"

#include "common/bytescan.h"

#include <QFileInfo>

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The byte after the character that starts at byte i of s. A byte that does not start a
// well-formed UTF-8 sequence is a character of its own.
std::size_t nextUtf8Char(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t length = 1;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4;
    if (i + length > s.size())
        return i + 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return i + 1;
    return i + length;
}

// Walks a line by characters: the byte offset of character n, for n that never decrease up
// to a last one. Lines that are plain ASCII as far as that last character, most lines, are
// indexed by their bytes directly; the others are walked eight ASCII bytes at a time where
// they can be.
class CharCursor
{
public:
    CharCursor(std::string_view line, std::size_t lastChars)
        : line_(line), ascii_(!hasNonAscii(line.substr(0, std::min(lastChars, line.size()))))
    {
    }

    // The byte offset of character chars (counted from 0); the line's end when it is shorter.
    std::size_t seek(std::size_t chars)
    {
        if (ascii_)
            return std::min(chars, line_.size());
        const std::size_t size = line_.size();
        while (index_ < chars && byte_ < size) {
            // The ASCII bytes before the next other one go in one step, up to eight at a time.
            std::size_t ascii = static_cast<unsigned char>(line_[byte_]) < 0x80 ? 1 : 0;
            if (size - byte_ >= 8) {
                std::uint64_t word;
                std::memcpy(&word, line_.data() + byte_, 8);
                const std::uint64_t high = word & 0x8080808080808080ULL;
                if constexpr (std::endian::native == std::endian::little)
                    ascii = high ? std::size_t(std::countr_zero(high)) / 8 : 8;
                else
                    ascii = high ? std::size_t(std::countl_zero(high)) / 8 : 8;
            }
            if (ascii > 0) {
                const std::size_t step = std::min(ascii, chars - index_);
                byte_ += step;
                index_ += step;
                continue;
            }
            byte_ = nextUtf8Char(line_, byte_);
            ++index_;
        }
        return byte_;
    }

private:
    std::string_view line_;
    bool ascii_;
    std::size_t byte_ = 0;
    std::size_t index_ = 0;
};

// Where the k-th inserted separator (position positions[k] in the marked row) cuts a line
// without separators: after positions[k] - 1 - k of its characters.
std::size_t cutBoundary(std::span<const int> positions, std::size_t k)
{
    return std::size_t(positions[k]) - 1 - k;
}

// The characters before the last cut: a line that is ASCII that far is cut at its bytes.
std::size_t lastBoundary(std::span<const int> positions)
{
    return positions.empty() ? 0 : cutBoundary(positions, positions.size() - 1);
}

// The most bytes a line of size bytes becomes once cut: every piece quoted with each of its
// bytes a doubled quote, and the separators between the pieces.
std::size_t cutBound(std::size_t size, std::span<const int> positions, std::string_view separator)
{
    return 2 * size + 2 * (positions.size() + 1) + positions.size() * separator.size();
}

// Writes a piece (not yet trimmed) of a line as a field of a line whose separator is the
// single byte separator, the way the record writer writes it without quote mode: trimmed,
// and quoted with its quotes doubled only when it holds the separator or a quote. dst has
// room for twice the bytes from begin to lineEnd and two more.
char *writePlainField(char *dst, const char *begin, const char *end, const char *lineEnd, char separator)
{
#if defined(__SSE2__)
    // A piece of up to sixteen bytes with sixteen bytes of its line to read: trimmed and
    // looked at in one step. The sixteen bytes copied at once fit in dst's room.
    const auto pieceSize = std::size_t(end - begin);
    if (pieceSize <= 16 && lineEnd - begin >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(begin));
        const __m128i blank = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-1)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8(33)));
        const std::uint32_t inPiece = (std::uint32_t(1) << pieceSize) - 1;
        const std::uint32_t filled = ~std::uint32_t(_mm_movemask_epi8(blank)) & inPiece;
        if (filled == 0)
            return dst;
        const auto first = unsigned(std::countr_zero(filled));
        const auto last = unsigned(31 - std::countl_zero(filled));
        const std::uint32_t kept = ((std::uint32_t(2) << last) - 1) & ~((std::uint32_t(1) << first) - 1);
        const auto quotes = std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')))) & kept;
        const auto separators =
            std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(separator)))) & kept;
        const std::size_t size = last + 1 - first;
        if (first == 0 && quotes == 0) {
            if (separators == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), bytes);
                return dst + size;
            }
            dst[0] = '"';
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 1), bytes);
            dst[size + 1] = '"';
            return dst + size + 2;
        }
        begin += first;
        end = begin + size;
    }
#endif
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    const std::size_t size = std::size_t(end - begin);
    const std::size_t hit = findEither(std::string_view(begin, size), separator, '"');
    if (hit == std::string_view::npos) {
        std::memcpy(dst, begin, size);
        return dst + size;
    }
    *dst++ = '"';
    std::memcpy(dst, begin, hit);
    dst += hit;
    for (const char *p = begin + hit; p < end; ++p) {
        *dst++ = *p;
        if (*p == '"')
            *dst++ = '"';
    }
    *dst++ = '"';
    return dst;
}

// The fixed-width cut written at dst, which has room for cutBound() bytes. Every piece is
// trimmed, whatever the writer options say. Plain fields with a one-byte separator, what
// nearly every import uses, are written here directly; the other cases go through the record
// writer (scratch holds the field meanwhile).
char *cutInto(char *dst, std::string_view line, std::span<const int> positions, std::string_view separator,
              const WriteOptions &options, std::string &scratch)
{
    const bool plain = !options.dq && separator.size() == 1;
    CharCursor cursor(line, lastBoundary(positions));
    std::size_t from = 0;
    for (std::size_t k = 0; k <= positions.size(); ++k) {
        const std::size_t to = k < positions.size() ? cursor.seek(cutBoundary(positions, k)) : line.size();
        if (plain) {
            if (k > 0)
                *dst++ = separator[0];
            dst = writePlainField(dst, line.data() + from, line.data() + to, line.data() + line.size(),
                                  separator[0]);
        } else {
            if (k > 0) {
                std::memcpy(dst, separator.data(), separator.size());
                dst += separator.size();
            }
            scratch.clear();
            appendField(scratch, trimBlanks(line.substr(from, to - from)), separator, options);
            std::memcpy(dst, scratch.data(), scratch.size());
            dst += scratch.size();
        }
        from = to;
    }
    return dst;
}

// The line with its blanks inserted, written at dst, which has room for line.size() +
// positions.size() bytes.
char *insertBlanksInto(char *dst, std::string_view line, std::span<const int> positions)
{
    CharCursor cursor(line, lastBoundary(positions));
    std::size_t from = 0;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const std::size_t to = cursor.seek(cutBoundary(positions, k));
        std::memcpy(dst, line.data() + from, to - from);
        dst += to - from;
        *dst++ = ' ';
        from = to;
    }
    std::memcpy(dst, line.data() + from, line.size() - from);
    return dst + line.size() - from;
}

// The lines an import builds, written one after the other into one chunk: no chunk or index
// growth per line. Nothing lies between them, so they take no more memory than their text.
class ChunkBuilder
{
public:
    ChunkBuilder(std::size_t lines, std::size_t bytes) : chunk_(std::make_shared<TextChunk>())
    {
        chunk_->memory.allocate(std::max<std::size_t>(bytes, 64));
        refs_.reserve(lines);
    }

    // Where the next line goes, with room for at least size bytes. When the chunk grows and
    // moves, the lines already in it are pointed at their new place.
    char *room(std::size_t size)
    {
        HugeMemory &memory = chunk_->memory;
        const std::size_t needed = used_ + size;
        if (needed > memory.capacity()) {
            const auto oldBase = reinterpret_cast<std::uintptr_t>(memory.data());
            memory.grow(std::max(needed, memory.capacity() + memory.capacity() / 2), used_);
            for (LineStore::Ref &r : refs_)
                r.data = memory.data() + (reinterpret_cast<std::uintptr_t>(r.data) - oldBase);
        }
        return memory.data() + used_;
    }
    // The line written at room() ends at end.
    void add(const char *end)
    {
        const char *begin = chunk_->memory.data() + used_;
        const auto size = std::size_t(end - begin);
        if (size > UINT32_MAX)
            throw std::length_error("a line is longer than 4 GiB");
        refs_.push_back(LineStore::Ref{begin, std::uint32_t(size), 0});
        used_ += size;
    }
    LineStore take()
    {
        chunk_->used = used_;
        LineStore lines;
        lines.adopt(std::move(chunk_), std::move(refs_));
        return lines;
    }

private:
    std::shared_ptr<TextChunk> chunk_;
    HugeArray<LineStore::Ref> refs_;
    std::size_t used_ = 0;
};

} // namespace

QString ImportText::refusal(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Delimited:
        return selectStartRow();
    case ImportKind::Blanks:
        return selectRows();
    case ImportKind::FixedWidth:
        return setSeparator();
    case ImportKind::Crippled:
        return rowNotInFile();
    }
    return setSeparator();
}

ImportPositions separatorPositions(std::string_view row, std::string_view separator)
{
    ImportPositions positions;
    if (separator.empty())
        return positions;
    int position = 1;
    for (std::size_t i = 0; i < row.size(); ++position) {
        const std::size_t next = nextUtf8Char(row, i);
        if (row.substr(i, next - i) == separator)
            positions.push_back(position);
        i = next;
    }
    return positions;
}

ImportPositions blankPositions(std::string_view row)
{
    return separatorPositions(trimBlanks(row), " ");
}

std::optional<ImportPositions> parsePositions(const QString &text)
{
    ImportPositions positions;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int p = part.toInt(&ok);
        // Digits only: "+5" and "5.0" are no positions a user marks.
        const bool digits = std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (!ok || !digits || p < 1 || (!positions.empty() && p <= positions.back()))
            return std::nullopt;
        positions.push_back(p);
    }
    if (positions.empty())
        return std::nullopt;
    return positions;
}

void insertBlanks(std::string &out, std::string_view line, std::span<const int> positions)
{
    const std::size_t at = out.size();
    out.resize(at + line.size() + positions.size());
    out.resize(std::size_t(insertBlanksInto(out.data() + at, line, positions) - out.data()));
}

void cutFixedWidth(std::string &out, std::string_view line, std::span<const int> positions,
                   std::string_view separator, const WriteOptions &options)
{
    std::string scratch;
    const std::size_t at = out.size();
    out.resize(at + cutBound(line.size(), positions, separator));
    out.resize(std::size_t(cutInto(out.data() + at, line, positions, separator, options, scratch) - out.data()));
}

std::vector<int> fieldEnds(std::span<const int> positions)
{
    std::vector<int> ends;
    ends.reserve(positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k)
        ends.push_back(int(cutBoundary(positions, k)));
    return ends;
}

std::optional<LineStore> importLines(LineStore &&work, const ImportRequest &request,
                                     OperationContext &context)
{
    const std::size_t first = std::size_t(std::max(request.startRow, 1) - 1);
    if (request.kind == ImportKind::Delimited || request.kind == ImportKind::Crippled) {
        LineStore lines = std::move(work);
        if (first > 0)
            lines.erase(0, std::min(first, lines.size()));
        return lines;
    }
    const std::size_t count = work.size();
    const std::size_t lineCount = count > first ? count - first : 0;
    const bool blanks = request.kind == ImportKind::Blanks;
    const std::span<const int> positions = request.positions;
    // A first guess at the size of the new text; the chunk grows when quoting makes it larger.
    const std::size_t perLine = positions.size() * (blanks ? 1 : request.separator.size());
    ChunkBuilder builder(lineCount, work.textBytes() + work.textBytes() / 16 + lineCount * perLine);
    std::string scratch;
    for (std::size_t i = first; i < count; ++i) {
        if (context.stopRequested())
            return std::nullopt;
        context.progress(qint64(i), qint64(count));
        const std::string_view line = work.line(i);
        if (blanks) {
            builder.add(insertBlanksInto(builder.room(line.size() + positions.size()), line, positions));
        } else {
            char *dst = builder.room(cutBound(line.size(), positions, request.separator));
            builder.add(cutInto(dst, line, positions, request.separator, request.options, scratch));
        }
    }
    context.progress(qint64(count), qint64(count));
    return builder.take();
}

bool replaceRow(LineStore &lines, int row, std::string_view text)
{
    if (row < 1 || std::size_t(row) > lines.size())
        return false;
    lines.set(std::size_t(row - 1), text);
    return true;
}

ImportWrite writeImportFile(const QString &path, const LineStore &lines, TextEncoding encoding,
                            const CodePage &ansi, int numberOfBackups, BackupFailure onBackupFailure)
{
    ImportWrite result;
    QString backup;
    if (QFileInfo::exists(path)) {
        switch (MaakBackUp(path, numberOfBackups, &backup)) {
        case BackupResult::NotWanted:
            backup.clear();
            break;
        case BackupResult::Planned:
            break;
        case BackupResult::Failed:
            result.backupFailed = true;
            backup.clear();
            if (onBackupFailure == BackupFailure::Refuse)
                return result;
            break;
        }
    }
    // Every encoding gets its byte order mark; the ones without a mark have an empty one.
    // The backup is made by the write, only when the new content replaces the old.
    bool backupFailed = false;
    result.written = WriteLinesEncoded(path, {&lines}, encoding, true, ansi, &result.error, backup, &backupFailed);
    if (!result.written && backupFailed) {
        // The target is as it was. Without a backup it is written only when the caller
        // would rather have the file than its backup.
        result.backupFailed = true;
        if (onBackupFailure == BackupFailure::Ignore) {
            result.error.clear();
            result.written = WriteLinesEncoded(path, {&lines}, encoding, true, ansi, &result.error);
        }
    }
    return result;
}

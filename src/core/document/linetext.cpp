/*
 * Builds line stores by copying or converting text into one fresh chunk and indexing it with the
 * loader's line scanner, so each line is a slice of that chunk. It also writes a store back out
 * with a line feed after every line.
 */
#include "linetext.h"

#include "encoding.h"
#include "linescan.h"

#include <QSysInfo>

#include <cstring>

namespace {

// The lines of the text in chunk: slices of it, as for a loaded file.
LineStore linesOfChunk(std::shared_ptr<TextChunk> chunk)
{
    LineStore lines;
    HugeArray<LineStore::Ref> refs;
    indexLines(std::string_view(chunk->memory.data(), chunk->used), refs);
    lines.adopt(std::move(chunk), std::move(refs));
    return lines;
}

} // namespace

LineStore linesFromText(std::string_view utf8)
{
    // Empty text returns early, so no chunk is allocated.
    if (utf8.empty())
        return LineStore();
    auto chunk = std::make_shared<TextChunk>();
    chunk->memory.allocate(utf8.size());
    std::memcpy(chunk->memory.data(), utf8.data(), utf8.size());
    chunk->used = utf8.size();
    return linesOfChunk(std::move(chunk));
}

LineStore linesFromUtf16(std::u16string_view text)
{
    if (text.empty())
        return LineStore();
    // The units are native-endian, so the converter is told the machine's byte order.
    const std::string_view bytes(reinterpret_cast<const char *>(text.data()), text.size() * 2);
    auto chunk = std::make_shared<TextChunk>();
    // The worst-case size is reserved; used is then set to the bytes actually written.
    chunk->memory.allocate(maxUtf8FromUtf16(bytes.size()));
    chunk->used = utf16ToUtf8(bytes, QSysInfo::ByteOrder == QSysInfo::BigEndian, chunk->memory.data());
    return linesOfChunk(std::move(chunk));
}

std::string joinLines(const LineStore &lines, LineOrder order)
{
    std::string text;
    // Text bytes plus one line feed per line is the exact final size: "ab" and "c" give 3 + 2 = 5.
    text.reserve(lines.textBytes() + lines.size());
    const std::size_t n = lines.size();
    for (std::size_t k = 0; k < n; ++k) {
        text.append(lines.line(order == LineOrder::AsStored ? k : n - 1 - k));
        text.push_back('\n');
    }
    return text;
}

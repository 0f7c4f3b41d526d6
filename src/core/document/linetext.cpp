#include "linetext.h"

#include "linescan.h"

#include <cstring>

LineStore linesFromText(std::string_view utf8)
{
    LineStore lines;
    if (utf8.empty())
        return lines;
    // One block holds the text; the lines are slices of it, as for a loaded file.
    auto chunk = std::make_shared<TextChunk>();
    chunk->memory.allocate(utf8.size());
    std::memcpy(chunk->memory.data(), utf8.data(), utf8.size());
    chunk->used = utf8.size();
    HugeArray<LineStore::Ref> refs;
    indexLines(std::string_view(chunk->memory.data(), utf8.size()), refs);
    lines.adopt(std::move(chunk), std::move(refs));
    return lines;
}

std::string joinLines(const LineStore &lines, LineOrder order)
{
    std::string text;
    text.reserve(lines.textBytes() + lines.size());
    const std::size_t n = lines.size();
    for (std::size_t k = 0; k < n; ++k) {
        text.append(lines.line(order == LineOrder::AsStored ? k : n - 1 - k));
        text.push_back('\n');
    }
    return text;
}

#pragma once

#include "hugememory.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An immutable block of UTF-8 text that lines point into. Bytes below `used` never change
// once written, so any number of line stores can share a chunk.
struct TextChunk
{
    HugeMemory memory;
    std::size_t used = 0;
};

// The open document as an ordered list of raw lines (UTF-8, without line breaks).
//
// The text lives in large shared chunks; each line is a reference (pointer and length)
// into one of them. Reading a line is a view without a copy. Changing a line appends the
// new text to this store's own append chunk and repoints the reference. Copying a store
// copies only the references and shares the chunks, which is how the undo snapshot is
// taken. When most of the text held is no longer referenced, the live lines are
// compacted into a fresh chunk so that memory of dropped lines is given back.
class LineStore
{
public:
    struct Ref
    {
        const char *data;
        std::uint32_t size;
        std::uint32_t reserved;
    };

    LineStore() = default;
    LineStore(const LineStore &other);
    LineStore &operator=(const LineStore &other);
    LineStore(LineStore &&other) noexcept;
    LineStore &operator=(LineStore &&other) noexcept;
    ~LineStore() = default;

    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    std::string_view line(std::size_t i) const { return {refs_[i].data, refs_[i].size}; }
    std::string_view operator[](std::size_t i) const { return line(i); }
    QString lineText(std::size_t i) const
    {
        const auto v = line(i);
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    std::string_view front() const { return line(0); }

    void set(std::size_t i, std::string_view text);
    void append(std::string_view text);
    void insert(std::size_t i, std::string_view text);
    void erase(std::size_t i, std::size_t count = 1);
    // Moves line `from` so that it ends up at index `to` (remove, then insert at `to`).
    void move(std::size_t from, std::size_t to);
    void clear();
    void reserve(std::size_t lines) { refs_.reserve(lines); }
    void swap(LineStore &other) noexcept;

    // Appends lines [first, first + count) of other without copying their text.
    void appendFrom(const LineStore &other, std::size_t first, std::size_t count);
    // Inserts all lines of other at index i without copying their text.
    void insertFrom(std::size_t i, const LineStore &other);

    // Total length of the lines in bytes, line breaks not counted.
    std::size_t textBytes() const { return liveBytes_; }
    // Bytes of text held in chunks, referenced or not (what compaction gives back).
    std::size_t heldBytes() const;

    // Loading: the lines are slices of one big chunk that the store then shares.
    void adopt(std::shared_ptr<TextChunk> chunk, HugeArray<Ref> refs);

private:
    const char *store(std::string_view text);
    void addChunk(const std::shared_ptr<TextChunk> &chunk);
    void mergeChunks(const LineStore &other);
    void maybeCompact();

    HugeArray<Ref> refs_;
    std::vector<std::shared_ptr<TextChunk>> chunks_;
    // The chunk this store appends to. Only the store that created it writes into it;
    // copies leave it behind, so shared chunks are never written again.
    TextChunk *append_ = nullptr;
    std::size_t liveBytes_ = 0;
    std::size_t appendedSinceCheck_ = 0;
};

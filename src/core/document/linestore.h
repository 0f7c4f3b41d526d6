#pragma once

#include "hugememory.h"

#include <QString>

#include <atomic>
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
// new text to this store's own append chunk and repoints the reference.
//
// The references themselves live in blocks of up to kBlockLines, shared copy-on-write
// between stores: copying a store (the undo levels) copies its table of blocks and shares
// both the blocks and the text chunks, and a later change copies only the blocks it
// touches. A store that was loaded or built from front to back keeps every block but the
// first and the last full, so line i is found with a shift and a mask; inserting or
// erasing in the middle splits blocks instead of moving every reference after it, and
// lines are then found through a small page directory.
//
// When most of the text held is no longer referenced, the live lines are compacted into a
// fresh chunk so that memory of dropped lines is given back.
class LineStore
{
public:
    struct Ref
    {
        const char *data;
        std::uint32_t size;
        std::uint32_t reserved;
    };

    static constexpr unsigned kBlockShift = 12;
    static constexpr std::size_t kBlockLines = std::size_t(1) << kBlockShift;

    LineStore() = default;
    LineStore(const LineStore &other);
    LineStore &operator=(const LineStore &other);
    LineStore(LineStore &&other) noexcept;
    LineStore &operator=(LineStore &&other) noexcept;
    ~LineStore();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view line(std::size_t i) const
    {
        const Ref &r = ref(i);
        return {r.data, r.size};
    }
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
    // Prepares room for `lines` lines in all, so that a store built by appending gets its
    // index in a few large allocations.
    void reserve(std::size_t lines);
    void swap(LineStore &other) noexcept;

    // Appends lines [first, first + count) of other without copying their text; whole
    // blocks of other are shared rather than copied where they line up.
    void appendFrom(const LineStore &other, std::size_t first, std::size_t count);
    // Inserts all lines of other at index i without copying their text or their index.
    void insertFrom(std::size_t i, const LineStore &other);

    // Total length of the lines in bytes, line breaks not counted.
    std::size_t textBytes() const { return liveBytes_; }
    // Bytes of text held in chunks, referenced or not (what compaction gives back).
    std::size_t heldBytes() const;
    // The lines as one text, a separator byte between each two (none after the last).
    QByteArray joined(char separator) const;

    // Names the content: a copy has the same version as its original until either changes,
    // and every change gives a version no store had before.
    std::uint64_t version() const;

    // One piece of memory a store holds: a text chunk or an index block. Stores that share
    // a piece report the same owner, so the memory held by a group of stores and not by
    // another can be worked out.
    struct Holding
    {
        const void *owner;
        std::size_t bytes;
    };
    void collectHoldings(std::vector<Holding> &out) const;

    // Loading: the lines are slices of one big chunk that the store then shares.
    void adopt(std::shared_ptr<TextChunk> chunk, HugeArray<Ref> refs);

private:
    struct Block;
    struct Slab;
    // A run of consecutive lines: `size` references starting at `data` inside `block`.
    struct Piece
    {
        Ref *data;
        std::uint32_t size;
        // Index shift of this piece when the store is uniform: the first piece may be
        // short (lines erased at the top); every other piece then starts on a multiple of
        // kBlockLines once this is added.
        std::uint32_t lead;
        Block *block;
        std::size_t bytes; // text bytes of the piece's lines
    };
    static constexpr std::size_t kBlockMask = kBlockLines - 1;

    const Ref &ref(std::size_t i) const
    {
        if (uniform_) [[likely]] {
            const std::size_t t = i + lead_;
            const Piece &p = pieces_[t >> kBlockShift];
            return p.data[(t & kBlockMask) - p.lead];
        }
        return refScattered(i);
    }
    const Ref &refScattered(std::size_t i) const;
    // The piece holding line i and the line's place in it.
    void locate(std::size_t i, std::size_t &piece, std::size_t &at) const;

    const char *store(std::string_view text);
    void addChunk(const std::shared_ptr<TextChunk> &chunk);
    void mergeChunks(const LineStore &other);
    void maybeCompact();
    void touch() { version_.store(0, std::memory_order_relaxed); }

    Block *newBlock(std::size_t capacity);
    // A block's worth of references from this store's slab; a new slab when it is used up.
    Ref *carve();
    void newSlab(std::size_t blocks);
    // The capacity for a block of `lines`: only a store of one piece starts small.
    std::size_t capacityFor(std::size_t lines, bool onlyPiece) const;
    static void retain(Block *block);
    static void release(Block *block);
    static bool exclusive(const Piece &piece);
    void releaseAll();
    void releaseSlab();
    // Makes piece k the only user of its block (copying it when shared) and returns its
    // references, ready to be written.
    Ref *writable(std::size_t k);
    // Replaces piece k by a copy in a block of its own with room for at least `lines`.
    void rehome(std::size_t k, std::size_t lines);
    // The last piece with room for more lines after it, a new one when it is full.
    Piece &tailWithRoom(std::size_t wanted);
    void appendRefs(const Ref *refs, std::size_t count);
    void insertRefs(std::size_t i, const Ref *refs, std::size_t count);
    void eraseLines(std::size_t i, std::size_t count);
    // Splits piece k before its line `at`; both halves share the block.
    void splitPiece(std::size_t k, std::size_t at);
    // Joins small neighbours of piece k so that edits in the middle do not leave a trail
    // of tiny pieces. Returns the index the piece at k moved to.
    std::size_t tidy(std::size_t k);
    // Recomputes the layout after pieces were added, removed or resized anywhere.
    void reindex();
    // Brings the directory up to date after lines were added at the end.
    void extendIndex();

    std::vector<Piece> pieces_;
    std::size_t size_ = 0;
    bool uniform_ = true;
    std::size_t lead_ = 0;
    // Only while not uniform: the first line of every piece (and the line count at the
    // end), and for every kBlockLines lines the piece holding the first of them.
    std::vector<std::size_t> starts_;
    std::vector<std::uint32_t> directory_;

    std::vector<std::shared_ptr<TextChunk>> chunks_;
    // The chunk this store appends to. Only the store that created it writes into it;
    // copies leave it behind, so shared chunks are never written again.
    TextChunk *append_ = nullptr;
    // Where this store cuts new full blocks from; like the append chunk, not shared.
    Slab *slab_ = nullptr;
    std::size_t nextSlabBlocks_ = 1;
    std::size_t liveBytes_ = 0;
    std::size_t appendedSinceCheck_ = 0;
    mutable std::atomic<std::uint64_t> version_{0};
};

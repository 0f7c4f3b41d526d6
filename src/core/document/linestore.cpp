/*
 * Keeps a document's lines as references into text chunks, grouped in pieces over
 * reference-counted blocks so that copies share most memory. A piece is a run of references inside
 * one block; a block may be shared by pieces of several stores and is written in place only while
 * one piece uses it, so writable and rehome copy it first. Full blocks are cut from slabs; a store
 * whose middle pieces are all full finds lines by arithmetic, others through starts_ and
 * directory_. Changes append text to chunks, and maybeCompact copies the live text into one chunk
 * once dead text dominates.
 */
#include "linestore.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {
// Append chunks start at 64 KiB and double with each new one up to 64 MiB; a longer line gets a
// chunk of its own size.
constexpr std::size_t kFirstAppendChunk = 64 * 1024;
constexpr std::size_t kLargestAppendChunk = 64 * 1024 * 1024;
// A compaction is considered after a quarter of this has been appended since the last check, and
// done only when at least this much text held by this store alone can be freed.
constexpr std::size_t kCompactFloor = 64 * 1024 * 1024;
// A small store starts with a small block and doubles it up to a full one.
constexpr std::size_t kSmallestBlock = 16;
// New full blocks are cut from slabs that double up to this many blocks (32 MiB).
constexpr std::size_t kLargestSlabBlocks = 512;

// Versions for every store in the process; a store's 0 means none drawn yet.
std::atomic<std::uint64_t> lastVersion{0};

// Ref keeps a line's length in 32 bits.
std::uint32_t checkedSize(std::string_view text)
{
    if (text.size() > UINT32_MAX)
        throw std::length_error("a line is longer than 4 GiB");
    return std::uint32_t(text.size());
}

// Text bytes of count references, summed one by one.
std::size_t textOf(const LineStore::Ref *refs, std::size_t count)
{
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < count; ++k)
        bytes += refs[k].size;
    return bytes;
}
} // namespace

// Memory that full blocks are cut from. It lives while a block cut from it lives, or while
// its store may still cut more.
struct LineStore::Slab
{
    HugeMemory memory;
    std::size_t carved = 0;   // references handed out
    std::size_t capacity = 0; // references
    // The store that may still carve counts as one user and each block cut from the slab as
    // another; the last unuse deletes it.
    std::atomic<std::size_t> users{1};

    void unuse()
    {
        // acq_rel makes the thread that deletes see the writes of every other user.
        if (users.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
};

// Line references shared by every piece (of any store) that uses it; written only while
// exactly one piece does.
struct LineStore::Block
{
    // Counts the pieces, in any store, that refer to the block.
    std::atomic<std::uint32_t> uses{1};
    std::uint32_t capacity = 0;
    Ref *refs = nullptr;
    Slab *slab = nullptr; // null: refs is a heap allocation of its own
};

// ---- blocks ----

void LineStore::retain(Block *block)
{
    // Relaxed is enough here, since the caller already holds a use that keeps the block alive.
    block->uses.fetch_add(1, std::memory_order_relaxed);
}

void LineStore::release(Block *block)
{
    // Only the last release frees; the references go back to the slab or the heap that provided
    // them.
    if (block->uses.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (block->slab)
        block->slab->unuse();
    else
        std::free(block->refs);
    delete block;
}

bool LineStore::exclusive(const Piece &piece)
{
    // Acquire pairs with the acq_rel decrement of the last other user, so a piece that finds
    // itself alone sees that user's writes.
    return piece.block->uses.load(std::memory_order_acquire) == 1;
}

void LineStore::newSlab(std::size_t blocks)
{
    releaseSlab();
    auto slab = std::make_unique<Slab>();
    slab->memory.allocate(blocks * kBlockLines * sizeof(Ref));
    // Rounded down to whole blocks; a mapped allocation may be larger than asked, so the slab can
    // hold more blocks than requested.
    slab->capacity = slab->memory.capacity() / sizeof(Ref) / kBlockLines * kBlockLines;
    slab_ = slab.release();
}

LineStore::Ref *LineStore::carve()
{
    // A new slab when none is left with a whole block; slab sizes go 1, 2, 4 blocks and on, up to
    // 512.
    if (!slab_ || slab_->capacity - slab_->carved < kBlockLines) {
        newSlab(nextSlabBlocks_);
        nextSlabBlocks_ = std::min(nextSlabBlocks_ * 2, kLargestSlabBlocks);
    }
    Ref *refs = reinterpret_cast<Ref *>(slab_->memory.data()) + slab_->carved;
    slab_->carved += kBlockLines;
    return refs;
}

LineStore::Block *LineStore::newBlock(std::size_t capacity)
{
    auto block = std::make_unique<Block>();
    block->capacity = std::uint32_t(capacity);
    // Only full-size blocks are cut from slabs; other capacities get a heap allocation of their
    // own that can be freed alone.
    if (capacity == kBlockLines) {
        block->refs = carve();
        block->slab = slab_;
        // The block keeps its slab alive until it is released.
        slab_->users.fetch_add(1, std::memory_order_relaxed);
    } else {
        block->refs = static_cast<Ref *>(std::malloc(capacity * sizeof(Ref)));
        if (!block->refs)
            throw std::bad_alloc();
    }
    return block.release();
}

void LineStore::releaseSlab()
{
    if (slab_) {
        slab_->unuse();
        slab_ = nullptr;
    }
}

void LineStore::releaseAll()
{
    for (const Piece &p : pieces_)
        release(p.block);
    pieces_.clear();
}

std::size_t LineStore::capacityFor(std::size_t lines, bool onlyPiece) const
{
    // Only a store of one piece keeps a small block: every other piece may fill up.
    const bool reserved = slab_ && slab_->carved < slab_->capacity;
    // A sole piece below half a block gets the next power of two, at least 16: 100 lines give 128.
    // Otherwise a full block, also when the slab still has uncarved room that is already
    // allocated.
    if (!onlyPiece || reserved || lines >= kBlockLines / 2)
        return kBlockLines;
    return std::max(kSmallestBlock, std::bit_ceil(lines));
}

// Moves piece k to a fresh block sized for lines, which may exceed the piece's size to leave room
// to grow, and drops the piece's use of its old block.
void LineStore::rehome(std::size_t k, std::size_t lines)
{
    Block *block = newBlock(capacityFor(lines, pieces_.size() == 1));
    Piece &p = pieces_[k];
    std::memcpy(block->refs, p.data, p.size * sizeof(Ref));
    release(p.block);
    p.block = block;
    p.data = block->refs;
}

LineStore::Ref *LineStore::writable(std::size_t k)
{
    // Copy on write: a shared block is copied before this store changes any reference in it.
    if (!exclusive(pieces_[k]))
        rehome(k, pieces_[k].size);
    return pieces_[k].data;
}

// ---- layout ----

void LineStore::locate(std::size_t i, std::size_t &piece, std::size_t &at) const
{
    if (uniform_) {
        const std::size_t t = i + lead_;
        piece = t >> kBlockShift;
        at = (t & kBlockMask) - pieces_[piece].lead;
        return;
    }
    // directory_ holds the piece with the first line of i's page; the loop steps over pieces
    // starting later in that page.
    std::size_t k = directory_[i >> kBlockShift];
    while (starts_[k + 1] <= i)
        ++k;
    piece = k;
    at = i - starts_[k];
}

const LineStore::Ref &LineStore::refScattered(std::size_t i) const
{
    std::size_t k, at;
    locate(i, k, at);
    return pieces_[k].data[at];
}

void LineStore::reindex()
{
    const std::size_t n = pieces_.size();
    bool uniform = true;
    // Uniform when every piece but the first and last is full: the first is handled by lead_, and
    // the last may be short.
    for (std::size_t k = 1; k + 1 < n && uniform; ++k)
        uniform = pieces_[k].size == kBlockLines;
    for (Piece &p : pieces_)
        p.lead = 0;
    starts_.clear();
    directory_.clear();
    uniform_ = uniform;
    lead_ = 0;
    if (uniform) {
        // A single piece needs no lead: each line i is slot i of piece 0.
        if (n >= 2) {
            lead_ = kBlockLines - pieces_[0].size;
            pieces_[0].lead = std::uint32_t(lead_);
        }
        return;
    }
    extendIndex();
}

void LineStore::extendIndex()
{
    const std::size_t n = pieces_.size();
    // The last piece that has an entry may have grown since; it and every later one get
    // their entries again.
    std::size_t k = starts_.size() >= 2 ? starts_.size() - 2 : 0;
    starts_.resize(n + 1);
    if (k == 0)
        starts_[0] = 0;
    for (; k < n; ++k)
        starts_[k + 1] = starts_[k] + pieces_[k].size;
    // Pages already in the directory keep their entry; new pages search on from the last recorded
    // piece.
    std::size_t piece = directory_.empty() ? 0 : directory_.back();
    for (std::size_t page = directory_.size(); page * kBlockLines < size_; ++page) {
        const std::size_t first = page * kBlockLines;
        while (starts_[piece + 1] <= first)
            ++piece;
        directory_.push_back(std::uint32_t(piece));
    }
}

void LineStore::splitPiece(std::size_t k, std::size_t at)
{
    Piece &p = pieces_[k];
    // Count the smaller side's text; the other side is the rest.
    const std::size_t headBytes =
        at <= p.size / 2 ? textOf(p.data, at) : p.bytes - textOf(p.data + at, p.size - at);
    const Piece tail{p.data + at, std::uint32_t(p.size - at), 0, p.block, p.bytes - headBytes};
    // Both halves now use the block, so neither is exclusive until one is rehomed.
    retain(p.block);
    p.size = std::uint32_t(at);
    p.bytes = headBytes;
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(k) + 1, tail);
}

std::size_t LineStore::tidy(std::size_t k)
{
    // Two neighbours merge when they fit in one block and one of them is under a quarter full, so
    // small fragments are absorbed without merging large halves back and forth.
    auto mergeable = [this](std::size_t a) {
        const Piece &x = pieces_[a];
        const Piece &y = pieces_[a + 1];
        return x.size + y.size <= kBlockLines &&
               (x.size < kBlockLines / 4 || y.size < kBlockLines / 4);
    };
    auto merge = [this](std::size_t a) {
        Piece &x = pieces_[a];
        const Piece y = pieces_[a + 1];
        const std::size_t total = std::size_t(x.size) + y.size;
        // Copying in place needs x alone in its block and room after x's data; otherwise x moves
        // to a new block first.
        if (!exclusive(x) || x.data + total > x.block->refs + x.block->capacity) {
            Block *block = newBlock(capacityFor(total, pieces_.size() == 2));
            std::memcpy(block->refs, x.data, x.size * sizeof(Ref));
            release(x.block);
            x.block = block;
            x.data = block->refs;
        }
        std::memcpy(x.data + x.size, y.data, y.size * sizeof(Ref));
        x.size = std::uint32_t(total);
        x.bytes += y.bytes;
        release(y.block);
        pieces_.erase(pieces_.begin() + std::ptrdiff_t(a) + 1);
    };
    if (k >= pieces_.size())
        return k;
    // The left neighbour first, then the right; the returned index is the piece that now holds k's
    // lines.
    if (k > 0 && mergeable(k - 1)) {
        merge(k - 1);
        --k;
    }
    if (k + 1 < pieces_.size() && mergeable(k))
        merge(k);
    return k;
}

// ---- copies ----

LineStore::LineStore(const LineStore &other)
    : pieces_(other.pieces_), size_(other.size_), uniform_(other.uniform_), lead_(other.lead_),
      starts_(other.starts_), directory_(other.directory_), chunks_(other.chunks_),
      liveBytes_(other.liveBytes_), version_(other.version())
{
    // The copy shares all blocks, each with one more use, and all chunks; append_ and slab_ are
    // not taken from other, so the copy never appends into its source's chunk or carves from its
    // slab.
    for (const Piece &p : pieces_)
        retain(p.block);
}

LineStore &LineStore::operator=(const LineStore &other)
{
    if (this != &other) {
        // Copy and swap: if copying throws, this store is unchanged, and its old contents are
        // released when copy ends.
        LineStore copy(other);
        swap(copy);
    }
    return *this;
}

LineStore::LineStore(LineStore &&other) noexcept { swap(other); }

LineStore &LineStore::operator=(LineStore &&other) noexcept
{
    if (this != &other) {
        // Cleared first, so other ends empty instead of holding this store's old lines.
        clear();
        swap(other);
    }
    return *this;
}

LineStore::~LineStore()
{
    releaseAll();
    releaseSlab();
}

void LineStore::swap(LineStore &other) noexcept
{
    pieces_.swap(other.pieces_);
    std::swap(size_, other.size_);
    std::swap(uniform_, other.uniform_);
    std::swap(lead_, other.lead_);
    starts_.swap(other.starts_);
    directory_.swap(other.directory_);
    chunks_.swap(other.chunks_);
    std::swap(append_, other.append_);
    std::swap(slab_, other.slab_);
    std::swap(nextSlabBlocks_, other.nextSlabBlocks_);
    std::swap(liveBytes_, other.liveBytes_);
    std::swap(appendedSinceCheck_, other.appendedSinceCheck_);
    // An atomic has no std::swap, so the two values are exchanged through loads and stores.
    const std::uint64_t mine = version_.load(std::memory_order_relaxed);
    version_.store(other.version_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.version_.store(mine, std::memory_order_relaxed);
}

std::uint64_t LineStore::version() const
{
    std::uint64_t v = version_.load(std::memory_order_relaxed);
    // A number is drawn on the first call and returned while version_ stays nonzero; a copy starts
    // with its source's number.
    if (v == 0) {
        v = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
        version_.store(v, std::memory_order_relaxed);
    }
    return v;
}

void LineStore::collectHoldings(std::vector<Holding> &out) const
{
    // Each chunk with its used bytes; a block once per run of consecutive pieces using it, with
    // its whole capacity.
    for (const auto &c : chunks_)
        out.push_back(Holding{c.get(), c->used});
    const Block *last = nullptr;
    for (const Piece &p : pieces_) {
        if (p.block != last)
            out.push_back(Holding{p.block, std::size_t(p.block->capacity) * sizeof(Ref)});
        last = p.block;
    }
}

// ---- text ----

std::size_t LineStore::heldBytes() const
{
    // Includes dead text and text shared with copies.
    std::size_t bytes = 0;
    for (const auto &c : chunks_)
        bytes += c->used;
    return bytes;
}

const char *LineStore::store(std::string_view text)
{
    // Empty lines share one static empty string and take no chunk space.
    if (text.empty())
        return "";
    // A line never spans chunks, so the rest of a too-small chunk stays unused.
    if (!append_ || append_->memory.capacity() - append_->used < text.size()) {
        std::size_t size = append_ ? std::min(append_->memory.capacity() * 2, kLargestAppendChunk)
                                   : kFirstAppendChunk;
        size = std::max(size, text.size());
        auto chunk = std::make_shared<TextChunk>();
        chunk->memory.allocate(size);
        append_ = chunk.get();
        chunks_.push_back(std::move(chunk));
    }
    char *dst = append_->memory.data() + append_->used;
    std::memcpy(dst, text.data(), text.size());
    append_->used += text.size();
    // Drives the cheap first test in maybeCompact.
    appendedSinceCheck_ += text.size();
    return dst;
}

void LineStore::addChunk(const std::shared_ptr<TextChunk> &chunk)
{
    // A chunk is held once, so heldBytes and collectHoldings count it once.
    if (std::find(chunks_.begin(), chunks_.end(), chunk) == chunks_.end())
        chunks_.push_back(chunk);
}

// Lines taken from other point into its chunks, so this store holds them too to keep that text
// alive.
void LineStore::mergeChunks(const LineStore &other)
{
    for (const auto &c : other.chunks_)
        addChunk(c);
}

void LineStore::maybeCompact()
{
    // Cheap test first: only stores that appended a lot can have much dead text.
    if (!append_ || chunks_.size() < 2 || appendedSinceCheck_ < kCompactFloor / 4)
        return;
    appendedSinceCheck_ = 0;
    // Chunks that copies (undo levels) share stay alive whatever this store does, so only
    // the ones it holds alone count as memory a compaction gives back.
    std::size_t reclaimable = 0;
    for (const auto &c : chunks_)
        if (c.use_count() == 1)
            reclaimable += c->used;
    // At least 64 MiB freeable and three times the live text: 100 MiB of live lines need 300 MiB
    // held alone.
    if (reclaimable < kCompactFloor || reclaimable < 3 * liveBytes_)
        return;
    auto chunk = std::make_shared<TextChunk>();
    // At least one byte, since allocate(0) leaves no memory even when every line is empty.
    chunk->memory.allocate(std::max<std::size_t>(liveBytes_, 1));
    char *dst = chunk->memory.data();
    for (std::size_t k = 0; k < pieces_.size(); ++k) {
        // Shared blocks are copied before their references move, so copies keep pointing at the
        // old chunks, which they still hold.
        Ref *refs = writable(k);
        for (std::size_t j = 0, n = pieces_[k].size; j < n; ++j) {
            Ref &r = refs[j];
            if (r.size) {
                std::memcpy(dst, r.data, r.size);
                r.data = dst;
                dst += r.size;
            }
        }
    }
    chunk->used = liveBytes_;
    // Dropping the old chunks frees those held only here; shared ones live on in the copies.
    chunks_.clear();
    chunks_.push_back(chunk);
    append_ = nullptr; // the compacted chunk is full; the next change starts a new one
}

// ---- changes ----

LineStore::Piece &LineStore::tailWithRoom(std::size_t wanted)
{
    if (!pieces_.empty()) {
        Piece &p = pieces_.back();
        // A last piece that is not full is used when it is alone in its block with room after its
        // data; otherwise it moves to a block with room for wanted more lines or double its size.
        if (p.size < kBlockLines) {
            if (exclusive(p) && p.data + p.size < p.block->refs + p.block->capacity)
                return p;
            rehome(pieces_.size() - 1, std::max(p.size + wanted, 2 * std::size_t(p.size)));
            return pieces_.back();
        }
    }
    // capacityFor allows a small block only when the store has no piece yet.
    Block *block = newBlock(capacityFor(wanted, pieces_.empty()));
    pieces_.push_back(Piece{block->refs, 0, 0, block, 0});
    return pieces_.back();
}

void LineStore::appendRefs(const Ref *refs, std::size_t count)
{
    while (count) {
        Piece &p = tailWithRoom(count);
        // Room is bounded by a piece's limit of kBlockLines and by the block's end after the
        // piece's data, since a piece may start inside its block.
        const std::size_t room =
            std::min(kBlockLines - p.size, std::size_t(p.block->refs + p.block->capacity - (p.data + p.size)));
        const std::size_t take = std::min(count, room);
        Ref *dst = p.data + p.size;
        std::size_t bytes = 0;
        for (std::size_t k = 0; k < take; ++k) {
            dst[k] = refs[k];
            bytes += refs[k].size;
        }
        p.size += std::uint32_t(take);
        p.bytes += bytes;
        liveBytes_ += bytes;
        size_ += take;
        refs += take;
        count -= take;
    }
}

void LineStore::set(std::size_t i, std::string_view text)
{
    // Checked before store, so an over-long line throws before using chunk space.
    const std::uint32_t size = checkedSize(text);
    const char *data = store(text);
    std::size_t k, at;
    locate(i, k, at);
    Ref *refs = writable(k);
    const std::size_t old = refs[at].size;
    // The piece's and the store's byte counts change by the difference in length.
    pieces_[k].bytes = pieces_[k].bytes - old + size;
    liveBytes_ = liveBytes_ - old + size;
    refs[at] = Ref{data, size, 0};
    touch();
    // The old text stays in its chunk as dead bytes until a compaction.
    maybeCompact();
}

void LineStore::append(std::string_view text)
{
    const Ref r{store(text), checkedSize(text), 0};
    // Most appends land in the last block, which has room and is this store's alone.
    if (!pieces_.empty()) {
        Piece &p = pieces_.back();
        if (p.size < kBlockLines && p.data + p.size < p.block->refs + p.block->capacity &&
            exclusive(p)) {
            p.data[p.size++] = r;
            p.bytes += r.size;
            liveBytes_ += r.size;
            ++size_;
            // Only the last piece changed and pages were added at the end, so the index is
            // extended, not rebuilt.
            if (!uniform_)
                extendIndex();
            touch();
            return;
        }
    }
    appendRefs(&r, 1);
    if (!uniform_)
        extendIndex();
    touch();
}

void LineStore::insert(std::size_t i, std::string_view text)
{
    const std::uint32_t size = checkedSize(text);
    const Ref r{store(text), size, 0};
    insertRefs(i, &r, 1);
}

void LineStore::insertRefs(std::size_t i, const Ref *refs, std::size_t count)
{
    // At the end an insert is an append, which keeps the layout and avoids a full rebuild of the
    // index.
    if (i == size_) {
        appendRefs(refs, count);
        if (!uniform_)
            extendIndex();
        touch();
        return;
    }
    std::size_t k, at;
    locate(i, k, at);
    const std::size_t bytes = textOf(refs, count);
    Piece &p = pieces_[k];
    const std::size_t total = p.size + count;
    // Fits in the piece: the lines after at shift within the block, which is rehomed first when
    // shared or ending too soon.
    if (total <= kBlockLines) {
        if (!exclusive(p) || p.data + total > p.block->refs + p.block->capacity)
            rehome(k, total);
        std::memmove(p.data + at + count, p.data + at, (p.size - at) * sizeof(Ref));
        std::memcpy(p.data + at, refs, count * sizeof(Ref));
        p.size = std::uint32_t(total);
        p.bytes += bytes;
    } else if (k == 0 && at == 0) {
        // In front of a full first piece: a new first piece keeps the others in place.
        Block *block = newBlock(kBlockLines);
        std::memcpy(block->refs, refs, count * sizeof(Ref));
        pieces_.insert(pieces_.begin(), Piece{block->refs, std::uint32_t(count), 0, block, bytes});
    } else {
        // A full piece is split in two halves around the new lines.
        std::vector<Ref> merged;
        merged.reserve(total);
        merged.insert(merged.end(), p.data, p.data + at);
        merged.insert(merged.end(), refs, refs + count);
        merged.insert(merged.end(), p.data + at, p.data + p.size);
        // A full piece of B lines plus one new line gives B + 1, split into B / 2 and B / 2 + 1
        // when B is even.
        const std::size_t left = total / 2;
        Block *a = newBlock(kBlockLines);
        Block *b = newBlock(kBlockLines);
        std::memcpy(a->refs, merged.data(), left * sizeof(Ref));
        std::memcpy(b->refs, merged.data() + left, (total - left) * sizeof(Ref));
        const std::size_t leftBytes = textOf(a->refs, left);
        // The right half's bytes are the total minus the left's, so only one half is summed.
        const std::size_t allBytes = p.bytes + bytes;
        release(p.block);
        p = Piece{a->refs, std::uint32_t(left), 0, a, leftBytes};
        pieces_.insert(pieces_.begin() + std::ptrdiff_t(k) + 1,
                       Piece{b->refs, std::uint32_t(total - left), 0, b, allBytes - leftBytes});
    }
    liveBytes_ += bytes;
    size_ += count;
    // A middle insert changes piece sizes and indices, so the index is rebuilt in full.
    reindex();
    touch();
}

void LineStore::eraseLines(std::size_t i, std::size_t count)
{
    std::size_t k, at;
    locate(i, k, at);
    std::size_t removed = 0;
    Piece &p = pieces_[k];
    if (at > 0 && at + count < p.size) {
        // Inside one piece: it becomes two pieces of the same block around the gap.
        removed = textOf(p.data + at, count);
        // The piece splits after the gap and its head is cut to at; tidy may then merge either
        // side with a neighbour, the right side first so k stays valid.
        splitPiece(k, at + count);
        pieces_[k].size = std::uint32_t(at);
        pieces_[k].bytes -= removed;
        tidy(k + 1);
        tidy(k);
    } else {
        std::size_t left = count;
        // From inside a piece to its end: the piece is cut short and the scan goes on at the next
        // one.
        if (at > 0) {
            const std::size_t n = p.size - at;
            const std::size_t b = textOf(p.data + at, n);
            p.size = std::uint32_t(at);
            p.bytes -= b;
            removed += b;
            left -= n;
            ++k;
        }
        const std::size_t first = k;
        // Each piece the range covers whole is dropped with its block use.
        while (left && left >= pieces_[k].size) {
            removed += pieces_[k].bytes;
            left -= pieces_[k].size;
            release(pieces_[k].block);
            ++k;
        }
        pieces_.erase(pieces_.begin() + std::ptrdiff_t(first), pieces_.begin() + std::ptrdiff_t(k));
        k = first;
        // The remaining lines come off the front of the next piece by moving its data forward; the
        // block is untouched, so a shared one needs no copy.
        if (left) {
            Piece &q = pieces_[k];
            const std::size_t b = textOf(q.data, left);
            q.data += left;
            q.size -= std::uint32_t(left);
            q.bytes -= b;
            removed += b;
        }
        // When the dropped pieces were the last ones, k is past the end and the last piece is
        // tidied instead.
        tidy(std::min(k, pieces_.size() - 1));
    }
    liveBytes_ -= removed;
    size_ -= count;
    reindex();
    touch();
}

void LineStore::erase(std::size_t i, std::size_t count)
{
    if (count == 0)
        return;
    // Erasing everything goes through clear, which also drops chunks and the slab.
    if (count == size_) {
        clear();
        return;
    }
    eraseLines(i, count);
    maybeCompact();
}

void LineStore::move(std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    // The reference is copied, so the text stays where it is; to is an index in the list after the
    // erase.
    const Ref r = ref(from);
    eraseLines(from, 1);
    insertRefs(to, &r, 1);
}

void LineStore::clear()
{
    releaseAll();
    releaseSlab();
    // Slab sizes start over at one block.
    nextSlabBlocks_ = 1;
    size_ = 0;
    uniform_ = true;
    lead_ = 0;
    starts_.clear();
    directory_.clear();
    chunks_.clear();
    append_ = nullptr;
    liveBytes_ = 0;
    appendedSinceCheck_ = 0;
    touch();
}

void LineStore::reserve(std::size_t lines)
{
    if (lines <= size_)
        return;
    const std::size_t more = lines - size_;
    pieces_.reserve(pieces_.size() + more / kBlockLines + 2);
    // Fewer than a block of new lines: nothing is set aside.
    if (more < kBlockLines)
        return; // a small store grows its one block as it goes
    const std::size_t blocks = (more + kBlockLines - 1) / kBlockLines;
    // Enough uncarved blocks already; otherwise one slab for all of them, and later slabs go
    // straight to the largest size.
    if (slab_ && (slab_->capacity - slab_->carved) / kBlockLines >= blocks)
        return;
    newSlab(blocks);
    nextSlabBlocks_ = kLargestSlabBlocks;
}

void LineStore::appendFrom(const LineStore &other, std::size_t first, std::size_t count)
{
    if (count == 0)
        return;
    if (&other == this) {
        // From itself: a copy, which shares blocks, keeps the source pieces fixed while this
        // store's pieces grow.
        const LineStore copy(other);
        appendFrom(copy, first, count);
        return;
    }
    mergeChunks(other);
    std::size_t k, at;
    other.locate(first, k, at);
    while (count) {
        const Piece &q = other.pieces_[k];
        const std::size_t n = std::min(count, q.size - at);
        // A full source piece is shared only after a full piece or into an empty store, so the
        // middle pieces stay full and the layout uniform.
        if (at == 0 && n == kBlockLines && (pieces_.empty() || pieces_.back().size == kBlockLines)) {
            // A whole full block where a full block may start: shared, not copied.
            retain(q.block);
            pieces_.push_back(Piece{q.data, q.size, 0, q.block, q.bytes});
            size_ += n;
            liveBytes_ += q.bytes;
        } else {
            appendRefs(q.data + at, n);
        }
        count -= n;
        ++k;
        at = 0;
    }
    if (!uniform_)
        extendIndex();
    touch();
}

void LineStore::insertFrom(std::size_t i, const LineStore &other)
{
    if (other.empty())
        return;
    if (&other == this) {
        const LineStore copy(other);
        insertFrom(i, copy);
        return;
    }
    // At the end, appendFrom can share whole blocks.
    if (i == size_) {
        appendFrom(other, 0, other.size());
        return;
    }
    mergeChunks(other);
    std::size_t k, at;
    locate(i, k, at);
    // A split at at lets other's pieces go between two pieces.
    if (at > 0) {
        splitPiece(k, at);
        ++k;
    }
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(k), other.pieces_.begin(), other.pieces_.end());
    const std::size_t last = k + other.pieces_.size() - 1;
    for (std::size_t j = k; j <= last; ++j) {
        retain(pieces_[j].block);
        // Other's first piece may carry its lead; reindex sets the leads again.
        pieces_[j].lead = 0;
    }
    size_ += other.size_;
    liveBytes_ += other.liveBytes_;
    // The far edge first, so the near one keeps its index.
    tidy(last);
    tidy(k);
    reindex();
    touch();
}

void LineStore::adopt(std::shared_ptr<TextChunk> chunk, HugeArray<Ref> refs)
{
    clear();
    const std::size_t n = refs.size();
    if (n > 0) {
        // The refs array becomes a slab held by no store, so users starts at 0 and counts only the
        // blocks; the last block released deletes it, and carved at capacity keeps it from being
        // cut.
        auto *slab = new Slab;
        slab->users.store(0, std::memory_order_relaxed);
        slab->memory = refs.takeMemory();
        slab->capacity = slab->memory.capacity() / sizeof(Ref);
        slab->carved = slab->capacity;
        Ref *base = reinterpret_cast<Ref *>(slab->memory.data());
        pieces_.reserve(n / kBlockLines + 1);
        for (std::size_t start = 0; start < n; start += kBlockLines) {
            const std::size_t lines = std::min(kBlockLines, n - start);
            auto *block = new Block;
            block->refs = base + start;
            // The last block may take spare slab room beyond the lines, up to a full block.
            block->capacity = std::uint32_t(std::min(kBlockLines, slab->capacity - start));
            block->slab = slab;
            slab->users.fetch_add(1, std::memory_order_relaxed);
            const std::size_t bytes = textOf(block->refs, lines);
            pieces_.push_back(Piece{block->refs, std::uint32_t(lines), 0, block, bytes});
            liveBytes_ += bytes;
        }
        size_ = n;
    }
    if (chunk)
        chunks_.push_back(std::move(chunk));
    touch();
}

QByteArray LineStore::joined(char separator) const
{
    QByteArray text;
    // Room for the text and a separator per line, one more than needed.
    text.reserve(qsizetype(textBytes() + size()));
    for (std::size_t i = 0; i < size(); ++i) {
        if (i > 0)
            text += separator;
        const std::string_view l = line(i);
        text.append(l.data(), qsizetype(l.size()));
    }
    return text;
}

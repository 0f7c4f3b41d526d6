#include "linestore.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
constexpr std::size_t kFirstAppendChunk = 64 * 1024;
constexpr std::size_t kLargestAppendChunk = 64 * 1024 * 1024;
constexpr std::size_t kCompactFloor = 64 * 1024 * 1024;

std::uint32_t checkedSize(std::string_view text)
{
    if (text.size() > UINT32_MAX)
        throw std::length_error("a line is longer than 4 GiB");
    return std::uint32_t(text.size());
}
} // namespace

LineStore::LineStore(const LineStore &other)
    : refs_(other.refs_), chunks_(other.chunks_), liveBytes_(other.liveBytes_)
{
}

LineStore &LineStore::operator=(const LineStore &other)
{
    if (this != &other) {
        refs_ = other.refs_;
        chunks_ = other.chunks_;
        append_ = nullptr;
        liveBytes_ = other.liveBytes_;
    }
    return *this;
}

LineStore::LineStore(LineStore &&other) noexcept { swap(other); }

LineStore &LineStore::operator=(LineStore &&other) noexcept
{
    if (this != &other) {
        clear();
        swap(other);
    }
    return *this;
}

void LineStore::swap(LineStore &other) noexcept
{
    std::swap(refs_, other.refs_);
    chunks_.swap(other.chunks_);
    std::swap(append_, other.append_);
    std::swap(liveBytes_, other.liveBytes_);
    std::swap(appendedSinceCheck_, other.appendedSinceCheck_);
}

std::size_t LineStore::heldBytes() const
{
    std::size_t bytes = 0;
    for (const auto &c : chunks_)
        bytes += c->used;
    return bytes;
}

const char *LineStore::store(std::string_view text)
{
    if (text.empty())
        return "";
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
    appendedSinceCheck_ += text.size();
    return dst;
}

void LineStore::set(std::size_t i, std::string_view text)
{
    const std::uint32_t size = checkedSize(text);
    liveBytes_ -= refs_[i].size;
    refs_[i] = Ref{store(text), size, 0};
    liveBytes_ += size;
    maybeCompact();
}

void LineStore::append(std::string_view text)
{
    const std::uint32_t size = checkedSize(text);
    refs_.push_back(Ref{store(text), size, 0});
    liveBytes_ += size;
}

void LineStore::insert(std::size_t i, std::string_view text)
{
    const std::uint32_t size = checkedSize(text);
    const char *data = store(text);
    *refs_.insertGap(i, 1) = Ref{data, size, 0};
    liveBytes_ += size;
}

void LineStore::erase(std::size_t i, std::size_t count)
{
    for (std::size_t k = i; k < i + count; ++k)
        liveBytes_ -= refs_[k].size;
    refs_.erase(i, count);
    if (refs_.empty())
        clear();
    else
        maybeCompact();
}

void LineStore::move(std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    const Ref r = refs_[from];
    refs_.erase(from, 1);
    *refs_.insertGap(to, 1) = r;
}

void LineStore::clear()
{
    refs_.clear();
    chunks_.clear();
    append_ = nullptr;
    liveBytes_ = 0;
    appendedSinceCheck_ = 0;
}

void LineStore::addChunk(const std::shared_ptr<TextChunk> &chunk)
{
    if (std::find(chunks_.begin(), chunks_.end(), chunk) == chunks_.end())
        chunks_.push_back(chunk);
}

void LineStore::mergeChunks(const LineStore &other)
{
    for (const auto &c : other.chunks_)
        addChunk(c);
}

void LineStore::appendFrom(const LineStore &other, std::size_t first, std::size_t count)
{
    if (count == 0)
        return;
    mergeChunks(other);
    Ref *dst = refs_.insertGap(refs_.size(), count);
    std::memcpy(dst, other.refs_.data() + first, count * sizeof(Ref));
    for (std::size_t k = 0; k < count; ++k)
        liveBytes_ += dst[k].size;
}

void LineStore::insertFrom(std::size_t i, const LineStore &other)
{
    if (other.empty())
        return;
    mergeChunks(other);
    Ref *dst = refs_.insertGap(i, other.size());
    std::memcpy(dst, other.refs_.data(), other.size() * sizeof(Ref));
    liveBytes_ += other.liveBytes_;
}

void LineStore::adopt(std::shared_ptr<TextChunk> chunk, HugeArray<Ref> refs)
{
    clear();
    refs_ = std::move(refs);
    for (const Ref &r : refs_)
        liveBytes_ += r.size;
    if (chunk)
        chunks_.push_back(std::move(chunk));
}

void LineStore::maybeCompact()
{
    // Cheap test first: only stores that appended a lot can have much dead text.
    if (!append_ || chunks_.size() < 2 || appendedSinceCheck_ < kCompactFloor / 4)
        return;
    appendedSinceCheck_ = 0;
    const std::size_t held = heldBytes();
    if (held < kCompactFloor || held < 3 * liveBytes_)
        return;
    auto chunk = std::make_shared<TextChunk>();
    chunk->memory.allocate(std::max<std::size_t>(liveBytes_, 1));
    char *dst = chunk->memory.data();
    for (Ref &r : refs_) {
        if (r.size) {
            std::memcpy(dst, r.data, r.size);
            r.data = dst;
            dst += r.size;
        }
    }
    chunk->used = liveBytes_;
    chunks_.clear();
    chunks_.push_back(chunk);
    append_ = nullptr; // the compacted chunk is full; the next change starts a new one
}

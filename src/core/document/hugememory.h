#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

// Memory for the document's text and line index. Large blocks come straight from the
// kernel with transparent huge pages requested: filling fresh memory in 4 KiB pages costs
// more than reading the file itself, and huge pages remove most of that cost. Small
// blocks use the ordinary heap.
class HugeMemory
{
public:
    HugeMemory() = default;
    explicit HugeMemory(std::size_t bytes) { allocate(bytes); }
    ~HugeMemory() { release(); }
    HugeMemory(const HugeMemory &) = delete;
    HugeMemory &operator=(const HugeMemory &) = delete;
    HugeMemory(HugeMemory &&other) noexcept { *this = std::move(other); }
    HugeMemory &operator=(HugeMemory &&other) noexcept
    {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            capacity_ = std::exchange(other.capacity_, 0);
            mapped_ = std::exchange(other.mapped_, false);
        }
        return *this;
    }

    char *data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

    // Discards the contents and allocates at least bytes.
    void allocate(std::size_t bytes);
    // Keeps the first keep bytes; the block may move.
    void grow(std::size_t bytes, std::size_t keep);
    void release();

    static constexpr std::size_t kMapThreshold = std::size_t(1) << 20;

private:
    char *data_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

// A growable array of plain values in HugeMemory. Copying it copies the values with one
// memcpy, which is what makes an undo snapshot of ten million lines cheap.
template <typename T> class HugeArray
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    HugeArray() = default;
    HugeArray(const HugeArray &other) { *this = other; }
    HugeArray &operator=(const HugeArray &other)
    {
        if (this != &other) {
            size_ = 0;
            reserveExact(other.size_);
            if (other.size_)
                std::memcpy(mem_.data(), other.mem_.data(), other.size_ * sizeof(T));
            size_ = other.size_;
        }
        return *this;
    }
    HugeArray(HugeArray &&other) noexcept { *this = std::move(other); }
    HugeArray &operator=(HugeArray &&other) noexcept
    {
        mem_ = std::move(other.mem_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T *data() { return reinterpret_cast<T *>(mem_.data()); }
    const T *data() const { return reinterpret_cast<const T *>(mem_.data()); }
    T &operator[](std::size_t i) { return data()[i]; }
    const T &operator[](std::size_t i) const { return data()[i]; }
    T *begin() { return data(); }
    T *end() { return data() + size_; }
    const T *begin() const { return data(); }
    const T *end() const { return data() + size_; }

    void reserve(std::size_t n)
    {
        if (n > capacity())
            reserveExact(std::max(n, capacity() + capacity() / 2));
    }
    void push_back(const T &value)
    {
        if (size_ == capacity())
            reserve(size_ + 1 < 1024 ? 1024 : size_ + 1);
        data()[size_++] = value;
    }
    // Makes room for n values at pos (left uninitialised) and returns a pointer to them.
    T *insertGap(std::size_t pos, std::size_t n)
    {
        reserve(size_ + n);
        std::memmove(data() + pos + n, data() + pos, (size_ - pos) * sizeof(T));
        size_ += n;
        return data() + pos;
    }
    void erase(std::size_t pos, std::size_t n)
    {
        std::memmove(data() + pos, data() + pos + n, (size_ - pos - n) * sizeof(T));
        size_ -= n;
    }
    void resize(std::size_t n)
    {
        reserve(n);
        size_ = n;
    }
    void clear() { size_ = 0; }
    // Hands the memory over (to a line store that keeps the values where they are).
    HugeMemory takeMemory()
    {
        size_ = 0;
        return std::move(mem_);
    }
    void releaseMemory()
    {
        mem_.release();
        size_ = 0;
    }

private:
    std::size_t capacity() const { return mem_.capacity() / sizeof(T); }
    void reserveExact(std::size_t n)
    {
        if (n > capacity())
            mem_.grow(n * sizeof(T), size_ * sizeof(T));
    }

    HugeMemory mem_;
    std::size_t size_ = 0;
};

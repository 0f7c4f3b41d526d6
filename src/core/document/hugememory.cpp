/*
 * Backs HugeMemory with either the C heap or an anonymous private mapping, chosen by size. mapped_
 * records which one owns data_, so grow and release call the matching realloc, free, mremap or
 * munmap. A heap block that grows past the threshold moves to a mapping once. Mapped sizes are
 * whole 2 MiB huge pages.
 */
#include "hugememory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Rounds n up to a multiple of to: 3 MiB with 2 MiB pages gives (3 + 1) / 2 * 2 = 4 MiB.
std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

char *mapBlock(std::size_t bytes)
{
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<char *>(p);
}

} // namespace

void HugeMemory::allocate(std::size_t bytes)
{
    release();
    if (bytes == 0)
        return;
    if (bytes < kMapThreshold) {
        data_ = static_cast<char *>(std::malloc(bytes));
        if (!data_)
            throw std::bad_alloc();
        capacity_ = bytes;
        mapped_ = false;
    } else {
        capacity_ = roundUp(bytes, kHugePage);
        data_ = mapBlock(capacity_);
        mapped_ = true;
    }
}

void HugeMemory::grow(std::size_t bytes, std::size_t keep)
{
    if (bytes <= capacity_)
        return;
    // Never copy more than the old block holds.
    keep = std::min(keep, capacity_);
    if (mapped_) {
        const std::size_t newCapacity = roundUp(bytes, kHugePage);
        // mremap keeps the contents itself, so keep is not needed here; the block may move, so
        // data_ takes the new address.
        void *p = ::mremap(data_, capacity_, newCapacity, MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        ::madvise(p, newCapacity, MADV_HUGEPAGE);
#endif
        data_ = static_cast<char *>(p);
        capacity_ = newCapacity;
        return;
    }
    if (bytes < kMapThreshold) {
        // realloc keeps the old contents up to the smaller size, so keep matters only when moving
        // to a mapping below.
        char *p = static_cast<char *>(std::realloc(data_, bytes));
        if (!p)
            throw std::bad_alloc();
        data_ = p;
        capacity_ = bytes;
        return;
    }
    // A heap block crossing the threshold becomes a mapping: the first keep bytes are copied and
    // the heap block freed, so later growth goes through mremap.
    const std::size_t newCapacity = roundUp(bytes, kHugePage);
    char *p = mapBlock(newCapacity);
    if (keep)
        std::memcpy(p, data_, keep);
    std::free(data_);
    data_ = p;
    capacity_ = newCapacity;
    mapped_ = true;
}

void HugeMemory::release()
{
    if (!data_)
        return;
    if (mapped_)
        ::munmap(data_, capacity_);
    else
        std::free(data_);
    // Back to the empty state, so a second release or the destructor after one does nothing.
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
}

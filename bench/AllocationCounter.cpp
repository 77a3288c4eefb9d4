// Replaces the global operator new with one that counts, so benchmarks can report the heap
// allocations of their loops. The program runs its benchmarks on one thread, yet the counter is
// atomic: the embedded services may start helper threads.
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Initialised at compile time, so it is ready for allocations made by other files' static
// initialisers.
std::atomic<uint64_t> g_allocations{0};

// Counts the attempt before it is made, so a failed one counts too. Zero bytes become one, because
// malloc(0) may return null, which would be taken here for a failure.
void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto  align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
    // alignment 32 give 71 / 32 * 32 = 64. A size of 0 rounds to 0 and then takes one full
    // alignment unit.
    std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded != 0 ? rounded : align)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace Bench {

uint64_t AllocationCount() {
    // Relaxed order is enough, since the number guards no other data.
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace Bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Shares the counting path and turns its exception into the null that nothrow callers test for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// Memory from malloc and from aligned_alloc is released by the same free, so all the forms of
// delete below do the same. None lowers the counter: it tells allocations made, not blocks alive.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

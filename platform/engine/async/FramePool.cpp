#include "platform/engine/async/FramePool.h"

#include <array>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENGINE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define ENGINE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define ENGINE_POISON(address, size) ((void)(address), (void)(size))
#define ENGINE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Engine::detail {
namespace {

constexpr std::size_t kGranule = 64;         // sizes are rounded up to this
constexpr std::size_t kClasses = 64;         // so frames up to 4 KiB are kept; larger ones are not
constexpr std::size_t kKeptPerClass = 1024;  // a burst beyond this goes back to the heap

struct FreeBlock {
    FreeBlock* next;
};

class Shelf {
public:
    Shelf() = default;
    Shelf(const Shelf&) = delete;
    Shelf& operator=(const Shelf&) = delete;
    ~Shelf() {
        _closed = true;  // a frame freed later, as the thread ends, goes straight back to the heap
        for (std::size_t index = 0; index < kClasses; ++index) {
            while (void* const block = Take(index)) {
                ::operator delete(block);
            }
        }
    }

    void* Take(std::size_t index) noexcept {
        FreeBlock* const block = _heads[index];
        if (block == nullptr) {
            return nullptr;
        }
        ENGINE_UNPOISON(block, sizeof(FreeBlock));
        _heads[index] = block->next;
        --_counts[index];
        --_total;
        ENGINE_UNPOISON(block, (index + 1) * kGranule);
        return block;
    }

    bool Keep(void* frame, std::size_t index) noexcept {
        if (_closed || _counts[index] >= kKeptPerClass) {
            return false;
        }
        auto* const block = static_cast<FreeBlock*>(frame);
        block->next = _heads[index];
        _heads[index] = block;
        ++_counts[index];
        ++_total;
        ENGINE_POISON(block, (index + 1) * kGranule);
        return true;
    }

    std::size_t Total() const noexcept { return _total; }

private:
    std::array<FreeBlock*, kClasses>    _heads{};
    std::array<std::uint32_t, kClasses> _counts{};
    std::size_t                         _total = 0;
    bool                                _closed = false;
};

thread_local Shelf t_shelf;

// The class of a size, or kClasses for a size the shelf does not keep.
std::size_t ClassOf(std::size_t size) noexcept {
    const std::size_t index = size == 0 ? 0 : (size - 1) / kGranule;
    return index < kClasses ? index : kClasses;
}

}  // namespace

void* AllocateFrame(std::size_t size) {
    const std::size_t index = ClassOf(size);
    if (index == kClasses) {
        return ::operator new(size);
    }
    if (void* const reused = t_shelf.Take(index)) {
        return reused;
    }
    return ::operator new((index + 1) * kGranule);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    const std::size_t index = ClassOf(size);
    if (index == kClasses || !t_shelf.Keep(frame, index)) {
        ::operator delete(frame);
    }
}

std::size_t PooledFrames() noexcept {
    return t_shelf.Total();
}

}  // namespace Engine::detail

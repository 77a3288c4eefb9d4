#pragma once

#include <cstddef>

namespace Engine::detail {

// Where task coroutines keep their frames. A game starts and ends many short flows every frame
// (waits, plays, drops); freed frames are kept per size class and handed out again, so a steady
// frame loop allocates nothing for them. Each thread keeps its own blocks. Blocks on the shelf
// are poisoned for AddressSanitizer, which still reports a use after the frame was freed.
void* AllocateFrame(std::size_t size);
void  FreeFrame(void* frame, std::size_t size) noexcept;

// Blocks kept for reuse on this thread (for tests).
std::size_t PooledFrames() noexcept;

}  // namespace Engine::detail

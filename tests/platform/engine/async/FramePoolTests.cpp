#include "platform/engine/async/FramePool.h"

#include "platform/engine/async/Task.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace Engine::detail {
namespace {

Task<int> Immediate(int value) {
    co_return value;
}

TEST(FramePoolTest, AFreedFrameIsHandedOutAgainForASizeOfItsClassOnly) {
    void* const first = AllocateFrame(100);
    FreeFrame(first, 100);
    void* const again = AllocateFrame(120);  // the same 64-byte class as 100
    EXPECT_EQ(again, first);
    FreeFrame(again, 120);
    void* const larger = AllocateFrame(300);
    EXPECT_NE(larger, first);
    FreeFrame(larger, 300);

    // Beyond 4 KiB the heap serves the frame and takes it back.
    const std::size_t kept = PooledFrames();
    FreeFrame(AllocateFrame(5000), 5000);
    EXPECT_EQ(PooledFrames(), kept);
}

TEST(FramePoolTest, ABurstBeyondWhatAClassKeepsGoesBackToTheHeap) {
    const std::size_t  before = PooledFrames();
    std::vector<void*> frames;
    for (int i = 0; i < 1500; ++i) {
        frames.push_back(AllocateFrame(2000));
    }
    const std::size_t shelved = PooledFrames();  // what the burst took off the shelf
    for (void* frame : frames) {
        FreeFrame(frame, 2000);
    }
    EXPECT_LE(PooledFrames() - shelved, 1024u);
    EXPECT_GE(PooledFrames(), before);
}

TEST(FramePoolTest, TasksRunOnReusedFramesAndGiveThemBack) {
    EXPECT_EQ(Immediate(1).Result(), 1);
    const std::size_t kept = PooledFrames();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Immediate(i).Result(), i);
    }
    EXPECT_EQ(PooledFrames(), kept);  // each run took the frame the one before gave back
}

#if defined(__SANITIZE_ADDRESS__)
TEST(FramePoolDeathTest, WritingIntoAShelvedFrameIsReportedByTheAddressSanitizer) {
    EXPECT_DEATH(
        {
            auto* const frame = static_cast<volatile char*>(AllocateFrame(256));
            FreeFrame(const_cast<char*>(frame), 256);
            frame[100] = 1;
        },
        "use-after-poison");
}
#endif

}  // namespace
}  // namespace Engine::detail

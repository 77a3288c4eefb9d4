#include "platform/tween/detail/TweenManager.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tweening.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

// Counts every allocation of this test program, so a test can prove a stretch of code made none.
namespace {
std::atomic<long> g_allocations{0};
}

// The counting allocator pairs malloc with free on purpose; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void*                  operator new(std::size_t size) {
                     ++g_allocations;
                     if (void* memory = std::malloc(size == 0 ? 1 : size)) {
                         return memory;
    }
                     throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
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
#pragma GCC diagnostic pop

namespace {

using namespace Tweening;
using TweenTests::TweenTest;

class TweenManagerTest : public TweenTest {};

TEST_F(TweenManagerTest, GoingPastTheCapacityGrowsItAndWarnsOnce) {
    Tweens::SetTweensCapacity(2, 1);
    Engine::LogCapture capture;
    Engine::Transform* t = NewObject();
    for (int i = 0; i < 4; ++i) {
        DOMoveX(t, 1.0f, 1.0f);
    }
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "SetTweensCapacity"));
    EXPECT_EQ(Tweens::TweensCapacity(), 4);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 4);
}

TEST_F(TweenManagerTest, CapacityIsSetForTheWorldAndAResetBringsBackTheDefaults) {
    Tweens::SetTweensCapacity(1250, 780);
    EXPECT_EQ(Tweens::TweensCapacity(), 1250);
    EXPECT_EQ(Tweens::SequencesCapacity(), 780);
    Engine::Runtime::Reset();
    EXPECT_EQ(Tweens::TweensCapacity(), 200);
    EXPECT_EQ(Tweens::SequencesCapacity(), 50);
}

TEST_F(TweenManagerTest, AnEngineResetDropsTheOldWorldsTweensSilently) {
    int           writes = 0;
    bool          killed = false;
    const Tweener tween =
        Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 10.0f).OnKill([&] { killed = true; });
    Advance(0.5f);
    const int before = writes;
    Engine::Runtime::Reset();
    EXPECT_FALSE(tween.IsActive());
    Advance(0.5f);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(killed);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenManagerTest, ASteadyFrameAllocatesNothing) {
    Engine::Transform* t = NewObject();
    float              value = 0.0f;
    int                updates = 0;
    DOMoveX(t, 10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++updates; });
    DOShakeScale(t, 30.0f, 0.5f);
    DOPath(t, {glm::vec3(1, 2, 3), glm::vec3(4, 0, 0)}, 30.0f, PathType::CatmullRom);
    DOLookAt(t, glm::vec3(0, 0, 9), 30.0f);
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 30.0f);
    Tweens::Sequence()
        .Append(DOScale(t, 2.0f, 2.0f))
        .AppendCallback([] {})
        .Append(DOLocalRotate(t, glm::vec3(0, 90, 0), 30.0f));
    Advance(0.5f);  // every tween has started (start values read, paths built)

    auto&      manager = detail::TweenManager::Instance();
    const long before = g_allocations.load();
    for (int i = 0; i < 20; ++i) {
        manager.Step();
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(updates, 20);
}

}  // namespace

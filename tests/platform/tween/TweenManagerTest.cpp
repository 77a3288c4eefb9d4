#include "platform/tween/detail/TweenManager.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tweening.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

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
using TweenTests::EventLog;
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

// Kill and look-up by target go through an index of the tweens by target; these pin that they
// still find what a walk of every tween would: sequences holding a tween of the target, retargeted
// tweens under their new target only, in creation order, and nothing of a reused core's old life.
TEST_F(TweenManagerTest, KillByTargetFindsExactlyTheTargetsTweensAmongManyInCreationOrder) {
    Tweens::SetTweensCapacity(1000, 400);
    std::vector<Engine::Transform*> targets;
    for (int i = 0; i < 300; ++i) {
        targets.push_back(NewObject());
        DOMoveX(targets.back(), 10.0f, 1.0f);
        DOJump(targets.back(), glm::vec3(0, 0, 5), 1.0f, 1, 1.0f);
    }
    Engine::Transform* const t = targets[150];
    Engine::Transform* const other = targets[151];
    EventLog                 log;
    DOScale(t, 2.0f, 1.0f).OnKill(log.Record("scale"));
    Tweens::Sequence()
        .Append(DOMoveY(other, 1.0f, 1.0f))
        .Append(DOMoveZ(t, 1.0f, 1.0f))
        .OnKill(log.Record("held"));
    DOScale(other, 2.0f, 1.0f).SetTarget(t).OnKill(log.Record("retargeted"));
    DOMoveY(t, 2.0f, 1.0f).SetTarget(other).OnKill(log.Record("moved away"));
    Advance(0.25f);
    const int running = Tweens::TotalActiveTweens();

    EXPECT_EQ(Tweens::Kill(t), 5);  // its move and jump, the scale, the sequence, the retargeted one
    EXPECT_EQ(log.events, (std::vector<std::string>{"scale", "held", "retargeted"}));
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(Tweens::IsTweening(other));
    EXPECT_EQ(Tweens::TotalActiveTweens(), running - 5);
    EXPECT_EQ(Tweens::Kill(other), 3);  // its move, its jump, the one moved to it
    EXPECT_EQ(log.events.back(), "moved away");
    // The rest, one target after the other from the back, two tweens each.
    for (size_t i = targets.size(); i-- > 0;) {
        if (targets[i] != t && targets[i] != other) {
            ASSERT_EQ(Tweens::Kill(targets[i]), 2) << i;
        }
    }
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenManagerTest, AReusedTweenIsFoundByItsNewTargetOnly) {
    Engine::Transform* const first = NewObject("first");
    Engine::Transform* const second = NewObject("second");
    DOMoveX(first, 10.0f, 1.0f);
    EXPECT_EQ(Tweens::Kill(first), 1);
    const Tweener reused = DOMoveX(second, 10.0f, 1.0f);  // takes the core the kill gave back
    EXPECT_FALSE(Tweens::IsTweening(first));
    EXPECT_EQ(Tweens::Kill(first), 0);
    EXPECT_TRUE(reused.IsActive());
    EXPECT_EQ(Tweens::Kill(second), 1);
}

TEST_F(TweenManagerTest, AKillCallbackMayKillAnotherTargetsTweens) {
    Engine::Transform* const t = NewObject("t");
    Engine::Transform* const other = NewObject("other");
    int                      killedWithIt = -1;
    DOMoveX(t, 10.0f, 1.0f).OnKill([&] { killedWithIt = Tweens::Kill(other); });
    DOMoveY(t, 10.0f, 1.0f);
    const Tweener spared = DOMoveX(other, 10.0f, 1.0f);
    DOMoveY(other, 10.0f, 1.0f);
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_EQ(killedWithIt, 2);
    EXPECT_FALSE(spared.IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenManagerTest, KillingByTargetAllocatesNothing) {
    Tweens::SetTweensCapacity(400, 200);
    std::vector<Engine::Transform*> targets;
    for (int i = 0; i < 100; ++i) {
        targets.push_back(NewObject());
    }
    const auto tweenAll = [&] {
        for (Engine::Transform* const each : targets) {
            DOMoveX(each, 10.0f, 1.0f);
            DOJump(each, glm::vec3(0, 0, 5), 1.0f, 1, 1.0f);
        }
    };
    tweenAll();
    for (Engine::Transform* const each : targets) {
        Tweens::Kill(each);
    }
    tweenAll();  // on the cores the kills gave back
    Advance(0.25f);
    const long before = g_allocations.load();
    int        killed = 0;
    for (Engine::Transform* const each : targets) {
        killed += Tweens::Kill(each);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(killed, 200);
}

}  // namespace

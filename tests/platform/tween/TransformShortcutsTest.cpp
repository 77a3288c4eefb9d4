/*
 * Exercises the shortcuts that tween a Transform: rotation modes, look-at, jumps, punches, shakes
 * and paths, followed by the ways such tweens are ended. Each test makes its objects, starts
 * tweens and steps frames, then compares the transform with a value worked out by hand or with
 * bounds. Where the shape of the motion matters, an OnUpdate callback tracks extremes over many
 * short frames. The last tests cover destroyed objects, killing by target or id, and a null
 * target.
 */
#include "platform/engine/MathUtil.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tweening.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using namespace Tweening;
using Engine::Quaternion;
using TweenTests::EventLog;
using TweenTests::TweenTest;

class TransformShortcutsTest : public TweenTest {};

// Rotations are compared by angle because a quaternion and its negation stand for the same
// rotation, which a comparison by component would miss.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return Quaternion::Angle(a, b);
}

TEST_F(TransformShortcutsTest, FastRotationTakesTheShortWayAndBeyond360InterpolatesTheAngles) {
    Engine::Transform* fast = NewObject("fast");
    Engine::Transform* beyond = NewObject("beyond");
    DOLocalRotate(fast, glm::vec3(0, 0, 350), 1.0f).SetEase(Ease::Linear);
    DOLocalRotate(beyond, glm::vec3(0, 0, 350), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Advance(0.5f);
    // From 0 the short way to 350 is -10 degrees, so halfway is -5. Interpolating the angles
    // themselves gives 175 instead.
    EXPECT_LT(DegreesBetween(fast->localRotation(), Quaternion::Euler(0, 0, -5)), 0.01f);
    EXPECT_LT(DegreesBetween(beyond->localRotation(), Quaternion::Euler(0, 0, 175)), 0.01f);
    Advance(0.5f);
    EXPECT_LT(DegreesBetween(fast->localRotation(), Quaternion::Euler(0, 0, 350)), 0.01f);
}

TEST_F(TransformShortcutsTest, IncrementalBeyond360SpinKeepsTurningByTheSameAngle) {
    Engine::Transform* t = NewObject();
    DORotate(t, glm::vec3(0, 360, 0), 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Advance(0.25f);
    EXPECT_LT(DegreesBetween(t->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    Advance(1.5f);  // 1.75 turns in all
    // 1.75 turns are 630 degrees, which is the same orientation as 270.
    EXPECT_LT(DegreesBetween(t->rotation(), Quaternion::Euler(0, 270, 0)), 0.01f);
}

TEST_F(TransformShortcutsTest, LookAtTurnsToFaceThePointFoundAtTheStart) {
    Engine::Transform* t = NewObject();
    DOLookAt(t, glm::vec3(10, 0, 0), 0.5f);
    Advance(0.5f);
    // Both vectors have unit length, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(t->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(TransformShortcutsTest, JumpArcsUpByItsPowerAndLandsOnTheEnd) {
    Engine::Transform* one = NewObject("one");
    Engine::Transform* two = NewObject("two");
    DOJump(one, glm::vec3(10, 0, 0), 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    DOLocalJump(two, glm::vec3(0, 0, 8), 3.0f, 2, 1.0f).SetEase(Ease::Linear);
    Advance(0.25f);
    // The arc is a parabola over the duration: 4 * 2 * 0.25 * 0.75 = 1.5 for a power of 2. With
    // two jumps each arc lasts half a second, so this moment is the peak of the first.
    EXPECT_NEAR(one->position().y, 1.5f, 1e-4f);       // a quarter of the way along the arc
    EXPECT_NEAR(two->localPosition().y, 3.0f, 1e-4f);  // the top of the first of two arcs
    Advance(0.25f);
    EXPECT_NEAR(one->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(one->position().y, 2.0f, 1e-4f);
    Advance(0.5f);
    EXPECT_EQ(one->position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(two->localPosition(), glm::vec3(0, 0, 8));
}

TEST_F(TransformShortcutsTest, PunchSwingsPastTheStartAndSpringsBack) {
    Engine::Transform* t = NewObject();
    t->set_localScale(glm::vec3(2.0f));
    float lowest = 2.0f;
    float highest = 2.0f;
    DOPunchScale(t, glm::vec3(0.5f, 0.0f, 0.0f), 1.0f, 4, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        lowest = std::min(lowest, t->localScale().x);
        highest = std::max(highest, t->localScale().x);
    });
    // Short frames are needed to catch the swing. The frames may step over the exact peak, hence
    // the tolerance on highest, while the final scale must be restored exactly.
    Advance(1.0f, 1.0f / 60.0f);
    EXPECT_NEAR(highest, 2.5f, 0.02f);
    EXPECT_LT(lowest, 2.0f);
    EXPECT_GE(lowest, 1.5f);
    EXPECT_EQ(t->localScale(), glm::vec3(2.0f));
}

TEST_F(TransformShortcutsTest, ShakeStaysWithinItsStrengthOnEachAxisAndEndsWhereItStarted) {
    Engine::Random::InitState(7);
    Engine::Transform* t = NewObject();
    const glm::vec3    start(1.0f, 2.0f, 3.0f);
    t->set_localPosition(start);
    const glm::vec3 strength(0.5f, 0.0f, 1.0f);
    glm::vec3       farthest(0.0f);
    DOShakePosition(t, 1.0f, strength, 20, 90.0f).SetEase(Ease::Linear).OnUpdate([&] {
        // Keeps the largest offset seen per axis, whatever its sign. The y strength is zero, so
        // that axis has to stay at exactly zero.
        farthest = glm::max(farthest, glm::abs(t->localPosition() - start));
    });
    Advance(1.0f, 1.0f / 60.0f);
    EXPECT_LE(farthest.x, strength.x + 1e-5f);
    EXPECT_EQ(farthest.y, 0.0f);
    EXPECT_LE(farthest.z, strength.z + 1e-5f);
    EXPECT_GT(farthest.x + farthest.z, 0.5f);  // it did shake
    EXPECT_EQ(t->localPosition(), start);
}

TEST_F(TransformShortcutsTest, ShakeDirectionsRepeatUnderTheSameSeed) {
    // Each run seeds the generator again and shakes a new object. The first shake lasts a second
    // and is still running during the second run, where it must not change the outcome.
    const auto run = [] {
        Engine::Random::InitState(11);
        Engine::Transform* t = NewObject();
        DOShakeScale(t, 1.0f, 0.3f);
        Advance(0.5f);
        return t->localScale();
    };
    const glm::vec3 first = run();
    EXPECT_EQ(run(), first);
    // Rules out a trivial match in which neither object moved from its initial scale.
    EXPECT_NE(first, glm::vec3(1.0f));
}

TEST_F(TransformShortcutsTest, PathMovesThroughItsPointsAtConstantSpeed) {
    Engine::Transform* t = NewObject();
    // The path starts at the object's own position, here the origin, so two points make two legs
    // of 10 units. At 20 units in 2 seconds, one second ends at the corner and 1.5 seconds halfway
    // up the second leg.
    DOPath(t, {glm::vec3(10, 0, 0), glm::vec3(10, 10, 0)}, 2.0f).SetEase(Ease::Linear);
    Advance(1.0f);
    EXPECT_NEAR(glm::length(t->position() - glm::vec3(10, 0, 0)), 0.0f, 1e-4f);
    Advance(0.5f);
    EXPECT_NEAR(glm::length(t->position() - glm::vec3(10, 5, 0)), 0.0f, 1e-4f);
    Advance(0.5f);
    EXPECT_EQ(t->position(), glm::vec3(10, 10, 0));
}

TEST_F(TransformShortcutsTest, CatmullRomPathCurvesThroughItsPoints) {
    Engine::Transform* t = NewObject();
    const glm::vec3    middle(5, 4, 0);
    float              closest = 100.0f;
    float              highest = 0.0f;
    // The curve is sampled at 120 frames a second, so the nearest sample should come close to the
    // middle point without having to hit it. The check on highest also limits how far the curve
    // may rise above that point.
    DOPath(t, {middle, glm::vec3(10, 0, 0)}, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear).OnUpdate([&] {
        closest = std::min(closest, glm::length(t->position() - middle));
        highest = std::max(highest, t->position().y);
    });
    Advance(1.0f, 1.0f / 120.0f);
    EXPECT_LT(closest, 0.1f);
    EXPECT_NEAR(highest, 4.0f, 0.1f);
    EXPECT_EQ(t->position(), glm::vec3(10, 0, 0));
}

TEST_F(TransformShortcutsTest, TweenOfADestroyedObjectEndsWithoutTouchingIt) {
    Engine::Transform* t = NewObject();
    Engine::Transform* other = NewObject("other");
    EventLog           log;
    const Tweener      move =
        DOMoveX(t, 10.0f, 1.0f).OnComplete(log.Record("complete")).OnKill(log.Record("kill"));
    const Sequence jump = DOJump(t, glm::vec3(0, 0, 5), 1.0f, 1, 1.0f).OnKill(log.Record("jump kill"));
    // Found by another target, but still writing to t.
    const Tweener retargeted = DOScale(t, 2.0f, 1.0f).SetTarget(other).OnKill(log.Record("retargeted kill"));
    Advance(0.25f);
    // The object goes away at once, in mid-tween. The next step has to drop all three tweens,
    // firing their kill callbacks in creation order but never "complete".
    Engine::DestroyImmediate(t->gameObject());
    Advance(0.25f);  // under AddressSanitizer a write to the freed transform would stop here
    EXPECT_FALSE(move.IsActive() || jump.IsActive() || retargeted.IsActive());
    EXPECT_EQ(log.events, (std::vector<std::string>{"kill", "jump kill", "retargeted kill"}));
}

TEST_F(TransformShortcutsTest, DOKillFindsEveryTweenOfTheTransformAndCanCompleteThem) {
    Engine::Transform* t = NewObject("t");
    Engine::Transform* other = NewObject("other");
    DOMoveX(t, 10.0f, 1.0f);
    DOScale(t, 3.0f, 1.0f);
    const Tweener untouched = DOMoveX(other, 10.0f, 1.0f);
    Advance(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Passing true completes the tweens before they are killed, so position and scale jump to
    // their end values although just a quarter of the time has passed.
    EXPECT_EQ(DOKill(t, true), 2);
    EXPECT_EQ(t->position().x, 10.0f);
    EXPECT_EQ(t->localScale(), glm::vec3(3.0f));
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(untouched.IsActive());
}

TEST_F(TransformShortcutsTest, KillByIdTakesTextAndNumbers) {
    Engine::Transform* t = NewObject();
    const Tweener      pulse = DOScale(t, 2.0f, 1.0f).SetId("pulse");
    const Tweener      numbered = DOMoveX(t, 2.0f, 1.0f).SetId(7);
    const Tweener      other = DOMoveY(t, 2.0f, 1.0f).SetId("other");
    // Each call ends just the tween whose id matches, even though all three share one target.
    // KillAll then counts the single tween left.
    EXPECT_EQ(Tweens::Kill("pulse"), 1);
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_FALSE(pulse.IsActive() || numbered.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(TransformShortcutsTest, AShortcutWithoutATargetIsAnError) {
    // The exception comes from the call itself; no frame has to be stepped first.
    EXPECT_THROW(DOMove(nullptr, glm::vec3(1.0f), 1.0f), Engine::ArgumentNullException);
}

}  // namespace

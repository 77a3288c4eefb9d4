/*
 * Moves objects in two ways: by tween sequences with a fixed end point, and by a per-frame
 * coroutine that follows a moving target. The scatter and go-to overloads settle their end point
 * first and then share Build, which adds the scale and turn only when given them. Scatter ends are
 * random offsets from the current position, while go-to ends are passed straight through.
 * ChaseTargetSmoothly uses no tween: it starts Chase and leaves it to run on the main loop.
 */
#include "foundation/animation/AnimationExtensions.h"

#include "foundation/animation/VectorExtensions.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <utility>

namespace QuorVella::Extensions {

namespace {

// Chooses between world and parent-relative coordinates. ScatterEnd and Build must be given the
// same value, or an end point worked out in one space would be used as a position in the other.
enum class Space { World, Local };

// One builder for every overload: the move, then the joined scale and turn when asked for.
Tweening::Sequence Build(Engine::Transform* obj, const glm::vec3& end, float duration, Tweening::Ease easing,
                         const float* targetScale, const glm::vec3* rotationRadius, Space space,
                         AnimationExtensions::Callback onComplete) {
    // The move has to be appended before anything is joined, because a join starts together with
    // the step appended last.
    Tweening::Sequence sequence = Tweening::Tweens::Sequence();
    if (space == Space::World) {
        sequence.Append(Tweening::DOMove(obj, end, duration).SetEase(easing));
    } else {
        sequence.Append(Tweening::DOLocalMove(obj, end, duration).SetEase(easing));
    }
    // A null pointer means the step was not asked for. The pointers refer to the calling
    // overload's parameters and are read before Build returns, so nothing keeps them.
    if (targetScale != nullptr) {
        // The easing is set on the move alone; scale and turn run with the tween library's default
        // ease.
        sequence.Join(Tweening::DOScale(obj, *targetScale, duration));
    }
    if (rotationRadius != nullptr) {
        // Drawn after the caller's ScatterEnd, so a full scatter takes its three offsets from the
        // random source first and its three angles second. Swapping them would change the result
        // for a given random state.
        const glm::vec3 angles = VectorExtensions::GetRandomVector3(*rotationRadius);
        if (space == Space::World) {
            sequence.Join(Tweening::DORotate(obj, angles, duration, Tweening::RotateMode::FastBeyond360));
        } else {
            sequence.Join(
                Tweening::DOLocalRotate(obj, angles, duration, Tweening::RotateMode::FastBeyond360));
        }
    }
    if (onComplete) {
        sequence.OnComplete(std::move(onComplete));
    }
    return sequence;
}

glm::vec3 ScatterEnd(Engine::Transform* obj, const glm::vec3& radius, Space space) {
    // The position is read at the call, so the end point does not shift if the object is moved
    // before or during the tween. With start (10, 0, 5) and radius (2, 0, 1) the end has x in 8 to
    // 12, y at 0 and z in 4 to 6.
    const glm::vec3 start = space == Space::World ? obj->position() : obj->localPosition();
    return start + VectorExtensions::GetRandomVector3(radius);
}

// The references and the callback are taken by value because the coroutine outlives the call that
// starts it; reference parameters could dangle after the first wait.
Engine::Task<void> Chase(Engine::Ref<Engine::Transform> obj, Engine::Ref<Engine::Transform> target,
                         float animationTime, AnimationExtensions::Callback onComplete) {
    // Read once, so the path is measured from this fixed point and not from where the last frame
    // left the object. The object must be alive at the call; the tests below cover its destruction
    // later on.
    const glm::vec3 start = obj->position();
    float           elapsed = 0;
    // With a time of zero or less the loop is skipped, which also avoids the division by zero: the
    // object stays where it is and onComplete runs straight away.
    while (elapsed < animationTime) {
        // Tested again on every pass, since either object may have been destroyed during the wait
        // for the frame.
        if (!obj || !target) {
            co_return;
        }
        const float before = Engine::Time::time();
        const float progress = std::clamp(elapsed / animationTime, 0.0f, 1.0f);
        // Uses the target's position of this frame. Over 1 s from x = 0, a target at 8 puts the
        // object at 2 after 0.25 s; if the target is at 10 by 0.5 s, the object is at 5.
        obj->set_position(start + (target->position() - start) * progress);
        co_await Engine::NextFrame();
        // Adds the game time that passed across the wait, so progress follows the clock and not
        // the number of frames.
        elapsed += Engine::Time::time() - before;
    }
    // The loop may end right after a wait, so both objects are tested once more before the
    // callback, which may use them.
    if (!obj || !target) {
        co_return;
    }
    if (onComplete) {
        onComplete();
    }
}

}  // namespace

Tweening::Sequence AnimationExtensions::Scatter(Engine::Transform* obj, const glm::vec3& radius,
                                                float scatterTime, Tweening::Ease easing,
                                                Callback onComplete) {
    const glm::vec3 end = ScatterEnd(obj, radius, Space::World);
    // The two nulls leave out scale and turn, so this overload is the move alone.
    return Build(obj, end, scatterTime, easing, nullptr, nullptr, Space::World, std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::Scatter(Engine::Transform* obj, const glm::vec3& radius,
                                                float scatterTime, Tweening::Ease easing, float targetScale,
                                                Callback onComplete) {
    const glm::vec3 end = ScatterEnd(obj, radius, Space::World);
    return Build(obj, end, scatterTime, easing, &targetScale, nullptr, Space::World, std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::Scatter(Engine::Transform* obj, const glm::vec3& radius,
                                                float scatterTime, Tweening::Ease easing, float targetScale,
                                                const glm::vec3& rotationRadius, Callback onComplete) {
    const glm::vec3 end = ScatterEnd(obj, radius, Space::World);
    return Build(obj, end, scatterTime, easing, &targetScale, &rotationRadius, Space::World,
                 std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::ScatterLocally(Engine::Transform* obj, const glm::vec3& radius,
                                                       float scatterTime, Tweening::Ease easing,
                                                       Callback onComplete) {
    const glm::vec3 end = ScatterEnd(obj, radius, Space::Local);
    // Local here matches the space of the end point above, so the object scatters relative to its
    // parent and keeps following it.
    return Build(obj, end, scatterTime, easing, nullptr, nullptr, Space::Local, std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::ScatterLocally(Engine::Transform* obj, const glm::vec3& radius,
                                                       float scatterTime, Tweening::Ease easing,
                                                       float targetScale, Callback onComplete) {
    const glm::vec3 end = ScatterEnd(obj, radius, Space::Local);
    return Build(obj, end, scatterTime, easing, &targetScale, nullptr, Space::Local, std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::ScatterLocally(Engine::Transform* obj, const glm::vec3& radius,
                                                       float scatterTime, Tweening::Ease easing,
                                                       float targetScale, const glm::vec3& rotationRadius,
                                                       Callback onComplete) {
    const glm::vec3 end = ScatterEnd(obj, radius, Space::Local);
    return Build(obj, end, scatterTime, easing, &targetScale, &rotationRadius, Space::Local,
                 std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::GoToTarget(Engine::Transform* obj, const glm::vec3& target,
                                                   float reachTime, Tweening::Ease easing,
                                                   Callback onComplete) {
    // The target is a point taken at the call, so an object that moves on from there is not
    // followed; ChaseTargetSmoothly is for that.
    return Build(obj, target, reachTime, easing, nullptr, nullptr, Space::World, std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::GoToTarget(Engine::Transform* obj, const glm::vec3& target,
                                                   float reachTime, Tweening::Ease easing, float targetScale,
                                                   Callback onComplete) {
    return Build(obj, target, reachTime, easing, &targetScale, nullptr, Space::World, std::move(onComplete));
}

Tweening::Sequence AnimationExtensions::GoToTarget(Engine::Transform* obj, const glm::vec3& target,
                                                   float reachTime, Tweening::Ease easing, float targetScale,
                                                   const glm::vec3& rotationRadius, Callback onComplete) {
    // The end point is exact here; only the angles are random.
    return Build(obj, target, reachTime, easing, &targetScale, &rotationRadius, Space::World,
                 std::move(onComplete));
}

void AnimationExtensions::ChaseTargetSmoothly(Engine::Transform* obj, Engine::Transform* target,
                                              float animationTime, Callback onComplete) {
    // The raw pointers are wrapped so that Chase can notice their destruction. The task is
    // dropped, so the caller gets nothing to wait on or stop it with, and learns of the end only
    // through onComplete.
    Chase(Engine::Ref<Engine::Transform>(obj), Engine::Ref<Engine::Transform>(target), animationTime,
          std::move(onComplete))
        .Forget();
}

}  // namespace QuorVella::Extensions

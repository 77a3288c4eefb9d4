/*
 * Carries out one queued camera move. The constructor copies the camera system's default pose, the
 * chained setters override parts of it, and CameraSystem later awaits AnimateAsync, which calls
 * back into that system to make the cut and then holds. Cancellation is passed by a token source,
 * and errors inside the move end in EndQuietly, so the run that awaits it goes on.
 */
#include "foundation/animation/CameraAnimation.h"

#include "foundation/animation/CameraSystem.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace QuorVella {

namespace {

// Throws instead of returning null, so the constructor can use the result untested.
CameraSystem* SceneCameraSystem() {
    const General::GameManager* const host = General::GameManager::Instance();
    CameraSystem* const               system = host != nullptr ? host->GetSystem<CameraSystem>() : nullptr;
    if (system == nullptr) {
        throw Engine::InvalidOperationException(
            "CameraAnimation needs the scene's CameraSystem: add one to the GameManager's systemRefs.");
    }
    return system;
}

}  // namespace

CameraAnimation::CameraAnimation(Engine::Transform* target, float duration, float distance)
    : _duration(duration), _distance(distance) {
    _target.Reset(target);
    CameraSystem* const system = SceneCameraSystem();
    _system.Reset(system);
    _targetRotation = system->GetDefaultRotation();
    _targetOffset = system->GetDefaultOffset();
}

Engine::Transform* CameraAnimation::Target() const {
    return _target.Get();
}

void CameraAnimation::set_Target(Engine::Transform* value) {
    _target.Reset(value);
}

CameraAnimation& CameraAnimation::SetRotation(float x, float y, float z) {
    _targetRotation = glm::vec3(x, y, z);
    return *this;
}

CameraAnimation& CameraAnimation::SetOffset(float x, float y, float z) {
    _targetOffset = glm::vec3(x, y, z);
    return *this;
}

CameraAnimation& CameraAnimation::SetBeforeZoomIn(std::function<void()> action) {
    _beforeAnimation = std::move(action);
    return *this;
}

CameraAnimation& CameraAnimation::SetWhenShowingTarget(std::function<void()> action) {
    _whenShowingTarget = std::move(action);
    return *this;
}

CameraAnimation& CameraAnimation::SetAfterShowingTarget(std::function<void()> action) {
    _afterAnimation = std::move(action);
    return *this;
}

// The system is held by Ref and looked up after the before action, since it may have been
// destroyed since construction. Its loss is thrown as a cancellation, which EndQuietly swallows
// without a log line.
Engine::Task<void> CameraAnimation::ShowTargetAsync() {
    if (_beforeAnimation) {
        _beforeAnimation();
    }
    CameraSystem* const system = _system.Get();
    if (system == nullptr) {
        throw Engine::OperationCanceledException(
            "The camera system is gone; the move cannot show its target.");
    }
    co_await system->SwitchToShowCamAsync(Target(), _distance, _targetRotation, _targetOffset);
    if (_whenShowingTarget) {
        _whenShowingTarget();
    }
}

Engine::Task<void> CameraAnimation::AnimateAsync() {
    // A move cancelled while still queued stops here, before its before action or any cut.
    if (_cts.IsCancellationRequested()) {
        co_return;
    }
    try {
        co_await ShowTargetAsync();
        // Whole milliseconds, the fraction dropped.
        const int64_t holdMs = static_cast<int64_t>(static_cast<double>(_duration) * 1000.0);
        // Only the hold watches the token. Cancelling it throws, which skips the after action.
        co_await Engine::Delay(holdMs, _cts.Token());
        if (_afterAnimation) {
            _afterAnimation();
        }
    } catch (...) {
        EndQuietly(std::current_exception());
    }
}

// A cancel during the cut is not seen until the hold, so the when-showing action still runs.
void CameraAnimation::CancelTask() {
    _cts.Cancel();
}

void CameraAnimation::EndQuietly(std::exception_ptr error) {
    try {
        // Rethrowing is the way to sort a stored exception by type; error must not be null.
        std::rethrow_exception(std::move(error));
    } catch (const Engine::OperationCanceledException&) {
    } catch (...) {
        Engine::Debug::LogWarning("A camera move ended early: " +
                                  Engine::Debug::Describe(std::current_exception()));
    }
}

}  // namespace QuorVella

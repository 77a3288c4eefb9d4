/*
 * Plays queued camera moves one after another and returns to the main camera when the queue is
 * empty. AddTarget queues a move and starts a run unless one is active; the run awaits each move,
 * and the move calls back into SwitchToShowCamAsync to cut to a show camera. For the length of a
 * run the game manager is asked to pause and hide the joystick, and those requests are given back
 * once, by the end of the run or by OnDestroy. The run may outlive this component, so it looks the
 * component up again after each wait.
 */
#include "foundation/animation/CameraSystem.h"

#include "centre/player/Player.h"
#include "foundation/animation/ICamAnimation.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/camera/CameraBrain.h"
#include "platform/engine/camera/VirtualCamera.h"

#include <exception>
#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CameraSystem);

void CameraSystem::Reflect(Engine::Fields& fields) {
    fields.Field("mainRigCamera", mainRigCamera);
    fields.Field("tempRigCameras", tempRigCameras);
    fields.Field("rigBrain", rigBrain);
}

void CameraSystem::InitializeSystem() {
    // A second call must not empty the queue or take a new base pose.
    if (_isInitialized) {
        return;
    }
    Engine::VirtualCamera* const main = mainRigCamera.Get();
    if (main == nullptr) {
        throw Engine::InvalidOperationException("CameraSystem needs its mainRigCamera set in the scene.");
    }
    // The camera follows the player character itself: the Player component on the tagged object
    // or one of its children (the spawned player may hang its model under a holder).
    Engine::GameObject* const tagged = Engine::GameObject::FindWithTag("Player");
    QuorVella::Player* const  player =
        tagged != nullptr ? tagged->GetComponentInChildren<QuorVella::Player>(true) : nullptr;
    if (player != nullptr) {
        main->set_Follow(player->transform());
    } else {
        Engine::Debug::LogWarning(
            "CameraSystem found no Player in the object tagged \"Player\"; the main camera follows nothing.");
    }
    _animations.clear();
    // The pose is taken from the main camera as the scene set it. SwitchAsync applies this
    // rotation when a cut names none, and the shorter SwitchToShowCamAsync overloads use the base
    // offset.
    _baseRotation = main->transform()->rotation();
    _baseEulerAngles = main->transform()->eulerAngles();
    _baseOffset = main->framing().trackedObjectOffset;
    // Comes last, so the throw for a missing main camera leaves the system not marked as
    // initialized.
    CompleteInitialization();
}

void CameraSystem::OnDestroy() {
    // Cancelling the moves lets the run unwind now, while this object still exists.
    std::deque<std::shared_ptr<ICamAnimation>> queued = std::exchange(_animations, {});
    // A local owner is needed: cancelling may resume the run, which resets _playing while the move
    // is still in use here.
    const std::shared_ptr<ICamAnimation>       playing = _playing;
    if (playing) {
        playing->CancelTask();
    }
    for (const std::shared_ptr<ICamAnimation>& animation : queued) {
        animation->CancelTask();
    }
    // The run returns without releasing once the component is destroyed, so the requests are given
    // back here.
    ReleaseRunRequests();
    _isAnimating = false;
}

void CameraSystem::AddTarget(std::shared_ptr<ICamAnimation> animation) {
    if (!animation) {
        throw Engine::ArgumentNullException("CameraSystem.AddTarget needs a camera move, not none.");
    }
    // Queued before the start, because a new run takes its first move from the queue.
    _animations.push_back(std::move(animation));
    StartAnimations();
}

void CameraSystem::StartAnimations() {
    // One run at a time: a move added during a run is picked up by that run's loop.
    if (_isAnimating) {
        return;
    }
    _isAnimating = true;
    TakeRunRequests();
    RunAnimationsAsync(Engine::Ref<CameraSystem>(this)).Forget();
}

// The inner loop drains the queue and the outer one switches back to the main camera, then goes
// round again if moves arrived meanwhile. Taking a Ref instead of relying on this lets the code
// notice, after each co_await, that the component has gone.
Engine::Task<void> CameraSystem::RunAnimationsAsync(Engine::Ref<CameraSystem> self) {
    const CameraSystem* const start = self.Get();
    if (start == nullptr) {
        co_return;
    }
    const Engine::CancellationToken destroyed = self.Get()->destroyCancellationToken();
    for (;;) {
        for (;;) {
            CameraSystem* const system = self.Get();
            if (system == nullptr || destroyed.IsCancellationRequested()) {
                // OnDestroy has given back the requests, or is about to.
                co_return;
            }
            if (system->_animations.empty()) {
                break;
            }
            // The local pointer keeps the move alive across its await, even if _playing is reset.
            // Popping first means CancelTask meets the move only once, through _playing.
            const std::shared_ptr<ICamAnimation> animation = system->_animations.front();
            system->_animations.pop_front();
            system->_playing = animation;
            try {
                co_await animation->AnimateAsync();
            } catch (...) {
                // One failing move never stops the run: the next one plays.
                Engine::Debug::LogWarning("A camera move failed: " +
                                          Engine::Debug::Describe(std::current_exception()));
            }
            if (CameraSystem* const still = self.Get()) {
                still->_playing.reset();
            }
        }
        CameraSystem* const system = self.Get();
        if (system == nullptr || destroyed.IsCancellationRequested()) {
            co_return;
        }
        bool switchedBack = true;
        try {
            co_await system->SwitchToMainCamAsync();
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled switch ends the run without looking at the queue. Any other failure
            // leaves switchedBack true, so waiting moves still play.
            switchedBack = false;
        } catch (...) {
            Engine::Debug::LogWarning("CameraSystem could not switch back to the main camera: " +
                                      Engine::Debug::Describe(std::current_exception()));
        }
        CameraSystem* const after = self.Get();
        if (after == nullptr) {
            co_return;
        }
        // Moves queued during the switch back join this run instead of waiting for the next
        // AddTarget; the requests stay held meanwhile.
        if (switchedBack && !destroyed.IsCancellationRequested() && !after->_animations.empty()) {
            continue;
        }
        // The requests go back before the flag drops; otherwise a new run could take its own while
        // the old ones were still recorded.
        after->ReleaseRunRequests();
        after->_isAnimating = false;
        co_return;
    }
}

Engine::Task<void> CameraSystem::SwitchToShowCamAsync(Engine::Transform* targetTransform, float camDistance) {
    // With no rotation given, SwitchAsync falls back to the base rotation.
    return SwitchAsync(targetTransform, camDistance, std::nullopt, _baseOffset);
}

Engine::Task<void> CameraSystem::SwitchToShowCamAsync(Engine::Transform* targetTransform, float camDistance,
                                                      glm::vec3 rotation) {
    return SwitchAsync(targetTransform, camDistance, rotation, _baseOffset);
}

Engine::Task<void> CameraSystem::SwitchToShowCamAsync(Engine::Transform* targetTransform, float camDistance,
                                                      glm::vec3 rotation, glm::vec3 offset) {
    return SwitchAsync(targetTransform, camDistance, rotation, offset);
}

// Sets up the next show camera completely while the old view is still active, then swaps the two
// and waits for the blend. A caller's hold therefore begins only when the blend time is over.
Engine::Task<void> CameraSystem::SwitchAsync(Engine::Transform* target, float camDistance,
                                             std::optional<glm::vec3> rotation, glm::vec3 offset) {
    Engine::VirtualCamera* const previous = _currentCam.Get();
    Engine::VirtualCamera* const next = GetCam();
    if (next == nullptr) {
        throw Engine::InvalidOperationException(
            "CameraSystem has no show camera: add one to tempRigCameras.");
    }
    _currentCam.Reset(next);
    if (rotation.has_value()) {
        next->transform()->set_eulerAngles(*rotation);
    } else {
        next->transform()->set_rotation(_baseRotation);
    }
    next->framing().trackedObjectOffset = offset;
    next->framing().cameraDistance = camDistance;
    next->set_Follow(target);

    // The old camera must go off before the new one comes on: with a single entry in
    // tempRigCameras both are the same object, and the reverse order would leave it switched off.
    // On the first cut of a run there is no previous show camera, so the main one is turned off.
    if (previous != nullptr) {
        previous->gameObject()->SetActive(false);
    } else if (Engine::VirtualCamera* const main = mainRigCamera.Get()) {
        main->gameObject()->SetActive(false);
    }
    next->gameObject()->SetActive(true);
    co_await Engine::Owned(this, WaitBlendAsync());
}

Engine::Task<void> CameraSystem::SwitchToMainCamAsync() {
    Engine::VirtualCamera* const current = _currentCam.Get();
    // Cleared so that the next cut treats the main camera as the one to leave.
    _currentCam.Reset();
    if (current != nullptr) {
        current->gameObject()->SetActive(false);
    }
    Engine::VirtualCamera* const main = mainRigCamera.Get();
    // True when no cut was made, for instance when every move of the run was cancelled while
    // queued. There is nothing to blend then, so the wait is skipped.
    const bool alreadyInView = current == nullptr && main != nullptr && main->gameObject()->activeSelf();
    if (main != nullptr) {
        main->gameObject()->SetActive(true);
    }
    if (alreadyInView) {
        co_return;
    }
    co_await Engine::Owned(this, WaitBlendAsync());
}

// A blend time of 0.5 gives a wait of 500 ms; without a brain the wait is 0. The destroy token
// lets the component's end cut the wait short.
Engine::Task<void> CameraSystem::WaitBlendAsync() {
    const Engine::CameraBrain* const brain = rigBrain.Get();
    // Whole milliseconds, the fraction dropped.
    const int64_t ms =
        brain != nullptr ? static_cast<int64_t>(static_cast<double>(brain->defaultBlend().time) * 1000.0) : 0;
    co_await Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
}

// Hands out the show cameras in turn: with two entries the calls give 0, 1, 0, 1. Consecutive cuts
// thus use different cameras when there are at least two. Returns null for an empty list, and an
// empty entry also comes back as null; SwitchAsync throws for both.
Engine::VirtualCamera* CameraSystem::GetCam() {
    if (tempRigCameras.empty()) {
        return nullptr;
    }
    // Keeps the index valid if the list has become shorter since the last call.
    if (_counter < 0 || static_cast<size_t>(_counter) >= tempRigCameras.size()) {
        _counter = 0;
    }
    Engine::VirtualCamera* const camera = tempRigCameras[static_cast<size_t>(_counter)].Get();
    ++_counter;
    if (static_cast<size_t>(_counter) >= tempRigCameras.size()) {
        _counter = 0;
    }
    return camera;
}

// Cancels the moves but not the run, which then finds the queue empty, switches back to the main
// camera and releases its requests. Each move is popped before its cancel, and the loop also
// catches moves added meanwhile.
void CameraSystem::CancelTask() {
    while (!_animations.empty()) {
        const std::shared_ptr<ICamAnimation> animation = _animations.front();
        _animations.pop_front();
        animation->CancelTask();
    }
    const std::shared_ptr<ICamAnimation> playing = _playing;
    if (playing) {
        playing->CancelTask();
    }
}

void CameraSystem::TakeRunRequests() {
    General::GameManager* const host = General::GameManager::Instance();
    if (host == nullptr) {
        Engine::Debug::LogWarning("CameraSystem plays its moves without a GameManager: nothing is paused.");
        // The hold flags stay false on this path, so the later release does nothing.
        return;
    }
    _requestHost.Reset(host);
    // If the count goes from 0 to 1, the hide is ours to undo; if it was 1 and stays 1, someone
    // else hid the joystick and the release must leave it hidden.
    const int32_t hiddenBefore = host->JoystickRequestCount();
    host->SetJoystick(false);
    // The host ignores a hide while the joystick is already hidden; only a counted one is ours.
    _holdsJoystick = host->JoystickRequestCount() > hiddenBefore;
    host->SetPauseCount(true);
    _holdsPause = true;
}

// Host and flags are cleared before the host is called, so a second call, such as OnDestroy after
// a finished run, gives nothing back twice.
void CameraSystem::ReleaseRunRequests() {
    General::GameManager* const host = _requestHost.Get();
    _requestHost.Reset();
    const bool pause = std::exchange(_holdsPause, false);
    const bool joystick = std::exchange(_holdsJoystick, false);
    if (host == nullptr) {
        return;  // the host went first; its counters went with it
    }
    if (pause) {
        host->SetPauseCount(false);
    }
    if (joystick) {
        host->SetJoystick(true);
    }
}

}  // namespace QuorVella

#pragma once

#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class CameraBrain;
class Fields;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace General {
class GameManager;
}  // namespace General

namespace QuorVella {

class ICamAnimation;

// Owns the map scene's rig cameras. The main camera follows the player; queued moves cut to the
// show cameras in turn, and a run of the queue holds one pause request and one joystick-hide
// request on the scene's host until the view is back on the player.
//
// A run gives back exactly the requests it took: at its end, when it is cancelled and when the
// system is destroyed mid-run. A hide request that the host did not count (the joystick was
// already hidden by someone else) is not given back, so the run never shows a joystick that
// another caller still wants hidden.
class CameraSystem final : public BaseSystemAbstract {
    ENGINE_COMPONENT("CameraSystem")

public:
    void Reflect(Engine::Fields& fields) override;
    // Makes the main camera follow the object tagged "Player" and records its rotation and
    // tracked-object offset as the base every move starts from. Throws when mainRigCamera is not set.
    void InitializeSystem() override;
    void OnDestroy() override;

    // Queues the move and starts a run unless one is in progress (the running one reaches it).
    void AddTarget(std::shared_ptr<ICamAnimation> animation);
    // Starts a run of the queue in the background unless one is in progress; returns at once.
    void StartAnimations();

    // Cut to the next show camera framing `targetTransform`; ends after one blend time (early, with
    // a cancellation, when this system is destroyed). Without a rotation or offset the base ones
    // are used; the rotation is in Euler degrees.
    Engine::Task<void> SwitchToShowCamAsync(Engine::Transform* targetTransform, float camDistance);
    Engine::Task<void> SwitchToShowCamAsync(Engine::Transform* targetTransform, float camDistance,
                                            glm::vec3 rotation);
    Engine::Task<void> SwitchToShowCamAsync(Engine::Transform* targetTransform, float camDistance,
                                            glm::vec3 rotation, glm::vec3 offset);
    // Back to the main camera; ends after one blend time. When no show camera is current (every
    // move of the run was cancelled before it showed anything) the main camera is already in view
    // and it ends at once.
    Engine::Task<void> SwitchToMainCamAsync();

    // The main camera's rotation at initialisation, Euler degrees each in [0, 360).
    glm::vec3 GetDefaultRotation() const { return _baseEulerAngles; }
    glm::vec3 GetDefaultOffset() const { return _baseOffset; }
    // The show camera to use next (none when tempRigCameras is empty); advances the turn.
    Engine::VirtualCamera* GetCam();
    // True while moves wait in the queue.
    bool CheckTaskCount() const { return !_animations.empty(); }
    // Cancels every queued move and the one playing. The run then returns to the main camera and
    // gives back its one pause and joystick request, so the counts end where they were.
    void CancelTask();

    bool                   IsAnimating() const { return _isAnimating; }
    Engine::VirtualCamera* CurrentCam() const { return _currentCam.Get(); }

    Engine::Ref<Engine::VirtualCamera>              mainRigCamera;   // follows the player
    std::vector<Engine::Ref<Engine::VirtualCamera>> tempRigCameras;  // show cameras, used in turn
    Engine::Ref<Engine::CameraBrain>                rigBrain;  // its default blend is every switch's wait

private:
    // A run of the queue. It holds the system by handle and looks it up after every wait, so a
    // move that outlives the system never resumes into freed memory.
    static Engine::Task<void> RunAnimationsAsync(Engine::Ref<CameraSystem> self);
    Engine::Task<void>        SwitchAsync(Engine::Transform* target, float camDistance,
                                          std::optional<glm::vec3> rotation, glm::vec3 offset);
    Engine::Task<void>        WaitBlendAsync();
    void                      TakeRunRequests();
    void                      ReleaseRunRequests();

    Engine::Ref<Engine::VirtualCamera>         _currentCam;   // none while the main camera is active
    int32_t                                    _counter = 0;  // index of the next show camera
    std::deque<std::shared_ptr<ICamAnimation>> _animations;   // moves waiting to play, in order
    std::shared_ptr<ICamAnimation>             _playing;      // the move the run is awaiting
    bool                                       _isAnimating = false;
    glm::quat                                  _baseRotation{1, 0, 0, 0};
    glm::vec3                                  _baseEulerAngles{0, 0, 0};
    glm::vec3                                  _baseOffset{0, 0, 0};
    // The host the run's requests were taken from, and which of them it counted.
    Engine::Ref<General::GameManager> _requestHost;
    bool                              _holdsPause = false;
    bool                              _holdsJoystick = false;
};

}  // namespace QuorVella

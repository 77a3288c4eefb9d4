#pragma once

#include "foundation/animation/ICamAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <functional>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella {

class CameraSystem;

// One camera move: cut to a show camera framing Target, hold for Duration seconds, and hand back
// to the camera system's run. Optional actions run before the cut, once the target is shown and
// after the hold. A cancellation or failure ends the move quietly, skipping what is left of it.
class CameraAnimation : public ICamAnimation {
public:
    // Takes the scene's CameraSystem from the GameManager and starts from its base rotation and
    // offset. Throws InvalidOperationException when the scene has no camera system.
    CameraAnimation(Engine::Transform* target, float duration, float distance);

    Engine::Transform* Target() const override;
    void               set_Target(Engine::Transform* value) override;
    float              Duration() const override { return _duration; }
    void               set_Duration(float value) override { _duration = value; }
    float              Distance() const override { return _distance; }
    void               set_Distance(float value) override { _distance = value; }

    // Builders for chaining; each sets one field and returns this move. Angles in degrees.
    CameraAnimation& SetRotation(float x, float y, float z);
    CameraAnimation& SetOffset(float x, float y, float z);
    CameraAnimation& SetBeforeZoomIn(std::function<void()> action);
    CameraAnimation& SetWhenShowingTarget(std::function<void()> action);
    CameraAnimation& SetAfterShowingTarget(std::function<void()> action);

    Engine::Task<void> AnimateAsync() override;
    void               CancelTask() override;

    glm::vec3 TargetRotation() const { return _targetRotation; }
    glm::vec3 TargetOffset() const { return _targetOffset; }

protected:
    // The before action, the cut to the target and the when-showing action; throws what they throw.
    Engine::Task<void> ShowTargetAsync();
    // Logs a failure that ended the move; a cancellation ends it silently.
    static void EndQuietly(std::exception_ptr error);

    Engine::Ref<CameraSystem>       _system;
    glm::vec3                       _targetRotation{0, 0, 0};  // Euler degrees
    glm::vec3                       _targetOffset{0, 0, 0};    // tracked-object offset
    std::function<void()>           _beforeAnimation;
    std::function<void()>           _whenShowingTarget;
    std::function<void()>           _afterAnimation;
    Engine::CancellationTokenSource _cts;

private:
    Engine::Ref<Engine::Transform> _target;
    float                          _duration = 0;  // seconds
    float                          _distance = 0;  // camera distance
};

}  // namespace QuorVella

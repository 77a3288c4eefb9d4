#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Fields;
class Transform;

// What a virtual camera asks of the real camera's projection.
struct LensSettings {
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height, world units
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000;
    bool  orthographic = false;

    void        Reflect(Fields& fields);
    friend bool operator==(const LensSettings&, const LensSettings&) = default;
};

// How a virtual camera frames its follow target: it sits `cameraDistance` behind the tracked point
// (the target's position plus `trackedObjectOffset`, in world axes) along its own view direction.
struct FramingSettings {
    float     cameraDistance = 10;
    glm::vec3 trackedObjectOffset{0, 0, 0};

    void Reflect(Fields& fields);
};

// A placement and lens the camera brain can show. Its own rotation is its view direction (or it
// turns to face `LookAt` when set); with a `Follow` target it keeps the target framed as its framing
// settings say, moving its own object there. Among the enabled ones on active objects, the brain
// shows the one with the highest Priority, the most recently enabled winning a tie, so enabling a
// camera's object makes the brain go over to it.
class VirtualCamera final : public Behaviour {
    ENGINE_COMPONENT("VirtualCamera")

public:
    void Reflect(Fields& fields) override;

    int        Priority() const { return _priority; }
    void       set_Priority(int value) { _priority = value; }
    Transform* Follow() const { return _follow.Get(); }
    void       set_Follow(Transform* target) { _follow.Reset(target); }
    Transform* LookAt() const { return _lookAt.Get(); }
    void       set_LookAt(Transform* target) { _lookAt.Reset(target); }

    LensSettings&          lens() { return _lens; }
    const LensSettings&    lens() const { return _lens; }
    void                   set_lens(const LensSettings& value) { _lens = value; }
    FramingSettings&       framing() { return _framing; }
    const FramingSettings& framing() const { return _framing; }

    // Places the camera's object for its targets (the brain calls it every frame).
    void UpdateCameraState();
    // UpdateCameraState on every enabled virtual camera, allocating nothing.
    static void UpdateAll();

    // The enabled virtual cameras on active objects, in enabling order.
    static std::vector<VirtualCamera*> allCameras();
    // The one a brain would show now, or nullptr.
    static VirtualCamera* Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int             _priority = 10;
    Ref<Transform>  _follow;
    Ref<Transform>  _lookAt;
    LensSettings    _lens;
    FramingSettings _framing;
    uint64_t        _enabledSequence = 0;  // when it was last enabled, for ties
};

}  // namespace Engine

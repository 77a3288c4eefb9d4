#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/camera/VirtualCamera.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Fields;

// How the brain goes from one virtual camera to the next.
struct CameraBlendDefinition {
    enum class Style { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, Linear = 4 };

    Style style = Style::EaseInOut;
    float time = 2;  // seconds

    void Reflect(Fields& fields);
};

// Sits on the object of the camera it drives. Every LateUpdate it places its virtual cameras, picks
// the live one (VirtualCamera::Live) and copies that one's placement and lens to its object and its
// Camera. When the live camera changes it blends from where the camera was to the new one over the
// default blend (game time unless `ignoreTimeScale`); the first camera it ever shows is cut to.
class CameraBrain final : public Behaviour {
    ENGINE_COMPONENT("CameraBrain")

public:
    void Reflect(Fields& fields) override;

    CameraBlendDefinition&       defaultBlend() { return _defaultBlend; }
    const CameraBlendDefinition& defaultBlend() const { return _defaultBlend; }
    void set_defaultBlend(const CameraBlendDefinition& value) { _defaultBlend = value; }
    bool ignoreTimeScale() const { return _ignoreTimeScale; }
    void set_ignoreTimeScale(bool value) { _ignoreTimeScale = value; }

    // The virtual camera shown (or being blended to), or nullptr.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool           IsBlending() const { return _blending; }
    // How far the running blend has got, 0..1 (1 when none runs).
    float BlendProgress() const;

    // Does the work of a LateUpdate now, with this frame's delta time.
    void ManualUpdate();
    void LateUpdate() override { ManualUpdate(); }

private:
    struct Shot {
        glm::vec3    position{0, 0, 0};
        glm::quat    rotation{1, 0, 0, 0};
        LensSettings lens;
    };
    Shot CurrentShot() const;
    void Show(const Shot& shot);

    CameraBlendDefinition        _defaultBlend;
    bool                         _ignoreTimeScale = false;
    Ref<VirtualCamera>           _active;
    bool                         _hasShown = false;
    bool                         _blending = false;
    float                        _blendElapsed = 0;
    float                        _blendDuration = 0;
    CameraBlendDefinition::Style _blendStyle = CameraBlendDefinition::Style::EaseInOut;
    Shot                         _blendFrom;
};

}  // namespace Engine

/*
 * Turns the virtual camera that is live into the pose and lens of the object this component sits
 * on. Each ManualUpdate first lets the virtual cameras place themselves, then asks which one is
 * live and compares it with the one remembered from the last update. A change starts a blend from
 * a snapshot of what is on screen; otherwise a running blend moves on by the frame's delta time.
 * The result, mixed or final, is written out through Show.
 */
#include "platform/engine/camera/CameraBrain.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/camera/Camera.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER_COMPONENT(CameraBrain);

namespace {

// Maps linear progress to a blend weight; each curve but Cut starts at 0 and ends at 1. At t =
// 0.25, EaseInOut gives 0.0625 * 2.5 = 0.156, EaseIn 0.0625, EaseOut 1 - 0.5625 = 0.4375 and
// Linear 0.25. The input isn't clamped here.
float Ease(CameraBlendDefinition::Style style, float t) {
    switch (style) {
    case CameraBlendDefinition::Style::Cut:
        return 1;
    case CameraBlendDefinition::Style::EaseInOut:
        return t * t * (3 - 2 * t);
    case CameraBlendDefinition::Style::EaseIn:
        return t * t;
    case CameraBlendDefinition::Style::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case CameraBlendDefinition::Style::Linear:
        return t;
    }
    return t;
}

}  // namespace

void CameraBlendDefinition::Reflect(Fields& fields) {
    fields.Field("style", style);
    fields.Field("time", time);
}

void CameraBrain::Reflect(Fields& fields) {
    fields.Field("defaultBlend", _defaultBlend);
    fields.Field("ignoreTimeScale", _ignoreTimeScale);
}

// Reports the share of time elapsed, not the eased weight: 0.5 s into a 2 s blend it gives 0.25,
// whatever the style.
float CameraBrain::BlendProgress() const {
    return _blending && _blendDuration > 0 ? std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f) : 1.0f;
}

// Reads the pose and lens back from the object itself, so it gives what was last shown, mixed or
// not. Without a Camera the lens keeps the LensSettings defaults.
CameraBrain::Shot CameraBrain::CurrentShot() const {
    Shot shot;
    shot.position = transform()->position();
    shot.rotation = transform()->rotation();
    if (const Camera* camera = GetComponent<Camera>()) {
        shot.lens.fieldOfView = camera->fieldOfView();
        shot.lens.orthographicSize = camera->orthographicSize();
        shot.lens.nearClipPlane = camera->nearClipPlane();
        shot.lens.farClipPlane = camera->farClipPlane();
        shot.lens.orthographic = camera->orthographic();
    }
    return shot;
}

void CameraBrain::Show(const Shot& shot) {
    transform()->SetPositionAndRotation(shot.position, shot.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->set_fieldOfView(shot.lens.fieldOfView);
        camera->set_orthographicSize(shot.lens.orthographicSize);
        camera->set_nearClipPlane(shot.lens.nearClipPlane);
        camera->set_farClipPlane(shot.lens.farClipPlane);
        camera->set_orthographic(shot.lens.orthographic);
    }
    // From now on a change of camera may blend, since there is a shown shot to start from.
    _hasShown = true;
}

void CameraBrain::ManualUpdate() {
    VirtualCamera::UpdateAll();
    VirtualCamera* live = VirtualCamera::Live();
    // On the frame of a change no time is added, so a new blend starts at weight 0 with the old
    // shot still on screen.
    if (live != _active.Get()) {
        const bool blend = _hasShown && live != nullptr &&
                           _defaultBlend.style != CameraBlendDefinition::Style::Cut && _defaultBlend.time > 0;
        _blending = blend;
        if (blend) {
            // A blend that was still running is the starting point of the new one.
            _blendFrom = CurrentShot();
            _blendElapsed = 0;
            // Duration and style are copied, so changing the default blend later leaves the
            // running one as it was.
            _blendDuration = _defaultBlend.time;
            _blendStyle = _defaultBlend.style;
        }
        _active.Reset(live);
    } else if (_blending) {
        _blendElapsed += _ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    }
    // With nothing live the object stays where it was last put. _hasShown is kept, so the next
    // live camera can blend from there.
    if (live == nullptr) {
        _blending = false;
        return;
    }
    // The target is read afresh each frame, so a blend follows a virtual camera that is itself
    // moving.
    Shot target;
    target.position = live->transform()->position();
    target.rotation = live->transform()->rotation();
    target.lens = live->lens();
    // Frame times summed in floats fall a hair short of the blend time they add up to.
    if (_blending && _blendElapsed + 1e-4f >= _blendDuration) {
        _blending = false;
    }
    if (!_blending) {
        Show(target);
        return;
    }
    // The duration is above zero here, because a blend starts only with a positive time.
    const float weight = Ease(_blendStyle, _blendElapsed / _blendDuration);
    Shot        mixed;
    mixed.position = Vector3::LerpUnclamped(_blendFrom.position, target.position, weight);
    mixed.rotation = Quaternion::SlerpUnclamped(_blendFrom.rotation, target.rotation, weight);
    mixed.lens.fieldOfView =
        Mathf::LerpUnclamped(_blendFrom.lens.fieldOfView, target.lens.fieldOfView, weight);
    mixed.lens.orthographicSize =
        Mathf::LerpUnclamped(_blendFrom.lens.orthographicSize, target.lens.orthographicSize, weight);
    mixed.lens.nearClipPlane =
        Mathf::LerpUnclamped(_blendFrom.lens.nearClipPlane, target.lens.nearClipPlane, weight);
    mixed.lens.farClipPlane =
        Mathf::LerpUnclamped(_blendFrom.lens.farClipPlane, target.lens.farClipPlane, weight);
    // A flag has no halfway value, so the target's projection mode applies from the first frame of
    // the blend.
    mixed.lens.orthographic = target.lens.orthographic;
    Show(mixed);
}

}  // namespace Engine

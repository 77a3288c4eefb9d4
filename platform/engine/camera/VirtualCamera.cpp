/*
 * Keeps a process-wide list of the enabled virtual cameras, places them for their targets and
 * picks the live one. OnEnable and OnDisable maintain the list, and the static methods walk it,
 * passing over cameras that aren't active and enabled at that moment. UpdateAll should run before
 * the result of Live is read for its pose, as placing is what moves the camera's object.
 */
#include "platform/engine/camera/VirtualCamera.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER_COMPONENT(VirtualCamera);

namespace {

struct Registry {
    std::vector<VirtualCamera*> enabled;  // enabling order; a camera leaves when disabled
    uint64_t                    lastSequence = 0;
};

// The list is built on first use, so it doesn't depend on the order in which statics are
// initialised.
Registry& Cameras() {
    static Registry registry;
    return registry;
}

}  // namespace

void LensSettings::Reflect(Fields& fields) {
    fields.Field("fieldOfView", fieldOfView);
    fields.Field("orthographicSize", orthographicSize);
    fields.Field("nearClipPlane", nearClipPlane);
    fields.Field("farClipPlane", farClipPlane);
    fields.Field("orthographic", orthographic);
}

void FramingSettings::Reflect(Fields& fields) {
    fields.Field("cameraDistance", cameraDistance);
    fields.Field("trackedObjectOffset", trackedObjectOffset);
}

void VirtualCamera::Reflect(Fields& fields) {
    fields.Field("Priority", _priority);
    fields.Field("Follow", _follow);
    fields.Field("LookAt", _lookAt);
    fields.Field("lens", _lens);
    fields.Field("framing", _framing);
}

void VirtualCamera::UpdateCameraState() {
    Transform* placement = transform();
    // Turning comes before following, because the follow step places the camera along the forward
    // direction set here.
    if (const Transform* target = _lookAt.Get()) {
        const glm::vec3 toTarget = target->position() - placement->position();
        // A target closer than about 1e-6 units gives no usable direction, so the present rotation
        // is kept.
        if (Vector3::SqrMagnitude(toTarget) > 1e-12f) {
            placement->set_rotation(Quaternion::LookRotation(toTarget));
        }
    }
    if (const Transform* target = _follow.Get()) {
        const glm::vec3 tracked = target->position() + _framing.trackedObjectOffset;
        // With the target at the origin, offset (0, 1, 0), distance 10 and forward (0, 0, 1), the
        // camera lands at (0, 1, -10).
        placement->set_position(tracked - placement->forward() * _framing.cameraDistance);
    }
}

void VirtualCamera::UpdateAll() {
    // Placing a camera runs no game code, so the list cannot change under this walk.
    for (VirtualCamera* camera : Cameras().enabled) {
        if (camera->isActiveAndEnabled()) {
            camera->UpdateCameraState();
        }
    }
}

std::vector<VirtualCamera*> VirtualCamera::allCameras() {
    std::vector<VirtualCamera*> cameras;
    for (VirtualCamera* camera : Cameras().enabled) {
        if (camera->isActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    return cameras;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Cameras().enabled) {
        if (!camera->isActiveAndEnabled()) {
            continue;
        }
        // Of two cameras at priority 10 with sequences 3 and 5, the second wins; one at priority
        // 11 beats both.
        if (best == nullptr || camera->_priority > best->_priority ||
            (camera->_priority == best->_priority && camera->_enabledSequence > best->_enabledSequence)) {
            best = camera;
        }
    }
    return best;
}

void VirtualCamera::OnEnable() {
    Registry& registry = Cameras();
    // Each enabling takes a new, higher number, so switching a camera off and on again moves it
    // ahead of its equals.
    _enabledSequence = ++registry.lastSequence;
    registry.enabled.push_back(this);
}

void VirtualCamera::OnDisable() {
    // The list holds plain pointers, so a camera has to leave it here before it goes away.
    std::erase(Cameras().enabled, this);
}

}  // namespace Engine

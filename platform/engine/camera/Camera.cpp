/*
 * Maps points between world, viewport and screen space, and keeps one shared list of enabled
 * cameras. OnEnable and OnDisable maintain that list, and the static lookups filter it by active
 * state. World and screen conversions both pass through viewport space, so the projection maths
 * sits in one pair of inverse functions. Rays start from the same unprojection, taken at the near
 * plane distance.
 */
#include "platform/engine/camera/Camera.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {

// Enabled cameras in enabling order; a camera leaves the list when it is disabled, which the
// engine always does before it frees one.
std::vector<Camera*>& EnabledCameras() {
    // Built on the first call, so the list exists before any camera is added to it.
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps a point in the camera's own plane from dividing by zero.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    // The sign survives: a depth of -1e-7 becomes -1e-6, while zero counts as in front.
    return std::fabs(z) < kTiny ? (z < 0 ? -kTiny : kTiny) : z;
}

}  // namespace

void Camera::Reflect(Fields& fields) {
    fields.Field("fieldOfView", _fieldOfView);
    fields.Field("orthographic", _orthographic);
    fields.Field("orthographicSize", _orthographicSize);
    fields.Field("nearClipPlane", _nearClipPlane);
    fields.Field("farClipPlane", _farClipPlane);
}

Camera* Camera::main() {
    for (Camera* camera : EnabledCameras()) {
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : EnabledCameras()) {
        if (camera->isActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    return cameras;
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

float Camera::aspect() const {
    if (_aspectOverride > 0) {
        return _aspectOverride;
    }
    // A height of 0 is treated as 1, so the division stays finite.
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
}

void Camera::set_aspect(float value) {
    // Zero, negative and NaN values all fail the comparison and are stored as 0, which means
    // following the screen.
    _aspectOverride = value > 0 ? value : 0;
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& position) const {
    const Transform* placement = transform();
    // The conjugate undoes a rotation only for a unit quaternion.
    const glm::vec3  local = glm::conjugate(placement->rotation()) * (position - placement->position());
    glm::vec2        halfView(_orthographicSize * aspect(), _orthographicSize);
    if (!_orthographic) {
        // With a 60 degree view at depth 10, halfHeight is about 5.77, so a point 5.77 above the
        // axis lands at y = 1. Behind the camera halfHeight turns negative and mirrors x and y, so
        // callers must check the sign of z.
        const float halfHeight = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad) * SafeDepth(local.z);
        halfView = glm::vec2(halfHeight * aspect(), halfHeight);
    }
    return glm::vec3(0.5f + 0.5f * local.x / halfView.x, 0.5f + 0.5f * local.y / halfView.y, local.z);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& position) const {
    const Transform* placement = transform();
    glm::vec2        halfView(_orthographicSize * aspect(), _orthographicSize);
    if (!_orthographic) {
        // Depth multiplies here, so it needs no clamp; at z = 0 every viewport point collapses
        // onto the camera's position.
        const float halfHeight = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad) * position.z;
        halfView = glm::vec2(halfHeight * aspect(), halfHeight);
    }
    // Recentres 0..1 to -1..1 before scaling: x = 0.75 with a half width of 8 gives 4 units to the
    // right.
    const glm::vec3 local((position.x - 0.5f) * 2.0f * halfView.x, (position.y - 0.5f) * 2.0f * halfView.y,
                          position.z);
    return placement->position() + placement->rotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& position) const {
    return glm::vec3(position.x * static_cast<float>(pixelWidth()),
                     position.y * static_cast<float>(pixelHeight()), position.z);
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& position) const {
    return glm::vec3(position.x / static_cast<float>(pixelWidth()),
                     position.y / static_cast<float>(pixelHeight()), position.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const glm::vec3& position) const {
    const glm::vec3 onNearPlane = ViewportToWorldPoint(glm::vec3(position.x, position.y, _nearClipPlane));
    if (_orthographic) {
        return Ray(onNearPlane, transform()->forward());
    }
    // The direction is the offset from the camera to the near plane point, so its length varies
    // with the near distance, which must not be 0.
    return Ray(onNearPlane, onNearPlane - transform()->position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

}  // namespace Engine

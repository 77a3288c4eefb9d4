#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/physics/Ray.h"

#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

// A camera: it looks along its object's +Z with +Y up. Nothing is drawn; the camera maps between
// the world, the viewport ((0, 0) bottom-left to (1, 1) top-right) and the screen (pixels of the
// Screen, origin bottom-left). In both, z is the distance in front of the camera along its view
// direction, in world units. The object's scale is ignored.
class Camera final : public Behaviour {
    ENGINE_COMPONENT("Camera")

public:
    void Reflect(Fields& fields) override;

    // The first enabled camera on an active object tagged "MainCamera", in enabling order, or nullptr.
    static Camera* main();
    // The enabled cameras on active objects, in enabling order.
    static std::vector<Camera*> allCameras();

    // Vertical field of view in degrees.
    float fieldOfView() const { return _fieldOfView; }
    void  set_fieldOfView(float value) { _fieldOfView = value; }
    bool  orthographic() const { return _orthographic; }
    void  set_orthographic(bool value) { _orthographic = value; }
    // Half the view's height in world units, for an orthographic camera.
    float orthographicSize() const { return _orthographicSize; }
    void  set_orthographicSize(float value) { _orthographicSize = value; }
    float nearClipPlane() const { return _nearClipPlane; }
    void  set_nearClipPlane(float value) { _nearClipPlane = value; }
    float farClipPlane() const { return _farClipPlane; }
    void  set_farClipPlane(float value) { _farClipPlane = value; }
    // Width over height: the screen's unless set; ResetAspect goes back to the screen's.
    float aspect() const;
    void  set_aspect(float value);
    void  ResetAspect() { _aspectOverride = 0; }
    int   pixelWidth() const;
    int   pixelHeight() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& position) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& position) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& position) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& position) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& position) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& position) const;
    // The ray from the near plane through the point (z is ignored): from the camera's position
    // outwards for a perspective camera, along the view direction for an orthographic one.
    Ray ViewportPointToRay(const glm::vec3& position) const;
    Ray ScreenPointToRay(const glm::vec3& position) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60;
    bool  _orthographic = false;
    float _orthographicSize = 5;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000;
    float _aspectOverride = 0;  // 0: follow the screen
};

}  // namespace Engine

/*
 * Applies a camera record to the follow camera and to the camera for world-space canvases.
 * Initialize stores the record, places the rig relative to the player, writes lens and framing,
 * then passes the same lens values on. Awake must have run first, or the virtual camera is not yet
 * known.
 */
#include "arcade_components/player/PlayerCamera.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/VirtualCamera.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(PlayerCamera);

void PlayerCamera::Reflect(Engine::Fields& fields) {
    fields.Field("_playerTransform", _playerTransform);
    fields.Field("_cameraConfig", _cameraConfig);
}

void PlayerCamera::Awake() {
    _virtualCamera.Reset(GetComponent<Engine::VirtualCamera>());
}

void PlayerCamera::Initialize(const PlayerCameraConfig& config, Engine::Transform* playerTransform) {
    _cameraConfig = config;
    _playerTransform.Reset(playerTransform);
    Engine::VirtualCamera* const camera = _virtualCamera.Get();
    // Without a virtual camera the rig is still placed and the canvas camera still set up.
    if (camera != nullptr) {
        // Switched off while the rig jumps to its new pose, and on again before the lens is
        // written.
        camera->set_enabled(false);
    }
    // The offset is added along world axes, whatever way the player faces: a player at (2, 0, 3)
    // with position {0, 10, -8} puts the rig at (2, 10, -5). A null player counts as the origin.
    const glm::vec3 playerPosition = playerTransform != nullptr ? playerTransform->position() : glm::vec3(0);
    transform()->SetPositionAndRotation(playerPosition + config.PositionVector3(),
                                        Engine::Quaternion::Euler(config.RotationVector3()));
    if (camera != nullptr) {
        camera->set_enabled(true);
        Engine::LensSettings& lens = camera->lens();
        lens.orthographic = config.IsOrthographic();
        lens.fieldOfView = config.FOV;
        lens.orthographicSize = config.Size;
        lens.nearClipPlane = config.Near;
        lens.farClipPlane = config.Far;
        Engine::FramingSettings& framing = camera->framing();
        framing.cameraDistance = config.Distance;
        framing.trackedObjectOffset = config.FramingOffsetVector3();
    }
    InitializeWorldCanvasCam(_cameraConfig);
}

void PlayerCamera::InitializeWorldCanvasCam(const PlayerCameraConfig& config) {
    Engine::GameObject* const tagged = Engine::GameObject::FindWithTag(WorldCanvasCameraTag);
    Engine::Camera* const     camera = tagged != nullptr ? tagged->GetComponent<Engine::Camera>() : nullptr;
    if (camera == nullptr) {
        return;
    }
    camera->set_farClipPlane(config.Far);
    camera->set_nearClipPlane(config.Near);
    camera->set_fieldOfView(config.FOV);
    camera->set_orthographic(config.IsOrthographic());
    camera->set_orthographicSize(config.Size);
}

}  // namespace TembuPavro::Arcade

#pragma once

#include "arcade_components/player/PlayerCameraConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace TembuPavro::Arcade {

// Places and sets up the rig's follow camera (the virtual camera on its own object) from a camera
// record, and gives the camera that renders world-space canvases the same lens.
class PlayerCamera final : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerCamera")

public:
    static constexpr const char* WorldCanvasCameraTag = "WorldCanvasCam";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;

    void Initialize(const PlayerCameraConfig& config, Engine::Transform* playerTransform);
    // The lens of the stored record on the camera tagged "WorldCanvasCam"; nothing without one.
    void InitializeWorldCanvasCam(const PlayerCameraConfig& config);

    Engine::VirtualCamera*    VirtualCamera() const { return _virtualCamera.Get(); }
    const PlayerCameraConfig& CameraConfig() const { return _cameraConfig; }

private:
    Engine::Ref<Engine::Transform>     _playerTransform;
    PlayerCameraConfig                 _cameraConfig;
    Engine::Ref<Engine::VirtualCamera> _virtualCamera;
};

}  // namespace TembuPavro::Arcade

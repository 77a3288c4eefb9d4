#pragma once

#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Material;
class Mesh;
class Sprite;
}  // namespace Engine

namespace QuorVella {

// The models, broken models and icons per level of a device type (index level - 1, index 0 while
// not bought) and its three looks: normal, broken or unpowered, and the ghost of a device that can
// be bought.
class DeviceMeshData final : public Engine::ScriptableObject {
    ENGINE_ASSET("DeviceMeshData")

public:
    void Reflect(Engine::Fields& fields) override;

    int LevelCount() const { return static_cast<int>(deviceMeshesByLevel.size()); }

    std::string                                DeviceType;  // part of the saved key of the highest level seen
    std::vector<std::shared_ptr<Engine::Mesh>> deviceMeshesByLevel;
    std::vector<std::shared_ptr<Engine::Mesh>> deviceBrokenMeshesByLevel;
    std::vector<std::shared_ptr<Engine::Sprite>> DeviceIconsByLevel;
    std::string                                  AnimationName;  // set on a customer using the device
    std::shared_ptr<Engine::Material>            DefaultMaterial;
    std::shared_ptr<Engine::Material>            BrokenMaterial;
    std::shared_ptr<Engine::Material>            TransparentMaterial;
};

}  // namespace QuorVella

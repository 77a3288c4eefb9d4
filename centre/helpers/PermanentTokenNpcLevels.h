#pragma once

#include "platform/engine/ScriptableObject.h"

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace Engine {
class Mesh;
}  // namespace Engine

namespace Helpers {

// The look of a permanent robot at one level. Speed and capacity are kept for the scene data; the
// robot takes both from its ledger configuration.
class PermanentTokenNpcLevels final : public Engine::ScriptableObject {
    ENGINE_ASSET("PermanentTokenNpcLevels")

public:
    void Reflect(Engine::Fields& fields) override;

    float                         Speed = 0;
    int32_t                       StackCount = 0;
    std::shared_ptr<Engine::Mesh> HelperMesh;
    glm::vec3                     MeshLocalPos{0, 0, 0};
};

}  // namespace Helpers

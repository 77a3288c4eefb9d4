#pragma once

#include "platform/engine/ScriptableObject.h"

#include <glm/vec3.hpp>

namespace AI {

// The settings walking characters share: where they go when sent home and how fast they walk.
class NpcConfig final : public Engine::ScriptableObject {
    ENGINE_ASSET("NpcConfig")

public:
    void Reflect(Engine::Fields& fields) override;

    glm::vec3 homePoint{0, 0, 0};
    float     speed = 3.5f;  // units per second
};

}  // namespace AI

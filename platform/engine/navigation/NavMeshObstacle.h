#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {

// A moving or static obstacle for the navigation agents, kept as state: whether it is on, whether
// it would cut its shape out of the floor, and its box. Agents do not route around it.
class NavMeshObstacle final : public Behaviour {
    ENGINE_COMPONENT("NavMeshObstacle")

public:
    void Reflect(Fields& fields) override;

    bool             carving() const { return _carving; }
    void             set_carving(bool value) { _carving = value; }
    const glm::vec3& center() const { return _center; }
    void             set_center(const glm::vec3& value) { _center = value; }
    const glm::vec3& size() const { return _size; }
    void             set_size(const glm::vec3& value) { _size = value; }

private:
    bool      _carving = false;
    glm::vec3 _center{0, 0, 0};
    glm::vec3 _size{1, 1, 1};
};

}  // namespace Engine

#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A route over the walkable floor: its corner points from the start to the end, on the floor.
class NavMeshPath {
public:
    const std::vector<glm::vec3>& corners() const { return _corners; }
    NavMeshPathStatus             status() const { return _status; }
    void                          ClearCorners() {
                                 _corners.clear();
                                 _status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    friend class NavMeshAgent;
    std::vector<glm::vec3> _corners;
    NavMeshPathStatus      _status = NavMeshPathStatus::PathInvalid;
};

}  // namespace Engine

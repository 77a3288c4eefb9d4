#pragma once

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Areas::Interfaces {

// The player's world position, for those that only need to know where he is.
class IPlayerProvider {
public:
    virtual ~IPlayerProvider() = default;

    virtual glm::vec3 GetCurrentPosition() const = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces

#pragma once

#include "centre/areas/ResourceType.h"
#include "platform/engine/async/Task.h"

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Areas::Interfaces {

// The player's feedback of a paid step: what flies from him to the area.
class IResourceFeedback {
public:
    virtual ~IResourceFeedback() = default;

    virtual Engine::Task<void>
    DisplayResourceChangeAnimation(glm::vec3 fromPosition, glm::vec3 toPosition,
                                   Quorvella::InteractionSystems::ResourceType resourceType) = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces

#pragma once

#include "platform/engine/Behaviour.h"

namespace QuorVella::Examples {

// Shows the priority queue: on its first frame it queues `randomCount` items with priorities
// drawn from the engine's generator in [0, randomCount), higher priorities first, and logs them
// as they come out.
class PQTest final : public Engine::Behaviour {
    ENGINE_COMPONENT("PQTest")

public:
    int randomCount = 0;

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
};

}  // namespace QuorVella::Examples

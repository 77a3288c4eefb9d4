#pragma once

#include "platform/engine/Behaviour.h"

namespace QuorVella {

// Marks a pooled object that carries no behaviour of its own, so a pool of components can hold it.
class EmptyPoolObject final : public Engine::Behaviour {
    ENGINE_COMPONENT("EmptyPoolObject")
};

}  // namespace QuorVella

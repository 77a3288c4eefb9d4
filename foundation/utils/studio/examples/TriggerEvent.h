#pragma once

#include "platform/engine/Behaviour.h"

#include <string>

namespace QuorVella::Examples {

// Shows raising an event: in every frame in which the space key goes down, it raises "Hello" on
// the event bus with `message` as the payload.
class TriggerEvent final : public Engine::Behaviour {
    ENGINE_COMPONENT("TriggerEvent")

public:
    std::string message = "Hello, world!";

    void Reflect(Engine::Fields& fields) override;
    void Update() override;
};

}  // namespace QuorVella::Examples

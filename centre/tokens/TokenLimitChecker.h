#pragma once

#include "platform/engine/Behaviour.h"

namespace Quorvella {

// The catch plane under the map: a wide kinematic trigger that sends a token which fell through
// the floor back above the player, from where it falls again.
class TokenLimitChecker final : public Engine::Behaviour {
    ENGINE_COMPONENT("TokenLimitChecker")

public:
    void Start() override;
    void OnTriggerStay(Engine::Collider* other) override;
};

}  // namespace Quorvella

#pragma once

#include "platform/engine/Behaviour.h"

namespace Engine {
class Fields;
}  // namespace Engine

namespace Managers {

// A place on the centre floor where a booster may lie. While enabled it is registered with the
// scene's booster manager; it is free (isAvailable) while no booster occupies or has reserved it.
class BoosterSpawnPoint final : public Engine::Behaviour {
    ENGINE_COMPONENT("BoosterSpawnPoint")

public:
    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    bool isAvailable = false;
};

}  // namespace Managers

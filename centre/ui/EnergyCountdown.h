#pragma once

#include "centre/ui/Countdown.h"

#include <memory>

namespace Engine {
class Sprite;
}  // namespace Engine

namespace QuorVella {

// A countdown badge with the icon of the energy whose unlimited pass it counts down.
class EnergyCountdown final : public Countdown {
    ENGINE_COMPONENT("EnergyCountdown")

public:
    void Reflect(Engine::Fields& fields) override;

    // SetTimer, then SetIcon; returns this countdown.
    EnergyCountdown* Init(Engine::DateTime end, Engine::DateTime start,
                          std::shared_ptr<Engine::Sprite> sprite);
    // Shows the sprite at its own size.
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite);

    Engine::Ref<Engine::Image> icon;
};

}  // namespace QuorVella

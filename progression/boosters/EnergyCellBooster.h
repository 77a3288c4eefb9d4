#pragma once

#include "platform/engine/Ref.h"
#include "progression/boosters/Booster.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Fields;
class Sprite;
class Transform;
}  // namespace Engine

namespace QuorVella {
class EnergySystemManager;
}  // namespace QuorVella

namespace Boosters {

// The energy cell: taking it grants the centre MaxEnergy x PercentageAmountOfBooster energy at
// once; its countdown only keeps the kind active, so no other cell is placed meanwhile.
class EnergyCellBooster final : public Booster {
    ENGINE_COMPONENT("EnergyCellBooster")

public:
    static constexpr const char* Name = "EnergyCell";
    static constexpr const char* DescriptionFormat = "Get {0} Energy";
    static constexpr int32_t     FlyingIcons = 10;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;

    std::string                     boosterName() const override { return Name; }
    std::shared_ptr<Engine::Sprite> PopupIcon() const override { return popupIcon; }
    // "Get {0} Energy" with the energy a take grants.
    std::string        CustomDescription() const override;
    Engine::Transform* _targetTransform() const override { return nullptr; }

    void WhenTaken(Engine::Transform* parentTransform) override;
    void OnRewardAnimationComplete(Engine::Transform* parent) override;
    void OnPlayerStayHandler() override;

    // MaxEnergy x PercentageAmountOfBooster, truncated; 0 without an energy manager.
    int32_t EnergyAmount() const;

    std::shared_ptr<Engine::Sprite> popupIcon;

private:
    Engine::Ref<QuorVella::EnergySystemManager> _system;
};

}  // namespace Boosters

#pragma once

#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "platform/engine/Color.h"
#include "platform/engine/ScriptableObject.h"

#include <memory>

namespace Engine {
class Sprite;
}  // namespace Engine

namespace PlayerAbilitySystem {

// How one ability type looks in the ability panel and its reward popup: a data asset made per
// type (content/resources/Abilities/). The `Default` values dress a step not reached yet, the
// `Active` ones a reached step.
class PlayerAbilityData final : public Engine::ScriptableObject {
    ENGINE_ASSET("PlayerAbilityData")

public:
    void Reflect(Engine::Fields& fields) override;

    QuorVella::PlayerAbilityType    AbilityType = QuorVella::PlayerAbilityType::None;  // the key of the asset
    std::shared_ptr<Engine::Sprite> IconBgSprite;           // icon background of a big card
    std::shared_ptr<Engine::Sprite> AbilityIconSprite;      // both card kinds and the reward popup
    std::shared_ptr<Engine::Sprite> UpgradeIconSprite;      // the upgrade arrow of both card kinds
    std::shared_ptr<Engine::Sprite> DefaultAbilityLevelBg;  // level badge of a small card
    std::shared_ptr<Engine::Sprite> ActiveAbilityLevelBg;
    Engine::Color                   DefaultTextColor = Engine::Color::white;
    Engine::Color                   ActiveTextColor = Engine::Color::white;
    Engine::Color DefaultAbilityLevelColor = Engine::Color::white;  // a small card's type level
    Engine::Color ActiveAbilityLevelColor = Engine::Color::white;
    Engine::Color DefaultUpgradeIconColor = Engine::Color::white;  // a small card's arrow tint
    Engine::Color ActiveUpgradeIconColor = Engine::Color::white;
};

}  // namespace PlayerAbilitySystem

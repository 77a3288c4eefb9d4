/*
 * Pairs one reward kind with the sprite that stands for it, as an engine asset whose two fields
 * are bound by name in Reflect.
 */
#pragma once

#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/ui/Sprite.h"

#include <memory>

namespace Quorvella::DailyReward {

// The calendar's icon of one reward kind.
class DailyRewardSpriteData final : public Engine::ScriptableObject {
    ENGINE_ASSET("DailyRewardSpriteData")

public:
    void Reflect(Engine::Fields& fields) override {
        fields.Field("RewardType", RewardType);
        fields.Field("Sprite", Sprite);
    }

    // An asset that sets no kind stays None, so it does not pass for one of the real rewards.
    QuorVella::DailyRewardType      RewardType = QuorVella::DailyRewardType::None;
    std::shared_ptr<Engine::Sprite> Sprite;
};

}  // namespace Quorvella::DailyReward

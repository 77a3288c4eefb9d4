/*
 * Pairs one reward kind with its icon in an asset; the strip looks through a list of these to find
 * a bubble row's sprite by kind.
 */
#pragma once

#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/ui/Sprite.h"

#include <memory>

namespace Quorvella::DailyReward {

// The milestone bubble's icon of one reward kind.
class PeriodicDailyRewardInfoData final : public Engine::ScriptableObject {
    ENGINE_ASSET("PeriodicDailyRewardInfoData")

public:
    void Reflect(Engine::Fields& fields) override {
        fields.Field("PeriodicGiftType", PeriodicGiftType);
        fields.Field("GiftIcon", GiftIcon);
    }

    // Serves as the lookup key, so when two assets in the list share a kind, the earlier one is
    // used.
    QuorVella::PeriodicRewardType   PeriodicGiftType = QuorVella::PeriodicRewardType::None;
    std::shared_ptr<Engine::Sprite> GiftIcon;
};

}  // namespace Quorvella::DailyReward

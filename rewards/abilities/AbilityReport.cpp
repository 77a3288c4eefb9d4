/*
 * Builds the abilities' part of a run's report from two sources: the saved player document gives
 * the level reached, and the shared AbilityRunRecord gives what happened during the run. It only
 * reads both, so calling it changes neither the save nor the counters.
 */
#include "rewards/abilities/AbilityReport.h"

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/abilities/PlayerAbilityManager.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace PlayerAbilitySystem {

nlohmann::json AbilityReportFields() {
    int64_t                                      level = 0;  // read without writing the default
    const MetaKit::MetaKitCoordinator* const     coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SaveSystem> saves =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
    if (const QuorVella::SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr) {
        // A missing coordinator, save system, document or key all end in level 0.
        level = document->FindWholeNumber(PlayerAbilityManager::PlayerAbilityLevelKey).value_or(0);
    }
    // The object is filled only after a broadcast, so a null tells "nothing sent yet" from a Stat
    // whose bonuses are all 0.
    nlohmann::json          stat;  // null before the first broadcast
    const AbilityRunRecord& record = AbilityRunRecord::Current();
    if (record.lastBroadcast.has_value()) {
        const Stat& last = *record.lastBroadcast;
        stat = {{"extra_movement_speed_percent", last.ExtraMovementSpeedPercent},
                {"collection_radius_percent", last.CollectionRadiusPercent},
                {"device_durability_percent", last.DeviceDurabilityPercent},
                {"extra_vehicle_speed_percent", last.ExtraVehicleSpeedPercent},
                {"magnet_radius_percent", last.MagnetRadiusPercent},
                {"extra_stack_capacity", last.ExtraStackCapacity}};
    }
    // The four keys are present in each report, whatever could be read.
    nlohmann::json fields = nlohmann::json::object();
    fields["ability_level"] = level;
    fields["ability_stat"] = std::move(stat);
    fields["coin_trades"] = record.coinTrades;
    fields["ability_upgrades"] = record.abilityUpgrades;
    return fields;
}

}  // namespace PlayerAbilitySystem

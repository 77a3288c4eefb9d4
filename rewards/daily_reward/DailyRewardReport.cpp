/*
 * Builds the JSON sections that describe the daily reward in a run's report. Each section joins
 * two sources: the in-memory run record, which the claim flow fills in, and the counters in the
 * player's save document. Both only read, and fall back to default counters when the document
 * cannot be reached.
 */
#include "rewards/daily_reward/DailyRewardReport.h"

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/daily_reward/DailyRewardSystem.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace Quorvella::DailyReward {

namespace {

// Null when the coordinator, the save system or the document is absent, so the callers test one
// pointer.
const QuorVella::SavedData* PlayerDocument() {
    const MetaKit::MetaKitCoordinator* const     coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SaveSystem> saves =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
    return saves != nullptr ? saves->PlayerData() : nullptr;
}

}  // namespace

nlohmann::json DailyRewardReportFields() {
    const DailyRewardRunRecord&       record = DailyRewardRunRecord::Current();
    const QuorVella::SavedData* const document = PlayerDocument();
    int64_t                           received = 0;
    if (document != nullptr) {
        // An unset key counts as 0, the same as no document.
        received = document->FindWholeNumber(DailyRewardSystem::ReceivedGiftCountKey).value_or(0);
    }
    nlohmann::json section = nlohmann::json::object();
    section["offered"] = record.offered;
    // The optional is tested for presence, not for its value: a claim of tile 0 is reported as 0,
    // and only no claim gives null.
    section["claimed_tile"] = record.claimedTile ? nlohmann::json(*record.claimedTile) : nlohmann::json();
    section["doubled"] = record.doubled;
    section["received_count"] = received;
    nlohmann::json fields = nlohmann::json::object();
    fields["daily_reward"] = std::move(section);
    return fields;
}

nlohmann::json MilestoneReportFields() {
    const QuorVella::SavedData* const document = PlayerDocument();
    int64_t                           counter = 1;
    if (document != nullptr) {
        // The default of 1 matches the one DailyRewardSystem passes when it reads this key.
        counter = document->FindWholeNumber(DailyRewardSystem::PeriodicReceivedGiftCountKey).value_or(1);
    }
    nlohmann::json fields = nlohmann::json::object();
    fields["milestone_counter"] = counter;
    fields["milestones_claimed"] = DailyRewardRunRecord::Current().milestonesClaimed;
    return fields;
}

}  // namespace Quorvella::DailyReward

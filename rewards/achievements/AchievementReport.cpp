/*
 * Collects progress amounts and banner ids in one process-wide set of figures and renders them as
 * JSON together with two saved gamer road numbers. The record calls add to the set, the queries
 * and Fields read it, and Reset starts it afresh. No lock guards it, so calls must not overlap
 * across threads.
 */
#include "rewards/achievements/AchievementReport.h"

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"

#include <array>
#include <memory>

#include <nlohmann/json.hpp>

namespace Managers {

namespace {

// The flags are kept beside the sums so that a kind reported with amount 0 differs from one never
// reported.
struct Figures {
    std::array<int64_t, AchievementProgressionTypeCount> amounts{};
    std::array<bool, AchievementProgressionTypeCount>    reported{};
    std::vector<std::string>                             banners;
};

Figures& Current() {
    static Figures figures;
    return figures;
}

bool InRange(AchievementProgressionType type) {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < AchievementProgressionTypeCount;
}

// A missing coordinator, save system, player data or key each ends in 0, so the report can be
// built before anything is loaded.
int64_t SavedWholeNumber(const char* key) {
    const MetaKit::MetaKitCoordinator* const     coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SaveSystem> saves =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
    const QuorVella::SavedData* const player = saves != nullptr ? saves->PlayerData() : nullptr;
    return player != nullptr ? player->FindWholeNumber(key).value_or(0) : 0;
}

}  // namespace

// Amounts add up: reports of 5 and 3 give 8. A kind outside the list is dropped, as it would index
// past the arrays.
void AchievementReport::RecordProgression(AchievementProgressionType type, int64_t amount) {
    if (!InRange(type)) {
        return;
    }
    const auto index = static_cast<size_t>(type);
    Current().amounts[index] += amount;
    Current().reported[index] = true;
}

void AchievementReport::RecordBanner(const std::string& id) {
    Current().banners.push_back(id);
}

bool AchievementReport::WasReported(AchievementProgressionType type) {
    return InRange(type) && Current().reported[static_cast<size_t>(type)];
}

int64_t AchievementReport::Reported(AchievementProgressionType type) {
    return InRange(type) ? Current().amounts[static_cast<size_t>(type)] : 0;
}

// Refers to the live list, so later banners and Reset change what the caller sees; copy it to keep
// it.
const std::vector<std::string>& AchievementReport::Banners() {
    return Current().banners;
}

void AchievementReport::Reset() {
    Current() = Figures();
}

// Walks the kinds by number and asks WasReported, not the sum, so a kind whose amounts total 0 is
// still listed.
nlohmann::json AchievementReport::Fields() {
    nlohmann::json reports = nlohmann::json::object();
    for (int32_t index = 0; index < AchievementProgressionTypeCount; ++index) {
        const auto type = static_cast<AchievementProgressionType>(index);
        if (WasReported(type)) {
            reports[std::string(AchievementProgressionTypeName(type))] = Reported(type);
        }
    }
    return {{"achievement_reports", std::move(reports)},
            {"achievement_banners", Current().banners},
            {"gamer_road_level", SavedWholeNumber(QuorVella::GamerRoadLevelManager::GamerRoadLevelKey)},
            {"gamer_road_stars", SavedWholeNumber(QuorVella::GamerRoadLevelManager::GamerRoadCoinCountKey)}};
}

}  // namespace Managers

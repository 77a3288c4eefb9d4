/*
 * Keeps two running tallies per booster kind, placed and taken, and turns them into JSON for a
 * report. Both live in one function-local static, so all callers share the same numbers until
 * Reset zeroes them. Fields adds the kinds that the booster manager calls collected at the moment
 * of the call.
 */
#include "progression/boosters/BoosterReport.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "progression/boosters/BoosterManager.h"

#include <cstddef>

#include <nlohmann/json.hpp>

namespace Managers {

namespace {

constexpr size_t KindCount = 4;

struct Counts {
    std::array<int64_t, KindCount> placed{};
    std::array<int64_t, KindCount> taken{};
};

Counts& Current() {
    static Counts counts;
    return counts;
}

// Each array access goes through this clamp, so an unknown kind can't index out of bounds: with
// four slots, 0 to 3 map to themselves, while 7, or a negative value made huge by the cast, lands
// in slot 3.
size_t IndexOf(QuorVella::BoosterType type) {
    const auto index = static_cast<size_t>(type);
    return index < KindCount ? index : KindCount - 1;
}

nlohmann::json ByKind(const std::array<int64_t, KindCount>& counts) {
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& entry : RCEnumNames(QuorVella::BoosterType{})) {
        if (const int64_t count = counts[IndexOf(entry.value)]; count > 0) {
            fields[std::string(entry.name)] = count;
        }
    }
    return fields;
}

}  // namespace

void BoosterReport::RecordPlaced(QuorVella::BoosterType type) {
    ++Current().placed[IndexOf(type)];
}

void BoosterReport::RecordTaken(QuorVella::BoosterType type) {
    ++Current().taken[IndexOf(type)];
}

int64_t BoosterReport::Placed(QuorVella::BoosterType type) {
    return Current().placed[IndexOf(type)];
}

int64_t BoosterReport::Taken(QuorVella::BoosterType type) {
    return Current().taken[IndexOf(type)];
}

void BoosterReport::Reset() {
    Current() = Counts();
}

nlohmann::json BoosterReport::Fields() {
    nlohmann::json                    active = nlohmann::json::array();
    const General::GameManager* const host = General::GameManager::Instance();
    // Without a game manager or booster manager the list stays an empty array, so the key is still
    // in the report.
    if (const BoosterManager* const manager = host != nullptr ? host->GetSystem<BoosterManager>() : nullptr) {
        for (const auto& entry : RCEnumNames(QuorVella::BoosterType{})) {
            if (manager->IsBoosterCollected(entry.value)) {
                active.push_back(std::string(entry.name));
            }
        }
    }
    return {{"boosters_placed", ByKind(Current().placed)},
            {"boosters_taken", ByKind(Current().taken)},
            {"boosters_active", std::move(active)}};
}

}  // namespace Managers

/*
 * Gathers the report on demand from the shared token count, the current run's counters, the stored
 * preferences and the scene's EnergyManager, and changes none of them.
 */
#include "progression/gacha/GatchaReport.h"

#include "centre/CentreRunCounters.h"
#include "centre/ui/EnergyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "progression/gacha/GatchaMachine.h"
#include "progression/gacha/GatchaShared.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace QuorVella {

nlohmann::json GatchaReportFields() {
    std::vector<std::string> badges;
    // Without a manager the list stays empty, and "energy_badges" is still reported, as an empty
    // array.
    if (const EnergyManager* const manager = Engine::FindObjectOfType<EnergyManager>()) {
        badges = manager->BadgeIds();
    }
    return {
        {"gacha_tokens_in_machine", GatchaShared::TokensInMachine()},
        {"gacha_spins", CentreRunCounters::Current().gachaSpins},
        {"reward_road_index", Engine::PlayerPrefs::GetInt(GatchaMachine::RoadIndexKey, 1)},
        {"energy_badges", badges},
    };
}

}  // namespace QuorVella

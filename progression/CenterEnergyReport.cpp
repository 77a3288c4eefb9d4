/*
 * Collects the centre's level, stars and energy for a run's report, and keeps the energy used per
 * day until the report is put together. The day figures live in memory for the whole process,
 * apart from any map, and are matched to the report's entries by day number.
 */
#include "progression/CenterEnergyReport.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "progression/CenterLevelManager.h"
#include "progression/EnergySystemManager.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace QuorVella {

namespace {

// Day number -> consumption, in the order the days ended; a day ended again (a replayed day after
// a restart) keeps its latest figure.
std::vector<std::pair<int32_t, float>>& DayConsumptions() {
    // Created at the first call and shared by the functions below.
    static std::vector<std::pair<int32_t, float>> days;
    return days;
}

}  // namespace

void RecordDayEnergyConsumption(int32_t day, float consumption) {
    for (std::pair<int32_t, float>& entry : DayConsumptions()) {
        if (entry.first == day) {
            entry.second = consumption;
            return;
        }
    }
    DayConsumptions().emplace_back(day, consumption);
}

void AddDayEnergyConsumption(nlohmann::json& report) {
    // A report that isn't a JSON object also ends up here, as find then returns end().
    const auto days = report.find("days");
    if (days == report.end() || !days->is_array()) {
        return;
    }
    for (nlohmann::json& entry : *days) {
        // The order matters: indexing a missing key on a non-const entry would insert a null
        // "day".
        if (!entry.is_object() || !entry.contains("day") || !entry["day"].is_number_integer()) {
            continue;
        }
        const int32_t day = entry["day"].get<int32_t>();
        for (const std::pair<int32_t, float>& recorded : DayConsumptions()) {
            if (recorded.first == day) {
                entry["energy_consumption"] = recorded.second;
            }
        }
    }
}

void ResetDayEnergyConsumptionForTests() {
    DayConsumptions().clear();
}

// The four keys are present in every case, so a reader can tell a missing system (null) from a
// count of 0.
nlohmann::json CenterEnergyReportFields() {
    nlohmann::json                    fields = nlohmann::json::object();
    const General::GameManager* const host = General::GameManager::Instance();
    const CenterLevelManager* const level = host != nullptr ? host->GetSystem<CenterLevelManager>() : nullptr;
    if (level != nullptr && level->IsInitialized()) {
        // CenterLevel counts from 0, the displayed level from 1.
        fields["center_level"] = CenterLevelManager::CenterLevel + 1;
        fields["stars"] = level->GrantedStars();
    } else {
        fields["center_level"] = nullptr;
        fields["stars"] = nullptr;
    }
    const EnergySystemManager* const energy =
        host != nullptr ? host->GetSystem<EnergySystemManager>() : nullptr;
    if (energy != nullptr && energy->IsInitialized()) {
        fields["energy"] = energy->CurrentEnergyAmount();
        fields["energy_max"] = energy->MaxEnergy();
    } else {
        fields["energy"] = nullptr;
        fields["energy_max"] = nullptr;
    }
    return fields;
}

}  // namespace QuorVella

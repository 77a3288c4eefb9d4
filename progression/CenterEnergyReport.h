#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// The centre level's and the centre energy's part of a run's report, read from the loaded map:
// "center_level" (the displayed level), "stars" (the map's stars, landed or still flying),
// "energy" and "energy_max" (the pool and its maximum, in game units). Each is null while the map
// has no such system set up.
nlohmann::json CenterEnergyReportFields();

// The energy taken from the pool by the day `day` of the current map, as the day ended.
void RecordDayEnergyConsumption(int32_t day, float consumption);
// Adds "energy_consumption" to every entry of the report's "days" whose day was recorded (the
// entries are the day clock's, one per day ended in the run, each with its "day").
void AddDayEnergyConsumption(nlohmann::json& report);
void ResetDayEnergyConsumptionForTests();

}  // namespace QuorVella

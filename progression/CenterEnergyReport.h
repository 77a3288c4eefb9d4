#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// The centre level's and the centre energy's part of a run's report, read from the loaded map:
// "center_level" (the displayed level), "stars" (the map's stars, landed or still flying),
// "energy" and "energy_max" (the pool and its maximum, in game units). Each is null while the map
// has no such system set up.
nlohmann::json CenterEnergyReportFields();

}  // namespace QuorVella

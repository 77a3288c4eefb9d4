#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// The gacha machine's and the pass badges' part of a run's report: "gacha_tokens_in_machine" (the
// tokens the machine holds), "gacha_spins" (spins of this run), "reward_road_index" (the spin
// number of the next reward) and "energy_badges" (the energy ids of the HUD's pass badges, in the
// order they came).
nlohmann::json GatchaReportFields();

}  // namespace QuorVella

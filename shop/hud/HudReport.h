#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// The HUD's part of a run's report: "hud" (what the top bar's counters show, by the wallet's
// balance names "cash", "gems", "player_coins" and "energy_cells": the text, or null while the
// counter is hidden; null without a top bar) and "shop_button" (whether the HUD's shop button is
// visible).
nlohmann::json HudReportFields();

}  // namespace QuorVella

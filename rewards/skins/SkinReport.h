#pragma once

#include <nlohmann/json_fwd.hpp>

namespace SkinSystem {

// {"skin": the worn skin id (null before the player's document names one), "skins_owned": the ids
// of the skins the player owns now, in codex order (empty outside a map scene)}.
nlohmann::json SkinReportFields();

}  // namespace SkinSystem

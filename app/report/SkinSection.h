#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The skins: `skin` (the worn skin id) and `skins_owned` (the ids of the skins owned at the end of
// the run).
void SkinSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

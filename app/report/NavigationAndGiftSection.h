#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The HUD arrow's, the gift's and the rating prompt's report fields, from the run's figures (the
// context is not used): `navigation_targets` (the names of the targets the arrow showed, in
// order), `gift_given` (the cash the gift granted, 0 when none) and `review_prompt_shown`.
void NavigationAndGiftSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

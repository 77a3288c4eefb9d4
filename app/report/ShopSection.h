#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The shop's report fields (its purchases, failures and shows), merged into the report; read from
// the run's shop figures, so the context is not used.
void ShopSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The lost-earnings offer's and the energy offers' report fields, merged into the report; read
// from the run's counters and the player document, so the context is not used.
void OffersSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The progression's report fields (the day number, the time of day and the days ended in the
// run), merged into the report; read from the day clock's shared state, so the context is not used.
void ProgressionSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

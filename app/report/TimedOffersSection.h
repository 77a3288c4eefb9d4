#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The timed offers' and the spend-area popup's report fields: "active_offers" (the store items of
// the offers running at the end, from the scene's offer manager), "starter_pack_offered" and
// "spend_area_payments" ([{"entity", "mode", "paid"}] in order), from the run's shop figures.
void TimedOffersSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The prediction client, the session recording and the store review: the player's total play time
// in minutes as the client keeps it, the prediction ids posted this run in send order, whether
// this run is recorded, and the review flows the game's review system launched without error.
void PredictionAndReviewSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// The offers' part of a run's report: "lost_earnings_offered" (the cash the lost-earnings popup
// offered last in the run, 0 before any offer) and "energy_offers_left" ({"Free", "Rv", "Gem"}: the
// energy offers' claims left today as the player document keeps them; null while the document has
// none of them).
nlohmann::json OffersReportFields();

}  // namespace QuorVella

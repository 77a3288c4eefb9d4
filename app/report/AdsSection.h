#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The advertisements' report fields, read from the live advertisement manager (zero and false
// before one exists), so the context is not used: `rewarded_ads` (rewarded videos paid),
// `rewarded_unpaid` (videos asked for that paid nothing), `interstitial_ads` (interstitials
// displayed), `ad_placements` (placement -> videos paid) and `no_ads` (the player owns no-ads or
// holds an active no-ads energy).
void AdsSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

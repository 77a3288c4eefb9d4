/*
 * Finds the first-day shop button in the scene and reports whether it is showing.
 */
#include "app/report/FirstDayShopSection.h"

#include "platform/engine/GameObject.h"
#include "shop/FirstDayShopButton.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FirstDayShopSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const auto* const button =
        Engine::FindObjectOfType<QuorVella::Scripts::Core::UI::FirstDayShopButton>(true);
    // A missing button, a switched-off one and one under a switched-off parent all give false.
    report["first_day_shop"] = button != nullptr && button->gameObject()->activeInHierarchy();
}

}  // namespace ArcadeCentre

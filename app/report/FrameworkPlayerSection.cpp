/*
 * Copies the live sample's player figures into the report, with zeros and an empty object when no
 * sample is live, so the three keys are present either way.
 */
#include "app/report/FrameworkPlayerSection.h"

#include "arcade_components/sample/ArcadeFrameworkSample.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkPlayerSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const TembuPavro::Arcade::ArcadeFrameworkSample* const sample =
        TembuPavro::Arcade::ArcadeFrameworkSample::Live();
    report["framework_farmed"] = sample != nullptr ? sample->UnitsFarmed() : 0;
    report["framework_labels_completed"] = sample != nullptr ? sample->LabelsCompleted() : 0;
    // Made an object at once: a default json value would be reported as null when no source has an
    // entry.
    nlohmann::json taken = nlohmann::json::object();
    if (sample != nullptr) {
        for (const auto& [entityId, units] : sample->TakenBySource()) {
            taken[entityId] = units;
        }
    }
    report["framework_player_taken"] = std::move(taken);
}

}  // namespace ArcadeCentre

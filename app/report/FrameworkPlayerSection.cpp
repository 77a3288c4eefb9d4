#include "app/report/FrameworkPlayerSection.h"

#include "arcade_components/sample/ArcadeFrameworkSample.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkPlayerSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const TembuPavro::Arcade::ArcadeFrameworkSample* const sample =
        TembuPavro::Arcade::ArcadeFrameworkSample::Live();
    report["framework_farmed"] = sample != nullptr ? sample->UnitsFarmed() : 0;
    report["framework_labels_completed"] = sample != nullptr ? sample->LabelsCompleted() : 0;
}

}  // namespace ArcadeCentre

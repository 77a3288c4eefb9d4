/*
 * Reports how many interactions the live sample has fired; 0 stands for no live sample as well as
 * for none fired.
 */
#include "app/report/FrameworkSection.h"

#include "arcade_components/sample/ArcadeFrameworkSample.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const TembuPavro::Arcade::ArcadeFrameworkSample* const sample =
        TembuPavro::Arcade::ArcadeFrameworkSample::Live();
    report["framework_interactions"] = sample != nullptr ? sample->InteractionsFired() : 0;
}

}  // namespace ArcadeCentre

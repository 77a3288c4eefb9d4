/*
 * Copies the sample's screen, popup and tab tallies into the report.
 */
#include "app/report/UITemplateSection.h"

#include "ui_template/sample/UITemplateSample.h"

#include <string>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void UITemplateSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const Lirra::UI::Sample::UITemplateSample* const sample = Lirra::UI::Sample::UITemplateSample::Instance();
    report["template_screens_shown"] =
        sample != nullptr ? nlohmann::json(sample->ScreensShown()) : nlohmann::json::array();
    report["template_popup_results"] =
        sample != nullptr ? nlohmann::json(sample->PopupResults()) : nlohmann::json::array();
    // Without a sample the tab is an empty string, while the two lists above are empty arrays, so
    // each field keeps its type.
    report["template_selected_tab"] = sample != nullptr ? sample->SelectedTab() : std::string();
}

}  // namespace ArcadeCentre

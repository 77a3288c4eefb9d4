#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The UI template sample's tallies: the screens it showed ("template_screens_shown", in the order
// the system announced them) and each popup's selection ("template_popup_results", enumerator
// names in order) and the label of its main menu's selected tab ("template_selected_tab"); empty
// outside the sample scene.
void UITemplateSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre

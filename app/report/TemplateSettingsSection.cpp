#include "app/report/TemplateSettingsSection.h"

#include "ui_template/settings/AbstractSettingsManager.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void TemplateSettingsSection(const ReportContext& /*context*/, nlohmann::json& report) {
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& [key, value] : Lirra::UI::Template::AbstractSettingsManager::SavedSettings()) {
        settings[key] = value;
    }
    report["template_settings"] = std::move(settings);
}

}  // namespace ArcadeCentre

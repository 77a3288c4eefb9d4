/*
 * Copies the template's saved settings into one object and adds the name the sample's screen
 * shows.
 */
#include "app/report/TemplateSettingsSection.h"

#include "ui_template/sample/UITemplateSample.h"
#include "ui_template/settings/AbstractSettingsManager.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void TemplateSettingsSection(const ReportContext& /*context*/, nlohmann::json& report) {
    nlohmann::json settings = nlohmann::json::object();
    // The settings are read without the sample, so they can be filled while the name below is
    // null.
    for (const auto& [key, value] : Lirra::UI::Template::AbstractSettingsManager::SavedSettings()) {
        settings[key] = value;
    }
    report["template_settings"] = std::move(settings);
    const Lirra::UI::Sample::UITemplateSample* const sample = Lirra::UI::Sample::UITemplateSample::Instance();
    const std::optional<std::string> shown = sample != nullptr ? sample->SettingsShownName() : std::nullopt;
    // Null means no name is available, which differs from an empty name.
    report["template_settings_name"] = shown.has_value() ? nlohmann::json(*shown) : nlohmann::json();
}

}  // namespace ArcadeCentre

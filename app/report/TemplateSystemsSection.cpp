/*
 * Collects the template sample's figures, with a fallback for each field that depends on the
 * sample. Lists fall back to empty arrays, and the splash and timer objects to null.
 */
#include "app/report/TemplateSystemsSection.h"

#include "platform/sdk/storereview/StoreReviewPlatform.h"
#include "ui_template/sample/UITemplateSample.h"
#include "ui_template/screens/SplashScreen.h"
#include "ui_template/utils/TimerState.h"

#include <string>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void TemplateSystemsSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const Lirra::UI::Sample::UITemplateSample* const sample = Lirra::UI::Sample::UITemplateSample::Instance();
    report["template_purchases"] =
        sample != nullptr ? nlohmann::json(sample->Purchases()) : nlohmann::json::array();
    report["template_scene_loads"] =
        sample != nullptr ? nlohmann::json(sample->SceneLoads()) : nlohmann::json::array();
    // The launch count comes from the store-review platform, so it is reported even when there is
    // no sample.
    report["template_review_launches"] = Sdk::StoreReviewPlatform::SuccessfulLaunches();

    // The sample can outlive its splash screen, so the two are checked separately.
    const Lirra::UI::Template::SplashScreen* const splash =
        sample != nullptr ? sample->splashScreen.Get() : nullptr;
    report["template_splash"] =
        splash != nullptr ? nlohmann::json{{"version", splash->VersionText()}, {"fill", splash->Fill()}}
                          : nlohmann::json();
    // The countdown is taken by reference from the sample, so it is read only inside this check.
    if (sample != nullptr) {
        const Lirra::Utils::Timer& countdown = sample->Countdown();
        report["template_timer"] = {{"state", std::string(Lirra::Utils::ToString(countdown.State))},
                                    {"text", countdown.FormattedTime()}};
    } else {
        report["template_timer"] = nlohmann::json();
    }
}

}  // namespace ArcadeCentre

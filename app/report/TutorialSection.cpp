/*
 * Reports which tutorials are completed and which one is active, both read from the tutorial
 * system when there is one.
 */
#include "app/report/TutorialSection.h"

#include "tutorials/TutorialAbstract.h"
#include "tutorials/TutorialSystem.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void TutorialSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
        Quorvella::Managers::TutorialSystem::Find();
    nlohmann::json completed = nlohmann::json::array();
    // Stays null when there is no system or no active tutorial.
    nlohmann::json active = nullptr;
    if (tutorials != nullptr) {
        // The completed list may be absent even when the system exists; the empty array is then
        // kept.
        if (tutorials->CompletedTutorials()) {
            completed = *tutorials->CompletedTutorials();
        }
        if (const Quorvella::Tutorial::TutorialAbstract* const element = tutorials->ActiveTutorial()) {
            active = element->TutorialId();
        }
    }
    report["tutorials_completed"] = std::move(completed);
    report["tutorial_active"] = std::move(active);
}

}  // namespace ArcadeCentre

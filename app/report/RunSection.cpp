/*
 * Writes the run's basic figures from the context, and the active scene's name from the engine,
 * into the shared report object.
 */
#include "app/report/RunSection.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/input/InputScriptPlayer.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void RunSection(const ReportContext& context, nlohmann::json& report) {
    const Engine::InputScriptPlayer* const input = context.input;
    report["scene"] = Engine::SceneManager::GetActiveScene().name();
    report["frames"] = context.frames;
    report["simulated_seconds"] = context.simulatedSeconds;
    report["input_actions_missed"] =
        input != nullptr ? input->missedTaps().size() + input->missedSteps().size() : 0;
    // A null list still gives an empty array, so the field has one shape.
    report["failures"] =
        context.failures != nullptr ? nlohmann::json(*context.failures) : nlohmann::json::array();
}

}  // namespace ArcadeCentre

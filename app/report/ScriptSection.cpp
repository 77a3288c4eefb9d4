/*
 * Reports how far an input script got, which popups were shown and how many tokens the player
 * holds. The script and popup data come from the context, while the token count is read from the
 * running game through a chain of references. Each link that is missing falls back to an empty
 * value, so the fields are written in every case.
 */
#include "app/report/ScriptSection.h"

#include "app/HeadlessRunner.h"
#include "centre/player/PlayerController.h"
#include "centre/tokens/TokenCollector.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/input/InputScriptPlayer.h"

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {
namespace {

// Rounds to the nearest millisecond: 1.23456 becomes 1234.56, rounds to 1235 and is returned as
// 1.235.
double Millis(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

nlohmann::json ScriptField(const ReportContext& context) {
    nlohmann::json                         script = nlohmann::json::object();
    const Engine::InputScriptPlayer* const input = context.input;
    script["name"] = context.options != nullptr && !context.options->inputPath.empty()
                         ? std::filesystem::path(context.options->inputPath).stem().string()
                         : std::string();
    nlohmann::json steps = nlohmann::json::array();
    int64_t        done = 0;
    std::string    failed = context.scriptStopped;
    if (input != nullptr) {
        if (!input->missedSteps().empty()) {
            // The first missed step takes precedence over the reason the script stopped, which
            // stays only when no step was missed.
            failed = input->missedSteps().front();
        }
        // The script's own steps; a block stands as one, done when its field was reached.
        const auto& all = input->script().steps();
        for (size_t i = 0; i < all.size(); ++i) {
            const Engine::InputStep& step = all[i];
            // Steps inside a block and the block's end marker are left out of both the list and
            // the count, so steps_done can't exceed the length of steps.
            if (step.inner >= 0 || step.kind == Engine::InputStep::Kind::RepeatEnd) {
                continue;
            }
            const std::optional<double> at = input->doneAt(i);
            done += at.has_value() ? 1 : 0;
            // A step that was not reached keeps its entry, with a null done_at.
            steps.push_back({{"entry", step.entry},
                             {"kind", Engine::StepKindName(step.kind)},
                             {"done_at", at ? nlohmann::json(Millis(*at)) : nlohmann::json()}});
        }
    }
    script["steps_done"] = done;
    script["failed_step"] = failed;
    script["steps"] = std::move(steps);
    return script;
}

}  // namespace

void ScriptSection(const ReportContext& context, nlohmann::json& report) {
    report["script"] = ScriptField(context);
    report["popup"] = context.popup;
    nlohmann::json shown = nlohmann::json::array();
    if (context.popupsShown != nullptr) {
        for (const ShownPopup& popup : *context.popupsShown) {
            shown.push_back({{"id", popup.id}, {"at", Millis(popup.at)}});
        }
    }
    report["popups_shown"] = std::move(shown);

    const General::GameManager* const                                 host = General::GameManager::Instance();
    const QuorVella::Scripts::PlayerMovement::PlayerController* const player =
        host != nullptr ? host->PlayerController.Get() : nullptr;
    const TokenAndMoneySystem::TokenCollector* const stack =
        player != nullptr ? player->tokenCollector.Get() : nullptr;
    // Zero stands both for an empty stack and for a missing manager, player or collector.
    report["player_stack"] = stack != nullptr ? stack->GetStorageAmount() : 0;
}

}  // namespace ArcadeCentre

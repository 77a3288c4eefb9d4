/*
 * Reports play time, sent predictions, session recording and review launches. Sent ids and the
 * recording state come from static calls, so they need neither a live client nor a coordinator.
 */
#include "app/report/PredictionAndReviewSection.h"

#include "foundation/startup/GameCoordinator.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/sessionrecording/SessionRecordingPlatform.h"
#include "services/CorvintSystem.h"
#include "services/InAppReviewSystem.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void PredictionAndReviewSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const Corvint::CorvintSystem* const client = Corvint::CorvintSystem::instance();
    // After the run's end the client may be gone; the device keeps the total it wrote last.
    const float minutes =
        client != nullptr
            ? client->TotalPlaytimeMin()
            : Engine::PlayerPrefs::GetFloat(Corvint::CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN, 0.0f);
    // Widened to double and rounded to two decimals: 12.3456 minutes scales to 1234.56, rounds to
    // 1235 and is written as 12.35.
    report["play_time_min"] = std::round(static_cast<double>(minutes) * 100.0) / 100.0;
    report["predictions_sent"] = Corvint::CorvintSystem::SentPredictionIds();
    report["session_recorded"] = Sdk::SessionRecordingPlatform::IsRecording();
    const QuorVella::GameCoordinator* const coordinator = RunningCoordinator();
    const auto                              review =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::InAppReviewSystem>() : nullptr;
    // 0 means either that no review system was found or that it launched nothing.
    report["review_flows_launched"] = review != nullptr ? review->LaunchesDone() : 0;
}

}  // namespace ArcadeCentre

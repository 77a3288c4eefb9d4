/*
 * Reports the current scene's id from the scene system, and the ready flag and entity count from
 * the context the caller passes in.
 */
#include "app/report/MapSection.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/GameCoordinator.h"

#include <string>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void MapSection(const ReportContext& context, nlohmann::json& report) {
    const QuorVella::GameCoordinator* const coordinator = RunningCoordinator();
    const auto scenes = coordinator != nullptr ? coordinator->GetSystem<QuorVella::SceneSystem>() : nullptr;
    // An empty id is also what a missing coordinator or scene system gives.
    report["map"] = scenes != nullptr ? scenes->CurrentSceneId() : std::string();
    report["map_ready"] = context.mapReady;
    report["entities"] = context.entities;
}

}  // namespace ArcadeCentre

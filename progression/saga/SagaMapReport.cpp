/*
 * Counts the open centres and reads the prestige level for a run's report, without waiting on any
 * load. The loaded map is judged by its document in memory and the others by their copies in
 * PlayerPrefs, and both go through SagaMapPopup's static rules. Missing systems leave the prestige
 * level at 0 and do not stop the report.
 */
#include "progression/saga/SagaMapReport.h"

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CenterLevelManager.h"
#include "progression/saga/SagaMapPopup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace QuorVella {

namespace {

// The stars of a map's device copy; none when it has none, or none readable.
std::optional<int32_t> MirroredStars(const std::string& mapId) {
    const std::string text =
        Engine::PlayerPrefs::GetString(std::string(SaveSystem::MapCollection) + mapId, "");
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return SagaMapPopup::GainedStarOf(SavedData::FromJson(text));
    } catch (const Engine::Exception&) {
        // A copy that fails to parse counts as no copy, so one bad entry does not end the report.
        return std::nullopt;
    }
}

}  // namespace

nlohmann::json SagaMapReportFields() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<SaveSystem>        saves =
        coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
    const std::shared_ptr<SceneSystem> scenes =
        coordinator != nullptr ? coordinator->GetSystem<SceneSystem>() : nullptr;
    const SavedData* const current = saves != nullptr ? saves->MapSavedData() : nullptr;
    const std::string      currentId = scenes != nullptr ? scenes->CurrentSceneId() : std::string();

    int32_t prestigeLevel = 0;
    if (current != nullptr) {
        prestigeLevel =
            current->FindCount(CenterLevelManager::PrestigeLevelKey, 0, SavedData::CounterLimit).value_or(0);
    }

    int32_t                open = 0;
    std::optional<int32_t> previous;  // the stars of the map before, when it holds its own
    for (int32_t map = 1; map <= SceneSystem::MapCount; ++map) {
        // Map numbers start at 1 while IsMapOpen takes a zero-based index, hence the map - 1
        // below.
        const std::string      id = SceneSystem::GetMapIdFromMapsEnum(static_cast<SceneSystem::Maps>(map));
        std::optional<int32_t> stars;
        // The document in memory is used for the current map because it can be ahead of the device
        // copy.
        if (current != nullptr && id == currentId) {
            stars = SagaMapPopup::GainedStarOf(current->Data());
        } else {
            stars = MirroredStars(id);
        }
        // The levels come from the remote configuration, which a run still booting may lack.
        bool isOpen = false;
        try {
            isOpen = SagaMapPopup::IsMapOpen(static_cast<size_t>(map - 1), stars, previous);
        } catch (const Engine::Exception&) {
            // Counting stops at the first level lookup that throws, and the maps counted so far
            // are still reported.
            break;
        }
        open += isOpen ? 1 : 0;
        // This may be empty, and then the next map needs stars of its own to count as open.
        previous = stars;
    }

    nlohmann::json fields = nlohmann::json::object();
    fields["prestige_level"] = prestigeLevel;
    fields["maps_open"] = open;
    return fields;
}

}  // namespace QuorVella

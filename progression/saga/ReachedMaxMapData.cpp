/*
 * Counts a map once per device when its scene wakes, using a device preference as the marker and
 * the player document for the total.
 */
#include "progression/saga/ReachedMaxMapData.h"

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

#include <memory>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(ReachedMaxMapData);

void ReachedMaxMapData::Awake() {
    const std::shared_ptr<SaveSystem>  saves = _saveSystem.Get();
    const std::shared_ptr<SceneSystem> scenes = _sceneSystem.Get();
    SavedData* const                   player = saves != nullptr ? saves->PlayerData() : nullptr;
    // Returning before the marker is written leaves this map uncounted, so a later arrival can
    // still count.
    if (player == nullptr || scenes == nullptr) {
        Engine::Debug::LogWarning(
            "ReachedMaxMapData: the save or scene system is not running; this arrival is not counted.");
        return;
    }
    // For a scene id "abc" the key is "ReachedThisMapabc", giving each map its own marker.
    const std::string key = std::string(ReachedThisMapKey) + scenes->CurrentSceneId();
    if (Engine::PlayerPrefs::HasKey(key)) {
        return;
    }
    Engine::PlayerPrefs::SetInt(key, 1);
    // With a stored count of 2, a first arrival writes 3.
    player->SetData(ReachedMaxMapKey, player->GetCount(ReachedMaxMapKey, 0, 0, SavedData::CounterLimit) + 1);
}

}  // namespace QuorVella

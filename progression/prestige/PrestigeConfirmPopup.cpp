/*
 * Holds the centre and target level given to Init until the player confirms, then passes them on
 * to the scene system. A non-empty map id marks a confirmation as pending, so Init must run before
 * each Confirm that is to take effect.
 */
#include "progression/prestige/PrestigeConfirmPopup.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <memory>
#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(PrestigeConfirmPopup);

PrestigeConfirmPopup& PrestigeConfirmPopup::Init(std::string mapId, int32_t prestigeLevel) {
    _selectedMapId = std::move(mapId);
    _prestigeLevel = prestigeLevel;
    return *this;
}

void PrestigeConfirmPopup::Confirm() {
    if (_selectedMapId.empty()) {
        Engine::Debug::LogWarning("PrestigeConfirmPopup: no centre was given; nothing is prestiged.");
        return;
    }
    // The map id is still kept at this point, so when no scene system is running a later tap can
    // try again.
    const std::shared_ptr<SceneSystem> scenes = _sceneSystem.Get();
    if (scenes == nullptr) {
        Engine::Debug::LogError(
            "PrestigeConfirmPopup: no SceneSystem is running; the centre is not prestiged.");
        return;
    }
    // One confirmation makes one prestige: a second tap while the centre reloads does nothing.
    std::string mapId = std::exchange(_selectedMapId, std::string());
    scenes->SceneLoadPrestigeIncrease(std::move(mapId), _prestigeLevel);
}

void PrestigeConfirmPopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "Confirm") {
        Confirm();
    } else if (method == "Hide") {
        Hide();
    }
}

}  // namespace QuorVella

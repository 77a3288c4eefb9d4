/*
 * Tints the top bar on Awake by looking up the current map in a reflected list of colours.
 * SetTopBar reads the map from the SceneSystem it gets through the coordinator, then hands the
 * matching entry's colour to SetTopBarFadeBgColor; when either lookup fails it only logs.
 */
#include "shop/hud/TopBarFadeBgManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <memory>

namespace UI {

ENGINE_REGISTER_COMPONENT(TopBarFadeBgManager);

void TopBarFadeBgManager::Reflect(Engine::Fields& fields) {
    fields.Field("topBarFadeBg", topBarFadeBg);
    fields.Field("fadeTopBarDataList", fadeTopBarDataList);
}

void TopBarFadeBgManager::Awake() {
    SetTopBar();
}

void TopBarFadeBgManager::SetTopBar() {
    const MetaKit::MetaKitCoordinator* const      coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SceneSystem> scenes =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SceneSystem>() : nullptr;
    // Also covers a missing coordinator; returning here leaves _currentMap at its initial Map1.
    if (scenes == nullptr) {
        Engine::Debug::LogWarning(
            "The top bar found no SceneSystem: its background keeps the scene's colour.");
        return;
    }
    _currentMap = scenes->CurrentMap();
    for (const FadeTopBarData& data : fadeTopBarDataList) {
        if (data.mapId == _currentMap) {
            SetTopBarFadeBgColor(data.color);
            return;
        }
    }
    // Reached only when no entry matched, an empty list included, because a match returns from
    // inside the loop.
    Engine::Debug::LogError(MapNotMatchingMessage);
}

void TopBarFadeBgManager::SetTopBarFadeBgColor(const Engine::Color& color) {
    if (Engine::Image* const background = topBarFadeBg.Get()) {
        background->set_color(color);
    }
}

}  // namespace UI

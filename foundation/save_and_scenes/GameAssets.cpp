/*
 * Gives the rest of the game one place to reach shared scene objects, such as resource targets,
 * sprites, popups and the main camera. The references are bound through Reflect, and the first
 * instance to wake publishes itself in a static handle that Instance reads. Awake and OnDestroy
 * together keep that handle on one live object, so a later duplicate removes itself.
 */
#include "foundation/save_and_scenes/GameAssets.h"

#include "centre/devices/ServiceStatus.h"
#include "centre/queue/DeviceQueue.h"
#include "centre/ui/TokenCollectPopup.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "shop/SpendAreaPopUp.h"
#include "shop/Store.h"

namespace General {

ENGINE_REGISTER_COMPONENT(GameAssets);

Engine::Ref<GameAssets> GameAssets::s_instance;

// Null before the first Awake and again once the published instance is destroyed, so callers
// running at those times must check.
GameAssets* GameAssets::Instance() {
    return s_instance.Get();
}

void GameAssets::Reflect(Engine::Fields& fields) {
    fields.Field("cashResource", cashResource);
    fields.Field("gemResource", gemResource);
    fields.Field("playerCoinResource", playerCoinResource);
    fields.Field("gamerRoadResource", gamerRoadResource);
    fields.Field("CellResourceTransform", CellResourceTransform);
    fields.Field("EnergySliderTransform", EnergySliderTransform);
    fields.Field("offScreenTransform", offScreenTransform);
    fields.Field("gemSprite", gemSprite);
    fields.Field("playerCoinSprite", playerCoinSprite);
    fields.Field("imageTempParent", imageTempParent);
    fields.Field("timerTemplate", timerTemplate);
    fields.Field("timerTargetPos", timerTargetPos);
    fields.Field("bigIconTemplate", bigIconTemplate);
    fields.Field("MainCam", MainCam);
    fields.Field("GameplayCanvas", GameplayCanvas);
    fields.Field("SpendAreaPopUp", SpendAreaPopUp);
    fields.Field("tokenCollectPopup", tokenCollectPopup);
    fields.Field("gamerRoadButton", gamerRoadButton);
    fields.Field("skinAndAbilityButton", skinAndAbilityButton);
    fields.Field("DeviceQueue", DeviceQueue);
    fields.Field("serviceStatus", serviceStatus);
    fields.Field("Store", Store);
}

void GameAssets::Awake() {
    const GameAssets* const live = s_instance.Get();
    if (live != nullptr && live != this) {
        // Destroys the whole game object, along with its other components, and returns before the
        // handle is touched.
        Engine::Destroy(gameObject());
        return;
    }
    s_instance.Reset(this);
}

void GameAssets::OnDestroy() {
    // A rejected duplicate gets here too; without the check its destruction would clear the handle
    // of the instance still in use.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

}  // namespace General

/*
 * Fills a popup for one centre and loads that centre when Continue is clicked. SetPopupData stores
 * the chosen id, and LoadMap reads it back only after the network check has passed. Labels, images
 * and buttons missing from the scene are skipped.
 */
#include "progression/saga/NewMapPopUp.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"

#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(NewMapPopUp);

void NewMapPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("_newTag", _newTag);
    fields.Field("_mapIcon", _mapIcon);
    fields.Field("_mapNameText", _mapNameText);
    fields.Field("_continueButton", _continueButton);
    fields.Field("_closeButton", _closeButton);
}

NewMapPopUp& NewMapPopUp::SetPopupData(const std::string& mapId, std::shared_ptr<Engine::Sprite> mapIcon,
                                       bool isNew) {
    // Binding happens once; a listener added on every call would start several loads from one
    // click.
    if (!_isInitialized) {
        _sceneSystem.Get();
        if (Engine::Button* const button = _continueButton.Get()) {
            // The listener holds a reference it resolves at click time, so a click after the popup
            // is gone does nothing.
            const Engine::Ref<NewMapPopUp> self(this);
            button->onClick().AddListener([self] {
                if (NewMapPopUp* const popup = self.Get()) {
                    popup->LoadMap().Forget();
                }
            });
        }
        _isInitialized = true;
    }
    // Stored on every call and read by LoadMap, so reusing the popup for another centre changes
    // the destination without rebinding.
    _selectedMapId = mapId;
    if (Engine::TextLabel* const name = _mapNameText.Get()) {
        name->set_text(SceneSystem::GetSceneNameFromMapsEnum(SceneSystem::GetMapEnumFromMapId(mapId)));
    }
    if (Engine::GameObject* const tag = _newTag.Get()) {
        tag->SetActive(isNew);
    }
    if (Engine::Image* const icon = _mapIcon.Get()) {
        icon->set_sprite(std::move(mapIcon));
    }
    return *this;
}

Engine::Task<void> NewMapPopUp::LoadMap() {
    const std::shared_ptr<CheckNetworkSystem> network = _network.Get();
    if (network == nullptr) {
        Engine::Debug::LogError("NewMapPopUp: no CheckNetworkSystem is running; the centre is not loaded.");
        co_return;
    }
    // The wait is tied to this popup through Owned, because the code below still reads its
    // members.
    const bool online = co_await Engine::Owned(this, network->CheckNetworkAndHandleUI());
    if (!online) {
        co_return;
    }
    if (const std::shared_ptr<SceneSystem> scenes = _sceneSystem.Get()) {
        // The load is not awaited: LoadMap finishes without waiting for the scene.
        scenes->SceneLoad(_selectedMapId).Forget();
    }
}

}  // namespace QuorVella

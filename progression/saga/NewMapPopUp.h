#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Fields;
class GameObject;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

class CheckNetworkSystem;
class SceneSystem;

// Announces a centre, with its picture, its name and a "new" tag, and travels there on Continue.
// Nothing in the game opens it yet.
class NewMapPopUp final : public Scripts::Core::UI::AbstractPopup {
    ENGINE_COMPONENT("NewMapPopUp")

public:
    static constexpr const char* Id = "NewMapPopUp";

    void Reflect(Engine::Fields& fields) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }

    // Shows the centre; the first call also binds Continue to LoadMap.
    NewMapPopUp& SetPopupData(const std::string& mapId, std::shared_ptr<Engine::Sprite> mapIcon, bool isNew);
    // Travels to the centre when the network check succeeds; offline, the check's dialog shows.
    Engine::Task<void> LoadMap();

    const std::string& SelectedMapId() const { return _selectedMapId; }

    Engine::Ref<Engine::GameObject> _newTag;
    Engine::Ref<Engine::Image>      _mapIcon;
    Engine::Ref<Engine::TextLabel>  _mapNameText;
    Engine::Ref<Engine::Button>     _continueButton;
    Engine::Ref<Engine::Button>     _closeButton;

private:
    MetaKit::CachedSystem<SceneSystem>        _sceneSystem;
    MetaKit::CachedSystem<CheckNetworkSystem> _network;
    bool                                      _isInitialized = false;
    std::string                               _selectedMapId;
};

}  // namespace QuorVella

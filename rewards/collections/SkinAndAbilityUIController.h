#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Fields;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace MetaKit {
class BackendSystem;
}  // namespace MetaKit

namespace QuorVella {
class EventManager;
class IDisplayItem;
}  // namespace QuorVella

namespace Quorvella::SkinSystem {
class SkinUI;
}  // namespace Quorvella::SkinSystem

class IAlertable;
class IRefreshable;

// The player's collections in one popup: the skins panel and the abilities panel behind two tabs,
// the player's name in the header, and a loading screen while both panels read their state afresh
// each time it opens. Each tab shows only while its feature is on ("SkinsConfig",
// "PlayerAbilityConfig"). It opens on the skins panel when only that panel has something new, else
// on the abilities panel, unless a caller chose the panel for this one opening.
//
// The popup never opens on a panel that cannot be shown: with the abilities off, or without an
// abilities panel in the scene, it opens on the skins panel (a choice of the abilities panel falls
// back the same way). A refresh that fails is logged and a panel is shown all the same, so the
// player can close the popup and the queue releases the game.
//
// The panels are scene components; they are held by handle and read through their interfaces
// where used.
class SkinAndAbilityUIController final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                                         public QuorVella::IEventListener,
                                         public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("SkinAndAbilityUIController")

public:
    static constexpr const char* Id = "SkinAndAbilityPopup";
    static constexpr const char* UsernameChangedEvent = "usernameChanged";
    static constexpr const char* SkinsConfigKey = "SkinsConfig";
    static constexpr const char* AbilityConfigKey = "PlayerAbilityConfig";

    enum class Panel { Skin, Ability };

    ~SkinAndAbilityUIController() override;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;
    // Scene bindings: "OpenPopup", "CloseButton", "SwitchTab", "SetLastDisplayedItem" ("true" for
    // the skins panel, "false" for the abilities panel).
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The popup's show, then (started, not awaited) the refresh behind the loading screen and the
    // panel chosen.
    void Show() override;
    // The popup's hide, then whichever panel is up.
    void Hide() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Asks the popup queue to show the popup.
    void OpenPopup();
    // "ButtonClick", then asks the queue to hide the popup on show.
    void CloseButton();
    // "ButtonClick"; the other panel takes the place of the one shown.
    void SwitchTab();
    // Once: the panels, the tabs by their features, the player's name.
    void Initialize();
    bool IsInitalized() const { return _isInitalized; }
    // Both panels read their state afresh behind the loading screen; a failure is logged.
    Engine::Task<void> RefreshAsync();
    // The skins panel when only it has an alert; the abilities panel otherwise.
    void FindLastDisplayedtem();
    // The next opening shows the skins panel (`isSkin`) or the abilities panel.
    void SetLastDisplayedItem(bool isSkin);
    void SetSkinTab(bool state);
    void SetAbilityTab(bool state);
    void HideLastItem();
    void ShowLastItem();
    void SetUsernameText(const std::string& username);

    // The panel shown now or next, after the fall-back to a panel that can be shown.
    Panel LastDisplayedItem() const { return _lastDisplayedItem; }
    bool  ManuallySelected() const { return _manuallySelected; }
    // Whether the panel is in the scene and its feature on.
    bool                CanShow(Panel panel) const;
    Engine::GameObject* AbilityPopupCloseButton() const { return abilityPopupCloseButton.Get(); }
    Engine::Button*     AbilityUpgradeButton() const { return abilityUpgradeButton.Get(); }

    Engine::Ref<Quorvella::SkinSystem::SkinUI> skinPopupRef;
    Engine::Ref<Engine::GameObject>            abilityPopupRef;  // the abilities panel's object
    Engine::Ref<Engine::GameObject>            loadingScreen;
    Engine::Ref<Engine::GameObject>            skinTab;
    Engine::Ref<Engine::GameObject>            abilityTab;
    Engine::Ref<Engine::TextLabel>             usernameText;
    Engine::Ref<Engine::GameObject>            abilityPopupCloseButton;  // for the ability tutorial
    Engine::Ref<Engine::Button>                abilityUpgradeButton;     // for the ability tutorial

private:
    Engine::Task<void>       ShowAsync();
    Engine::GameObject*      PanelObject(Panel panel) const;
    QuorVella::IDisplayItem* Item(Panel panel) const;
    bool                     PanelHasAlert(Panel panel) const;
    // The panel itself when it can be shown, else the other one when that can.
    Panel Displayable(Panel panel) const;

    MetaKit::CachedSystem<MetaKit::BackendSystem> _backendSystem;
    QuorVella::EventManager*                      _bus = nullptr;  // "usernameChanged" registered on it
    Panel                                         _lastDisplayedItem = Panel::Ability;
    bool                                          _skinsEnabled = false;
    bool                                          _abilitiesEnabled = false;
    bool                                          _manuallySelected = false;
    bool                                          _isInitalized = false;
};

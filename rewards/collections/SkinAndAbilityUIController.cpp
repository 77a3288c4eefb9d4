/*
 * Runs a popup that holds two panels, skins and abilities, and shows one of them at a time. An
 * opening runs Show, ShowAsync, Initialize and RefreshAsync, then picks a panel and shows it
 * through IDisplayItem. _lastDisplayedItem carries the pick between openings, tab switches and the
 * last-item calls. Initialize gives it a first value, so SetLastDisplayedItem, SwitchTab,
 * HideLastItem and ShowLastItem run Initialize before touching it. Displayable corrects the pick
 * before a panel goes up on an opening or a tab switch.
 */
#include "rewards/collections/SkinAndAbilityUIController.h"

#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IDisplayItem.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SkinsConfig.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/async/WhenAll.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/IAlertable.h"
#include "rewards/IRefreshable.h"
#include "rewards/skins/SkinUI.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>

ENGINE_REGISTER_COMPONENT(SkinAndAbilityUIController);

namespace {

// An unset reference is skipped, so a scene can leave out the loading screen or a tab without a
// check at each call.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(active);
    }
}

// T is the record type read under the key. A feature is on only when the system exists, the record
// is found and its isEnabled is set; a missing record counts as off.
template <class T>
bool IsEnabled(const QuorVella::RemoteConfigSystem* remote, const char* key) {
    if (remote == nullptr) {
        return false;
    }
    const std::optional<QuorVella::RCData<T>> record = remote->GetData<T>(key);
    return record.has_value() && record->isEnabled;
}

}  // namespace

SkinAndAbilityUIController::~SkinAndAbilityUIController() = default;

void SkinAndAbilityUIController::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("skinPopupRef", skinPopupRef);
    fields.Field("abilityPopupRef", abilityPopupRef);
    fields.Field("loadingScreen", loadingScreen);
    fields.Field("skinTab", skinTab);
    fields.Field("abilityTab", abilityTab);
    fields.Field("usernameText", usernameText);
    fields.Field("abilityPopupCloseButton", abilityPopupCloseButton);
    fields.Field("abilityUpgradeButton", abilityUpgradeButton);
}

void SkinAndAbilityUIController::Awake() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(UsernameChangedEvent, this);
        // Kept so that OnDestroy can compare it with the current bus. It stays null when there was
        // no bus at Awake, and then nothing is removed.
        _bus = bus;
    }
}

void SkinAndAbilityUIController::OnDestroy() {
    // A bus that has been replaced has been freed, and its listeners with it.
    if (_bus != nullptr && _bus == QuorVella::EventManager::Instance()) {
        try {
            _bus->RemoveListener(UsernameChangedEvent, this);
        } catch (const QuorVella::NotExistEventException&) {
            // Dropping a listener never fails the caller.
        }
    }
    _bus = nullptr;
    AbstractPopup::OnDestroy();
}

void SkinAndAbilityUIController::OnUIEvent(std::string_view method, std::string_view argument) {
    if (method == "OpenPopup") {
        OpenPopup();
    } else if (method == "CloseButton") {
        CloseButton();
    } else if (method == "SwitchTab") {
        SwitchTab();
    } else if (method == "SetLastDisplayedItem") {
        // Only the exact text "true" picks the skins; an empty argument or "True" picks the
        // abilities.
        SetLastDisplayedItem(argument == "true");
    } else {
        Engine::Debug::LogWarning(fmt::format(
            "SkinAndAbilityUIController on {} has no method '{}' to bind: use OpenPopup, CloseButton, "
            "SwitchTab or SetLastDisplayedItem.",
            gameObject()->name(), method));
    }
}

// ---- the popup ----

void SkinAndAbilityUIController::OpenPopup() {
    TriggerShow();
}

void SkinAndAbilityUIController::CloseButton() {
    ButtonSoundPlay();
    TriggerHide();
}

void SkinAndAbilityUIController::Show() {
    // The rest of the opening carries on after Show has returned, so the popup can be hidden
    // before it ends.
    ShowAsync().Forget();
}

Engine::Task<void> SkinAndAbilityUIController::ShowAsync() {
    // Has to come before the panel is picked, as CanShow reads the feature flags set here. After
    // an earlier SetLastDisplayedItem this does nothing, so the caller's choice survives.
    Initialize();
    AbstractPopup::Show();
    Engine::Task<void> refresh = RefreshAsync();
    co_await Engine::Owned(this, refresh);
    if (!gameObject()->activeSelf()) {
        co_return;  // closed while refreshing: no panel goes up inside a closed popup
    }
    // Picked after the refresh, so that the alerts compared are the ones the panels hold once they
    // have read their state again.
    if (!_manuallySelected) {
        FindLastDisplayedtem();
    }
    // Example: abilities were chosen but that feature is off, and the skins can be shown; the pick
    // becomes the skins. It is stored, so a later SwitchTab starts from the panel really shown.
    _lastDisplayedItem = Displayable(_lastDisplayedItem);
    if (QuorVella::IDisplayItem* const item = Item(_lastDisplayedItem)) {
        item->Show();
    }
    // A choice counts for one completed opening; after it the alerts decide again.
    _manuallySelected = false;
}

void SkinAndAbilityUIController::Hide() {
    Initialize();
    AbstractPopup::Hide();
    // Goes by which objects are active, not by _lastDisplayedItem, so both panels are closed
    // should both be up. The pick itself is left unchanged.
    for (const Panel panel : {Panel::Ability, Panel::Skin}) {
        Engine::GameObject* const object = PanelObject(panel);
        if (object != nullptr && object->activeSelf()) {
            if (QuorVella::IDisplayItem* const item = Item(panel)) {
                item->Hide();
            }
        }
    }
}

void SkinAndAbilityUIController::SwitchTab() {
    ButtonSoundPlay();
    Initialize();
    // The old panel is hidden while _lastDisplayedItem still names it; after the assignment below
    // it could no longer be found this way.
    if (QuorVella::IDisplayItem* const shown = Item(_lastDisplayedItem)) {
        shown->Hide();
    }
    // Example: the skins are up and the abilities are off. The switch asks for the abilities,
    // Displayable returns the skins, and the same panel is shown again instead of none.
    _lastDisplayedItem = Displayable(_lastDisplayedItem == Panel::Skin ? Panel::Ability : Panel::Skin);
    if (QuorVella::IDisplayItem* const next = Item(_lastDisplayedItem)) {
        next->Show();
    }
}

void SkinAndAbilityUIController::Initialize() {
    // The body runs once, so the features are not read again during this object's life. A later
    // change of name arrives through OnEvent.
    if (_isInitalized) {
        return;
    }
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::RemoteConfigSystem>() : nullptr;
    if (remote == nullptr) {
        Engine::Debug::LogWarning(
            "SkinAndAbilityUIController found no RemoteConfigSystem; both tabs stay hidden.");
    }
    // Both flags must be set before CanShow is called for the ability tab below, since it answers
    // false while the panel's flag is false.
    _skinsEnabled = IsEnabled<QuorVella::SkinsConfig>(remote.get(), SkinsConfigKey);
    _abilitiesEnabled = IsEnabled<QuorVella::PlayerAbilityConfig>(remote.get(), AbilityConfigKey);
    // A first pick for calls made before any opening; ShowAsync replaces it unless a caller has
    // chosen.
    _lastDisplayedItem = _abilitiesEnabled ? Panel::Ability : Panel::Skin;
    SetSkinTab(_skinsEnabled);
    // The abilities tab also needs the panel behind it: a tab that opens nothing stays hidden.
    SetAbilityTab(CanShow(Panel::Ability));
    if (const std::shared_ptr<MetaKit::BackendSystem> backend = _backendSystem.Get()) {
        SetUsernameText(backend->Username());
    } else {
        Engine::Debug::LogWarning(
            "SkinAndAbilityUIController found no BackendSystem; the header shows no name.");
    }
    _isInitalized = true;
}

Engine::Task<void> SkinAndAbilityUIController::RefreshAsync() {
    SetActive(loadingScreen, true);
    std::vector<Engine::Task<void>> refreshes;
    refreshes.reserve(2);
    for (const Panel panel : {Panel::Skin, Panel::Ability}) {
        const Engine::GameObject* const object = PanelObject(panel);
        // A panel that is absent or carries no IRefreshable adds no task, so the list holds none,
        // one or two.
        if (IRefreshable* const refreshable =
                object != nullptr ? object->GetComponent<IRefreshable>() : nullptr) {
            refreshes.push_back(refreshable->RefreshAsync());
        }
    }
    try {
        // The refreshes are awaited as one, so the loading screen comes down once for both panels.
        Engine::Task<void> all = Engine::WhenAll(std::move(refreshes));
        co_await Engine::Owned(this, all);
    } catch (const Engine::OperationCanceledException&) {
        throw;  // the popup is going: nothing of it is left to show
    } catch (const std::exception& error) {
        // The error ends here: the loading screen is still taken down below and ShowAsync goes on
        // to show a panel.
        Engine::Debug::LogError(fmt::format(
            "SkinAndAbilityUIController: a panel's refresh failed; the panels show what they last read: {0}",
            error.what()));
    }
    SetActive(loadingScreen, false);
}

void SkinAndAbilityUIController::FindLastDisplayedtem() {
    // With alerts on both panels, or on neither, the abilities win. Features are not looked at
    // here, which is why ShowAsync passes the result through Displayable.
    _lastDisplayedItem =
        PanelHasAlert(Panel::Skin) && !PanelHasAlert(Panel::Ability) ? Panel::Skin : Panel::Ability;
}

void SkinAndAbilityUIController::SetLastDisplayedItem(bool isSkin) {
    // Must precede the assignment: a first Initialize later on would overwrite the choice with its
    // own default.
    Initialize();
    _lastDisplayedItem = isSkin ? Panel::Skin : Panel::Ability;
    _manuallySelected = true;
}

void SkinAndAbilityUIController::SetSkinTab(bool state) {
    SetActive(skinTab, state);
}

void SkinAndAbilityUIController::SetAbilityTab(bool state) {
    SetActive(abilityTab, state);
}

// Leaves _lastDisplayedItem as it is, so a following ShowLastItem brings back the same panel.
void SkinAndAbilityUIController::HideLastItem() {
    Initialize();
    if (QuorVella::IDisplayItem* const item = Item(_lastDisplayedItem)) {
        item->Hide();
    }
}

void SkinAndAbilityUIController::ShowLastItem() {
    Initialize();
    if (QuorVella::IDisplayItem* const item = Item(_lastDisplayedItem)) {
        item->Show();
    }
}

void SkinAndAbilityUIController::SetUsernameText(const std::string& username) {
    if (Engine::TextLabel* const text = usernameText.Get()) {
        text->SetText(username);
    }
}

void SkinAndAbilityUIController::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != UsernameChangedEvent) {
        return;
    }
    // The cast matches the exact type: an event that carries a const char* or nothing gives null
    // and ends in the warning.
    if (const std::string* const username = std::any_cast<std::string>(&eventData)) {
        SetUsernameText(*username);
    } else {
        Engine::Debug::LogWarning(
            "SkinAndAbilityUIController: \"usernameChanged\" carries no name; ignored.");
    }
}

// ---- the panels ----

Engine::GameObject* SkinAndAbilityUIController::PanelObject(Panel panel) const {
    // The skins are held by their component and the abilities by their object; this is the one
    // place that evens out the difference.
    if (panel == Panel::Skin) {
        const Quorvella::SkinSystem::SkinUI* const skins = skinPopupRef.Get();
        return skins != nullptr ? skins->gameObject() : nullptr;
    }
    return abilityPopupRef.Get();
}

QuorVella::IDisplayItem* SkinAndAbilityUIController::Item(Panel panel) const {
    const Engine::GameObject* const object = PanelObject(panel);
    // Null covers both an absent panel and an object without an IDisplayItem, so callers need one
    // check.
    return object != nullptr ? object->GetComponent<QuorVella::IDisplayItem>() : nullptr;
}

bool SkinAndAbilityUIController::PanelHasAlert(Panel panel) const {
    const Engine::GameObject* const object = PanelObject(panel);
    const IAlertable* const alertable = object != nullptr ? object->GetComponent<IAlertable>() : nullptr;
    // A panel without an IAlertable counts as having nothing new.
    return alertable != nullptr && alertable->HasAlert();
}

bool SkinAndAbilityUIController::CanShow(Panel panel) const {
    return Item(panel) != nullptr && (panel == Panel::Skin ? _skinsEnabled : _abilitiesEnabled);
}

SkinAndAbilityUIController::Panel SkinAndAbilityUIController::Displayable(Panel panel) const {
    const Panel other = panel == Panel::Skin ? Panel::Ability : Panel::Skin;
    // Changes the panel only when the one asked for cannot be shown and the other can; when
    // neither can, the argument comes back unchanged.
    return !CanShow(panel) && CanShow(other) ? other : panel;
}

/*
 * Keeps requested popups in a priority queue whose top is the one on show, and moves the game and
 * the HUD along with it. Requests come from the event bus or from direct calls; both reach the
 * same show and hide methods, which warn and do nothing while no queue exists. Entries are weak
 * handles, so the main operations first drop those whose popup is gone and, if the top was among
 * them, move on to the next. The first popup shown takes a pause and a joystick request from the
 * host, and running empty gives them back. Initialisation must come first, and release undoes it.
 */
#include "foundation/events_and_popups/UIManager.h"

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "rewards/skins/SkinUI.h"
#include "shop/hud/ButtonsActiveness.h"
#include "shop/hud/CurrencyPlusAnimations.h"

#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(UIManager);

void UIManager::Reflect(Engine::Fields& fields) {
    fields.Field("currencyPlusAnimation", currencyPlusAnimation);
    fields.Field("buttonsActivity", buttonsActivity);
}

void UIManager::InitializeSystem() {
    // A second call must not register the listeners again or replace a queue that already holds
    // popups.
    if (_isInitialized) {
        return;
    }
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr) {
        // Thrown before anything is changed, so a failed start leaves no listener and no queue
        // behind.
        throw Engine::InvalidOperationException(
            "UIManager needs the scene's EventManager: put one in the map scene, ahead of the GameManager.");
    }
    bus->AddListener(ShowPopup, this);
    bus->AddListener(HidePopup, this);
    _registeredBus = bus;
    // Larger priorities first: the pair (x, y) compares y with x.
    _displayItems = std::make_unique<Queue>(
        [](const int32_t& x, const int32_t& y) { return y < x ? -1 : (y > x ? 1 : 0); });
    CompleteInitialization();
}

void UIManager::ReleaseSystem() {
    // The skin cells stop hearing the bus before the queue goes: the first skins panel among all
    // loaded objects, hidden ones included.
    if (Quorvella::SkinSystem::SkinUI* const skins =
            Engine::FindObjectOfType<Quorvella::SkinSystem::SkinUI>(true)) {
        skins->UIManagerOnRelease();
    }
    // Leaving the bus before the popups are hidden keeps events raised by their hide handlers from
    // coming back into a queue that is being emptied.
    Unregister();
    if (_displayItems) {
        HideAll();
    }
    _displayItems.reset();
    _isInitialized = false;
}

void UIManager::OnDestroy() {
    // After a normal release both are null, so the release does not run twice.
    if (_registeredBus != nullptr || _displayItems) {
        ReleaseSystem();
    }
}

void UIManager::Unregister() {
    EventManager* const bus = _registeredBus;
    _registeredBus = nullptr;
    // A bus that has been replaced has been freed, and its listeners with it.
    if (bus == nullptr || bus != EventManager::Instance()) {
        return;
    }
    for (const char* eventType : {ShowPopup, HidePopup}) {
        // Each event has its own try, so a missing registration for one does not stop the removal
        // of the other.
        try {
            bus->RemoveListener(eventType, this);
        } catch (const NotExistEventException&) {
            // Nothing left to remove for this event.
        }
    }
}

void UIManager::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == ShowPopup) {
        IDisplayItem* item = nullptr;
        if (!eventData.has_value()) {
            item = nullptr;
        } else if (const auto* displayItem = std::any_cast<IDisplayItem*>(&eventData)) {
            item = *displayItem;
        } else if (const auto* popup = std::any_cast<Scripts::Core::UI::AbstractPopup*>(&eventData)) {
            item = *popup;
        } else {
            throw Engine::ArgumentException(
                std::string(
                    "The \"ShowPopup\" payload must be the popup to show, as an IDisplayItem*; it was a ") +
                eventData.type().name() + ".");
        }
        Show(item);
    } else if (eventType == HidePopup) {
        HidePopUp();
    }
}

bool UIManager::HasQueue(const char* operation) const {
    if (_displayItems) {
        return true;
    }
    Engine::Debug::LogWarning(std::string("UIManager.") + operation +
                              " was called while the popup queue is not initialised; nothing changes.");
    return false;
}

void UIManager::Show(IDisplayItem* item) {
    const Engine::Ref<IDisplayItem> entry(item);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Pop-up object is null or empty!");
        return;
    }
    if (!HasQueue("Show")) {
        return;
    }
    // Settling comes before the comparison below, because it may put another popup on show and so
    // change which priority has to be beaten.
    SettleDestroyedItems();
    if (_displayItems->Contains(entry)) {
        Engine::Debug::LogWarning("Pop-up object is already open!");
        return;
    }
    if (IDisplayItem* const active = ActiveUI()) {
        // The strict comparison matches the queue, where a new entry does not rise past an equal
        // one. Against an active 3, a new 5 is shown and goes to the top; a new 3 stays hidden and
        // waits below. Accepting equals here would show a popup that is not the top.
        if (item->Priority() > active->Priority()) {
            active->Hide();
            ShowItem(item);
        }
    } else {
        TakeHostRequests();
        ShowItem(item);
    }
    // The priority is copied into the entry, so the queue's order keeps the value read here even
    // if the popup later reports another.
    _displayItems->Enqueue(entry, item->Priority());
}

void UIManager::ShowItem(IDisplayItem* displayItem) {
    displayItem->Show();
    SetCurrencyPlus(displayItem->HideCurrencyPlus());
    SetUIButtons(displayItem->HideCurrencyPlus());
}

void UIManager::SetCurrencyPlus(bool hide) {
    for (const Engine::Ref<CurrencyPlusAnimations>& entry : currencyPlusAnimation) {
        // Empty slots and buttons already destroyed give null and are skipped.
        if (CurrencyPlusAnimations* const plus = entry.Get()) {
            if (hide) {
                plus->CloseAnimation();
            } else {
                plus->ShowAnimation();
            }
        }
    }
}

void UIManager::SetUIButtons(bool hide) {
    for (const Engine::Ref<ButtonsActiveness>& entry : buttonsActivity) {
        if (ButtonsActiveness* const button = entry.Get()) {
            if (hide) {
                button->StateShowPopup();
            } else {
                button->StateClosePopup();
            }
        }
    }
}

void UIManager::HidePopUp() {
    if (!HasQueue("HidePopUp")) {
        return;
    }
    if (SettleDestroyedItems()) {
        // Settling has already shown the next popup. Going on would close that one too: with a
        // destroyed A above B, one hide request would take away both.
        return;  // the popup on show was destroyed: it is closed already
    }
    if (_displayItems->IsEmpty()) {
        Engine::Debug::LogWarning("No pop-up object is open!");
        return;
    }
    // The entry leaves the queue before Hide runs, so a hide handler that asks for a popup sees
    // the queue without the closing one.
    const Engine::Ref<IDisplayItem> top = _displayItems->Dequeue().first;
    if (IDisplayItem* const closing = top.Get()) {
        closing->Hide();
    }
    // The HUD comes back first; if the next popup hides the currency buttons, showing it dims them
    // again.
    SetCurrencyPlus(false);
    SetUIButtons(false);
    ShowTopDisplayItem();
}

void UIManager::ShowTopDisplayItem() {
    if (!HasQueue("ShowTopDisplayItem")) {
        return;
    }
    // A true result means the new top was already shown, so showing it here would do so twice.
    if (!SettleDestroyedItems()) {
        ShowTop();
    }
}

void UIManager::ShowTop() {
    if (_displayItems->IsEmpty()) {
        GiveBackHostRequests();
        return;
    }
    ShowItem(_displayItems->Peek().first.Get());
}

bool UIManager::TryGetTopDisplayItem(IDisplayItem*& displayItem) {
    displayItem = ActiveUI();
    return displayItem != nullptr;
}

IDisplayItem* UIManager::ActiveUI() const {
    if (!_displayItems || _displayItems->IsEmpty()) {
        return nullptr;
    }
    // Null can also mean that the top popup was destroyed and not settled yet, so it does not
    // prove the queue empty.
    return _displayItems->Peek().first.Get();
}

bool UIManager::Contains(IDisplayItem* item) const {
    return _displayItems && item != nullptr && _displayItems->Contains(Engine::Ref<IDisplayItem>(item));
}

void UIManager::TryHidePopup(IDisplayItem* displayItem) {
    const Engine::Ref<IDisplayItem> entry(displayItem);
    if (entry == nullptr || !HasQueue("TryHidePopup")) {
        return;
    }
    // Without this, a dead top would hide the fact that the popup asked for is next in line and
    // about to be on show.
    SettleDestroyedItems();
    if (ActiveUI() == displayItem) {
        HidePopUp();
        return;
    }
    // A waiting popup: the one on show, the host requests and the HUD stay as they are.
    if (_displayItems->Remove(entry)) {
        displayItem->Hide();
    }
}

void UIManager::ClearAllPopUps() {
    if (!HasQueue("ClearAllPopUps")) {
        return;
    }
    HideAll();
    // An empty queue holds nothing: without this the game would stay paused with no popup left.
    GiveBackHostRequests();
}

void UIManager::HideAll() {
    // Emptiness is tested anew on each pass because Hide may change the queue. Each popup is taken
    // out before it is hidden, so one that asks to be closed again from its own Hide is no longer
    // found. The host requests are left to the caller.
    while (!_displayItems->IsEmpty()) {
        const Engine::Ref<IDisplayItem> top = _displayItems->Dequeue().first;
        if (IDisplayItem* const item = top.Get()) {
            item->Hide();
        }
    }
}

void UIManager::ForgetDestroyedItem(IDisplayItem* item) {
    const Engine::Ref<IDisplayItem> entry(item);
    if (!_displayItems || entry == nullptr) {
        return;
    }
    // Has to be read before the removal, which puts another entry on top.
    const bool wasOnShow = ActiveUI() == item;
    if (!_displayItems->Remove(entry)) {
        return;
    }
    if (wasOnShow) {
        ShowTopDisplayItem();
    }
}

bool UIManager::SettleDestroyedItems() {
    // Noted before the loop, since afterwards the top is a live entry or the queue is empty. Dead
    // entries further down are dropped without any change on screen.
    const bool topDestroyed = !_displayItems->IsEmpty() && _displayItems->Peek().first == nullptr;
    // Dead handles all compare equal to none, so each pass takes out one of them.
    while (_displayItems->Remove(Engine::Ref<IDisplayItem>())) {
    }
    if (!topDestroyed) {
        return false;
    }
    ShowTop();
    return true;
}

void UIManager::TakeHostRequests() {
    if (_holdsHostRequests) {
        return;
    }
    // Set before the host is called, so a nested request returns early. It is also set when no
    // host is found, which limits the warning to once until the queue runs empty.
    _holdsHostRequests = true;
    General::GameManager* const host = General::GameManager::Instance();
    _requestHost.Reset(host);
    if (host == nullptr) {
        Engine::Debug::LogWarning(
            "UIManager found no GameManager: the game is not paused while popups show.");
        return;
    }
    host->SetJoystick(false);
    host->SetPauseCount(true);
}

void UIManager::GiveBackHostRequests() {
    if (!_holdsHostRequests) {
        return;
    }
    _holdsHostRequests = false;
    // The requests go back to the host that took them, not to whichever instance is current by
    // now.
    General::GameManager* const host = _requestHost.Get();
    _requestHost.Reset();
    if (host == nullptr) {
        return;  // the host went away with its requests
    }
    host->SetPauseCount(false);
    host->SetJoystick(true);
}

}  // namespace QuorVella

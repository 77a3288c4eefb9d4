#pragma once

#include "foundation/events_and_popups/IDisplayItem.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/PriorityQueue.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "platform/engine/Ref.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace QuorVella {

class ButtonsActiveness;
class CurrencyPlusAnimations;
class EventManager;

}  // namespace QuorVella

namespace General {
class GameManager;
}  // namespace General

namespace QuorVella {

// The popup queue, a scene system of every map scene. Popups ask for it through the bus
// ("ShowPopup" with the popup, "HidePopup" to close the popup on show); it shows one at a time,
// the one of highest priority among those requested and not yet closed. Equal priorities do not
// come out in request order (see PriorityQueue).
//
// From the moment the queue stops being empty until it is empty again the queue holds exactly
// one joystick-hide request and one pause request with the scene's host (General::GameManager).
// It tracks that it holds them, so they are given back exactly once however the queue empties
// (the last popup closed, ClearAllPopUps, the popup on show destroyed) and never taken twice, even
// when a popup's hide handlers ask for another popup while the queue is being changed. Release
// leaves them as they are: the host goes away with the scene.
//
// Popups are held by weak handle: one destroyed while queued is dropped and never shown again.
//
// The HUD's currency "+" buttons and HUD buttons (the scene's lists) are dimmed while a popup that
// hides the currency buttons is on show, and brought back when a popup without that flag comes on
// show or a popup closes.
class UIManager final : public BaseSystemAbstract, public IEventListener {
    ENGINE_COMPONENT("UIManager")

public:
    void Reflect(Engine::Fields& fields) override;

    static constexpr const char* ShowPopup = "ShowPopup";
    static constexpr const char* HidePopup = "HidePopup";
    static constexpr const char* PopUpOnHide = "PopUpOnHide";

    // Registers with the bus for "ShowPopup" and "HidePopup" and creates the queue. Throws
    // InvalidOperationException when the scene has no EventManager.
    void InitializeSystem() override;
    // Unregisters from the bus, hides every queued popup (highest priority first) and drops the
    // queue. The pause and joystick requests are left with the host, which goes away too.
    void ReleaseSystem() override;
    // A manager destroyed before its host released it lets go the same way.
    void OnDestroy() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Queues `item`; shows it at once when the queue was empty or when it outranks the popup on
    // show (which is hidden and stays queued). Warns and changes nothing for no item or one that
    // is already queued.
    void Show(IDisplayItem* item);
    // Closes the popup on show and shows the next one, or lets the game go on when none is left.
    void HidePopUp();
    // Closes `displayItem` wherever it is: as HidePopUp when it is on show; a waiting one is taken
    // out of the queue and hidden. Nothing happens for one that is not queued.
    void TryHidePopup(IDisplayItem* displayItem);
    // Hides every queued popup, highest priority first, and gives back the host requests.
    void ClearAllPopUps();

    // Shows the popup, then dims the HUD or brings it back by the popup's hide-currency-plus flag.
    void ShowItem(IDisplayItem* displayItem);
    // hide: every "+" button's CloseAnimation, else its ShowAnimation.
    void SetCurrencyPlus(bool hide);
    // hide: every HUD button's StateShowPopup, else its StateClosePopup.
    void SetUIButtons(bool hide);
    void ShowTopDisplayItem();
    bool TryGetTopDisplayItem(IDisplayItem*& displayItem);

    // The popup on show (the top of the queue), or nullptr when the queue is empty.
    IDisplayItem* ActiveUI() const;
    // Whether `item` is queued: on show, or waiting under a popup of higher priority.
    bool Contains(IDisplayItem* item) const;

    // Called by a popup that is being destroyed: it leaves the queue without being hidden, and
    // when it was on show the next popup is shown (or the host requests are given back).
    void ForgetDestroyedItem(IDisplayItem* item);

    // How many popups are queued (0 before initialisation and after release).
    int Count() const { return _displayItems ? _displayItems->Count() : 0; }
    // Whether the queue holds its joystick-hide and pause requests with the host.
    bool HoldsHostRequests() const { return _holdsHostRequests; }

    std::vector<Engine::Ref<CurrencyPlusAnimations>> currencyPlusAnimation;  // the HUD's "+" buttons
    std::vector<Engine::Ref<ButtonsActiveness>>      buttonsActivity;        // the HUD's buttons

private:
    using Queue = PriorityQueue<Engine::Ref<IDisplayItem>, int32_t>;

    // Logs a warning and answers false while there is no queue (before initialisation, after release).
    bool HasQueue(const char* operation) const;
    void Unregister();
    // Hides and dequeues every popup, highest priority first.
    void HideAll();
    // Drops the entries of popups destroyed without telling the queue (a subclass that overrides
    // OnDestroy and skips the base); when the popup on show was one of them, moves on as if it had
    // closed. Returns whether it did.
    bool SettleDestroyedItems();
    // Shows the top of the queue, or gives back the host requests when the queue is empty.
    void ShowTop();
    void TakeHostRequests();
    void GiveBackHostRequests();

    std::unique_ptr<Queue>            _displayItems;
    EventManager*                     _registeredBus = nullptr;  // the bus this manager listens on, or none
    bool                              _holdsHostRequests = false;
    Engine::Ref<General::GameManager> _requestHost;  // the host that holds the requests
};

}  // namespace QuorVella

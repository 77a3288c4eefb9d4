#pragma once

#include "foundation/events_and_popups/IDisplayItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {

// Base of every modal window of the game. A popup asks the popup queue (UIManager) to show it by
// raising "ShowPopup" with itself and to close the popup on show by raising "HidePopup"; the
// queue then calls its Show and Hide. Each concrete popup gives its Priority, HideCurrencyPlus
// and PopupId as constants and may extend or replace Show and Hide.
//
// Payloads: "ShowPopup" carries the popup as IDisplayItem*, "HidePopup" and "PopUpOnHide" as
// AbstractPopup*.
//
// A popup destroyed while it is queued takes itself out of the queue (see OnDestroy), so a
// subclass that overrides OnDestroy calls this one.
class AbstractPopup : public Engine::Behaviour, public IDisplayItem {
public:
    static constexpr const char* ButtonClickSound = "ButtonClick";
    static constexpr float       ButtonClickCooldown = 0.05f;  // seconds

    // Plays one of a popup's sounds through the scene's sound manager, with the button click's
    // cooldown.
    static void PlayPopupSound(std::string_view name);

    void Reflect(Engine::Fields& fields) override;

    int32_t           Priority() const override = 0;
    bool              HideCurrencyPlus() const override = 0;
    std::string       PopupId() const override = 0;
    Engine::Signal<>& OnShow() override { return _onShow; }
    Engine::Signal<>& OnHide() override { return _onHide; }

    // Activates popupRoot, then calls the OnShow handlers.
    void Show() override;
    // Deactivates the popup's own object, calls the OnHide handlers, then raises "PopUpOnHide".
    void Hide() override;

    // Raises "ShowPopup" with this popup.
    void TriggerShow();
    // Raises "HidePopup" with this popup; the queue closes whichever popup is on show.
    void TriggerHide();
    // Bound to the popup's buttons: "ButtonClick" through the scene's SoundManager, with a 0.05 s
    // cooldown. Warns when the scene has no SoundManager.
    void ButtonSoundPlay();

    // Tells the scene's popup queue that this popup is gone, so the queue neither keeps nor shows
    // it and, when it was on show, moves on to the next popup or lets the game go on.
    void OnDestroy() override;

    // Whether the scene's popup queue still holds this popup. Inside Hide it tells a popup covered
    // by one of higher priority (the shop over the popup that sent the player there), which the
    // queue shows again when that one closes, from a popup being closed, which has left the queue.
    bool IsWaitingInQueue();

    // The object Show activates (set in scene data; often the popup's own object).
    Engine::Ref<Engine::GameObject> popupRoot;

private:
    void Raise(const char* eventType, bool asDisplayItem);

    Engine::Signal<> _onShow;
    Engine::Signal<> _onHide;
};

}  // namespace QuorVella::Scripts::Core::UI

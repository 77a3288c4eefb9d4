/*
 * Gives popups their show and hide steps and connects them to the scene's event bus, popup queue
 * and sound manager. The Trigger methods only raise a request event, while Show and Hide do the
 * actual switching and then notify listeners. The scene's managers are looked up on each use and
 * not stored, and the lookups made here tolerate a missing one.
 */
#include "foundation/events_and_popups/AbstractPopup.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <any>
#include <string>

namespace QuorVella::Scripts::Core::UI {

void AbstractPopup::Reflect(Engine::Fields& fields) {
    fields.Field("popupRoot", popupRoot);
}

void AbstractPopup::Show() {
    if (Engine::GameObject* const root = popupRoot.Get()) {
        root->SetActive(true);
    } else {
        Engine::Debug::LogWarning("Popup " + gameObject()->name() +
                                  " has no popupRoot: set it to the object that shows the window.");
    }
    // Runs even without a popupRoot, so listeners are told of the show either way.
    _onShow.Invoke();
}

void AbstractPopup::Hide() {
    // Deactivation comes first, so both the _onHide listeners and the handlers of PopUpOnHide find
    // the object already switched off.
    gameObject()->SetActive(false);
    _onHide.Invoke();
    Raise(UIManager::PopUpOnHide, false);
}

void AbstractPopup::TriggerShow() {
    // Nothing becomes visible here; that happens when Show is called.
    Raise(UIManager::ShowPopup, true);
}

void AbstractPopup::TriggerHide() {
    Raise(UIManager::HidePopup, false);
}

void AbstractPopup::ButtonSoundPlay() {
    const General::GameManager* const              host = General::GameManager::Instance();
    Quorvella::Systems::Sound::SoundManager* const sound =
        host != nullptr ? host->GetSystem<Quorvella::Systems::Sound::SoundManager>() : nullptr;
    if (sound == nullptr) {
        Engine::Debug::LogWarning(
            "Popup " + gameObject()->name() +
            " found no SoundManager in the scene's systems; its button plays no sound.");
        return;
    }
    sound->PlaySound(ButtonClickSound, ButtonClickCooldown);
}

void AbstractPopup::PlayPopupSound(std::string_view name) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, ButtonClickCooldown);
}

void AbstractPopup::Raise(const char* eventType, bool asDisplayItem) {
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr) {
        Engine::Debug::LogError(std::string("Popup ") + gameObject()->name() + " cannot raise \"" +
                                eventType + "\": the scene has no EventManager. Put one in every map scene.");
        return;
    }
    if (asDisplayItem) {
        // std::any_cast needs the exact stored pointer type, so handlers of ShowPopup must ask for
        // IDisplayItem*. Without the cast the any would hold an AbstractPopup* and their cast
        // would fail.
        bus->TriggerEvent(eventType, std::any(static_cast<IDisplayItem*>(this)));
    } else {
        // Here the stored type is AbstractPopup*, even for a derived popup; handlers of HidePopup
        // and PopUpOnHide must cast to that.
        bus->TriggerEvent(eventType, std::any(this));
    }
}

// Without a GameManager or UIManager there is no queue to wait in, so the answer is false.
bool AbstractPopup::IsWaitingInQueue() {
    const General::GameManager* const host = General::GameManager::Instance();
    const UIManager* const            queue = host != nullptr ? host->GetSystem<UIManager>() : nullptr;
    return queue != nullptr && queue->Contains(this);
}

void AbstractPopup::OnDestroy() {
    const General::GameManager* const host = General::GameManager::Instance();
    if (host == nullptr) {
        return;
    }
    if (UIManager* const queue = host->GetSystem<UIManager>()) {
        // The queue is handed plain pointers to popups, so it must drop this one before the object
        // is gone. A subclass with its own OnDestroy has to call this one too.
        queue->ForgetDestroyedItem(this);
    }
}

}  // namespace QuorVella::Scripts::Core::UI

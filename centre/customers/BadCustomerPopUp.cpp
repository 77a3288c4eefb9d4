/*
 * Plays an introduction video when shown and destroys its own object when hidden, so one instance
 * serves a single showing; a TutorialCompletedKey that is already set removes it at Awake instead.
 */
#include "centre/customers/BadCustomerPopUp.h"

#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/media/video/VideoPlayer.h"

namespace Customers {

ENGINE_REGISTER_COMPONENT(BadCustomerPopUp);

void BadCustomerPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("videoPlayer", videoPlayer);
}

void BadCustomerPopUp::Awake() {
    // The default of 0 keeps the popup on a device where the key was never written.
    if (Engine::PlayerPrefs::GetInt(TutorialCompletedKey, 0) != 0) {
        Engine::Destroy(gameObject());
    }
}

void BadCustomerPopUp::Show() {
    AbstractPopup::Show();
    if (Engine::VideoPlayer* const video = videoPlayer.Get()) {
        video->Play();
    }
}

void BadCustomerPopUp::Hide() {
    // The destroy has to come last, because the base hide still works on this object after the
    // video has stopped.
    if (Engine::VideoPlayer* const video = videoPlayer.Get()) {
        video->Stop();
    }
    AbstractPopup::Hide();
    Engine::Destroy(gameObject());
}

void BadCustomerPopUp::OnCloseClick() {
    ButtonSoundPlay();
    const General::GameManager* const host = General::GameManager::Instance();
    QuorVella::UIManager* const queue = host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr;
    if (queue != nullptr) {
        queue->TryHidePopup(this);
    } else {
        Hide();  // no queue showed it: close it directly
    }
}

void BadCustomerPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    // An event with another name is ignored, so renaming the handler in the scene data leaves the
    // close button without effect.
    if (method == "OnCloseClick") {
        OnCloseClick();
    }
}

}  // namespace Customers

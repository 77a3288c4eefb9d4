/*
 * Carries a permission popup from creation to answer. CreatePopup clones the window template, Show
 * and Hide toggle that clone, and a click closes it and hands the request to the notification
 * system, whose callbacks end in Granted or Denied. CreatePopup has to come before Show, because
 * showing without a clone changes nothing. The click and the consent query share one cached lookup
 * of the notification system.
 */
#include "foundation/startup/NotificationConsentHandler.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "services/MobileNotificationSystem.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(NotificationConsentHandler);

void NotificationConsentHandler::Show() {
    if (Engine::GameObject* const popup = _popup.Get()) {
        popup->SetActive(true);
    }
}

void NotificationConsentHandler::Hide() {
    if (Engine::GameObject* const popup = _popup.Get()) {
        popup->SetActive(false);
    }
}

bool NotificationConsentHandler::CanSendRequest() const {
    return Engine::PlayerPrefs::GetInt(PermissionsRequestedKey, 0) <= 0;
}

void NotificationConsentHandler::CreatePopup() {
    // A second call keeps the window already made, so no clone is lost and the click is not bound
    // twice.
    if (_popup.Get() != nullptr) {
        return;
    }
    const Engine::GameObject* const window = popupRoot.Get();
    if (window == nullptr) {
        throw Engine::InvalidOperationException(
            "NotificationConsentHandler has no popupRoot: set it to the consent window's template.");
    }
    Engine::GameObject* const popup = Engine::Instantiate(window);
    if (Engine::Button* const button = popup->GetComponentInChildren<Engine::Button>(true)) {
        // Listeners already on the button are cleared first, so that they do not run beside
        // OnButtonClick.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, &NotificationConsentHandler::OnButtonClick);
    }
    popup->SetActive(false);
    _popup.Reset(popup);
}

void NotificationConsentHandler::DestroyPopup() {
    if (Engine::GameObject* const popup = _popup.Get()) {
        Engine::Destroy(popup);
    }
    // Clearing the reference here lets CreatePopup build a new window straight away.
    _popup.Reset();
}

Engine::Task<void> NotificationConsentHandler::RequrireConsent(int32_t timeInMiliSeconds) {
    Engine::Task<void> wait = Engine::Delay(timeInMiliSeconds, destroyCancellationToken());
    co_await Engine::Owned(this, wait);
}

void NotificationConsentHandler::OnButtonClick() {
    // Closing comes before DestroyPopup, so the window still exists while the popup is being
    // closed. A missing host or sound manager only costs the click sound.
    TriggerHide();
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const sounds = host->GetSystem<Quorvella::Systems::Sound::SoundManager>()) {
            sounds->PlaySound(ButtonClickSound, ButtonClickCooldown);
        }
    }
    DestroyPopup();
    Initalize();
    // On this path neither Granted nor Denied runs, so OnGrant and OnDenied stay uncalled although
    // the window is already gone.
    if (_mobileNotificationSystem == nullptr) {
        Engine::Debug::LogError(
            "NotificationConsentHandler found no MobileNotificationSystem among the global systems: the "
            "notification permission was not requested.");
        return;
    }
    // The answer may arrive after this popup was destroyed, so the callbacks hold a Ref instead of
    // a bare this. When it yields null, the answer is dropped, analytics included.
    const Engine::Ref<NotificationConsentHandler> self(this);
    _mobileNotificationSystem->SendNotificationRequest(
        [self]() {
            if (NotificationConsentHandler* const handler = self.Get()) {
                handler->Granted();
            }
        },
        [self]() {
            if (NotificationConsentHandler* const handler = self.Get()) {
                handler->Denied();
            }
        });
}

void NotificationConsentHandler::Initalize() {
    if (_initialized) {
        return;
    }
    // Set before the lookup, so a null result is kept as well and not looked up again. The first
    // call therefore has to come after the coordinator holds the notification system.
    _initialized = true;
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    _mobileNotificationSystem =
        coordinator != nullptr ? coordinator->GetSystem<MobileNotificationSystem>() : nullptr;
}

bool NotificationConsentHandler::HasConsent() {
    Initalize();
    // Only the lookup is cached; the permission itself is read anew on each call.
    return _mobileNotificationSystem != nullptr && _mobileNotificationSystem->HasUserPermission();
}

namespace {

void ReportAnswer(const char* response) {
    // Without analytics the answer goes unreported, but the callers still run their callbacks.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->NotificationPermission(response, NotificationConsentHandler::RequestPoint);
    }
}

}  // namespace

void NotificationConsentHandler::Granted() {
    ReportAnswer("Granted");
    // Calling an empty std::function throws, hence the test. The report goes out before any
    // outside code runs.
    if (OnGrant) {
        OnGrant();
    }
}

void NotificationConsentHandler::Denied() {
    ReportAnswer("Denied");
    if (OnDenied) {
        OnDenied();
    }
}

}  // namespace QuorVella

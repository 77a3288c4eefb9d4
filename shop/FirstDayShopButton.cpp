/*
 * Keeps the HUD button on screen or hides it, and drives its countdown. Start decides from the
 * record, the account's age and the device mark; SetTimer can also be called from outside, as the
 * offer manager does after activating the object. Both rely on KnowCreateTime, which fills
 * userCreateTime. Hide only deactivates the object, so a button hidden at start can still be
 * brought back later in the same scene.
 */
#include "shop/FirstDayShopButton.h"

#include "centre/ui/Countdown.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "shop/FirstDayShop.h"

#include <optional>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(FirstDayShopButton);

void FirstDayShopButton::Reflect(Engine::Fields& fields) {
    fields.Field("shopButtonTimer", shopButtonTimer);
    fields.Field("alertIcon", alertIcon);
    fields.Field("alertGlow", alertGlow);
}

void FirstDayShopButton::Start() {
    // The order matters: KnowCreateTime must succeed before IsFirstDay reads userCreateTime, which
    // holds no account time until then.
    if (FirstDayShop::IsRecordEnabled() && KnowCreateTime() &&
        FirstDayShop::IsFirstDay(userCreateTime, Engine::DateTime::UtcNow()) &&
        Engine::PlayerPrefs::GetInt(FirstDayOfferedKey, 0) != 0) {
        SetTimer();
        return;
    }
    Hide();
}

void FirstDayShopButton::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OpenFirstDayShop") {
        OpenFirstDayShop();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("FirstDayShopButton has no method '{}' to bind: use OpenFirstDayShop.", method));
    }
}

// Only a successful read is remembered. If the account is not there yet at Start, a later SetTimer
// asks again instead of keeping the failure.
bool FirstDayShopButton::KnowCreateTime() {
    if (!_createTimeKnown) {
        if (const std::optional<Engine::DateTime> created = FirstDayShop::AccountCreateTime()) {
            userCreateTime = *created;
            _createTimeKnown = true;
        }
    }
    return _createTimeKnown;
}

void FirstDayShopButton::SetTimer() {
    QuorVella::Countdown* const countdown = shopButtonTimer.Get();
    if (countdown == nullptr || !KnowCreateTime()) {
        Engine::Debug::LogWarning(fmt::format("The first-day shop button {} has no countdown or no account "
                                              "creation time; its timer does not run.",
                                              gameObject()->name()));
        return;
    }
    countdown->SetTimer(userCreateTime.AddHours(FirstDayShop::FirstDayHours), userCreateTime);
    // SetTimer may run twice, once from the offer manager and once from Start. The countdown is
    // then set again, but the connected signal is kept, so Hide is subscribed once.
    if (!_completion.IsConnected()) {
        _completion = countdown->CountdownCompleted.SubscribeScoped([this] { Hide(); });
    }
}

void FirstDayShopButton::SetAlertActivity(bool state) {
    if (Engine::GameObject* const glow = alertGlow.Get()) {
        glow->SetActive(state);
    }
    if (Engine::GameObject* const icon = alertIcon.Get()) {
        icon->SetActive(state);
    }
}

void FirstDayShopButton::OpenFirstDayShop() {
    // Looked up at the click: the button and the shop live in prefabs of their own.
    FirstDayShop* const shop = Engine::FindObjectOfType<FirstDayShop>(true);
    if (shop == nullptr) {
        Engine::Debug::LogWarning("The scene has no first-day shop, so its HUD button opens nothing.");
        return;
    }
    shop->ButtonSoundPlay();
    shop->TriggerShow();
}

void FirstDayShopButton::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace QuorVella::Scripts::Core::UI

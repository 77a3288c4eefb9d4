/*
 * Counts happy and sad customers per day and shows the happy count in a label that swells briefly
 * at each update. Customer events arrive through OnEvent, the day start resets both counts, and
 * UpdateText brings the new number to the screen. Both subscriptions last from OnEnable to
 * OnDisable, so nothing is counted or reset through them while the component is disabled.
 */
#include "centre/customers/LikeSystem.h"

#include "centre/customers/BaseCustomerAI.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/DayNightCycle.h"

#include <string>
#include <utility>

namespace Customers {

ENGINE_REGISTER_COMPONENT(LikeSystem);

Engine::Ref<LikeSystem> LikeSystem::s_instance;

LikeSystem* LikeSystem::Instance() {
    return s_instance.Get();
}

void LikeSystem::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("dailyHappyCustomerText", dailyHappyCustomerText);
}

void LikeSystem::Awake() {
    s_instance = Engine::Ref<LikeSystem>(this);
}

void LikeSystem::OnDestroy() {
    // A newer instance may have taken the slot in its own Awake; the test keeps the old one from
    // clearing it.
    if (s_instance.Get() == this) {
        s_instance = nullptr;
    }
}

void LikeSystem::OnEnable() {
    // A valid token means the subscription still stands, so enabling again does not add a second
    // one.
    if (!_dayStartToken.IsValid()) {
        _dayStartToken = QuorVella::DayNightCycle::OnDayStart.Subscribe([this]() { ResetDailyHappyAmount(); },
                                                                        gameObject()->SharedComponent(this));
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        bus->AddListener(BaseCustomerAI::WhenCustomerAngryEvent, this);
        bus->AddListener(BaseCustomerAI::WhenCustomerHappyEvent, this);
        _listening = true;
    }
}

void LikeSystem::OnDisable() {
    // Leaving an empty token behind is what lets the next OnEnable subscribe again.
    QuorVella::DayNightCycle::OnDayStart.Unsubscribe(std::exchange(_dayStartToken, Engine::SignalToken{}));
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listening && bus != nullptr) {
        for (const char* name :
             {BaseCustomerAI::WhenCustomerAngryEvent, BaseCustomerAI::WhenCustomerHappyEvent}) {
            if (bus->HasEvent(name)) {
                bus->RemoveListener(name, this);
            }
        }
    }
    _listening = false;
}

void LikeSystem::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    if (eventType == BaseCustomerAI::WhenCustomerHappyEvent) {
        IncreaseDailyHappyAmount(1);
    } else if (eventType == BaseCustomerAI::WhenCustomerAngryEvent) {
        IncreaseDailySadAmount(1);
    }
}

void LikeSystem::ResetDailyHappyAmount() {
    _dailyHappyCustomerAmount = 0;
    _dailySadCustomerAmount = 0;
    UpdateText().Forget();
}

void LikeSystem::IncreaseDailyHappyAmount(int32_t count) {
    _dailyHappyCustomerAmount += count;
    UpdateText().Forget();
}

// Started with Forget, so calls can overlap. The number is written at once, before the wait, so a
// second happy customer within 200 ms shows immediately and just the scaling overlaps.
Engine::Task<void> LikeSystem::UpdateText() {
    Engine::TextLabel* const text = dailyHappyCustomerText.Get();
    if (text == nullptr) {
        co_return;
    }
    text->SetText(std::to_string(_dailyHappyCustomerAmount));
    Tweening::DOScale(text->transform(), 1.5f, 0.2f);
    try {
        // 200 ms matches the 0.2 seconds of the growing tween, so shrinking begins when the label
        // has reached 1.5.
        co_await Engine::Owned(this, Engine::Delay(200, destroyCancellationToken()));
    } catch (const Engine::OperationCanceledException&) {
        co_return;  // the scene is going away
    }
    // The label is fetched again because it may have been destroyed during the wait, which would
    // leave the earlier pointer dangling.
    if (Engine::TextLabel* const shown = dailyHappyCustomerText.Get()) {
        Tweening::DOScale(shown->transform(), 1.0f, 0.2f);
    }
}

}  // namespace Customers

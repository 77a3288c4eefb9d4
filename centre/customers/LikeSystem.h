#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

namespace Engine {
class TextLabel;
}  // namespace Engine

namespace Customers {

// Counts the day's happy customers (every start of a device use) and sad ones (an angry exit);
// the HUD shows the happy count and pulses when it grows. The counts are not saved: they start at
// zero in every scene and at every day start, and the day's end reads them.
class LikeSystem final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("LikeSystem")

public:
    // The live like system of the loaded map scene, or nullptr.
    static LikeSystem* Instance();

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    void ResetDailyHappyAmount();
    void IncreaseDailyHappyAmount(int32_t count);
    void IncreaseDailySadAmount(int32_t count) { _dailySadCustomerAmount += count; }

    int32_t DailyHappyCustomerAmount() const { return _dailyHappyCustomerAmount; }
    int32_t DailySadCustomerAmount() const { return _dailySadCustomerAmount; }

    Engine::Ref<Engine::TextLabel> dailyHappyCustomerText;

private:
    Engine::Task<void> UpdateText();

    int32_t             _dailyHappyCustomerAmount = 0;
    int32_t             _dailySadCustomerAmount = 0;
    bool                _listening = false;
    Engine::SignalToken _dayStartToken;

    static Engine::Ref<LikeSystem> s_instance;
};

}  // namespace Customers

#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "platform/engine/Ref.h"

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace Customers::RichCustomerSystem {

class RichCustomerPopUp;

// The rich customer's offer, a scene system: each arrival at the offer point starts an offer timer
// of offerDuration game seconds, whose end sends him home ("RichCustomerOfferTimeIsUp") and closes
// the popup; the player standing by him opens the popup, and a rewarded video or 3 gems accept the
// offer ("RichCustomerActivated"). Either way of accepting stops the timers, so a customer paid for
// plays to the end; his leaving ("RichCustomerReset") stops them too.
class RichCustomerSystem final : public QuorVella::BaseSystemAbstract, public QuorVella::IEventListener {
    ENGINE_COMPONENT("RichCustomerSystem")

public:
    static constexpr const char* OnOfferPointEvent = "RichCustomerOnOfferPoint";
    static constexpr const char* OpenPopUpEvent = "OpenRichCustomerPopUp";
    static constexpr const char* ActivatedEvent = "RichCustomerActivated";
    static constexpr const char* OfferTimeIsUpEvent = "RichCustomerOfferTimeIsUp";
    static constexpr const char* ResetEvent = "RichCustomerReset";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr const char* Placement = "RichCustomer";
    static constexpr int64_t     GemPrice = 3;

    void Reflect(Engine::Fields& fields) override;
    // Writes the popup's duration text and starts listening.
    void InitializeSystem() override;
    void ReleaseSystem() override;
    void OnDestroy() override;
    // Counts the offer timers down in game time.
    void Update() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    void OnAdClick();
    // Takes 3 gems and accepts; with fewer the offer stays (the shop is not in the game yet).
    void OnGemClick();
    void StartRichCustomer();
    void OnRvWatched(std::string_view placement);
    void OnTimesUp();
    void StopTimer() { _timers.clear(); }

    size_t RunningTimers() const { return _timers.size(); }

    float                          offerDuration = 30;    // seconds the offer stands
    float                          boosterDuration = 90;  // seconds, shown in the popup
    Engine::Ref<RichCustomerPopUp> popUp;

private:
    void ShowPopUp();
    void HidePopUp();
    void Unregister();

    std::vector<float> _timers;  // seconds left of each offer; a handful at most, reused
    bool               _listening = false;
};

}  // namespace Customers::RichCustomerSystem

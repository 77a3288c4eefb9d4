/*
 * Runs the offer around the rich customer: it times how long he waits, opens the popup and takes
 * the payment by video or gems. It reaches him through bus events, not a pointer: ActivatedEvent
 * when the offer is accepted, OfferTimeIsUpEvent when a timer ends. Each OnOfferPointEvent adds a
 * countdown to _timers, which Update runs down. A video pays out later, through RewardAdsEvent,
 * while gems start him within the click.
 */
#include "centre/customers/RichCustomerSystem.h"

#include "centre/customers/RichCustomerPopUp.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "shop/AdsManager.h"
#include "shop/Store.h"

#include <algorithm>
#include <string>

namespace Customers::RichCustomerSystem {

ENGINE_REGISTER_COMPONENT(RichCustomerSystem);

namespace {
constexpr const char* HeardEvents[] = {RichCustomerSystem::OnOfferPointEvent,
                                       RichCustomerSystem::OpenPopUpEvent, RichCustomerSystem::ResetEvent,
                                       RichCustomerSystem::RewardAdsEvent};

QuorVella::UIManager* PopupQueue() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr;
}
}  // namespace

void RichCustomerSystem::Reflect(Engine::Fields& fields) {
    BaseSystemAbstract::Reflect(fields);
    fields.Field("offerDuration", offerDuration);
    fields.Field("boosterDuration", boosterDuration);
    fields.Field("popUp", popUp);
}

void RichCustomerSystem::InitializeSystem() {
    // A repeated call must not register the listeners again or rewrite the popup text.
    if (_isInitialized) {
        return;
    }
    if (RichCustomerPopUp* const shown = popUp.Get()) {
        shown->SetDurationText(boosterDuration);
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        for (const char* name : HeardEvents) {
            bus->AddListener(name, this);
        }
        _listening = true;
    }
    // Room for a few countdowns without reallocating; it is not a limit.
    _timers.reserve(4);
    CompleteInitialization();
}

void RichCustomerSystem::Unregister() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listening && bus != nullptr) {
        for (const char* name : HeardEvents) {
            if (bus->HasEvent(name)) {
                bus->RemoveListener(name, this);
            }
        }
    }
    // Cleared with or without a bus, so when both ReleaseSystem and OnDestroy run, the second call
    // removes nothing twice.
    _listening = false;
}

void RichCustomerSystem::ReleaseSystem() {
    Unregister();
    _timers.clear();
}

void RichCustomerSystem::OnDestroy() {
    Unregister();
}

// Runs every countdown down by the frame time. With timers at 0.01 and 5 and a step of 0.02, the
// first falls to -0.01 and is erased, the second is left at 4.98, and OnTimesUp runs once.
void RichCustomerSystem::Update() {
    if (_timers.empty()) {
        return;
    }
    const float step = Engine::Time::deltaTime();
    bool        due = false;
    for (float& left : _timers) {
        left -= step;
        due = due || left <= 0;
    }
    if (!due) {
        return;
    }
    // The ended timers are counted and erased before any OnTimesUp call. That call raises an
    // event, and a listener may lead back into OnEvent and change _timers, which would break a
    // loop still walking over it.
    const size_t ended = static_cast<size_t>(
        std::count_if(_timers.begin(), _timers.end(), [](float left) { return left <= 0; }));
    std::erase_if(_timers, [](float left) { return left <= 0; });
    for (size_t i = 0; i < ended; ++i) {
        OnTimesUp();
    }
}

void RichCustomerSystem::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == OnOfferPointEvent) {
        _timers.push_back(offerDuration);
    } else if (eventType == OpenPopUpEvent) {
        ShowPopUp();
    } else if (eventType == ResetEvent) {
        StopTimer();
    } else if (eventType == RewardAdsEvent) {
        // A payload that is not a std::string gives null here and the reward is ignored.
        if (const auto* const placement = std::any_cast<std::string>(&eventData)) {
            OnRvWatched(*placement);
        }
    }
}

void RichCustomerSystem::ShowPopUp() {
    if (RichCustomerPopUp* const shown = popUp.Get()) {
        shown->TriggerShow();
    } else {
        Engine::Debug::LogWarning("RichCustomerSystem: no popUp is set; the offer cannot be shown.");
    }
}

void RichCustomerSystem::HidePopUp() {
    RichCustomerPopUp* const shown = popUp.Get();
    if (shown == nullptr) {
        return;
    }
    // Only this popup closes, whichever is on top.
    if (QuorVella::UIManager* const queue = PopupQueue()) {
        queue->TryHidePopup(shown);
    }
}

// Asks for the video and closes the popup at once. The rich customer is not started here: that
// waits for the reward event, so a video without a reward activates nothing.
void RichCustomerSystem::OnAdClick() {
    if (RichCustomerPopUp* const shown = popUp.Get()) {
        shown->ButtonSoundPlay();
    }
    if (QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance()) {
        ads->Reward(Placement);
    }
    HidePopUp();
}

void RichCustomerSystem::OnGemClick() {
    if (RichCustomerPopUp* const shown = popUp.Get()) {
        shown->ButtonSoundPlay();
    }
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    if (wallet == nullptr) {
        return;
    }
    // Short of gems the shop opens at its gems over the offer, which stays and shows again after.
    if (!wallet->HasEnoughGem(GemPrice, false)) {
        QuorVella::Scripts::Core::UI::Store::ShowSceneShop(QuorVella::Scripts::Core::UI::Store::GemsCategory);
        return;
    }
    // The gems are taken before anything else happens. If the wallet refuses, the popup stays open
    // and he is not started.
    if (!wallet->ConsumeGem(GemPrice)) {
        return;
    }
    HidePopUp();
    // Unlike the video's reward, gems leave the offer timers running: when one ends he goes home,
    // wherever he is by then, even from his machine.
    StartRichCustomer();
}

void RichCustomerSystem::StartRichCustomer() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(ActivatedEvent);
    }
}

void RichCustomerSystem::OnRvWatched(std::string_view placement) {
    // Rewards for other placements come through the same event and must not start him.
    if (placement != Placement) {
        return;
    }
    // Stopped before he is started, so that no countdown of the accepted offer can later send him
    // home from his machine.
    StopTimer();
    StartRichCustomer();
    HidePopUp();
}

// Called once for each ended timer. The event carries no customer, so each listening rich customer
// goes home, and the popup closes because its offer has run out.
void RichCustomerSystem::OnTimesUp() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(OfferTimeIsUpEvent);
    }
    HidePopUp();
}

}  // namespace Customers::RichCustomerSystem

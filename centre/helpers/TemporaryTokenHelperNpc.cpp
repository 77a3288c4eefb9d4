/*
 * Runs a robot that works for a limited time and then returns to where it started. A start, made
 * directly or through the event bus, hides the offer, begins the countdown and lets the state
 * table choose between floor tokens and the market. The countdown's end only raises _isTimesUp;
 * the state table reads it, so a running exchange finishes before the robot walks home. AtHome
 * then stops the robot and shows the offer again, which closes the cycle.
 */
#include "centre/helpers/TemporaryTokenHelperNpc.h"

#include "centre/characters/FSMState.h"
#include "centre/characters/FSMTransition.h"
#include "centre/helpers/IHelperBoost.h"
#include "centre/tokens/TokenCollector.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "progression/boosters/TemporaryTokenHelperBoost.h"
#include "progression/boosters/TimerUI.h"
#include "rewards/achievements/AchievementManager.h"

#include <glm/gtc/quaternion.hpp>

namespace Helpers {

using FSM::FSMState;
using FSM::FSMTransition;

ENGINE_REGISTER_COMPONENT(TemporaryTokenHelperNpc);

void TemporaryTokenHelperNpc::Reflect(Engine::Fields& fields) {
    TokenHelper::Reflect(fields);
    fields.Field("helperBoost", helperBoost);
    fields.Field("tokenColliders", tokenColliders);
    fields.Field("timerUI", timerUI);
}

// Home is the position at this moment, so the robot must not be moved before Start runs. The
// pick-up colliders stay off until StartHelper turns them on.
void TemporaryTokenHelperNpc::Start() {
    TokenHelper::Start();
    homePoint = transform()->position();
    SetCollidersState(false);
}

void TemporaryTokenHelperNpc::OnEnable() {
    TokenHelper::OnEnable();
    if (Engine::PlayerPrefs::GetInt(HelperNpcKey, 0) == 0) {
        Engine::PlayerPrefs::SetInt(HelperNpcKey, 1);
    }
    // The flag pairs one AddListener with one RemoveListener; without a bus it stays false and
    // OnDisable has nothing to remove.
    if (!_listeningForStart) {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->AddListener(StartTokenHelperNpcEvent, this);
            _listeningForStart = true;
        }
    }
}

void TemporaryTokenHelperNpc::OnDisable() {
    TokenHelper::OnDisable();
    if (!_listeningForStart) {
        return;
    }
    _listeningForStart = false;
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (bus != nullptr && bus->HasEvent(StartTokenHelperNpcEvent)) {
        bus->RemoveListener(StartTokenHelperNpcEvent, this);
    }
}

// The base handler runs first because it takes the market's transform from the same events. A
// start needs a payload of exactly bool: any_cast on an int 1 gives null, so that event is logged
// and ignored.
void TemporaryTokenHelperNpc::OnEvent(std::string_view eventType, const std::any& eventData) {
    TokenHelper::OnEvent(eventType, eventData);
    if (eventType != StartTokenHelperNpcEvent) {
        return;
    }
    if (const bool* const isDefault = std::any_cast<bool>(&eventData)) {
        StartHelper(*isDefault);
    } else {
        Engine::Debug::LogWarning(
            "TemporaryTokenHelperNpc: \"StartTokenHelperNPC\" carries no bool; ignored.");
    }
}

void TemporaryTokenHelperNpc::StartHelper(bool isDefault) {
    if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get()) {
        stack->SetCanCollectToken(true);
    }
    TokenHelper::StartHelper(isDefault);
    SetCollidersState(true);
    Managers::AchievementManager::Report(AchievementProgressionType::UseHelper, 1);
    // The event goes out before HelperTime because the HUD hands over timerUI when the robot
    // starts; in the other order the countdown could find no timer. The payload is typed
    // IHelperBoost*, so a listener must cast to that exact pointer type, and it is null without an
    // offer.
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        IHelperBoost* const offer = helperBoost.Get();
        bus->TriggerEvent(TemporaryTokenHelperStartEvent, offer);
    }
    HelperTime(isDefault);
}

void TemporaryTokenHelperNpc::HelperTime(bool isDefault) {
    SetOfferShown(false);
    // Clears an end left over from an earlier run, which would otherwise send the robot home at
    // its first idle check.
    _isTimesUp = false;
    if (Boosters::TimerUI* const timer = timerUI.Get()) {
        timer->StartFillTimerBar(isDefault ? ActiveDuration : DefaultlessDuration);
    }
}

void TemporaryTokenHelperNpc::GoToHome() {
    if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get()) {
        stack->SetCanCollectToken(false);
    }
    AssignDestination(homePoint);
    DeselectToken();
}

void TemporaryTokenHelperNpc::AtHome() {
    _isTimesUp = false;
    IsSpending = false;
    DeselectToken();
    BaseHelperAI::StopHelper();
    SetOfferShown(true);
    // Puts the robot exactly on homePoint, whatever tolerance the arrival test allows, and turns
    // it to 180 degrees about y; glm's Euler constructor takes radians.
    Teleport(homePoint);
    transform()->set_rotation(glm::quat(glm::radians(glm::vec3(0, 180, 0))));
}

void TemporaryTokenHelperNpc::SetCollidersState(bool state) {
    for (const Engine::Ref<Engine::CapsuleCollider>& collider : tokenColliders) {
        if (Engine::CapsuleCollider* const capsule = collider.Get()) {
            capsule->set_enabled(state);
        }
    }
}

void TemporaryTokenHelperNpc::SetOfferShown(bool shown) {
    if (Boosters::TemporaryTokenHelperBoost* const offer = helperBoost.Get()) {
        offer->gameObject()->SetActive(shown);
    }
}

std::vector<std::unique_ptr<FSMState>> TemporaryTokenHelperNpc::GenerateStates() {
    std::vector<std::unique_ptr<FSMState>> states;
    const SharedStates                     s = AddSharedStates(states);
    AddWalkingActions(*s.walking);
    // Homeward is a state of its own: it has no transition back to tokens or market, so once
    // entered the robot walks until it arrives.
    states.push_back(std::make_unique<FSMState>("homeward"));
    FSMState* const homeward = states.back().get();
    homeward->AddActionOnEnter([this]() { StartWalking(); });
    homeward->AddActionOnExit([this]() { StopWalking(); });

    const auto toMarket = [this]() { GoToMarket(); };
    const auto toToken = [this]() { ChooseAndGoToToken(); };
    const auto toHome = [this]() { GoToHome(); };
    const auto deselect = [this]() { DeselectToken(); };
    const auto work = [this]() { return HasFloorTokens() && HasSpace(); };

    // The time-up flag is consumed only where the rest of its condition holds.
    s.idle->AddTransition(
        FSMTransition(homeward)
            .SetCondition([this]() { return _isSold && CheckTransitionCondition(_isTimesUp); })
            .AddTransitionUpdateAction(toHome));
    s.idle->AddTransition(FSMTransition(s.walking)
                              .SetCondition([this, work]() { return _isSold && !work() && !IsAtMarket(); })
                              .AddTransitionUpdateAction(toMarket));
    s.idle->AddTransition(FSMTransition(s.walking)
                              .SetCondition([this, work]() { return _isSold && work(); })
                              .AddTransitionUpdateAction(toToken));

    // Holds when time is up or there is no work. With time up, three tokens on the floor and space
    // left, work() is true but !_isTimesUp is false, so the robot still turns to the market. The
    // flag is only read here; idle or market consumes it later.
    s.walking->AddTransition(
        FSMTransition(s.walking)
            .SetCondition([this, work]() { return !(!_isTimesUp && work()) && !IsAtMarket(); })
            .AddTransitionUpdateAction(toMarket));
    s.walking->AddTransition(FSMTransition(s.market)
                                 .SetCondition([this]() { return IsAtMarket() && IsDestinationReached(); })
                                 .AddTransitionUpdateAction(deselect));
    s.walking->AddTransition(FSMTransition(s.walking)
                                 .SetCondition([this, work]() {
                                     // IsTokenSelected is also false after a choice that ended
                                     // early, as when another robot held the token, so the robot
                                     // draws again.
                                     return !_isTimesUp && work() &&
                                            (!IsTokenSelected || IsSelectedTokenGone());
                                 })
                                 .AddTransitionUpdateAction(toToken));
    // Reaching a token's spot drops the choice, which lets the transition above pick a new one.
    // Arrival at the market meets this condition too; the market transition is added earlier.
    s.walking->AddTransition(FSMTransition(s.walking)
                                 .SetCondition([this]() { return IsDestinationReached(); })
                                 .AddTransitionUpdateAction(deselect));

    // IsSpending is tested first, so && leaves the time-up flag untouched while an exchange runs.
    // Consumed too early, the flag would be lost and the robot would not go home.
    s.market->AddTransition(
        FSMTransition(homeward)
            .SetCondition([this]() { return !IsSpending && CheckTransitionCondition(_isTimesUp); })
            .AddTransitionUpdateAction(toHome));
    s.market->AddTransition(
        FSMTransition(s.idle).SetCondition([this]() { return !IsSpending && !HasFloorTokens(); }));
    s.market->AddTransition(FSMTransition(s.walking)
                                .SetCondition([this]() { return !IsSpending && HasFloorTokens(); })
                                .AddTransitionUpdateAction(toToken));

    homeward->AddTransition(FSMTransition(s.idle)
                                .SetCondition([this]() { return IsDestinationReached(); })
                                .AddTransitionUpdateAction([this]() { AtHome(); }));
    return states;
}

}  // namespace Helpers

/*
 * Handles two events: a spin, which ends in a reward ball and popup, and a machine upgrade, which
 * may give tokens up to a daily limit. A spin empties the saved token count, then RevealAsync
 * waits, picks the reward by the saved road number and passes it to ShowBallAsync, which plays the
 * ball and raises the popup event. A gift goes through DailyReset and the saved allowance before
 * FlyGiftTokens sends the tokens one by one. Spin state and gift state share nothing but the
 * component, so both can run at once.
 */
#include "progression/gacha/GatchaMachine.h"

#include "centre/CentreRunCounters.h"
#include "centre/devices/Machines.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/Animations.h"
#include "foundation/animation/GatchaTokenGainAnimation.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/gacha/GatchaRewardManager.h"
#include "progression/gacha/GatchaRewardPopup.h"
#include "progression/gacha/GatchaShared.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GatchaMachine);

void GatchaMachine::Reflect(Engine::Fields& fields) {
    fields.Field("animator", animator);
    fields.Field("rewardBallTemplate", rewardBallTemplate);
    fields.Field("rewardBallParent", rewardBallParent);
    fields.Field("tutorialTransform", tutorialTransform);
    fields.Field("spawnedTokenAmount", spawnedTokenAmount);
    fields.Field("maxDailyMachineUpgradeAllowance", maxDailyMachineUpgradeAllowance);
}

void GatchaMachine::OnEnable() {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(GatchaShared::SpinTriggerEvent, this);
        bus->AddListener(UpgradeMachineEvent, this);
        _isListening = true;
    }
}

void GatchaMachine::OnDisable() {
    if (!_isListening) {
        return;
    }
    _isListening = false;
    if (EventManager* const bus = EventManager::Instance()) {
        bus->RemoveListener(GatchaShared::SpinTriggerEvent, this);
        bus->RemoveListener(UpgradeMachineEvent, this);
    }
}

void GatchaMachine::Start() {
    GatchaShared::Raise(AreaAvailableEvent, this);
    _gatchaRewardManager = Engine::FindObjectOfType<GatchaRewardManager>(true);
    // Loading comes first: DailyReset compares today with the _lastResetTime that LoadAllowance
    // fills in.
    LoadAllowance();
    DailyReset();
}

Engine::Transform* GatchaMachine::GetTutorialTransform() const {
    return tutorialTransform.Get();
}

void GatchaMachine::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == GatchaShared::SpinTriggerEvent) {
        Spin();
    } else if (eventType == UpgradeMachineEvent) {
        // The pointer form of any_cast gives null instead of throwing when the payload isn't
        // exactly a Machines*.
        Machines* const* const machine = std::any_cast<Machines*>(&eventData);
        GiveUpgradeGift(machine != nullptr ? *machine : nullptr);
    }
}

// Restores the day of the last reset and the number of gifts given on it. Without a saved day it
// takes today, so the DailyReset that follows changes nothing; a saved earlier day makes it start
// a new count.
void GatchaMachine::LoadAllowance() {
    const Engine::DateTime today = Engine::DateTime::Today();
    _lastResetTime = today;
    if (Engine::PlayerPrefs::HasKey(LastResetTimeKey)) {
        const std::string stored = Engine::PlayerPrefs::GetString(LastResetTimeKey);
        Engine::DateTime  parsed;
        if (Engine::DateTime::TryParse(stored, parsed)) {
            // Only the date is kept, so the comparison in DailyReset goes by calendar day, not by
            // hours passed.
            _lastResetTime = parsed.Date();
        } else {
            Engine::Debug::LogWarningFormat(
                "GatchaMachine: the stored gift day '{}' could not be read; the allowance starts today.",
                stored);
            // Counted as a reset today: the gifts used are those of a new day.
            Engine::PlayerPrefs::SetInt(DailyAllowanceKey, 0);
            Engine::PlayerPrefs::SetString(LastResetTimeKey, today.ToString(ResetDateFormat));
        }
    }
    // The gifts given today: below none would give more than the day allows.
    _currentDailyMachineUpgradeAllowance = Engine::PlayerPrefs::GetIntWithin(
        DailyAllowanceKey, 0, 0, std::max(maxDailyMachineUpgradeAllowance, 0));
}

void GatchaMachine::StoreAllowance() {
    Engine::PlayerPrefs::SetInt(DailyAllowanceKey, _currentDailyMachineUpgradeAllowance);
    Engine::PlayerPrefs::SetString(LastResetTimeKey, _lastResetTime.ToString(ResetDateFormat));
}

// Runs at Start and again before each gift, so a session that lasts past midnight gets the new
// day's allowance. With 3 of 3 gifts used yesterday, the first upgrade today sets the count to 0
// and then uses one.
void GatchaMachine::DailyReset() {
    const Engine::DateTime today = Engine::DateTime::Today();
    // Strictly later: on the same day, or with the clock set back, the count stays as it is.
    if (today > _lastResetTime) {
        _currentDailyMachineUpgradeAllowance = 0;
        _lastResetTime = today;
        StoreAllowance();
    }
}

void GatchaMachine::SetSpinning(bool spinning) {
    if (Engine::Animator* const machineAnimator = animator.Get()) {
        machineAnimator->SetBool(SpinStartedHash, spinning);
    }
}

void GatchaMachine::Spin() {
    SetSpinning(true);
    // The tokens are used up when the spin starts, before the reward is known, so the machine can
    // be filled afresh.
    Engine::PlayerPrefs::SetInt(GatchaShared::TokenAmountKey, 0);
    ++CentreRunCounters::Current().gachaSpins;
    RevealAsync().Forget();
    GatchaShared::PlaySound("GatchaSpin");
}

// Road numbers start at 1, which is also the default when none is saved. With a road of 10, a
// saved 11 is put back to 1 and the first reward is shown. The method reads or restarts the number
// but doesn't move it on to the next spin.
Engine::Task<void> GatchaMachine::RevealAsync() {
    Engine::Task<void> wait = Engine::Delay(RevealDelayMs, destroyCancellationToken());
    co_await Engine::Owned(this, wait);
    // Looked up after the wait, so a manager destroyed in the meantime is seen as null.
    const GatchaRewardManager* const manager = _gatchaRewardManager.Get();
    int32_t                          spinNumber = Engine::PlayerPrefs::GetInt(RoadIndexKey, 1);
    if (spinNumber < 1) {
        // No spin has that number (a damaged store): the road would never give a reward again.
        Engine::Debug::LogWarningFormat(
            "GatchaMachine: the saved \"{}\" of {} is below 1; the road starts over.", RoadIndexKey,
            spinNumber);
    }
    if (spinNumber < 1 || (manager != nullptr && manager->RoadLength() < spinNumber)) {
        // Past the road's end: it starts over.
        Engine::PlayerPrefs::SetInt(RoadIndexKey, 1);
        spinNumber = 1;
    }
    std::optional<GatchaReward> reward =
        manager != nullptr ? manager->GetRewardBySpinNumber(spinNumber) : std::nullopt;
    if (!reward) {
        Engine::Debug::LogError("Reward is null, check the reward road!");
        // Each early return has to switch the spin flag off, or the animator would stay in its
        // spinning state.
        SetSpinning(false);
        co_return;
    }
    // A reward can only have come from a manager, so the pointer needs no check of its own here.
    std::shared_ptr<Engine::Sprite> icon = manager->GetRewardBallIcon(*reward);
    if (icon == nullptr) {
        Engine::Debug::LogErrorFormat("GatchaMachine: no ball icon for a {} reward; nothing is revealed.",
                                      GatchaRewardTypeName(reward->gatchaRewardType));
        SetSpinning(false);
        co_return;
    }
    Engine::Task<void> ball = ShowBallAsync(std::move(*reward), std::move(icon));
    co_await Engine::Owned(this, ball);
}

// Both parameters are taken by value: they live in the coroutine's frame, and the reward is still
// needed several waits later, when the popup event is raised.
Engine::Task<void> GatchaMachine::ShowBallAsync(GatchaReward reward, std::shared_ptr<Engine::Sprite> icon) {
    const Engine::GameObject* const ballTemplate = rewardBallTemplate.Get();
    Engine::GameObject* const       parent = rewardBallParent.Get();
    if (ballTemplate == nullptr || parent == nullptr) {
        Engine::Debug::LogError("GatchaMachine: the reward ball or its parent is not assigned.");
        SetSpinning(false);
        co_return;
    }
    parent->SetActive(true);
    Engine::GameObject* const ball = Engine::Instantiate(ballTemplate, parent->transform());
    ball->transform()->set_localPosition(glm::vec3(0));
    const std::vector<Engine::Image*> images = ball->GetComponentsInChildren<Engine::Image>(true);
    Tweening::Tween                   glowSpin;
    // The ball template's images are told apart by position: the first is the rotating glow, the
    // second shows the reward's icon. Reordering them in the template swaps these roles; a missing
    // one just skips its step.
    if (!images.empty()) {
        glowSpin = Extensions::Animations::InfiniteLinearFastRotate(images[0]->transform(),
                                                                    glm::vec3(0, 0, 360), 5.0f);
    }
    if (images.size() > 1) {
        images[1]->set_sprite(std::move(icon));
        images[1]->SetNativeSize();
    }
    ball->SetActive(true);
    // The machine stops spinning as the ball appears, not at the end of the ball's animation.
    SetSpinning(false);
    GatchaShared::PlaySound("GatchaBallSpawn");
    ++_revealCount;

    Engine::Ref<Engine::GameObject> ballRef(ball);
    Engine::Transform* const        ballTransform = ball->transform();
    ballTransform->set_localScale(glm::vec3(0));
    Engine::Task<void> grow = Tweening::DOScale(ballTransform, 1.0f, 1.0f)
                                  .SetEase(Tweening::Ease::OutBack)
                                  .AsyncWaitForCompletion();
    co_await Engine::Owned(this, grow);
    // The ball may be destroyed during a wait, so the reference is asked again before the plain
    // transform pointer is used.
    if (ballRef.Get() != nullptr) {
        Engine::Task<void> shake = Tweening::DOShakeScale(ballTransform, 0.35f, 0.25f, 50)
                                       .SetEase(Tweening::Ease::Linear)
                                       .AsyncWaitForCompletion();
        co_await Engine::Owned(this, shake);
    }
    Tweening::Tween shrink;
    if (ballRef.Get() != nullptr) {
        // Started but not awaited: the popup event comes 0.5 s into this 1 s shrink, and the rest
        // of the shrink is awaited after it.
        shrink = Tweening::DOScale(ballTransform, 0.1f, 1.0f).SetEase(Tweening::Ease::InBack);
    }
    Engine::Task<void> popupDelay = Engine::Delay(500, destroyCancellationToken());
    co_await Engine::Owned(this, popupDelay);
    // Raised even if the ball has gone, since the reward doesn't depend on the animation.
    GatchaShared::Raise(GatchaRewardPopup::SetGatchaRewardPopupEvent, reward);
    if (shrink.IsActive()) {
        Engine::Task<void> shrinking = shrink.AsyncWaitForCompletion();
        co_await Engine::Owned(this, shrinking);
    }
    // The glow turns without end, so it has to be killed before the ball it rotates is destroyed.
    glowSpin.Kill();
    if (Engine::GameObject* const shown = ballRef.Get()) {
        Engine::Destroy(shown);
    }
    if (Engine::GameObject* const wrapper = rewardBallParent.Get()) {
        wrapper->SetActive(false);
    }
}

// Counts and saves the gift before any token flies, so closing the game during the flight doesn't
// free the same gift again. A limit of 0 or less gives no gifts at all.
void GatchaMachine::GiveUpgradeGift(Machines* machine) {
    DailyReset();
    if (_currentDailyMachineUpgradeAllowance >= maxDailyMachineUpgradeAllowance) {
        return;
    }
    ++_currentDailyMachineUpgradeAllowance;
    StoreAllowance();
    if (machine == nullptr) {
        return;
    }
    _lastUpgradedMachine = machine;
    const auto* const area = machine->InteractionArea();
    Engine::PlayerPrefs::SetInt(LastUpgradedMachineRemainingCostKey,
                                area != nullptr ? static_cast<int32_t>(area->TotalCost()) : 0);
    StartCoroutine(FlyGiftTokens(Engine::Ref<Engine::Transform>(machine->transform()), spawnedTokenAmount));
}

// Sends `amount` tokens with a pause after each; zero or less sends none. The start point is held
// by reference because the machine may disappear between two tokens, after which the remaining
// ones are granted directly.
Engine::Routine GatchaMachine::FlyGiftTokens(Engine::Ref<Engine::Transform> from, int32_t amount) {
    const General::GameManager* const host = General::GameManager::Instance();
    // Without a game manager this reference stays empty, and every token takes the direct path
    // below.
    Engine::Ref<Engine::Transform>    player =
        host != nullptr ? host->PlayerTransform : Engine::Ref<Engine::Transform>();
    for (int32_t i = 0; i < amount; ++i) {
        ObjectPools::Poolable<Engine::Transform>* const pool = GatchaShared::TokenPool();
        Engine::Transform* const                        token =
            pool != nullptr && pool->Pool != nullptr ? pool->Pool->Get() : nullptr;
        if (token == nullptr || from.Get() == nullptr || player.Get() == nullptr) {
            // Nothing to fly: the token is granted at once, so the gift is never lost.
            if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
                wallet->GrantGatchaToken(1);
            }
        } else {
            const GatchaTokenGainAnimation flight(from.Get(), player.Get());
            Engine::Ref<Engine::Transform> flying(token);
            // Each flight is a coroutine of its own, so the loop doesn't wait for the landing and
            // several tokens can be in the air together. The wallet gets a token when its flight
            // calls back.
            StartCoroutine(flight.GatchaTokenAnimation(token, [flying]() {
                GatchaShared::PlaySound("CollectJeton");
                if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
                    wallet->GrantGatchaToken(1);
                }
                ObjectPools::Poolable<Engine::Transform>* const tokens = GatchaShared::TokenPool();
                // The grant above doesn't depend on this check: a token object or pool that has
                // gone only means nothing is returned.
                if (flying.Get() != nullptr && tokens != nullptr && tokens->Pool != nullptr) {
                    tokens->Pool->Release(flying);
                }
            }));
        }
        co_await Engine::WaitForSeconds(GiftIntervalSeconds);
    }
}

}  // namespace QuorVella

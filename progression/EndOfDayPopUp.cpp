/*
 * Shows the results of an ended day and pays an optional bonus on top. Show records the day,
 * resets the parts and starts the animated sequence, while Update counts the earnings up and keeps
 * the bonus in step with the multiplier slider. Gems or a rewarded video both lead to
 * WhenRewardCollected, which freezes the bonus, pays it and then closes; declining closes without
 * a bonus. Hide clears the state and, after a delay, raises the close event. The coroutines run
 * unawaited, so _showCount tells a running sequence that its showing is over, and _countElapsed
 * links Update with CountUpAsync.
 */
#include "progression/EndOfDayPopUp.h"

#include "centre/tokens/TokenExchange.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/HapticType.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Tweening.h"
#include "progression/DayNightCycle.h"
#include "progression/MultiplierController.h"
#include "progression/ProgressionReport.h"
#include "progression/SliderValues.h"
#include "rewards/achievements/AchievementManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/AdsManager.h"
#include "shop/Store.h"
#include "tutorials/TutorialSteps.h"

#include <algorithm>
#include <limits>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EndOfDayPopUp);

void EndOfDayPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("multiplierController", multiplierController);
    fields.Field("moneyParent", moneyParent);
    fields.Field("headerText", headerText);
    fields.Field("earningText", earningText);
    fields.Field("adsButtonText", adsButtonText);
    fields.Field("gemButtonText", gemButtonText);
    fields.Field("recordText", recordText);
    fields.Field("header", header);
    fields.Field("headerBg", headerBg);
    fields.Field("headerLeftBg", headerLeftBg);
    fields.Field("headerRightBg", headerRightBg);
    fields.Field("headerStartTransform", headerStartTransform);
    fields.Field("earningBg", earningBg);
    fields.Field("moonIcon", moonIcon);
    fields.Field("moonGlow", moonGlow);
    fields.Field("wheelBg", wheelBg);
    fields.Field("wheelItems", wheelItems);
    fields.Field("buttonsCanvas", buttonsCanvas);
    fields.Field("noThanksGroup", noThanksGroup);
    fields.Field("recordParticle", recordParticle);
}

// One icon for each full 100 of the bonus, from 0 to 10: 99 gives 0, 250 gives 2, and 1099 and
// 5000 both give 10. A negative bonus gives 0.
int32_t EndOfDayPopUp::CashIconCount(int32_t bonus) {
    return bonus < 1100 ? std::max(0, bonus / 100) : 10;
}

std::string EndOfDayPopUp::FormatCount(int64_t value) {
    // The sign is taken off before grouping so that it does not count as a digit: -123456 becomes
    // "-123,456" and not "-,123,456".
    const bool  negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Works from the right, so earlier commas do not shift later positions: 1234567 gets one at 4,
    // then at 1, giving "1,234,567". Stopping above 0 avoids a leading comma.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return negative ? "-" + digits : digits;
}

void EndOfDayPopUp::Awake() {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(RewardAdsEvent, this);
        // Remembers that the listener was really added; without an event manager at creation,
        // OnDestroy has nothing to remove.
        _isListening = true;
    }
}

void EndOfDayPopUp::OnDestroy() {
    if (_isListening) {
        if (EventManager* const bus = EventManager::Instance()) {
            bus->RemoveListener(RewardAdsEvent, this);
        }
        _isListening = false;
    }
    AbstractPopup::OnDestroy();
}

void EndOfDayPopUp::Show() {
    // Back from under the gem shop: the same day's results, as they were left.
    if (_coveredInQueue) {
        _coveredInQueue = false;
        AbstractPopup::Show();
        gameObject()->SetActive(true);
        return;
    }
    // Makes a sequence left from an earlier showing stop at its next check. Returning from the
    // queue skips this, since it is still the same showing.
    ++_showCount;
    const int32_t earnings = ::TokenAndMoneySystem::TokenExchange::TodayEarningMoney();
    _isRecord = false;
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<SaveSystem>        saves =
        coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
    if (SavedData* const player = saves != nullptr ? saves->PlayerData() : nullptr) {
        // The first read stamps -1, so a game's first day is always a record.
        if (player->GetCount(MaxDailyGainedCashKey, -1, -1, std::numeric_limits<int32_t>::max()) < earnings) {
            _isRecord = true;
            player->SetData(MaxDailyGainedCashKey, SaveValue(earnings));
        }
    }
    // The day is marked with a bonus of 0 as soon as the results open; a payout marks it again
    // with the real amount.
    MarkLastEndedDay(_isRecord, 0);
    if (Engine::TextLabel* const header = headerText.Get()) {
        header->SetText("End of Day " + std::to_string(DayNightCycle::DayCounter));
    }
    // Must come before the popup is shown and animated: the sequence expects the parts at their
    // starting places and reads the places stored here.
    ResetParts();
    AbstractPopup::Show();
    gameObject()->SetActive(true);
    // The label counts up to at least MinimumBase, while the multiplier controller below receives
    // the earnings as they are.
    _countTarget = std::max(earnings, MinimumBase);
    AnimateAsync().Forget();
    _earningMoney = 0;
    _claimingByVideo = false;
    _isPaying = false;
    if (MultiplierController* const controller = multiplierController.Get()) {
        controller->WhenShowPopUp(earnings);
    }
    // From here Update refreshes the bonus and the claim buttons respond.
    _isActive = true;
}

void EndOfDayPopUp::Update() {
    // A negative _countElapsed means that no count is running; CountUpAsync starts one by setting
    // it to 0.
    if (_countElapsed >= 0) {
        _countElapsed += Engine::Time::deltaTime();
        _sinceCountPop += Engine::Time::deltaTime();
        if (_sinceCountPop >= CountPopSeconds) {
            // Subtracting the interval instead of zeroing keeps the leftover time, so the pops
            // hold their rhythm at uneven frame rates. At most one pop plays per frame.
            _sinceCountPop -= CountPopSeconds;
            PlaySound("CountPop");
        }
        const float   fraction = std::clamp(_countElapsed / CountUpSeconds, 0.0f, 1.0f);
        // Halfway through, a target of 500 shows 250. The last step takes the integer itself,
        // because a float product can miss large amounts by rounding.
        const int64_t shown = fraction >= 1.0f ? _countTarget : static_cast<int64_t>(_countTarget * fraction);
        if (Engine::TextLabel* const text = earningText.Get()) {
            text->SetText(FormatCount(shown));
        }
        if (fraction >= 1.0f) {
            // Ends the count, and with it the waiting loop in CountUpAsync.
            _countElapsed = -1;
        }
    }
    // Once a claim is accepted this stops the refresh, so the bonus no longer follows the slider.
    if (!_isActive) {
        return;
    }
    MultiplierController* const controller = multiplierController.Get();
    // The buttons pay the value of the latest frame, so the amount on the label is the amount
    // granted. Without a controller the bonus is 0.
    _earningMoney = controller != nullptr ? controller->CalculateMoneyWithMultiplier() : 0;
    SetButtonTexts(std::to_string(_earningMoney));
}

void EndOfDayPopUp::SetButtonTexts(const std::string& text) {
    for (Engine::TextLabel* const label : {adsButtonText.Get(), gemButtonText.Get()}) {
        if (label != nullptr) {
            label->SetText(text);
        }
    }
}

// Maps the method names sent by the scene's controls to handlers; an unknown name is ignored.
void EndOfDayPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "PlayRewardedAd") {
        PlayRewardedAd();
    } else if (method == "TakeMoneyButton") {
        TakeMoneyButton();
    } else if (method == "OnNoThanksClick") {
        OnNoThanksClick();
    }
}

void EndOfDayPopUp::StopSlider() {
    if (MultiplierController* const controller = multiplierController.Get()) {
        controller->SetMovingState(false);
    }
}

void EndOfDayPopUp::PlayRewardedAd() {
    // A payout clears _isActive and sets _isPaying, so further presses cannot pay the same day's
    // bonus again. Requesting a video leaves _isActive set, because OnEvent needs it when the
    // reward arrives.
    if (!_isActive || _isPaying) {
        return;
    }
    ButtonSoundPlay();
    StopSlider();
    // The rewarded video itself is the advertisement manager's; its reward arrives as
    // "RewardAdsEvent" with "CashMultiplier".
    _claimingByVideo = true;
    if (AdsManager* const ads = AdsManager::Instance()) {
        ads->Reward(CashMultiplierPlacement);
    }
}

void EndOfDayPopUp::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so foreign events are simply skipped below.
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    // Only a claim by video that is still open pays: a late reward after the popup closed pays
    // nothing and closes no other popup.
    if (placement == nullptr || *placement != CashMultiplierPlacement || !_claimingByVideo || !_isActive) {
        return;
    }
    _claimingByVideo = false;
    WhenRewardCollected();
    // The bonus is in the wallet by now: the payout grants it before its animation.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->OfferClaim("RewardedVideo", CashMultiplierPlacement, CustomGameAnalyticsSystem::DayState(),
                              CustomGameAnalyticsSystem::WalletCash(),
                              CustomGameAnalyticsSystem::WalletGems(),
                              CustomGameAnalyticsSystem::CurrentMapId());
    }
}

void EndOfDayPopUp::TakeMoneyButton() {
    if (!_isActive || _isPaying) {
        return;
    }
    ButtonSoundPlay();
    StopSlider();
    CurrencyManager* const wallet = CurrencyManager::Instance();
    if (wallet == nullptr) {
        return;
    }
    // Short of gems the shop opens at its gems; the results wait under it with the slider stopped.
    if (!wallet->HasEnoughGem(GemPrice, false)) {
        Scripts::Core::UI::Store::ShowSceneShop(Scripts::Core::UI::Store::GemsCategory);
        return;
    }
    // The bonus is paid only when the gems were really taken; otherwise the results stay open with
    // the slider stopped.
    if (wallet->ConsumeGem(GemPrice)) {
        WhenRewardCollected();
    }
}

// The common end of both claims. _isActive goes off first, which keeps Update from recalculating
// the bonus and makes a late video reward count for nothing.
void EndOfDayPopUp::WhenRewardCollected() {
    _isActive = false;
    _isPaying = true;
    if (MultiplierController* const controller = multiplierController.Get()) {
        // Kept on the controller until Hide sets it back to null.
        controller->lastClaimedSliderValues = controller->GetSliderConfig();
    }
    // The bonus is passed by value, so the coroutine can zero _earningMoney without losing the
    // amount it pays.
    MoneyAnimationAsync(_earningMoney).Forget();
}

// Grants the cash before the first suspension, so the money does not depend on the animation
// finishing: closing or destroying the popup during the flight leaves the bonus paid.
Engine::Task<void> EndOfDayPopUp::MoneyAnimationAsync(int32_t bonus) {
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        wallet->GrantCash(bonus);
    }
    MarkLastEndedDay(_isRecord, bonus);
    _earningMoney = 0;
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Transform* const   counter = assets != nullptr ? assets->cashResource.Get() : nullptr;
    const Engine::Transform* const   from = moneyParent.Get();
    // The flight needs both ends and at least one icon; a bonus of 99 has none, so it goes
    // straight to the achievement and the closing delay.
    if (counter != nullptr && from != nullptr && CashIconCount(bonus) > 0) {
        using Systems::Haptic::HapticType;
        // Lives in the coroutine's frame, so it still exists while the flight is awaited.
        UIFlyAnimation flights;
        try {
            co_await Engine::Owned(this, flights.DisperseFromUICordinateWithScaleAsync(
                                             FlyAnimationUIData(from->position(), counter->position(),
                                                                Quorvella::Systems::Pool::PoolType::CashUI,
                                                                CashIconCount(bonus), 1.5f, 2.0f, 1.2f)
                                                 .SetHaptics(HapticType::Light, HapticType::Rigid)));
        } catch (const Engine::OperationCanceledException&) {
            // Cancellation is passed on rather than treated as missing icons; otherwise the steps
            // after the flight would run for a popup that is going away.
            throw;
        } catch (const std::exception& error) {
            // The bonus is paid already: a scene without the icon pool only shows no icons.
            Engine::Debug::LogWarning(std::string("EndOfDayPopUp: the cash icons did not fly: ") +
                                      error.what());
        }
    }
    Managers::AchievementManager::Report(AchievementProgressionType::Multiplier, 1);
    // Leaves the results on screen for a moment after the payout. Destroying the popup cancels the
    // wait, and TriggerHide is then not reached.
    co_await Engine::Owned(this, Engine::Delay(CloseAfterPayoutMs, destroyCancellationToken()));
    TriggerHide();
}

void EndOfDayPopUp::OnNoThanksClick() {
    ButtonSoundPlay();
    // Gives up a video claim that is still open, so its reward pays nothing if it arrives while
    // the popup closes.
    _claimingByVideo = false;
    TriggerHide();
    if (AdsManager* const ads = AdsManager::Instance()) {
        ads->ShowInterstitialOnDay();
    }
}

void EndOfDayPopUp::Hide() {
    // Covered by a popup of higher priority (the gem shop) the results stay open: the day is not
    // closed and its night does not begin until the player answers them.
    if (IsWaitingInQueue()) {
        // Tells the next Show to bring the same results back instead of recording the day and
        // starting the sequence anew.
        _coveredInQueue = true;
        AbstractPopup::Hide();
        return;
    }
    AbstractPopup::Hide();
    // Reaching the threshold exactly is enough for the achievement.
    if (::TokenAndMoneySystem::TokenExchange::TodayEarningMoney() >= CashOutMoneyInDayThreshold) {
        Managers::AchievementManager::Report(AchievementProgressionType::CashOutMoneyInDay, 1);
    }
    // The new number stops AnimateAsync at its next check, and the -1 below releases CountUpAsync
    // from its loop. Both are needed, as the first may be waiting inside the second.
    ++_showCount;
    _countElapsed = -1;
    _countPulse.Kill();
    _isActive = false;
    _claimingByVideo = false;
    _isPaying = false;
    // Works only after _isActive is off; before that, Update would write the bonus back on the
    // next frame.
    SetButtonTexts("0");
    if (MultiplierController* const controller = multiplierController.Get()) {
        controller->WhenHidePopUp();
        controller->lastClaimedSliderValues = nullptr;
    }
    // The close event is sent from a separate coroutine, so Hide returns without waiting for its
    // delay.
    HideFlowAsync().Forget();
}

void EndOfDayPopUp::PlaySound(const char* name) const {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, 0.05f);
}

void EndOfDayPopUp::ResetParts() {
    // The places the sequence brings the parts back to are the scene's, read once: a showing cut
    // short by the popup closing would otherwise leave them half-way for the next one.
    if (!_placesKnown) {
        _placesKnown = true;
        if (const Engine::Transform* const part = header.Get()) {
            _headerPlace = part->localPosition();
        }
        if (const Engine::Transform* const part = headerLeftBg.Get()) {
            _headerLeftPlace = part->localPosition();
        }
        if (const Engine::Transform* const part = headerRightBg.Get()) {
            _headerRightPlace = part->localPosition();
        }
        if (const Engine::CanvasGroup* const group = buttonsCanvas.Get()) {
            _buttonsPlace = group->transform()->localPosition();
        }
    }
    // Running tweens are stopped before anything is placed, since a survivor would keep moving its
    // part away from the starting pose set below.
    for (Engine::Transform* const part :
         {header.Get(), headerBg.Get(), headerLeftBg.Get(), headerRightBg.Get(), moonIcon.Get(),
          moonGlow.Get(), wheelBg.Get(), wheelItems.Get()}) {
        if (part != nullptr) {
            Tweening::DOKill(part);
        }
    }
    _countPulse.Kill();
    _countElapsed = -1;
    if (Engine::Transform* const part = header.Get()) {
        const Engine::Transform* const start = headerStartTransform.Get();
        // Without a start marker the header begins at its own resting place.
        part->set_localPosition(start != nullptr ? start->localPosition() : _headerPlace);
    }
    if (Engine::Transform* const part = headerBg.Get()) {
        // Only the width is zero, so the background opens sideways at full height.
        part->set_localScale(glm::vec3(0, 1, 1));
    }
    for (Engine::Transform* const side : {headerLeftBg.Get(), headerRightBg.Get()}) {
        if (side != nullptr) {
            // Both side pieces start from the local origin and later slide out to their stored
            // places.
            side->set_localPosition(glm::vec3(0.0f));
        }
    }
    if (Engine::TextLabel* const text = headerText.Get()) {
        text->transform()->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::CanvasGroup* const group = earningBg.Get()) {
        Tweening::DOKill(group);
        Tweening::DOKill(group->transform());
        group->set_alpha(0);
        group->transform()->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::Transform* const moon = moonIcon.Get()) {
        moon->set_localScale(glm::vec3(0.0f));
        // Half a turn back; the sequence rotates the moon to 0 while it grows.
        moon->set_localEulerAngles(glm::vec3(0, 0, -180));
    }
    if (Engine::TextLabel* const text = earningText.Get()) {
        text->SetText("");
        text->transform()->set_localScale(glm::vec3(1.0f));
    }
    if (Engine::GameObject* const record = recordText.Get()) {
        // Stays off unless the day is a record, in which case AnimateAsync turns it on.
        record->SetActive(false);
        record->transform()->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::Transform* const wheel = wheelBg.Get()) {
        wheel->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::CanvasGroup* const group = buttonsCanvas.Get()) {
        Tweening::DOKill(group);
        Tweening::DOKill(group->transform());
        // Transparent buttons are also made non-interactable, so they cannot be used before the
        // sequence has brought them in.
        group->set_interactable(false);
        group->set_alpha(0);
        // Starts 300 units under the resting place: a stored y of -200 gives -500. Using the
        // stored place keeps repeated showings from drifting lower.
        group->transform()->set_localPosition(_buttonsPlace - glm::vec3(0, 300, 0));
    }
    if (Engine::CanvasGroup* const group = noThanksGroup.Get()) {
        Tweening::DOKill(group);
        group->set_interactable(false);
        group->set_alpha(0);
    }
}

// Plays the results in order: header, moon, earnings, record, wheel, buttons, no thanks. After
// every wait it asks whether this showing is still the current one before it touches the parts
// again.
Engine::Task<void> EndOfDayPopUp::AnimateAsync() {
    using namespace Tweening;
    // A copy for comparison: Show and a real Hide both advance _showCount, so the two numbers then
    // differ.
    const int32_t showing = _showCount;
    // Each step waits on its own tweens and delays; a closed or re-shown popup stops the rest.
    auto stopped = [this, showing] { return showing != _showCount || !gameObject()->activeSelf(); };
    auto wait = [this](int64_t ms) {
        return Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
    };
    auto landed = [this](const auto& tween) { return Engine::Owned(this, tween.AsyncWaitForCompletion()); };

    // Header.
    PlaySound("Claim");
    if (Engine::Transform* const part = headerBg.Get()) {
        // The bar overshoots to 1.2 and settles at 1. Setting the part as target lets DOKill in
        // ResetParts find the whole sequence.
        Tweens::Sequence()
            .Append(DOScaleX(part, 1.2f, 0.4f).SetEase(Ease::OutSine))
            .Append(DOScaleX(part, 1.0f, 0.25f))
            .SetTarget(part);
    }
    if (Engine::TextLabel* const text = headerText.Get()) {
        Engine::Transform* const part = text->transform();
        Tweens::Sequence()
            .AppendInterval(0.2f)
            .Append(DOScale(part, 1.3f, 0.3f).SetEase(Ease::OutSine))
            .Append(DOScale(part, 1.0f, 0.2f))
            .SetTarget(part);
    }
    if (Engine::Transform* const side = headerLeftBg.Get()) {
        DOLocalMove(side, _headerLeftPlace, 0.25f).SetEase(Ease::OutSine).SetDelay(0.2f);
    }
    if (Engine::Transform* const side = headerRightBg.Get()) {
        DOLocalMove(side, _headerRightPlace, 0.25f).SetEase(Ease::OutSine).SetDelay(0.2f);
    }
    // Covers the unawaited header tweens: the bar takes 0.65 s, the text 0.2 + 0.3 + 0.2 = 0.7 s
    // and the sides 0.2 + 0.25 = 0.45 s.
    co_await wait(800);
    if (stopped()) {
        co_return;
    }
    PlaySound("ComingPopUps");
    if (Engine::Transform* const part = header.Get()) {
        co_await landed(
            DOLocalMove(part, _headerPlace + glm::vec3(0, 100, 0), 0.3f).SetEase(Ease::InOutSine));
        if (stopped()) {
            co_return;
        }
        // Not awaited here; its 0.15 s match the 150 ms wait that follows.
        DOLocalMove(part, _headerPlace, 0.15f);
    }

    // Moon.
    co_await wait(150);
    if (stopped()) {
        co_return;
    }
    PlaySound("EndOfDay");
    if (Engine::Transform* const moon = moonIcon.Get()) {
        DOScale(moon, 1.0f, 1.0f).SetEase(Ease::OutSine);
        DOLocalRotate(moon, glm::vec3(0.0f), 1.0f).SetEase(Ease::OutSine);
    }
    if (Engine::Transform* const glow = moonGlow.Get()) {
        // Starts at 0.75 s and takes 0.25 s, so the glow is complete just as the moon finishes its
        // one second. The next wait is only 500 ms, so the earnings appear while the moon still
        // turns.
        DOScale(glow, 1.0f, 0.25f).SetDelay(0.75f).SetEase(Ease::OutBack);
    }

    // Earnings background.
    co_await wait(500);
    if (stopped()) {
        co_return;
    }
    PlaySound("WindMiddle");
    if (Engine::CanvasGroup* const group = earningBg.Get()) {
        DOFade(group, 1.0f, 0.3f);
        // The fade takes the same 0.3 s, so waiting for the scale covers both.
        co_await landed(DOScale(group->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack));
        if (stopped()) {
            co_return;
        }
    }

    // Returns when the count is finished, or when Hide or a new Show has ended it; the check below
    // tells the cases apart.
    co_await CountUpAsync();
    if (stopped()) {
        co_return;
    }

    // The sound, particles and pause belong to the record itself, so they follow even when the
    // scene has no record text.
    if (_isRecord) {
        if (Engine::GameObject* const record = recordText.Get()) {
            record->SetActive(true);
            PlaySound("Reward");
            co_await landed(DOScale(record->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack));
            if (stopped()) {
                co_return;
            }
        }
        PlaySound("LevelUpPopUp");
        if (Engine::ParticleSystem* const particles = recordParticle.Get()) {
            particles->Play();
        }
        co_await wait(500);
        if (stopped()) {
            co_return;
        }
    }

    // Wheel.
    PlaySound("WindMiddle");
    if (Engine::Transform* const wheel = wheelBg.Get()) {
        DOScale(wheel, 1.0f, 0.3f).SetEase(Ease::OutSine);
    }
    if (Engine::Transform* const items = wheelItems.Get()) {
        // The items swell to 1.5 while the wheel background opens in the same 0.3 s. Their return
        // to 1 is not awaited, so the buttons start coming in 0.1 s into it.
        co_await landed(DOScale(items, 1.5f, 0.3f));
        if (stopped()) {
            co_return;
        }
        DOScale(items, 1.0f, 0.3f);
    }
    co_await wait(100);
    if (stopped()) {
        co_return;
    }

    // Buttons.
    PlaySound("ComingPopUps");
    if (Engine::CanvasGroup* const group = buttonsCanvas.Get()) {
        DOFade(group, 1.0f, 0.3f);
        co_await landed(DOLocalMove(group->transform(), _buttonsPlace, 0.3f).SetEase(Ease::OutBack));
        if (stopped()) {
            co_return;
        }
        // Enabled only after landing, so a press cannot hit a button that is still moving.
        group->set_interactable(true);
    }

    // No thanks.
    if (Engine::CanvasGroup* const group = noThanksGroup.Get()) {
        // The way out without a bonus becomes usable 1.2 + 0.4 = 1.6 s after the claim buttons.
        co_await landed(DOFade(group, 1.0f, 0.4f).SetDelay(1.2f));
        if (stopped()) {
            co_return;
        }
        group->set_interactable(true);
    }
}

Engine::Task<void> EndOfDayPopUp::CountUpAsync() {
    Engine::TextLabel* const text = earningText.Get();
    if (text != nullptr) {
        text->SetText("0");
        // Loops without end between 1 and 1.1, so it has to be killed by hand; the handle is kept
        // for that here, in Hide and in ResetParts.
        _countPulse = Tweening::DOScale(text->transform(), 1.1f, 0.5f)
                          .SetEase(Tweening::Ease::InOutSine)
                          .SetLoops(-1, Tweening::LoopType::Yoyo)
                          .SetTarget(text->transform());
    }
    _sinceCountPop = 0;
    // This hands the count to Update, so it comes after the label and the sound timer are ready.
    _countElapsed = 0;
    // Update counts the text up and ends the count after a second.
    while (_countElapsed >= 0) {
        // Checks once per frame instead of waiting a fixed time, so it also ends when Hide sets
        // _countElapsed to -1.
        co_await Engine::Owned(this, Engine::NextFrame(destroyCancellationToken()));
    }
    _countPulse.Kill();
    if (Engine::TextLabel* const label = earningText.Get()) {
        // The pulse can be killed at any size up to 1.1, so the label is eased back to 1.
        Tweening::DOScale(label->transform(), 1.0f, 0.1f);
    }
}

Engine::Task<void> EndOfDayPopUp::HideFlowAsync() {
    // Tied to the popup's lifetime: if it is destroyed during the delay, neither the close event
    // nor the tutorial check follows.
    co_await Engine::Owned(this, Engine::Delay(CloseEventDelayMs, destroyCancellationToken()));
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(CloseEvent);
    }
    // Runs after the close event has been triggered, and also when there is no event manager.
    Quorvella::Tutorial::RecheckTutorials();
}

}  // namespace QuorVella

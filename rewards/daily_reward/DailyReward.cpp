/*
 * Drives one reward tile: its locked, unlocked and received looks, its opening and claim
 * animations, and the granting of rewards. Granting and showing are separate paths: GrantItem
 * hands out the reward at once, while ItemAnimationAsync only plays the matching visuals, and
 * neither calls the other. A claim runs from OnClaimClickAsync through the fade, the tick and the
 * ball's flight to the strip's slider. The animations rely on the popup and system given to
 * Initalize and on the HUD targets in GameAssets; where one is absent, the step that needs it is
 * left out.
 */
#include "rewards/daily_reward/DailyReward.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/daily_reward/DailyRewardItem.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"
#include "rewards/daily_reward/PeriodicDailyRewardUI.h"
#include "rewards/daily_tasks/DailyTaskEffects.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace Quorvella::DailyReward {

using QuorVella::DailyRewardItemData;
using QuorVella::DailyRewardType;
using Quorvella::Systems::Pool::PoolType;

namespace {

// Units differ by use: Engine::Delay takes whole milliseconds (the Ms names), the tweens take
// seconds as floats (the Seconds names).
constexpr int64_t kCoinCounterWaitMs = 150;
constexpr float   kClaimFadeSeconds = 0.25f;
constexpr float   kTickGrowSeconds = 0.7f;
constexpr float   kTickSettleSeconds = 0.3f;
constexpr float   kBallFlightSeconds = 1.25f;
constexpr int64_t kFlameMs = 1000;
constexpr float   kHandOverSeconds = 1.0f;
constexpr float   kPopupFadeSeconds = 0.25f;
constexpr int64_t kAfterBoosterMs = 200;

// Switches the image's whole object, so its children go with it. An unset image is skipped.
void SetShown(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (Engine::Image* const target = image.Get()) {
        target->gameObject()->SetActive(shown);
    }
}

void Play(const Engine::Ref<Engine::ParticleSystem>& particle) {
    if (Engine::ParticleSystem* const target = particle.Get()) {
        target->Play();
    }
}

// Looked up at each use instead of being kept; it can be null, and the callers check for that.
General::GameAssets* Assets() {
    return General::GameAssets::Instance();
}

}  // namespace

DailyReward::DailyReward() = default;
DailyReward::~DailyReward() = default;

void DailyReward::Reflect(Engine::Fields& fields) {
    fields.Field("lockWall", lockWall);
    fields.Field("defaultBgImage", defaultBgImage);
    fields.Field("activeRewardBgImage", activeRewardBgImage);
    fields.Field("tick", tick);
    fields.Field("canvasGroup", canvasGroup);
    fields.Field("bladeParticle", bladeParticle);
    fields.Field("ballParticle", ballParticle);
    fields.Field("confettiParticle", confettiParticle);
}

// Needed before a claim: without the popup the ball has no target and the hand-over is skipped,
// and without the system the strip does not move.
void DailyReward::Initalize(DailyRewardUI* mainUI, const QuorVella::DailyRewardDatas& giftData,
                            DailyRewardSystem* system) {
    _mainUI.Reset(mainUI);
    _dailyGiftData = giftData;
    _dailyRewardSystem.Reset(system);
}

// This method, UnlockTheGift and MakeGiftReceived each set all four images, so a tile can go from
// any look to any other without leftovers of the last one.
void DailyReward::LockTheGift() {
    SetShown(lockWall, true);
    SetShown(defaultBgImage, true);
    SetShown(activeRewardBgImage, false);
    SetShown(tick, false);
}

void DailyReward::UnlockTheGift() {
    // The cover stays on in the unlocked look too: OpenRewardAnimation is what throws it off, and
    // it needs the cover to be visible.
    SetShown(lockWall, true);
    SetShown(defaultBgImage, false);
    SetShown(activeRewardBgImage, true);
    SetShown(tick, false);
}

void DailyReward::MakeGiftReceived() {
    SetShown(lockWall, false);
    SetShown(defaultBgImage, true);
    SetShown(activeRewardBgImage, false);
    SetShown(tick, true);
}

int32_t DailyReward::FlyIconCount(float amount) {
    // The cap is tested before the conversion, so a huge amount never reaches the cast to int32_t.
    // Fractions are dropped and negatives become 0: 2.9 gives 2 icons, 0.5 and -3 give none.
    return amount > static_cast<float>(MaxFlyIcons)
               ? MaxFlyIcons
               : static_cast<int32_t>(std::max(0.0f, std::trunc(amount)));
}

int64_t DailyReward::ScaledAmount(const DailyRewardItemData& item, float multiplier) {
    // Example: a multiplier of 1.5 on an amount of 5 gives 7.5, which is cut to 7. Truncation goes
    // toward zero, so -7.5 would become -7.
    const float     product = multiplier * static_cast<float>(item.RewardAmount);
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max());
    // The clamp comes before the cast because converting a float too large for the integer type is
    // undefined.
    return static_cast<int64_t>(std::clamp(std::trunc(product), -kLimit, kLimit));
}

// --- Opening today's tile --------------------------------------------------------------------

Engine::Task<void> DailyReward::OpenRewardAnimation() {
    QuorVella::Scripts::Core::UI::AbstractPopup::PlayPopupSound(OpenSound);
    Play(bladeParticle);
    Play(confettiParticle);
    // The sound and the particles have already started, so a tile without a cover still gets
    // those.
    Engine::Image* cover = lockWall.Get();
    if (cover == nullptr) {
        co_return;
    }
    const Engine::CancellationToken lifetime = destroyCancellationToken();
    const int                       width = Engine::Screen::width();
    const int                       height = Engine::Screen::height();
    glm::vec3                       at = cover->transform()->localPosition();
    // First leg, down and to the left. On a 1080 by 1920 screen the cover moves by 1080 / 6 = 180
    // and 1920 / 5 = 384 units; both are integer divisions. The tween is not awaited, so the turn
    // below can start while it runs.
    Tweening::DOLocalMove(
        cover->transform(),
        glm::vec3(at.x - static_cast<float>(width / 6), at.y - static_cast<float>(height / 5), at.z), 1.0f)
        .SetEase(Tweening::Ease::InBack);
    co_await Engine::Owned(this, Engine::Delay(200, lifetime));
    // The cover can be destroyed during a wait, so it is fetched again after each one before it is
    // touched.
    if ((cover = lockWall.Get()) == nullptr) {
        co_return;
    }
    // Starts at 200 ms and lasts 800 ms, so it is timed to end with the first leg at 1000 ms.
    Tweening::DOLocalRotate(cover->transform(), glm::vec3(0, 40, 80), 0.8f);
    co_await Engine::Owned(this, Engine::Delay(800, lifetime));
    if ((cover = lockWall.Get()) == nullptr) {
        co_return;
    }
    // Read again because the first leg has moved the cover; the second leg is an offset from where
    // it is now.
    at = cover->transform()->localPosition();
    // Second leg: x goes back by the same sixth of the width while y drops further, by 1920 / 2.5
    // = 768 in the example. The move, the turn and the fade share 0.8 s, which the wait below
    // covers, so the whole opening takes about 1.8 s.
    Tweening::DOLocalMove(
        cover->transform(),
        glm::vec3(at.x + static_cast<float>(width / 6), at.y - static_cast<float>(height) / 2.5f, at.z),
        0.8f);
    Tweening::DOLocalRotate(cover->transform(), glm::vec3(0, 70, 10), 0.8f);
    Tweening::DOFade(cover, 0.0f, 0.8f);
    co_await Engine::Owned(this, Engine::Delay(800, lifetime));
    if ((cover = lockWall.Get()) != nullptr) {
        // Switched off after the fade has had its time; earlier would cut the second leg short.
        cover->gameObject()->SetActive(false);
    }
}

// --- The claim -------------------------------------------------------------------------------

Engine::Task<void> DailyReward::OnClaimClickAsync(float multiplier) {
    co_await Engine::Owned(this, ClaimAnimationAsync(multiplier));
}

// The multiplier plays no part in the tile's own animation; amounts matter only to GrantItem and
// the icon flights.
Engine::Task<void> DailyReward::ClaimAnimationAsync(float /*multiplier*/) {
    // Sets the same backgrounds as MakeGiftReceived, but leaves the tick off until its own
    // animation brings it in.
    SetShown(defaultBgImage, true);
    SetShown(activeRewardBgImage, false);
    co_await Engine::Owned(this, UIClaimAnimationAsync());
}

Engine::Task<void> DailyReward::UIClaimAnimationAsync() {
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        Tweening::Tweener fade = Tweening::DOFade(group, ReceivedAlpha, kClaimFadeSeconds);
        // Awaited, so the tick and the ball start on a tile that is already dimmed. Without a
        // canvas group they start at once.
        co_await Engine::Owned(this, fade.AsyncWaitForCompletion());
    }
    // Runs alongside the ball: the tick takes 0.7 + 0.3 = 1.0 s and the flight 1.25 s, so the tick
    // has settled before the ball lands.
    TicAnimationAsync();
    co_await Engine::Owned(this, BallParticleAnimation());
}

// Starts the tweens and returns at once; nothing here can be awaited.
void DailyReward::TicAnimationAsync() {
    Engine::Image* const mark = tick.Get();
    if (mark == nullptr) {
        return;
    }
    Engine::Transform* const transform = mark->transform();
    // Scaled to zero before the object is switched on, so the tick does not flash at full size for
    // a frame.
    transform->set_localScale(glm::vec3(0.0f));
    mark->gameObject()->SetActive(true);
    // Grows past its final size to 1.5, then the completion callback brings it back to 1.0.
    Tweening::DOScale(transform, 1.5f, kTickGrowSeconds)
        .SetEase(Tweening::Ease::OutBack)
        .OnComplete([ref = Engine::Ref<Engine::Image>(mark)] {
            // The callback runs 0.7 s later, when the image may be gone; it holds a reference and
            // not the raw pointer for that reason.
            if (Engine::Image* const alive = ref.Get()) {
                Tweening::DOScale(alive->transform(), 1.0f, kTickSettleSeconds);
            }
        });
}

Engine::Task<void> DailyReward::BallParticleAnimation() {
    Engine::ParticleSystem* const ball = ballParticle.Get();
    DailyRewardUI* const          ui = _mainUI.Get();
    Engine::Transform* const      target = ui != nullptr ? ui->BallParticleTarget() : nullptr;
    // Without a ball or a target there is nothing to fly, but the strip must still move on, so
    // that last step is kept.
    if (ball == nullptr || target == nullptr) {
        co_await Engine::Owned(this, MoveStripOn());
        co_return;
    }
    ball->transform()->LookAt(target);
    ball->Play();
    // The target's position is taken once, at the start; the ball does not follow a target that
    // moves during the 1.25 s.
    Tweening::Tweener flight = Tweening::DOMove(ball->transform(), target->position(), kBallFlightSeconds);
    co_await Engine::Owned(this, flight.AsyncWaitForCompletion());
    if (Engine::ParticleSystem* const arrived = ballParticle.Get()) {
        arrived->Stop();
    }
    if (Engine::ParticleSystem* const flame = ui->FlameParticle()) {
        flame->Play();
    }
    // Lets the flame burn for a second before the strip moves. With the 0.25 s fade and the 1.25 s
    // flight, the strip starts about 2.5 s into a claim.
    co_await Engine::Owned(this, Engine::Delay(kFlameMs, destroyCancellationToken()));
    if (DailyRewardUI* const popup = _mainUI.Get()) {
        if (Engine::ParticleSystem* const flame = popup->FlameParticle()) {
            flame->Stop();
        }
    }
    co_await Engine::Owned(this, MoveStripOn());
}

// The last step of a claim, reached with or without the ball. It ends quietly when there is no
// system or no strip.
Engine::Task<void> DailyReward::MoveStripOn() {
    const DailyRewardSystem* const system = _dailyRewardSystem.Get();
    if (PeriodicDailyRewardUI* const strip =
            system != nullptr ? system->periodicDailyRewardUI.Get() : nullptr) {
        co_await Engine::Owned(this, strip->SliderAnimation());
    }
}

// --- The grants ------------------------------------------------------------------------------

void DailyReward::GrantItem(const DailyRewardItemData& item, float multiplier, bool showCoinCounter) const {
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    // Called only from the currency cases, so a missing wallet neither logs an error for a booster
    // or a skin nor stops it.
    const auto                        needWallet = [wallet, &item] {
        if (wallet == nullptr) {
            Engine::Debug::LogError(fmt::format("DailyReward found no CurrencyManager; the reward of kind {} "
                                                                                              "was not granted.",
                                                                       static_cast<int32_t>(item.RewardType)));
        }
        return wallet != nullptr;
    };
    switch (item.RewardType) {
    case DailyRewardType::None:
        return;
    case DailyRewardType::Cash: {
        const DailyRewardSystem* const system = _dailyRewardSystem.Get();
        // Cash is sized by the system and not by item.RewardAmount, and it stays a float: no
        // truncation as with gems and coins.
        const float                    cash =
            multiplier * static_cast<float>(system != nullptr ? system->CashRewardAmount() : 0);
        if (needWallet()) {
            wallet->GrantCash(cash);
        }
        return;
    }
    case DailyRewardType::Gem:
        if (needWallet()) {
            wallet->GrantGem(ScaledAmount(item, multiplier));
        }
        return;
    case DailyRewardType::PlayerCoin: {
        // Shows the HUD counter ahead of the coins. The matching delay is the coinCounterWait
        // argument of ItemAnimationAsync, which the caller passes separately.
        if (showCoinCounter) {
            const General::GameAssets* const assets = Assets();
            if (Engine::Transform* const counter =
                    assets != nullptr ? assets->playerCoinResource.Get() : nullptr) {
                counter->gameObject()->SetActive(true);
            }
        }
        if (needWallet()) {
            wallet->GrantPlayerCoin(ScaledAmount(item, multiplier));
        }
        return;
    }
    case DailyRewardType::Booster: {
        const General::GameManager* const host = General::GameManager::Instance();
        Managers::BoosterManager* const   boosters =
            host != nullptr ? host->GetSystem<Managers::BoosterManager>() : nullptr;
        if (boosters == nullptr) {
            Engine::Debug::LogError(
                "DailyReward found no BoosterManager; the booster reward was not granted.");
            return;
        }
        // The count is the scaled amount, so a multiplier of 2 on 3 boosters asks for 6.
        boosters->SpawnBoosterForRewards(item.BoosterType,
                                         static_cast<int32_t>(ScaledAmount(item, multiplier)), 0);
        return;
    }
    case DailyRewardType::Skin:
        // Once, whatever the multiplier: the skin cell of that id unlocks it.
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->TriggerEvent(SkinClaimEvent, item.SkinId);
        }
        return;
    }
    // Each case above returns, so only a value without a case gets here. A new reward kind needs a
    // case in this switch and in ItemAnimationAsync, which plays nothing for a kind it does not
    // know.
    Engine::Debug::LogError(
        fmt::format("DailyReward: reward kind {} is none the calendar knows; nothing was granted.",
                    static_cast<int32_t>(item.RewardType)));
}

// The item is held by reference and the row as a plain pointer for as long as the task runs, so
// the caller must keep both alive until it ends. The coin case reads them after a wait.
Engine::Task<void> DailyReward::ItemAnimationAsync(const DailyRewardItemData& item, float multiplier,
                                                   DailyRewardItem* row, bool coinCounterWait) {
    switch (item.RewardType) {
    case DailyRewardType::Cash:
        co_await Engine::Owned(this, CashAnimationAsync(multiplier, row));
        break;
    case DailyRewardType::Gem:
        co_await Engine::Owned(this, GemAnimationAsync(multiplier, item, row));
        break;
    case DailyRewardType::PlayerCoin:
        co_await Engine::Owned(this, PlayerCoinAnimationAsync(multiplier, item, row, coinCounterWait));
        break;
    case DailyRewardType::Booster:
        co_await Engine::Owned(this, BoosterAnimationAsync(row));
        break;
    case DailyRewardType::Skin:
        co_await Engine::Owned(this, SkinAnimationAsync(row));
        break;
    case DailyRewardType::None:
        break;
    }
}

Engine::Task<void> DailyReward::CashAnimationAsync(float /*multiplier*/, DailyRewardItem* row) {
    const General::GameAssets* const assets = Assets();
    // Cash flies the full MaxFlyIcons whatever the sum, while gems and coins match the number of
    // icons to the amount.
    co_await Engine::Owned(this,
                           FlyIcons(row, PoolType::CashUI,
                                    assets != nullptr ? assets->cashResource.Get() : nullptr, MaxFlyIcons));
}

Engine::Task<void> DailyReward::GemAnimationAsync(float multiplier, const DailyRewardItemData& item,
                                                  DailyRewardItem* row) {
    const General::GameAssets* const assets = Assets();
    // The same product that GrantItem truncates, so up to the cap there is one icon for each gem
    // granted.
    const float                      gems = multiplier * static_cast<float>(item.RewardAmount);
    co_await Engine::Owned(this, FlyIcons(row, PoolType::GemUI,
                                          assets != nullptr ? assets->gemResource.Get() : nullptr,
                                          FlyIconCount(gems)));
}

Engine::Task<void> DailyReward::PlayerCoinAnimationAsync(float multiplier, const DailyRewardItemData& item,
                                                         DailyRewardItem* row, bool counterWait) {
    if (counterWait) {
        // The counter was shown with the grant; the coins fly once it is up.
        co_await Engine::Owned(this, Engine::Delay(kCoinCounterWaitMs, destroyCancellationToken()));
    }
    const General::GameAssets* const assets = Assets();
    const float                      coins = multiplier * static_cast<float>(item.RewardAmount);
    co_await Engine::Owned(this, FlyIcons(row, PoolType::PlayerCoinUI,
                                          assets != nullptr ? assets->playerCoinResource.Get() : nullptr,
                                          FlyIconCount(coins)));
}

Engine::Task<void> DailyReward::BoosterAnimationAsync(DailyRewardItem* row) {
    // The pause comes after the hand-over has ended and the popup is back, so a booster holds the
    // caller 200 ms longer than a skin.
    co_await Engine::Owned(this, HandOverAnimationAsync(row));
    co_await Engine::Owned(this, Engine::Delay(kAfterBoosterMs, destroyCancellationToken()));
}

Engine::Task<void> DailyReward::SkinAnimationAsync(DailyRewardItem* row) {
    co_await Engine::Owned(this, HandOverAnimationAsync(row));
}

Engine::Task<void> DailyReward::FlyIcons(DailyRewardItem* row, PoolType type, Engine::Transform* target,
                                         int32_t count) {
    // Tested before the missing-object check, so an amount that rounds down to nothing is skipped
    // without a warning.
    if (count <= 0) {
        co_return;
    }
    if (row == nullptr || target == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "DailyReward flies no icons of pool {}: the row or the HUD counter (GameAssets) is missing.",
            static_cast<int32_t>(type)));
        co_return;
    }
    // Both end points are read when the flight starts: the row's icon and the counter's position
    // at that moment.
    co_await Engine::Owned(this, Quorvella::DailyTaskSystem::Effects::FlyRewardIcons(
                                     _flyAnimation, row->GetIconLocation(), target->position(), type, count));
}

// Flies a copy of the row's icon from the popup to the gameplay canvas. The steps run in turn:
// grow 1 s, popup fades out 0.25 s, flight 1 s, popup fades in 0.25 s, about 2.5 s in all.
Engine::Task<void> DailyReward::HandOverAnimationAsync(DailyRewardItem* row) {
    General::GameAssets* const   assets = Assets();
    Engine::RectTransform* const canvas = assets != nullptr ? assets->GameplayCanvas.Get() : nullptr;
    Engine::Image* const         icon = row != nullptr ? row->GetIcon() : nullptr;
    DailyRewardUI* const         ui = _mainUI.Get();
    if (canvas == nullptr || icon == nullptr || ui == nullptr) {
        // Only the visuals are dropped here; the granting is done in GrantItem and does not depend
        // on this method.
        Engine::Debug::LogWarning(
            "DailyReward hands the reward over without its animation: the row's icon, the popup or "
            "GameAssets.GameplayCanvas is missing.");
        co_return;
    }
    // The copy starts exactly over the icon but hangs under the gameplay canvas, so hiding the
    // popup's object does not depend on it or take the row's own icon away.
    Engine::GameObject* const clone = Engine::Instantiate(icon->gameObject(), icon->transform()->position(),
                                                          icon->transform()->rotation(), canvas->transform());
    // The copy has to last through several waits, so later steps go through this reference and
    // skip their work if it has been destroyed.
    const Engine::Ref<Engine::GameObject> cloneRef(clone);
    Tweening::Tweener                     grow =
        Tweening::DOScale(clone->transform(), 2.0f, kHandOverSeconds).SetEase(Tweening::Ease::InOutSine);
    co_await Engine::Owned(this, grow.AsyncWaitForCompletion());

    co_await Engine::Owned(this, ui->SetCanvasAlphaAsync(0.0f, kPopupFadeSeconds));
    Engine::Ref<DailyRewardUI> popup(ui);
    if (DailyRewardUI* const hidden = popup.Get()) {
        // Switched off only after the fade, so the popup does not vanish abruptly, and it no
        // longer covers the game during the flight.
        hidden->gameObject()->SetActive(false);
    }
    if (Engine::GameObject* const flying = cloneRef.Get()) {
        // Local zero is the origin of the canvas the copy hangs under. The jump and the shrink
        // have the same length, so awaiting the shrink covers both.
        Tweening::DOLocalJump(flying->transform(), glm::vec3(0.0f), 10.0f, 1, kHandOverSeconds)
            .SetEase(Tweening::Ease::InOutSine);
        Tweening::Tweener shrink =
            Tweening::DOScale(flying->transform(), 0.0f, kHandOverSeconds).SetEase(Tweening::Ease::InOutSine);
        co_await Engine::Owned(this, shrink.AsyncWaitForCompletion());
    }
    // The copy belongs to this method, and at zero scale it would otherwise stay on the canvas
    // unseen.
    if (Engine::GameObject* const done = cloneRef.Get()) {
        Engine::Destroy(done);
    }
    // Brought back even when the copy was lost on the way. The object goes on first, then the
    // alpha rises from the 0 left by the fade-out.
    if (DailyRewardUI* const back = popup.Get()) {
        back->gameObject()->SetActive(true);
        co_await Engine::Owned(this, back->SetCanvasAlphaAsync(1.0f, kPopupFadeSeconds));
    }
}

}  // namespace Quorvella::DailyReward

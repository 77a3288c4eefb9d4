/*
 * Runs one milestone gift on the strip under the calendar: its marker, its info bubble, its grants
 * and its claim animation. Initalize stores the milestone's data and has the bubble build the
 * rows, and AddInfoItem records each row together with its reward. A claim goes over those rows
 * twice. GrantRewards pays them and marks the ones that were paid; OnClaimClickAsync pays nothing
 * and animates only the marked rows, so the grants have to run first. The two passes share the
 * multiplier and ScaledAmount, which keeps the animated amounts in line with the paid ones.
 */
#include "rewards/daily_reward/PeriodicDailyReward.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/daily_reward/DailyReward.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"
#include "rewards/daily_reward/PeriodicDailyRewardUI.h"
#include "rewards/daily_reward/PeriodicRewardInfo.h"
#include "rewards/daily_reward/PeriodicRewardInfoItem.h"
#include "rewards/daily_tasks/DailyTaskEffects.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(PeriodicDailyReward);

using QuorVella::PeriodicDailyRewardItemData;
using QuorVella::PeriodicRewardType;
using Quorvella::Systems::Pool::PoolType;

namespace {

constexpr int64_t kCoinCounterWaitMs = 150;
constexpr int64_t kBubbleWaitMs = 150;
// One duration serves the box's pop, its return to normal size and its fade to the received look,
// so the last two, started together, also end together.
constexpr float   kBoxPopSeconds = 0.5f;
constexpr float   kBoxPopScale = 1.5f;
constexpr float   kHandOverSeconds = 1.0f;
constexpr float   kPopupFadeSeconds = 0.25f;
// A skin icon stops at a fifth of its size over its button and is then destroyed, whereas a
// booster icon shrinks to nothing.
constexpr float   kSkinArrivalScale = 0.2f;

General::GameAssets* Assets() {
    return General::GameAssets::Instance();
}

// The row icon's copy on the gameplay canvas, at the icon's place, shown; none without either.
Engine::GameObject* CloneIcon(const PeriodicRewardInfoItem* item) {
    General::GameAssets* const   assets = Assets();
    Engine::RectTransform* const canvas = assets != nullptr ? assets->GameplayCanvas.Get() : nullptr;
    Engine::Image* const         icon = item != nullptr ? item->IconImage() : nullptr;
    if (canvas == nullptr || icon == nullptr) {
        Engine::Debug::LogWarning(
            "PeriodicDailyReward hands the reward over without its animation: the row's icon or "
            "GameAssets.GameplayCanvas is missing.");
        return nullptr;
    }
    // The copy hangs under the gameplay canvas and not under the popup, so it stays on screen when
    // HidePopup switches the popup off in the middle of the animation.
    Engine::GameObject* const clone = Engine::Instantiate(icon->gameObject(), icon->transform()->position(),
                                                          icon->transform()->rotation(), canvas->transform());
    clone->SetActive(true);
    return clone;
}

}  // namespace

PeriodicDailyReward::PeriodicDailyReward() = default;
PeriodicDailyReward::~PeriodicDailyReward() = default;

void PeriodicDailyReward::Reflect(Engine::Fields& fields) {
    fields.Field("giftIcon", giftIcon);
    fields.Field("dayCountText", dayCountText);
    fields.Field("info", info);
    fields.Field("selfButton", selfButton);
}

void PeriodicDailyReward::Initalize(PeriodicDailyRewardUI*                    periodicDailyRewardUI,
                                    const QuorVella::PeriodicDailyRewardData& periodicRewardData,
                                    DailyRewardSystem* dailyRewardSystem, DailyRewardUI* dailyRewardUI) {
    // The data and the strip are stored before SetLocalPos runs, since it reads both from the
    // members to find the marker's place.
    _periodicRewardData = periodicRewardData;
    _rewardUI.Reset(periodicDailyRewardUI);
    _dailyRewardSystem.Reset(dailyRewardSystem);
    _dailyRewardUI.Reset(dailyRewardUI);
    gameObject()->set_name(fmt::format("{}{}", MarkerNamePrefix, periodicRewardData.RewardDay));
    SetLocalPos();
    if (Engine::Image* const box = giftIcon.Get(); box != nullptr && periodicDailyRewardUI != nullptr) {
        box->set_sprite(periodicDailyRewardUI->GetSpriteByDay(periodicRewardData.RewardDay));
        box->SetNativeSize();
    }
    if (Engine::TextLabel* const label = dayCountText.Get()) {
        label->set_text(std::to_string(periodicRewardData.RewardDay));
    }
    // AddInfoItem only appends, so without this a repeated Initalize would keep the old rows and
    // GrantRewards would pay them again.
    infoItemList.clear();
    PeriodicRewardInfo* const bubble = info.Get();
    // The strip may be missing for the icon above, but not here: the bubble needs it to build its
    // rows, and a milestone without rows would grant nothing.
    if (bubble == nullptr || periodicDailyRewardUI == nullptr) {
        throw Engine::MissingReferenceException(fmt::format(
            "PeriodicDailyReward of day {} needs its info bubble and the strip to build its rows.",
            periodicRewardData.RewardDay));
    }
    // Cash rows are drawn from the day's cash amount, so the system must have worked it out by
    // now; without a system they are drawn with 0.
    bubble->CreateItems(
        *this, *periodicDailyRewardUI, periodicRewardData.PeriodicDailyRewardItems,
        static_cast<float>(dailyRewardSystem != nullptr ? dailyRewardSystem->CashRewardAmount() : 0));
    SetSelfButton();
}

void PeriodicDailyReward::SetLocalPos() {
    const PeriodicDailyRewardUI* const strip = _rewardUI.Get();
    if (strip == nullptr) {
        return;
    }
    // Only x depends on the day. The y and z set in the scene are kept, so the marker slides along
    // the strip without leaving its line.
    const float x = strip->GetLocalXPos(_periodicRewardData.RewardDay);
    // On a canvas the rectangle keeps the position: it is moved through it.
    if (Engine::RectTransform* const rect = GetComponent<Engine::RectTransform>()) {
        const glm::vec3 at = rect->localPosition();
        rect->set_localPosition(glm::vec3(x, at.y, at.z));
        return;
    }
    const glm::vec3 at = transform()->localPosition();
    transform()->set_localPosition(glm::vec3(x, at.y, at.z));
}

void PeriodicDailyReward::SetSelfButton() {
    if (Engine::Button* const button = selfButton.Get()) {
        // Keeps one listener after a repeated Initalize. With two, a single click would run
        // SelfOnClick twice, and the second run could close the bubble the first had just opened.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, &PeriodicDailyReward::SelfOnClick);
    }
}

void PeriodicDailyReward::SelfOnClick() {
    PeriodicRewardInfo* const bubble = info.Get();
    if (bubble == nullptr) {
        return;
    }
    // A click on an open bubble only closes it. Otherwise the strip closes whatever is open before
    // this bubble opens, so that two bubbles do not overlap.
    if (bubble->IsOpened()) {
        bubble->Close();
        return;
    }
    if (PeriodicDailyRewardUI* const strip = _rewardUI.Get()) {
        strip->CloseOpenedInfos();
    }
    bubble->Open(true);
}

void PeriodicDailyReward::CloseInfo() {
    if (PeriodicRewardInfo* const bubble = info.Get()) {
        bubble->Close();
    }
}

void PeriodicDailyReward::MakeGiftReceived() {
    // A received milestone no longer answers clicks, so its bubble can't be opened from the marker
    // again. The icon keeps its colour and changes only its alpha, to the same value that
    // GiftReceiveAnimationAsync fades to.
    if (Engine::Button* const button = selfButton.Get()) {
        button->onClick().RemoveAllListeners();
    }
    if (Engine::Image* const box = giftIcon.Get()) {
        Engine::Color color = box->color();
        color.a = ReceivedAlpha;
        box->set_color(color);
    }
}

void PeriodicDailyReward::AddInfoItem(PeriodicRewardInfoItem*            item,
                                      const PeriodicDailyRewardItemData& reward) {
    // A row starts as not granted, so a claim animation that ran without GrantRewards would skip
    // it.
    infoItemList.push_back(InfoRow{Engine::Ref<PeriodicRewardInfoItem>(item), reward, false});
}

bool PeriodicDailyReward::SkinOwned(const std::string& skinId, std::string_view consequence) {
    const General::GameManager* const                            host = General::GameManager::Instance();
    const Quorvella::Systems::Inventory::InventoryManager* const inventory =
        host != nullptr ? host->GetSystem<Quorvella::Systems::Inventory::InventoryManager>() : nullptr;
    // When ownership can't be determined, the answer is "owned". For GrantRow this means that a
    // failed lookup gives out nothing, instead of possibly giving a skin the player already has.
    // The consequence text is used only in the log.
    if (inventory == nullptr) {
        Engine::Debug::LogError(
            fmt::format("PeriodicDailyReward found no InventoryManager to look up skin \"{}\"; {}.", skinId,
                        consequence));
        return true;
    }
    // A lookup that throws is turned into the same cautious answer, so one bad skin id doesn't
    // stop the milestone's remaining rows from being granted.
    try {
        return inventory->HasSkin(skinId);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("PeriodicDailyReward: milestone skin \"{}\": {}; {}.", skinId,
                                            error.what(), consequence));
        return true;
    }
}

int64_t PeriodicDailyReward::ScaledAmount(int32_t amount, float multiplier) {
    // Fractions are cut toward zero: 25 at 1.5 is 37.5 and gives 37, while 15 at 2 gives 30. The
    // clamp comes before the cast because converting a float outside the integer's range is
    // undefined behaviour.
    const float     product = multiplier * static_cast<float>(amount);
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max());
    return static_cast<int64_t>(std::clamp(std::trunc(product), -kLimit, kLimit));
}

// --- The grants ------------------------------------------------------------------------------

void PeriodicDailyReward::GrantRewards(float multiplier) {
    // The rows are taken by reference because GrantRow writes the granted mark that the animation
    // reads later. No step here waits, so all rows are settled before any animation starts.
    for (InfoRow& row : infoItemList) {
        GrantRow(row, multiplier);
    }
}

void PeriodicDailyReward::GrantRow(InfoRow& row, float multiplier) {
    // Cleared first, so each path that leaves early, such as a missing manager or an owned skin,
    // leaves the row unmarked and its animation is skipped.
    row.granted = false;
    QuorVella::CurrencyManager* const  wallet = QuorVella::CurrencyManager::Instance();
    const PeriodicDailyRewardItemData& reward = row.reward;
    // Asked only by the cash, gem and player coin cases. A missing wallet is therefore logged once
    // for each such row and does not hold back boosters or skins.
    const auto                         needWallet = [wallet, &reward] {
        if (wallet == nullptr) {
            Engine::Debug::LogError(
                                        fmt::format("PeriodicDailyReward found no CurrencyManager; the milestone reward of kind {} "
                                                                            "was not granted.",
                                                    static_cast<int32_t>(reward.RewardType)));
        }
        return wallet != nullptr;
    };
    switch (reward.RewardType) {
    case PeriodicRewardType::None:
        return;
    case PeriodicRewardType::Cash: {
        // A cash row ignores its own RewardAmount and pays the day's cash, the same figure the
        // tiles use: with 350 for the day and a multiplier of 2, the wallet gets 700.
        const DailyRewardSystem* const system = _dailyRewardSystem.Get();
        if (needWallet()) {
            wallet->GrantCash(ScaledAmount(system != nullptr ? system->CashRewardAmount() : 0, multiplier));
            row.granted = true;
        }
        return;
    }
    case PeriodicRewardType::Gem:
        if (needWallet()) {
            wallet->GrantGem(ScaledAmount(reward.RewardAmount, multiplier));
            row.granted = true;
        }
        return;
    case PeriodicRewardType::PlayerCoin: {
        const General::GameAssets* const assets = Assets();
        // The HUD counter is switched on together with the grant, which gives it time to appear
        // before the coin animation reads its position as the target.
        if (Engine::Transform* const counter =
                assets != nullptr ? assets->playerCoinResource.Get() : nullptr) {
            counter->gameObject()->SetActive(true);
        }
        if (needWallet()) {
            wallet->GrantPlayerCoin(ScaledAmount(reward.RewardAmount, multiplier));
            row.granted = true;
        }
        return;
    }
    case PeriodicRewardType::Booster: {
        const General::GameManager* const host = General::GameManager::Instance();
        Managers::BoosterManager* const   boosters =
            host != nullptr ? host->GetSystem<Managers::BoosterManager>() : nullptr;
        if (boosters == nullptr) {
            Engine::Debug::LogError(
                "PeriodicDailyReward found no BoosterManager; the milestone booster was not granted.");
            return;
        }
        boosters->SpawnBoosterForRewards(
            reward.BoosterType, static_cast<int32_t>(ScaledAmount(reward.RewardAmount, multiplier)), 0);
        row.granted = true;
        return;
    }
    case PeriodicRewardType::Skin:
        // Once, whatever the multiplier, and nothing for a skin the player owns by now.
        if (SkinOwned(reward.SkinId, "nothing is granted for it")) {
            return;
        }
        // The skin is handed over by raising the claim event with its id; this class does not
        // change the inventory itself. Without an event manager the row stays unmarked and no skin
        // flies.
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->TriggerEvent(DailyReward::SkinClaimEvent, reward.SkinId);
            row.granted = true;
        }
        return;
    }
    // Each case above returns, so only a value outside the known kinds gets here. None is a known
    // kind and passes silently.
    Engine::Debug::LogError(
        fmt::format("PeriodicDailyReward: reward kind {} is none the strip knows; nothing was granted.",
                    static_cast<int32_t>(reward.RewardType)));
}

// --- The claim's show ------------------------------------------------------------------------

Engine::Task<void> PeriodicDailyReward::OnClaimClickAsync(float multiplier) {
    // The box pops up, the bubble opens, the paid rows play one after another, and the box then
    // settles into its received look. The token ends the plain delay early if the component is
    // destroyed while it waits.
    const Engine::CancellationToken lifetime = destroyCancellationToken();
    if (Engine::Image* const box = giftIcon.Get()) {
        Tweening::Tweener pop = Tweening::DOScale(box->transform(), kBoxPopScale, kBoxPopSeconds)
                                    .SetEase(Tweening::Ease::OutBack);
        co_await Engine::Owned(this, pop.AsyncWaitForCompletion());
    }
    if (PeriodicRewardInfo* const bubble = info.Get()) {
        bubble->Open(false);
    }
    co_await Engine::Owned(this, Engine::Delay(kBubbleWaitMs, lifetime));

    const DailyRewardSystem* const system = _dailyRewardSystem.Get();
    const int32_t                  cash = system != nullptr ? system->CashRewardAmount() : 0;
    for (size_t i = 0; i < infoItemList.size(); ++i) {
        // A copy, since each animation suspends this coroutine and a reference into infoItemList
        // would dangle if the list were rebuilt meanwhile.
        const InfoRow row = infoItemList[i];
        // Nothing flies for a reward that was not paid, for example a skin the player already
        // owned.
        if (!row.granted) {
            continue;
        }
        // May be null if the row has been destroyed by now. FlyIcons and CloneIcon handle that by
        // logging a warning and leaving out the flight, so the claim still runs to its end.
        PeriodicRewardInfoItem* const item = row.item.Get();
        switch (row.reward.RewardType) {
        case PeriodicRewardType::Cash:
            co_await Engine::Owned(this, CashAnimationAsync(ScaledAmount(cash, multiplier), item));
            break;
        case PeriodicRewardType::Gem:
            co_await Engine::Owned(
                this, GemAnimationAsync(ScaledAmount(row.reward.RewardAmount, multiplier), item));
            break;
        case PeriodicRewardType::PlayerCoin:
            co_await Engine::Owned(
                this, PlayerCoinAnimationAsync(ScaledAmount(row.reward.RewardAmount, multiplier), item));
            break;
        case PeriodicRewardType::Booster:
            co_await Engine::Owned(this, BoosterAnimationAsync(item));
            break;
        case PeriodicRewardType::Skin:
            co_await Engine::Owned(this, SkinAnimationAsync(item));
            break;
        case PeriodicRewardType::None:
            break;
        }
    }

    if (Engine::Image* const box = giftIcon.Get()) {
        // Not awaited: the box shrinks back while GiftReceiveAnimationAsync fades it. Waiting here
        // would play the two one after the other.
        Tweening::DOScale(box->transform(), 1.0f, kBoxPopSeconds).SetEase(Tweening::Ease::InBack);
    }
    co_await Engine::Owned(this, GiftReceiveAnimationAsync());
}

Engine::Task<void> PeriodicDailyReward::GiftReceiveAnimationAsync() {
    if (Engine::Image* const box = giftIcon.Get()) {
        Tweening::Tweener fade = Tweening::DOFade(box, ReceivedAlpha, kBoxPopSeconds);
        co_await Engine::Owned(this, fade.AsyncWaitForCompletion());
    }
}

Engine::Task<void> PeriodicDailyReward::CashAnimationAsync(int64_t /*amount*/, PeriodicRewardInfoItem* item) {
    const General::GameAssets* const assets = Assets();
    // Cash flies the maximum number of icons whatever the amount, which is why the amount goes
    // unused. Gems and player coins get their count from FlyIconCount instead.
    co_await Engine::Owned(this, FlyIcons(item, PoolType::CashUI,
                                          assets != nullptr ? assets->cashResource.Get() : nullptr,
                                          DailyReward::MaxFlyIcons));
}

Engine::Task<void> PeriodicDailyReward::GemAnimationAsync(int64_t amount, PeriodicRewardInfoItem* item) {
    const General::GameAssets* const assets = Assets();
    co_await Engine::Owned(this, FlyIcons(item, PoolType::GemUI,
                                          assets != nullptr ? assets->gemResource.Get() : nullptr,
                                          DailyReward::FlyIconCount(static_cast<float>(amount))));
}

Engine::Task<void> PeriodicDailyReward::PlayerCoinAnimationAsync(int64_t                 amount,
                                                                 PeriodicRewardInfoItem* item) {
    // The counter was shown with the grant; the coins fly once it is up.
    co_await Engine::Owned(this, Engine::Delay(kCoinCounterWaitMs, destroyCancellationToken()));
    const General::GameAssets* const assets = Assets();
    co_await Engine::Owned(this, FlyIcons(item, PoolType::PlayerCoinUI,
                                          assets != nullptr ? assets->playerCoinResource.Get() : nullptr,
                                          DailyReward::FlyIconCount(static_cast<float>(amount))));
}

Engine::Task<void> PeriodicDailyReward::BoosterAnimationAsync(PeriodicRewardInfoItem* item) {
    // Held as a Ref and fetched again after each wait, because the copy may be destroyed while the
    // coroutine is suspended. Without a copy the popup still fades and hides; only the flight is
    // missing.
    const Engine::Ref<Engine::GameObject> clone(CloneIcon(item));
    if (Engine::GameObject* const grow = clone.Get()) {
        Tweening::Tweener up =
            Tweening::DOScale(grow->transform(), 2.0f, kHandOverSeconds).SetEase(Tweening::Ease::InOutSine);
        co_await Engine::Owned(this, up.AsyncWaitForCompletion());
    }
    if (DailyRewardUI* const popup = _dailyRewardUI.Get()) {
        // The fade is awaited before HidePopup, so the popup disappears gradually. The other order
        // would switch the object off before the fade could be seen.
        co_await Engine::Owned(this, popup->SetCanvasAlphaAsync(0.0f, kPopupFadeSeconds));
    }
    HidePopup();
    if (Engine::GameObject* const flying = clone.Get()) {
        // The jump heads for the local origin of the gameplay canvas and takes the same second as
        // the shrink, so waiting for the shrink covers both.
        Tweening::DOLocalJump(flying->transform(), glm::vec3(0.0f), 10.0f, 1, kHandOverSeconds)
            .SetEase(Tweening::Ease::InOutSine);
        Tweening::Tweener shrink =
            Tweening::DOScale(flying->transform(), 0.0f, kHandOverSeconds).SetEase(Tweening::Ease::InOutSine);
        co_await Engine::Owned(this, shrink.AsyncWaitForCompletion());
    }
    if (Engine::GameObject* const done = clone.Get()) {
        Engine::Destroy(done);
    }
}

Engine::Task<void> PeriodicDailyReward::SkinAnimationAsync(PeriodicRewardInfoItem* item) {
    const Engine::Ref<Engine::GameObject> clone(CloneIcon(item));
    // Unlike the booster, the skin hides the popup before its icon grows, so the whole flight
    // plays over the gameplay screen. The fade is started without being awaited and does not delay
    // the icon.
    HidePopup();
    if (DailyRewardUI* const popup = _dailyRewardUI.Get()) {
        popup->SetCanvasAlphaAsync(0.0f, kPopupFadeSeconds).Forget();
    }
    if (Engine::GameObject* const grow = clone.Get()) {
        Tweening::Tweener up =
            Tweening::DOScale(grow->transform(), 2.0f, kHandOverSeconds).SetEase(Tweening::Ease::InOutSine);
        co_await Engine::Owned(this, up.AsyncWaitForCompletion());
    }
    const General::GameAssets* const assets = Assets();
    Engine::Transform* const button = assets != nullptr ? assets->skinAndAbilityButton.Get() : nullptr;
    if (Engine::GameObject* const flying = clone.Get()) {
        // Without the button there is nowhere to fly to, so the icon shrinks where it is. With it,
        // move and shrink share one duration, and the single wait below covers both.
        if (button != nullptr) {
            Tweening::DOMove(flying->transform(), button->position(), kHandOverSeconds)
                .SetEase(Tweening::Ease::InOutSine);
        }
        Tweening::Tweener shrink = Tweening::DOScale(flying->transform(), kSkinArrivalScale, kHandOverSeconds)
                                       .SetEase(Tweening::Ease::InOutSine);
        co_await Engine::Owned(this, shrink.AsyncWaitForCompletion());
    }
    // The copy belongs to this animation and nothing else here removes it, so it is destroyed once
    // it arrives; otherwise a small icon would stay on the canvas.
    if (Engine::GameObject* const done = clone.Get()) {
        Engine::Destroy(done);
    }
}

void PeriodicDailyReward::HidePopup() {
    if (DailyRewardUI* const popup = _dailyRewardUI.Get()) {
        // Switches the object off directly, without the popup queue's TriggerHide that
        // ClosePopupAsync uses.
        popup->gameObject()->SetActive(false);
    }
}

Engine::Task<void> PeriodicDailyReward::FlyIcons(PeriodicRewardInfoItem* item, PoolType type,
                                                 Engine::Transform* target, int32_t count) {
    // Nothing to fly is a normal result and stays silent, while a missing row or counter is
    // logged. In both cases the reward has already been paid, so only the show is lost.
    if (count <= 0) {
        co_return;
    }
    if (item == nullptr || target == nullptr) {
        Engine::Debug::LogWarning(fmt::format("PeriodicDailyReward flies no icons of pool {}: the row or the "
                                              "HUD counter (GameAssets) is missing.",
                                              static_cast<int32_t>(type)));
        co_return;
    }
    // Start and target are read once, when the flight begins, so the counter has to be in place by
    // then.
    co_await Engine::Owned(
        this, Quorvella::DailyTaskSystem::Effects::FlyRewardIcons(_flyAnimation, item->GetIconLocation(),
                                                                  target->position(), type, count));
}

}  // namespace Quorvella::DailyReward

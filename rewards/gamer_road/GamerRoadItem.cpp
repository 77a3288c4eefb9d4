/*
 * Runs one reward cell from set-up to payout. Init stores the record, fills the visuals and
 * decides whether the reward can be granted; from then on the stored state drives what CheckState
 * draws. A claim goes from the button handler to ClaimReward, which marks the cell and runs the
 * row's claim step before anything waits, then to CheckRewardTypes for the grant and to
 * TickAnimation for the closing effect. Init has to come before a claim, since it supplies the
 * road, the claim step and the flight helper that the later steps use.
 */
#include "rewards/gamer_road/GamerRoadItem.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/Animations.h"
#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/UIExtensions.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/PoolType.h"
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
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/gamer_road/GamerRoad.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GamerRoadItem);

namespace {

using Quorvella::Systems::Pool::PoolType;
using Systems::Haptic::HapticSystem;
using Systems::Haptic::HapticType;

constexpr float kFlyStartScale = 1.5f;
constexpr float kFlyMidScale = 2.0f;
constexpr float kFlyTargetScale = 1.2f;
// Growth and settling follow each other, so the tick effect lasts 0.3 + 0.2 = 0.5 seconds.
constexpr float kTickGrowSeconds = 0.3f;
constexpr float kTickSettleSeconds = 0.2f;

// A reference left unbound in the scene arrives here as null and is skipped, so a cell may lack a
// badge, lock or button image.
void SetShown(Engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// A range test that relies on Gem being the lowest and HelperRobotSpeed the highest value with no
// gaps between. With the range 0 to 9, a record holding 10 or -1 fails. A new kind has to fall
// inside these bounds and also needs its own case in CheckRewardTypes, which throws otherwise.
bool KnownType(GamerRoadRewardType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(GamerRoadRewardType::Gem) &&
           value <= static_cast<int32_t>(GamerRoadRewardType::HelperRobotSpeed);
}

void PlayHaptic(HapticType type) {
    const General::GameManager* const host = General::GameManager::Instance();
    if (HapticSystem* const haptics = host != nullptr ? host->GetSystem<HapticSystem>() : nullptr) {
        haptics->Play(type);
    }
}

}  // namespace

GamerRoadItem::GamerRoadItem() = default;
GamerRoadItem::~GamerRoadItem() = default;

void GamerRoadItem::Reflect(Engine::Fields& fields) {
    fields.Field("backgroundImage", backgroundImage);
    fields.Field("glow", glow);
    fields.Field("rewardImage", rewardImage);
    fields.Field("tickImage", tickImage);
    fields.Field("lockImage", lockImage);
    fields.Field("itemDescription", itemDescription);
    fields.Field("itemClaimButton", itemClaimButton);
    fields.Field("buttonImageObj", buttonImageObj);
    fields.Field("speedIcon", speedIcon);
    fields.Field("speedAmountText", speedAmountText);
    fields.Field("stackIcon", stackIcon);
    fields.Field("stackAmountText", stackAmountText);
    fields.Field("boosterTimeIcon", boosterTimeIcon);
    fields.Field("timeAddedToHoverboard", timeAddedToHoverboard);
    fields.Field("hoverboardRewardEffectAmount", hoverboardRewardEffectAmount);
    fields.Field("timeAddedToMagnet", timeAddedToMagnet);
    fields.Field("magnetRewardEffectAmount", magnetRewardEffectAmount);
    fields.Field("activeBg", activeBg);
    fields.Field("passiveBg", passiveBg);
}

void GamerRoadItem::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "ClaimRewardButton") {
        ClaimRewardButton();
    } else {
        // A misspelt scene binding ends in this warning and claims nothing.
        Engine::Debug::LogWarning(
            fmt::format("GamerRoadItem has no method '{}' to bind: use ClaimRewardButton.", method));
    }
}

void GamerRoadItem::OnDestroy() {
    // The glow turn has no end of its own, so it is stopped here rather than left running on the
    // transform of a destroyed cell.
    _glowTurn.Kill();
}

Engine::Button* GamerRoadItem::ItemClaimButton() const {
    return itemClaimButton.Get();
}

// Leaves the state as it is: a new cell is drawn Locked until SetState gives it another one. The
// grantable flag is settled here because set_CurrentState consults it, so Init has to run before a
// cell is offered for claiming.
void GamerRoadItem::Init(const GamerRoadItemData& itemData, std::function<void()> whenClaimed,
                         GamerRoad* gamerRoad) {
    // Made once and kept if Init runs again. CurrencyFlight uses it without a null test, so it
    // must exist before the first claim.
    if (_flyAnimation == nullptr) {
        _flyAnimation = std::make_unique<UIFlyAnimation>();
    }
    _gamerRoad.Reset(gamerRoad);
    _rewardItemData = itemData;
    const GamerRoadRewardType type = itemData.rewardType;
    const int32_t             amount = itemData.rewardAmount;

    // Stays empty for the kinds without a label, which also clears whatever text the label held
    // before.
    std::string description;
    if (type == GamerRoadRewardType::Gem || type == GamerRoadRewardType::PlayerCoin) {
        description = std::to_string(amount);
    } else if (type == GamerRoadRewardType::MagnetBooster || type == GamerRoadRewardType::HoverboardBooster) {
        // The label reads the record's amount as minutes, while the grant uses the cell's own
        // seconds from the scene. The two are set separately: a record of 5 shows "5min" and
        // matches a scene time of 300.
        description = fmt::format("{}min", amount);
    }
    if (Engine::TextLabel* const text = itemDescription.Get()) {
        text->SetText(description);
    }

    const bool booster =
        type == GamerRoadRewardType::MagnetBooster || type == GamerRoadRewardType::HoverboardBooster;
    const bool stack = type == GamerRoadRewardType::PlayerStackCapacity ||
                       type == GamerRoadRewardType::HelperRobotStackCapacity;
    const bool speed =
        type == GamerRoadRewardType::PlayerSpeed || type == GamerRoadRewardType::HelperRobotSpeed;
    // The three badges are set for every kind, hidden ones included, so nothing shown earlier or
    // in the template stays visible.
    SetShown(boosterTimeIcon.Get(), booster);
    SetShown(stackIcon.Get(), stack);
    SetShown(speedIcon.Get(), speed);
    // The label is written just for its own kind: an amount of 3 reads "+3" here, and 10 reads
    // "10%" on the speed label below.
    if (Engine::TextLabel* const text = stackAmountText.Get(); stack && text != nullptr) {
        text->SetText(fmt::format("+{}", amount));
    }
    if (Engine::TextLabel* const text = speedAmountText.Get(); speed && text != nullptr) {
        text->SetText(fmt::format("{}%", amount));
    }

    // Without a road there is no sprite, so such a cell ends up not grantable as well.
    const std::shared_ptr<Engine::Sprite> sprite =
        gamerRoad != nullptr ? gamerRoad->RewardSprite(itemData.rewardImage) : nullptr;
    _grantable = KnownType(type) && sprite != nullptr;
    if (!KnownType(type)) {
        Engine::Debug::LogError(fmt::format("GamerRoadItem {}: reward type {} is none of the gamer road's (0 "
                                            "to 9); the cell is not claimable. "
                                            "Mend the record \"GamerRoadRewards\".",
                                            gameObject()->name(), static_cast<int32_t>(type)));
    } else if (sprite == nullptr) {
        Engine::Debug::LogError(fmt::format(
            "GamerRoadItem {}: sprite {} lies outside the gamer road's {} reward sprites; the cell is not "
            "claimable. Mend the record \"GamerRoadRewards\" or the popup's rewardsImages.",
            gameObject()->name(), itemData.rewardImage,
            gamerRoad != nullptr ? gamerRoad->rewardsImages.size() : 0));
    }
    // A missing sprite is still assigned, which clears the old picture, but sizing is skipped
    // because there is no sprite to take a size from.
    if (Engine::Image* const image = rewardImage.Get()) {
        image->set_sprite(sprite);
        if (sprite != nullptr) {
            image->SetNativeSize();
        }
    }
    _whenClaimed = std::move(whenClaimed);
    CheckState();
}

// Changes the stored state without redrawing; SetState does both. The demotion to Locked touches
// CanClaimable alone, so a cell that cannot be granted still accepts Claimed or BlockedByPremium.
void GamerRoadItem::set_CurrentState(GamerRoadItemState state) {
    _currentState =
        !_grantable && state == GamerRoadItemState::CanClaimable ? GamerRoadItemState::Locked : state;
}

void GamerRoadItem::SetState(GamerRoadItemState state) {
    set_CurrentState(state);
    CheckState();
}

// Can be called repeatedly, since every visual is derived afresh from the state. For example,
// Claimed gives tick on, lock off, button off, passive background and alpha 0.5, while
// BlockedByPremium gives the lock and a disabled button but keeps the active background and full
// alpha.
void GamerRoadItem::CheckState() {
    const GamerRoadItemState state = _currentState;
    const bool               claimable = state == GamerRoadItemState::CanClaimable;
    const bool dimmed = state == GamerRoadItemState::Locked || state == GamerRoadItemState::Claimed;
    if (Engine::Image* const tick = tickImage.Get()) {
        tick->gameObject()->SetActive(state == GamerRoadItemState::Claimed);
    }
    SetShown(lockImage.Get(),
             state == GamerRoadItemState::Locked || state == GamerRoadItemState::BlockedByPremium);
    // Stopped before the state is looked at: a redraw of a claimable cell then replaces the turn
    // instead of adding a second one, and a cell that is no longer claimable stops turning.
    _glowTurn.Kill();
    if (Engine::GameObject* const light = glow.Get()) {
        light->SetActive(claimable);
        if (claimable) {
            _glowTurn = Extensions::Animations::InfiniteLinearFastRotate(
                light->transform(), glm::vec3(0, 0, 360), GlowTurnSeconds);
        }
    }
    if (Engine::Button* const button = itemClaimButton.Get()) {
        button->set_interactable(claimable);
    }
    SetShown(buttonImageObj.Get(), claimable);
    if (Engine::Image* const background = backgroundImage.Get()) {
        background->set_sprite(dimmed ? passiveBg : activeBg);
    }
    const float alpha = dimmed ? PassiveAlpha : 1.0f;
    Extensions::UIExtensions::SetAlpha(rewardImage.Get(), alpha);
    Extensions::UIExtensions::SetAlpha(itemDescription.Get(), alpha);
}

void GamerRoadItem::ClaimRewardButton() {
    ClaimRewardButtonAsync().Forget();
}

Engine::Task<void> GamerRoadItem::ClaimRewardButtonAsync() {
    GamerRoad* const road = _gamerRoad.Get();
    // The state test also absorbs a second press: the first one has already set Claimed, even
    // while its animations are still running.
    if (_currentState != GamerRoadItemState::CanClaimable || road == nullptr || !road->IsNextToClaim(this)) {
        co_return;
    }
    Scripts::Core::UI::AbstractPopup::PlayPopupSound(Scripts::Core::UI::AbstractPopup::ButtonClickSound);
    // Not awaited, so the save need not wait for flights and pauses of a second or more. The save
    // must stay below this line, because ClaimReward runs the row's claim step, which raises the
    // track's count, ahead of its first wait.
    ClaimReward(true).Forget();
    road->SaveData();
    co_await Engine::Owned(this, road->RefreshRewards());
    // The road is looked up again because the popup may have been destroyed during the refresh,
    // which would leave the earlier pointer dangling.
    if (GamerRoad* const live = _gamerRoad.Get()) {
        live->CheckAllButtonState();
    }
}

// Tests nothing itself: the caller must have checked the state and the row order, as a second call
// would count and grant the reward again. The tick effect comes last, so it waits for the pauses
// of the reward's kind, and a grant that throws skips it.
Engine::Task<void> GamerRoadItem::ClaimReward(bool selfClaim) {
    SetState(GamerRoadItemState::Claimed);
    if (_whenClaimed) {
        _whenClaimed();
    }
    co_await Engine::Owned(this, CheckRewardTypes(selfClaim));
    TickAnimation();
}

Engine::Task<void> GamerRoadItem::Wait(int64_t ms) {
    // The token ends the delay when the cell is destroyed, so no wait outlives its owner.
    co_await Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
}

Engine::Task<void> GamerRoadItem::CheckRewardTypes(bool selfClaim) {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    // The pauses in the cases set how long ClaimReward holds back the tick, and with it whoever
    // awaits the claim.
    switch (_rewardItemData.rewardType) {
    case GamerRoadRewardType::Gem:
    case GamerRoadRewardType::PlayerCoin: {
        const bool gems = _rewardItemData.rewardType == GamerRoadRewardType::Gem;
        if (wallet == nullptr) {
            Engine::Debug::LogError("GamerRoadItem found no CurrencyManager; the reward was not granted.");
        } else if (gems) {
            // The wallet is credited in full before the icons fly, so the amount does not depend
            // on the animation finishing.
            wallet->GrantGem(_rewardItemData.rewardAmount);
        } else {
            wallet->GrantPlayerCoin(_rewardItemData.rewardAmount);
        }
        if (selfClaim) {
            co_await Engine::Owned(this, CurrencyFlight(gems));
        }
        // Applies to a claim-all too, where no icons fly; an own claim adds this 1.25 seconds to
        // the time of the flight.
        co_await Engine::Owned(this, Wait(CurrencyWaitMs));
        break;
    }
    case GamerRoadRewardType::MagnetBooster:
    case GamerRoadRewardType::HoverboardBooster: {
        const bool magnet = _rewardItemData.rewardType == GamerRoadRewardType::MagnetBooster;
        const General::GameManager* const host = General::GameManager::Instance();
        Managers::BoosterManager* const   boosters =
            host != nullptr ? host->GetSystem<Managers::BoosterManager>() : nullptr;
        if (boosters == nullptr) {
            Engine::Debug::LogError(
                "GamerRoadItem found no BoosterManager; the booster reward was not granted.");
        } else if (magnet) {
            boosters->SpawnBoosterForRewards(BoosterType::Magnet, timeAddedToMagnet,
                                             magnetRewardEffectAmount);
        } else {
            boosters->SpawnBoosterForRewards(BoosterType::Hoverboard, timeAddedToHoverboard,
                                             hoverboardRewardEffectAmount);
        }
        co_await Engine::Owned(this, Wait(BoosterWaitMs));
        break;
    }
    case GamerRoadRewardType::PlayerSkin:
        CollectFlight();
        RaiseReward();
        co_await Engine::Owned(this, Wait(EffectWaitMs));
        break;
    // Has no pause, so the tick follows straight after the event.
    case GamerRoadRewardType::PlayerStackCapacity:
        CollectFlight();
        RaiseReward();
        break;
    case GamerRoadRewardType::PlayerSpeed:
    case GamerRoadRewardType::HelperRobot:
    case GamerRoadRewardType::HelperRobotStackCapacity:
    case GamerRoadRewardType::HelperRobotSpeed:
        // The icon leaves first, the event follows 100 ms later and the tick 500 ms after that,
        // about 600 ms in all.
        CollectFlight();
        co_await Engine::Owned(this, Wait(EffectDelayMs));
        RaiseReward();
        co_await Engine::Owned(this, Wait(EffectWaitMs));
        break;
    // Init keeps unknown kinds from becoming claimable, so this is reached by a direct call on
    // such a cell or by a kind added to KnownType's range without a case here.
    default:
        throw Engine::ArgumentOutOfRangeException(
            fmt::format("GamerRoadItem: reward type {} is none of the gamer road's.",
                        static_cast<int32_t>(_rewardItemData.rewardType)));
    }
}

void GamerRoadItem::RaiseReward() const {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(GamerRoadRewardEvent, _rewardItemData);
    }
}

// Starts the flight and returns at once; callers set their own pauses. What flies is a copy under
// a separate parent, so the cell's own reward image stays in place.
void GamerRoadItem::CollectFlight() {
    General::GameAssets* const      assets = General::GameAssets::Instance();
    const Engine::GameObject* const iconTemplate =
        assets != nullptr ? assets->bigIconTemplate.Get() : nullptr;
    Engine::Transform* const       parent = assets != nullptr ? assets->imageTempParent.Get() : nullptr;
    const Engine::Transform* const target = assets != nullptr ? assets->offScreenTransform.Get() : nullptr;
    const Engine::Image* const     image = rewardImage.Get();
    if (iconTemplate == nullptr || parent == nullptr || target == nullptr || image == nullptr) {
        return;  // the reward is taken all the same; only its icon does not fly
    }
    Engine::GameObject* const copy = Engine::Instantiate(iconTemplate, parent, false);
    copy->SetActive(true);
    Engine::Image* const icon = copy->GetComponent<Engine::Image>();
    if (icon == nullptr) {
        // Without an Image there is no flight whose callback would remove the copy, so it is
        // destroyed here.
        Engine::Destroy(copy);
        return;
    }
    // Places the copy over the cell's image, so the icon seems to lift off from the cell.
    copy->transform()->set_position(image->transform()->position());
    const Engine::Ref<Engine::GameObject> flying(copy);
    // The callback captures a reference to the copy and not the cell, so it can clean up after the
    // cell is gone, and it does nothing if the copy was destroyed earlier.
    Extensions::Animations::CreateImage(icon, image->sprite(), target->position(), [flying]() {
        if (Engine::GameObject* const landed = flying.Get()) {
            Engine::Destroy(landed);
        }
    });
}

Engine::Task<void> GamerRoadItem::CurrencyFlight(bool gems) {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Transform* const   target =
        assets == nullptr ? nullptr : (gems ? assets->gemResource.Get() : assets->playerCoinResource.Get());
    const Engine::Image* const image = rewardImage.Get();
    // Caps the icons, not the reward: 250 gems fly as 10 icons and 3 gems as 3. An amount of zero
    // or less gives no flight.
    const int32_t              count = std::min(_rewardItemData.rewardAmount, MaxFlyIcons);
    if (target == nullptr || image == nullptr || count <= 0) {
        co_return;
    }
    FlyAnimationUIData data = FlyAnimationUIData(image->transform()->position(), target->position(),
                                                 gems ? PoolType::GemUI : PoolType::PlayerCoinUI, count,
                                                 kFlyStartScale, kFlyMidScale, kFlyTargetScale)
                                  .SetHaptics(HapticType::Light, HapticType::Rigid);
    co_await Engine::Owned(this, _flyAnimation->DisperseFromUICordinateWithScaleAsync(std::move(data)));
}

void GamerRoadItem::TickAnimation() {
    Engine::Image* const tick = tickImage.Get();
    if (tick == nullptr) {
        return;
    }
    // SetState has already made the tick visible, so it is shrunk to nothing first and the growth
    // starts from zero.
    tick->transform()->set_localScale(glm::vec3(0.0f));
    tick->gameObject()->SetActive(true);
    Scripts::Core::UI::AbstractPopup::PlayPopupSound(ClaimSound);
    PlayHaptic(HapticType::Light);
    // Grows to 1.5 times the normal size, with OutBack swinging slightly past that, then shrinks
    // back to 1.0.
    Tweening::DOScale(tick->transform(), 1.5f, kTickGrowSeconds)
        .SetEase(Tweening::Ease::OutBack)
        .OnComplete([mark = Engine::Ref<Engine::Image>(tick)] {
            // The image may have been destroyed during the 0.3 seconds of growth, so it is looked
            // up again before the second tween.
            if (Engine::Image* const alive = mark.Get()) {
                Tweening::DOScale(alive->transform(), 1.0f, kTickSettleSeconds);
            }
        });
}

}  // namespace QuorVella

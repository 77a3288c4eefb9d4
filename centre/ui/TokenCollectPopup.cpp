/*
 * Offers the player the cash value of uncollected tokens, to be claimed free, for a video or for
 * gems. ShouldOpen measures the floor itself, while InitializeAndShowPopup also accepts a value
 * from its caller; both leave the amount in _lastTokensTotalValue. Every claim ends in
 * RewardOnClaim, which flies the icons, grants the cash and hides the popup. _awaitingClose marks
 * an unanswered offer, _isClaiming a payout in progress and _claimingByVideo a requested video,
 * and the button handlers rely on these flags. Video allowances are kept per popup type in
 * PlayerPrefs.
 */
#include "centre/ui/TokenCollectPopup.h"

#include "centre/tokens/TokenManager.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "foundation/utils/SceneRefs.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/AdsManager.h"
#include "shop/Store.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace Quorvella::UI {

ENGINE_REGISTER_COMPONENT(TokenCollectPopup);

namespace {

using QuorVella::Utils::SetActive;
using QuorVella::Utils::SetText;

// LoadAdData walks this list, so a type missing here would start from the default allowance in
// every session instead of its stored one.
constexpr TokenCollectPopupType kTypes[] = {TokenCollectPopupType::LostEarnings,
                                            TokenCollectPopupType::LeaveBehind};

constexpr uint64_t kKindShift = 62;
// The low 62 bits hold the ticks and the two bits above them the kind.
constexpr uint64_t kTicksMask = (uint64_t{1} << kKindShift) - 1;
constexpr uint64_t kUtcKind = 1;

}  // namespace

// The names become part of the PlayerPrefs keys: changing one orphans the stored views and lock.
// Any value other than LeaveBehind yields "LostEarnings" and so shares its keys.
const char* TokenCollectPopupTypeName(TokenCollectPopupType type) {
    return type == TokenCollectPopupType::LeaveBehind ? "LeaveBehind" : "LostEarnings";
}

void TokenCollectPopupData::Reflect(Engine::Fields& fields) {
    fields.Field("tokenCollectPopupType", tokenCollectPopupType);
    fields.Field("header", header);
    fields.Field("description", description);
}

void TokenCollectPopup::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("tokenManager", tokenManager);
    fields.Field("earnedCashValueText", earnedCashValueText);
    fields.Field("gemCostText", gemCostText);
    fields.Field("loseItGroup", loseItGroup);
    fields.Field("closeAreaButton", closeAreaButton);
    fields.Field("freeButton", freeButton);
    fields.Field("gemButton", gemButton);
    fields.Field("cashIconTransform", cashIconTransform);
    fields.Field("adsButton", adsButton);
    fields.Field("remainingAdViewsText", remainingAdViewsText);
    fields.Field("adsButtonTimerText", adsButtonTimerText);
    fields.Field("adsButtonTimerContent", adsButtonTimerContent);
    fields.Field("adsButtonClaimContent", adsButtonClaimContent);
    fields.Field("popupDataList", popupDataList);
    fields.Field("animationObjects", animationObjects);
}

// The key carries no popup type, so the free first claim exists once for both kinds of offer
// together.
std::string TokenCollectPopup::FirstTimeKey() {
    return std::string(Id) + FirstTimePopupKey;
}

std::string TokenCollectPopup::AdViewsKey(TokenCollectPopupType type) {
    return std::string(AdViewsKeyPrefix) + TokenCollectPopupTypeName(type);
}

std::string TokenCollectPopup::AdResetTimeKey(TokenCollectPopupType type) {
    return std::string(AdResetTimeKeyPrefix) + TokenCollectPopupTypeName(type);
}

// Packs kind and ticks into one number: 5 ticks in UTC become 2^62 + 5, while 5 ticks of any other
// kind stay 5. ParseResetTime is the inverse and must keep the same layout.
int64_t TokenCollectPopup::ToBinary(Engine::DateTime time) {
    const uint64_t kind = time.Kind() == Engine::DateTimeKind::Utc ? kUtcKind : 0;
    return static_cast<int64_t>((kind << kKindShift) | static_cast<uint64_t>(time.Ticks()));
}

std::optional<Engine::DateTime> TokenCollectPopup::ParseResetTime(std::string_view text) {
    int64_t     raw = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, raw);
    // The whole text has to be one number. An empty string fails with an error, and "12x" stops
    // before its end; both give nullopt.
    if (error != std::errc() || at != end) {
        return std::nullopt;
    }
    const uint64_t bits = static_cast<uint64_t>(raw);
    // The shift is done on the unsigned value, so a negative number shows up as kind 2 or 3 and is
    // refused below.
    const uint64_t kind = bits >> kKindShift;
    const int64_t  ticks = static_cast<int64_t>(bits & kTicksMask);
    // Only unspecified and UTC times are ever written; a local time's bits mean another clock.
    if (kind > kUtcKind || ticks > Engine::DateTime::MaxTicks) {
        return std::nullopt;
    }
    return Engine::DateTime(ticks,
                            kind == kUtcKind ? Engine::DateTimeKind::Utc : Engine::DateTimeKind::Unspecified);
}

// One icon per full 100 of cash: 99 gives none, 250 gives two, and large sums stop at
// MaxCashIcons.
int32_t TokenCollectPopup::CashIconCount(int32_t value) {
    return std::clamp(value / 100, 0, MaxCashIcons);
}

// Seconds are cut, not rounded: 1 hour, 5 minutes and 59 seconds reads "01H 05M".
std::string TokenCollectPopup::FormatLock(Engine::TimeSpan left) {
    return fmt::format("{:02}H {:02}M", left.Hours(), left.Minutes());
}

void TokenCollectPopup::Awake() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(RewardAdsEvent, this);
        // Set only if the bus existed, so OnDestroy removes just a registration that was really
        // made.
        _isListening = true;
    }
    LoadAdData();
}

void TokenCollectPopup::OnDestroy() {
    if (_isListening) {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->RemoveListener(RewardAdsEvent, this);
        }
        _isListening = false;
    }
    // An offer that dies with its popup no longer counts as open.
    _awaitingClose = false;
    AbstractPopup::OnDestroy();
}

void TokenCollectPopup::LoadAdData() {
    // Both Awake and InitializeAndShowPopup call this. Whichever comes first loads, and the later
    // call must not overwrite views already spent in memory.
    if (_isAdDataLoaded) {
        return;
    }
    _isAdDataLoaded = true;
    for (const TokenCollectPopupType type : kTypes) {
        AdViewData data;
        // The videos left before the lock: more than the lock allows (a damaged store) is held to it.
        data.remainingAdViews =
            Engine::PlayerPrefs::GetIntWithin(AdViewsKey(type), DefaultAdViews, 0, DefaultAdViews);
        const std::string key = AdResetTimeKey(type);
        if (Engine::PlayerPrefs::HasKey(key)) {
            const std::string                     text = Engine::PlayerPrefs::GetString(key);
            const std::optional<Engine::DateTime> end = ParseResetTime(text);
            if (end.has_value()) {
                data.ADResetTime = *end;
            } else {
                Engine::Debug::LogWarning(fmt::format("TokenCollectPopup: \"{}\" holds \"{}\", which is no "
                                                      "stored date; the lock is taken as ended.",
                                                      key, text));
            }
        }
        _adViewData.Set(type, data);
    }
}

void TokenCollectPopup::SaveAdData() {
    for (const auto& [type, data] : _adViewData) {
        Engine::PlayerPrefs::SetInt(AdViewsKey(type), data.remainingAdViews);
        Engine::PlayerPrefs::SetString(AdResetTimeKey(type), std::to_string(ToBinary(data.ADResetTime)));
    }
    Engine::PlayerPrefs::Save();
}

// The reference set on the popup takes precedence; the GameManager's system is the fallback. The
// result can be null, and callers check it.
QuorVella::TokenManager* TokenCollectPopup::Registry() const {
    if (QuorVella::TokenManager* const registry = tokenManager.Get()) {
        return registry;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<QuorVella::TokenManager>() : nullptr;
}

Engine::Task<void> TokenCollectPopup::ShouldOpen(TokenCollectPopupType type) {
    const QuorVella::TokenManager* const registry = Registry();
    if (registry == nullptr) {
        Engine::Debug::LogWarning(
            "TokenCollectPopup found no TokenManager; nothing left on the floor is offered.");
        co_return;
    }
    // An offer already queued or on show is answered first; it is not queued twice.
    if (!_awaitingClose) {
        _lastTokensTotalValue = registry->GetLastTokensTotalValue();
        if (_lastTokensTotalValue < MinRequiredCashValue) {
            co_return;
        }
        // The 0 tells InitializeAndShowPopup to keep the value measured just above.
        co_await Engine::Owned(this, InitializeAndShowPopup(type, 0));
    }
    // The caller goes on (to the saga map) only once the offer has been answered.
    while (_awaitingClose) {
        co_await Engine::Owned(this, Engine::Delay(CloseCheckMs, destroyCancellationToken()));
    }
}

Engine::Task<void> TokenCollectPopup::InitializeAndShowPopup(TokenCollectPopupType type,
                                                             int32_t               lastTokenValue) {
    LoadAdData();
    _currentPopupType = type;
    // A positive argument replaces the stored amount, as for an offer whose value comes from an
    // earlier session; zero or less leaves it.
    if (lastTokenValue > 0) {
        _lastTokensTotalValue = lastTokenValue;
    }
    QuorVella::CentreRunCounters::Current().lostEarningsOffered = _lastTokensTotalValue;
    SetText(earnedCashValueText, std::to_string(_lastTokensTotalValue));
    SetText(gemCostText, std::to_string(GemCost));
    for (const TokenCollectPopupData& data : popupDataList) {
        const bool current = data.tokenCollectPopupType == type;
        SetActive(data.header, current);
        SetActive(data.description, current);
    }
    if (!_adViewData.ContainsKey(type)) {
        _adViewData.Set(type, AdViewData{DefaultAdViews, Engine::DateTime::MinValue});
    }
    // The order matters: an expired lock is lifted first, so the button state and the number of
    // views below already show the renewed allowance.
    CheckAndResetAdButton();
    UpdateAdButtonState();
    SetText(remainingAdViewsText, std::to_string(_adViewData.At(type).remainingAdViews));

    // AnimateAsync writes this key once the first offer has appeared. Until then the free button
    // is shown alone, afterwards the video and gem buttons take its place.
    const bool firstTime = !Engine::PlayerPrefs::HasKey(FirstTimeKey());
    SetActive(freeButton, firstTime);
    if (Engine::Button* const button = adsButton.Get()) {
        button->gameObject()->SetActive(!firstTime);
    }
    SetActive(gemButton, !firstTime);
    _claimingByVideo = false;
    // Set before TriggerShow, so the offer already counts as open while it waits in the queue and
    // ShouldOpen neither queues it twice nor returns early.
    _awaitingClose = true;
    TriggerShow();
    co_return;
}

// The lock depends on time alone: the button is free from the very moment of ADResetTime, and also
// for a type that has no data yet.
bool TokenCollectPopup::IsAdButtonActive() const {
    const AdViewData* const data = _adViewData.Find(_currentPopupType);
    return data == nullptr || Engine::DateTime::UtcNow() >= data->ADResetTime;
}

void TokenCollectPopup::CheckAndResetAdButton() {
    AdViewData* const data = _adViewData.Find(_currentPopupType);
    // The allowance is renewed only when it is used up and the lock has run out. With views left
    // there is nothing to restore, so a partly used allowance stays as it is.
    if (data == nullptr || Engine::DateTime::UtcNow() < data->ADResetTime || data->remainingAdViews >= 1) {
        return;
    }
    data->remainingAdViews = DefaultAdViews;
    data->ADResetTime = Engine::DateTime::MinValue;
    SaveAdData();
}

void TokenCollectPopup::UpdateAdButtonState() {
    const AdViewData* const data = _adViewData.Find(_currentPopupType);
    if (data == nullptr) {
        return;
    }
    const bool active = IsAdButtonActive();
    SetActive(adsButtonTimerContent, !active);
    SetActive(adsButtonClaimContent, active);
    if (Engine::Button* const button = adsButton.Get()) {
        button->set_interactable(active);
    }
    if (!active) {
        SetText(adsButtonTimerText, FormatLock(data->ADResetTime - Engine::DateTime::UtcNow()));
    }
}

// Buttons arrive here by name; a name not listed does nothing.
void TokenCollectPopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "FreeClaimButton") {
        FreeClaimButton();
    } else if (method == "AdsClaimButton") {
        AdsClaimButton();
    } else if (method == "GemClaimButton") {
        GemClaimButton();
    } else if (method == "CloseButton") {
        CloseButton();
    }
}

void TokenCollectPopup::FreeClaimButton() {
    // The first flag stops a second tap while the cash is still flying, the second a tap on a
    // popup whose offer is already answered. Both would otherwise pay the same amount again.
    if (_isClaiming || !_awaitingClose) {
        return;
    }
    ButtonSoundPlay();
    RewardOnClaim("Free").Forget();
}

void TokenCollectPopup::AdsClaimButton() {
    if (!IsAdButtonActive() || _isClaiming || !_awaitingClose) {
        return;
    }
    ButtonSoundPlay();
    // The video is the advertisement manager's; its reward comes back as "RewardAdsEvent" with
    // "TokenCollectPopup", and only then is the view spent.
    _claimingByVideo = true;
    if (QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance()) {
        ads->Reward(Id);
    }
}

void TokenCollectPopup::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    // The pointer form of any_cast gives null for a payload that is not a std::string, so foreign
    // event data is ignored without an exception.
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    // Rewards for other placements, or for a video this offer did not ask for, are dropped here.
    if (placement == nullptr || *placement != Id || !_claimingByVideo || !_awaitingClose || _isClaiming) {
        return;
    }
    // Cleared before paying, so a repeated event for the same video fails the check above.
    _claimingByVideo = false;
    WhenAdRewarded();
}

void TokenCollectPopup::WhenAdRewarded() {
    AdViewData* const data = _adViewData.Find(_currentPopupType);
    if (data != nullptr) {
        // With one view left, 1 - 1 = 0 starts the lock, counted from now; with two left only the
        // number falls to 1 and the button stays usable.
        if (data->remainingAdViews - 1 <= 0) {
            data->ADResetTime = Engine::DateTime::UtcNow().AddHours(AdResetTimeHours);
        }
        data->remainingAdViews = std::max(0, data->remainingAdViews - 1);
        // Saved before the cash flies, so the spent view and the lock are stored even if the popup
        // ends during the animation.
        SaveAdData();
        UpdateAdButtonState();
        SetText(remainingAdViewsText, std::to_string(data->remainingAdViews));
    }
    RewardOnClaim("RewardedVideo").Forget();
}

void TokenCollectPopup::GemClaimButton() {
    if (_isClaiming || !_awaitingClose) {
        return;
    }
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    if (wallet == nullptr) {
        return;
    }
    // Short of gems the shop opens at its gems above this popup, which shows again when it closes.
    if (!wallet->HasEnoughGem(GemCost, false)) {
        QuorVella::Scripts::Core::UI::Store::ShowSceneShop(QuorVella::Scripts::Core::UI::Store::GemsCategory);
        return;
    }
    // The payment decides: if the wallet refuses it at this point, no claim starts.
    if (!wallet->ConsumeGem(GemCost)) {
        return;
    }
    ButtonSoundPlay();
    RewardOnClaim("Gem").Forget();
}

void TokenCollectPopup::CloseButton() {
    // During a payout the popup may not be closed by hand; RewardOnClaim hides it itself.
    if (_isClaiming) {
        return;
    }
    ButtonSoundPlay();
    // Declining also cancels the claim by video, so a reward that arrives afterwards pays nothing.
    _claimingByVideo = false;
    TriggerHide();
}

Engine::Task<void> TokenCollectPopup::RewardOnClaim(std::string claimType) {
    // Stays set until the last line, so the buttons are dead for the whole payout. After the
    // animation nothing is awaited, so granting, hiding and resetting run through in one go.
    _isClaiming = true;
    co_await Engine::Owned(this, MoneyAnimationAsync());
    if (QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance()) {
        wallet->GrantCash(_lastTokensTotalValue);
    } else {
        Engine::Debug::LogError(
            "TokenCollectPopup found no CurrencyManager; the claimed cash was not granted.");
    }
    TriggerHide();
    // In this case the amount was measured from tokens still lying on the floor. They are cleared
    // once paid for, or the player could pick up the same cash again.
    if (_currentPopupType == TokenCollectPopupType::LeaveBehind) {
        if (QuorVella::TokenManager* const registry = Registry()) {
            registry->RemoveAllTokenFromTokenStorage();
        }
    }
    // Only now may the amount go: the animation and the grant both read it.
    _lastTokensTotalValue = 0;
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        // Called after the grant, so the reported cash already contains the claimed amount.
        analytics->OfferClaim(std::move(claimType), Id, CustomGameAnalyticsSystem::DayState(),
                              CustomGameAnalyticsSystem::WalletCash(),
                              CustomGameAnalyticsSystem::WalletGems(),
                              CustomGameAnalyticsSystem::CurrentMapId());
    }
    _isClaiming = false;
}

Engine::Task<void> TokenCollectPopup::MoneyAnimationAsync() {
    const int32_t count = CashIconCount(_lastTokensTotalValue);
    if (count <= 0) {
        co_return;
    }
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Transform* const   target = assets != nullptr ? assets->cashResource.Get() : nullptr;
    const Engine::Transform* const   start = cashIconTransform.Get();
    if (target == nullptr || start == nullptr) {
        Engine::Debug::LogWarning(
            "TokenCollectPopup flies no cash icons: set its cashIconTransform and GameAssets.cashResource.");
        co_return;
    }
    // Kept as a member and reused, so the animation object stays alive while this coroutine waits
    // for it.
    if (_flyAnimation == nullptr) {
        _flyAnimation = std::make_unique<QuorVella::UIFlyAnimation>();
    }
    using QuorVella::Systems::Haptic::HapticType;
    QuorVella::FlyAnimationUIData data =
        QuorVella::FlyAnimationUIData(start->position(), target->position(),
                                      Quorvella::Systems::Pool::PoolType::CashUI, count, 1.5f, 2.0f, 1.2f)
            .SetHaptics(HapticType::Light, HapticType::Rigid);
    // The cash is granted even when the icons cannot fly; only the popup's own end stops the claim.
    try {
        co_await Engine::Owned(this, _flyAnimation->DisperseFromUICordinateWithScaleAsync(std::move(data)));
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation from elsewhere is swallowed and the claim goes on to the grant. Only if
        // the popup itself is being destroyed does it travel up and end RewardOnClaim.
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("TokenCollectPopup: the cash icons did not fly: ") +
                                error.what());
    }
}

void TokenCollectPopup::Show() {
    // Each showing gets its own number, by which an AnimateAsync left over from an earlier showing
    // notices that it is out of date.
    ++_showCount;
    // Runs before the base class shows the popup, so the parts start from scale zero instead of
    // flashing at the size the last showing left.
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
}

void TokenCollectPopup::Hide() {
    // Covered by a popup of higher priority (the gem shop) the offer stays open, still awaited: the
    // queue shows it again when that one closes.
    if (!IsWaitingInQueue()) {
        _awaitingClose = false;
        _claimingByVideo = false;
    }
    AbstractPopup::Hide();
}

void TokenCollectPopup::ResetAnimation() {
    for (const Engine::Ref<Engine::Transform>& part : animationObjects) {
        if (Engine::Transform* const transform = part.Get()) {
            // A tween still running would write its own scale over the zero set next; the same
            // holds for the group's fade below.
            Tweening::DOKill(transform);
            transform->set_localScale(glm::vec3(0.0f));
        }
    }
    if (Engine::Button* const area = closeAreaButton.Get()) {
        // The decline controls stay dead until AnimateAsync enables them at its end, so an early
        // tap cannot dismiss the offer.
        area->set_interactable(false);
    }
    if (Engine::CanvasGroup* const group = loseItGroup.Get()) {
        Tweening::DOKill(group);
        group->set_alpha(0.0f);
        group->set_interactable(false);
    }
}

void TokenCollectPopup::Animate() {
    AnimateAsync().Forget();
}

Engine::Task<void> TokenCollectPopup::AnimateAsync() {
    const uint64_t showing = _showCount;
    PlayPopupSound(SpecialOffersSound);
    const Engine::CancellationToken lifetime = destroyCancellationToken();
    for (size_t i = 0; i < animationObjects.size(); ++i) {
        // The first part pops in at once, each later one after a pause of PopInIntervalMs.
        if (i > 0) {
            co_await Engine::Owned(this, Engine::Delay(PopInIntervalMs, lifetime));
        }
        if (Engine::Transform* const part = animationObjects[i].Get()) {
            Tweening::DOScale(part, 1.0f, PopInSeconds).SetEase(Tweening::Ease::OutBack);
        }
    }
    // The key is written this late because InitializeAndShowPopup reads it to choose the buttons.
    // Returning here leaves the decline group hidden and the close area disabled.
    if (!Engine::PlayerPrefs::HasKey(FirstTimeKey())) {
        // The first offer ever can only be answered with the free claim.
        Engine::PlayerPrefs::SetInt(FirstTimeKey(), 1);
        Engine::PlayerPrefs::Save();
        co_return;
    }
    co_await Engine::Owned(this, Engine::Delay(DeclineDelayMs, lifetime));
    Engine::CanvasGroup* group = loseItGroup.Get();
    // A newer showing may have reset the group during the wait; this older run must then not fade
    // it in ahead of time.
    if (showing != _showCount || group == nullptr) {
        co_return;
    }
    Tweening::Tweener fade = Tweening::DOFade(group, 1.0f, DeclineFadeSeconds);
    co_await Engine::Owned(this, fade.AsyncWaitForCompletion());
    if (showing != _showCount) {
        co_return;
    }
    // Fetched again because the group may have been destroyed during the fade, which would leave
    // the earlier pointer dangling.
    if ((group = loseItGroup.Get()) != nullptr) {
        group->set_interactable(true);
    }
    if (Engine::Button* const area = closeAreaButton.Get()) {
        area->set_interactable(true);
    }
}

}  // namespace Quorvella::UI

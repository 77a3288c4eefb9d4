/*
 * Runs the interstitial and rewarded units of the ads mediation from one manager that lives on
 * across map scenes. Awake reads the configuration and waits for the inventory; Initialize then
 * subscribes to the callbacks and starts the loads, and from there the callbacks drive the cycle
 * of load, show, hide and load again. Interstitials come from a countdown or from the day and
 * night calls. Both units share _lastAdsTime, which spaces the interstitials, and the retry
 * counter. A rewarded show stays pending until it is settled as paid or unpaid.
 */
#include "shop/AdsManager.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/ISceneSystem.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EnergiesSystem.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <exception>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(AdsManager);

Engine::Ref<AdsManager> AdsManager::s_instance;

namespace {

using Inventory = Quorvella::Systems::Inventory::InventoryManager;

// Uses the kit's logger while a coordinator exists and falls back to the engine's log otherwise,
// so the message is written either way.
void LogKitError(const std::string& message) {
    if (MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        coordinator->Container()->Logger().Write(MetaKit::LogSeverity::Error, message);
        return;
    }
    Engine::Debug::LogError(message);
}

// Each callback of a unit is reported with its state; only the two failures carry a message.
void ReportLifecycle(bool interstitial, const std::string& adUnitId, const char* state,
                     const std::string& errorInfo = AdsManager::NoErrorInfo) {
    // When no analytics system is found the report is simply dropped, here and in the helpers
    // below; the ad flow goes on the same without it.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        if (interstitial) {
            analytics->InterstitialLifecycle(adUnitId, state, errorInfo);
        } else {
            analytics->RVLifecycle(adUnitId, state, errorInfo);
        }
    }
}

void ReportStart(const char* adType) {
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->AdsStart(adType, CustomGameAnalyticsSystem::CurrentMapId(),
                            CustomGameAnalyticsSystem::NowMs());
    }
}

void ReportReturned() {
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->AdsReturned(CustomGameAnalyticsSystem::NowMs());
    }
}

void ReportImpression(const std::string& adUnitId, const Sdk::AdInfo& info) {
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        // The revenue is passed on as the mediation gives it, under a fixed currency code and with
        // no conversion.
        analytics->AdImpression(info.AdFormat, info.NetworkName, AdsManager::AdPlatformName, adUnitId, "USD",
                                info.Revenue, info.Placement);
    }
}

}  // namespace

// Gives null until an Awake has registered a manager, and again after that manager's OnDestroy, so
// callers have to test the result.
AdsManager* AdsManager::Instance() {
    return s_instance.Get();
}

// Doubles the wait with each failure: a count of 1 gives 2 seconds and a count of 3 gives 8, as
// long as MaxRetryExponent allows it. Counts above the cap keep the longest wait, and a negative
// count is treated as 0, which gives 1 second.
float AdsManager::RetryDelaySeconds(int retryCount) {
    return std::ldexp(1.0f, std::clamp(retryCount, 0, MaxRetryExponent));
}

void AdsManager::Reflect(Engine::Fields& /*fields*/) {}

General::GameManager* AdsManager::Host() {
    return General::GameManager::Instance();
}

// Ad intervals are measured on this engine clock, while the energy windows in CheckNoAdsEnergy use
// UTC seconds of the wall clock. The two must not be mixed.
float AdsManager::Now() const {
    return Engine::Time::time();
}

// The first interval applies until FirstIntersitialShowed clears the flag. The value can therefore
// change during a running countdown, which is why callers ask for it again and do not keep it.
float AdsManager::InterstitialInterval() const {
    const AdsConfig::InterstitialConfig& config = adsConfig.data.interstitialConfig;
    return _isFirstInterstitial ? config.firstInterval : config.interval;
}

// Asks the current scene's inventory each time, so an item gained during play counts from the next
// load or show. A missing host or inventory counts as not owning the item.
bool AdsManager::HasNoAdsItem() const {
    const General::GameManager* const host = Host();
    const Inventory* const            inventory = host != nullptr ? host->GetSystem<Inventory>() : nullptr;
    return inventory != nullptr && inventory->HasItem(NoAdsItemId);
}

// Between 0 and 2: each unit holds at most one pause, however often it is displayed.
int32_t AdsManager::PauseCount() const {
    return (_interstitialHeld.pause ? 1 : 0) + (_rewardedHeld.pause ? 1 : 0);
}

int32_t AdsManager::JoystickRequestCount() const {
    return (_interstitialHeld.joystick ? 1 : 0) + (_rewardedHeld.joystick ? 1 : 0);
}

void AdsManager::Awake() {
    if (AdsManager* const live = s_instance.Get(); live != nullptr && live != this) {
        // The manager of an earlier map scene goes on; this one only goes away.
        Engine::Destroy(gameObject());
        return;
    }
    s_instance = Engine::Ref<AdsManager>(this);
    // A duplicate that returned above never gets this mark, so its OnEnable subscribes nothing and
    // its OnDestroy leaves the live manager's reference in place.
    _isRegistered = true;
    Engine::DontDestroyOnLoad(gameObject());

    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<RemoteConfigSystem> remoteConfig =
        coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
    std::optional<RCData<AdsConfig>> record;
    if (remoteConfig != nullptr) {
        record = remoteConfig->GetData<AdsConfig>(AdsConfigKey);
    }
    // Without a record adsConfig keeps its initial values and the setup goes on, so rewarded
    // videos still work.
    if (record) {
        adsConfig = *record;
    } else {
        Engine::Debug::LogError(
            "AdsManager found no \"AdsConfig\" record (no remote configuration, or no local default): "
            "no interstitial is shown by day, at night or by interval.");
    }

    _energiesSystem = coordinator != nullptr ? coordinator->GetSystem<MetaKit::EnergiesSystem>() : nullptr;
    if (_energiesSystem != nullptr) {
        // The subscription checks at once and again after every refresh of the energies.
        _energiesSubscription = _energiesSystem->Subscribe(
            [this](MetaKit::EnergiesSystem& /*energies*/) { CheckNoAdsEnergy(); }, LifetimeToken());
    } else {
        Engine::Debug::LogWarning("AdsManager found no kit energies: the no-ads energy is not checked.");
        // With no energies system this call just sets hasNoAdsEnergy to false.
        CheckNoAdsEnergy();
    }

    General::GameManager* const host = Host();
    Inventory* const            inventory = host != nullptr ? host->GetSystem<Inventory>() : nullptr;
    if (inventory == nullptr) {
        Engine::Debug::LogError(
            "AdsManager found no inventory manager on the scene's host: place it after the GameManager of a "
            "map scene. No advertisement is loaded.");
        return;
    }
    if (inventory->IsInitialized()) {
        Initialize(inventory);
        return;
    }
    // The inventory offers a single callback slot. Whatever is already in it is copied and called
    // first by the new callback; a plain assignment would silently cut off the earlier listener.
    ISceneSystem::InitializeCompleteCallback  previous = inventory->OnInitializeComplete();
    // The callback stays with the inventory and may run after this manager is gone, so it holds a
    // Ref that is tested on arrival and not a bare this.
    const Engine::Ref<AdsManager>             self(this);
    ISceneSystem::InitializeCompleteCallback& callback = inventory->OnInitializeComplete();
    callback = [previous = std::move(previous), self](ISceneSystem* system) {
        if (previous) {
            previous(system);
        }
        if (AdsManager* const manager = self.Get()) {
            manager->Initialize(system);
        }
    };
}

// Restores only the units that were initialized. If the no-ads item was owned at initialization,
// the interstitial unit never was, and it stays unsubscribed here too.
void AdsManager::OnEnable() {
    if (!_isRegistered) {
        return;
    }
    if (_interstitialTypeInitialized) {
        SubscribeInterstitialCallbacks();
    }
    if (_rewardedTypeInitialized) {
        SubscribeRewardedCallbacks();
    }
}

// The two initialized flags stay set, so OnEnable knows what to subscribe again.
void AdsManager::OnDisable() {
    UnsubscribeCallbacks();
}

void AdsManager::OnDestroy() {
    UnsubscribeCallbacks();
    _energiesSubscription.Dispose();
    // With the callbacks gone, no hide event can give these requests back. Without the releases, a
    // host that outlives the manager would keep its pause and its hidden joystick.
    ReleasePause(_interstitialHeld);
    ReleaseJoystick(_interstitialHeld);
    ReleasePause(_rewardedHeld);
    ReleaseJoystick(_rewardedHeld);
    if (_isRegistered && s_instance.Get() == this) {
        s_instance = nullptr;
    }
}

void AdsManager::Initialize(ISceneSystem* inventoryManager) {
    // Only the first call counts. A second one would restart the interstitial interval and request
    // the loads again.
    if (_isInitialized) {
        return;
    }
    _isInitialized = true;
    // A missing key reads as 0 and means that no interstitial was displayed yet;
    // FirstIntersitialShowed stores 1.
    _isFirstInterstitial = Engine::PlayerPrefs::GetInt(IsFirstInterstitialKey, 0) == 0;
    // The interval runs from here, so the countdown does not show an interstitial right at the
    // start.
    _lastAdsTime = Now();
    bool hasNoAds = false;
    try {
        // A system of another type casts to null and counts as an inventory without the item.
        const auto* const inventory = dynamic_cast<const Inventory*>(inventoryManager);
        hasNoAds = inventory != nullptr && inventory->HasItem(NoAdsItemId);
    } catch (const std::exception& error) {
        LogKitError(fmt::format("Exception was thrown with error: {0}", error.what()));
        // If the inventory cannot answer, the player is treated as not owning the item and both
        // units are set up.
        hasNoAds = false;
    }
    InitializeAdTypes(hasNoAds);
}

// Rewarded videos are set up for everyone; the no-ads item only keeps the interstitial unit from
// starting.
void AdsManager::InitializeAdTypes(bool hasNoAds) {
    InitializeRewardedAds();
    if (!hasNoAds) {
        InitializeInterstitialAds();
        _lastAdsTime = Now();
    }
}

void AdsManager::InitializeRewardedAds() {
    // Set even while the component is disabled: OnEnable reads this flag and makes up for the
    // subscription skipped below.
    _rewardedTypeInitialized = true;
    if (enabled()) {
        SubscribeRewardedCallbacks();
    }
    // The load follows the subscription so that its result finds a listener.
    LoadRewardedAd();
}

void AdsManager::InitializeInterstitialAds() {
    _interstitialTypeInitialized = true;
    if (enabled()) {
        SubscribeInterstitialCallbacks();
    }
    LoadInterstitial();
}

void AdsManager::SubscribeInterstitialCallbacks() {
    // Both the initialization and OnEnable come through here. A second set of connections would
    // run each handler twice, so a list with entries in it means the work is done.
    if (!_interstitialConnections.empty()) {
        return;
    }
    Sdk::AdUnitCallbacks&           unit = Sdk::AdsPlatform::Interstitial();
    // The handlers capture this, so each subscription also carries the manager's lifetime token.
    const std::weak_ptr<const void> owner = LifetimeToken();
    auto&                           connections = _interstitialConnections;
    connections.push_back(unit.OnAdLoadedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnInterstitialAdLoadedEvent(id, info); },
        owner));
    connections.push_back(unit.OnAdLoadFailedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdError& error) {
            OnInterstitialAdLoadFailedEvent(id, error);
        },
        owner));
    connections.push_back(unit.OnAdDisplayedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnInterstitialAdDisplayedEvent(id, info); },
        owner));
    connections.push_back(unit.OnAdDisplayFailedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdError& error, const Sdk::AdInfo& info) {
            OnInterstitialAdDisplayFailedEvent(id, error, info);
        },
        owner));
    connections.push_back(unit.OnAdHiddenEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnInterstitialAdHiddenEvent(id, info); },
        owner));
    connections.push_back(unit.OnAdRevenuePaidEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) {
            OnInterstitialAdRevenuePaidEvent(id, info);
        },
        owner));
    connections.push_back(unit.OnAdClickedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnInterstitialAdClickedEvent(id, info); },
        owner));
}

void AdsManager::SubscribeRewardedCallbacks() {
    // The same guard as for the interstitial unit, on this unit's own list, so either one can be
    // subscribed without the other.
    if (!_rewardedConnections.empty()) {
        return;
    }
    Sdk::AdUnitCallbacks&           unit = Sdk::AdsPlatform::Rewarded();
    const std::weak_ptr<const void> owner = LifetimeToken();
    auto&                           connections = _rewardedConnections;
    connections.push_back(unit.OnAdLoadedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnRewardedAdLoadedEvent(id, info); },
        owner));
    connections.push_back(unit.OnAdLoadFailedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdError& error) { OnRewardedAdLoadFailedEvent(id, error); },
        owner));
    connections.push_back(unit.OnAdDisplayedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnRewardedAdDisplayedEvent(id, info); },
        owner));
    connections.push_back(unit.OnAdDisplayFailedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdError& error, const Sdk::AdInfo& info) {
            OnRewardedAdDisplayFailedEvent(id, error, info);
        },
        owner));
    connections.push_back(unit.OnAdHiddenEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnRewardedAdHiddenEvent(id, info); },
        owner));
    connections.push_back(unit.OnAdRevenuePaidEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnRewardedAdRevenuePaidEvent(id, info); },
        owner));
    connections.push_back(unit.OnAdClickedEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdInfo& info) { OnRewardedAdClickedEvent(id, info); },
        owner));
    // Only this event can lead to PayReward; a video that is merely displayed and hidden pays
    // nothing.
    connections.push_back(unit.OnAdReceivedRewardEvent.SubscribeScoped(
        [this](const std::string& id, const Sdk::AdReward& reward, const Sdk::AdInfo& info) {
            OnRewardedAdReceivedRewardEvent(id, reward, info);
        },
        owner));
}

void AdsManager::UnsubscribeCallbacks() {
    // Empty lists are also what lets the next subscription pass its guard.
    _interstitialConnections.clear();
    _rewardedConnections.clear();
}

void AdsManager::CheckNoAdsEnergy() {
    // Cleared first, so a missing system or a missing energy leaves the flag false and not at its
    // earlier value.
    hasNoAdsEnergy = false;
    if (_energiesSystem == nullptr) {
        return;
    }
    const int64_t                now = Engine::WallClock::UtcNowSeconds();
    const MetaKit::Energy* const energy = _energiesSystem->Energies().Find(NoAdsEnergyId);
    if (energy == nullptr) {
        return;
    }
    // One modifier with the infinite operator whose window covers the present is enough. The start
    // belongs to the window and the end does not: with a window from 100 to 200, the times 100 and
    // 199 count and 200 does not.
    hasNoAdsEnergy = std::any_of(energy->Modifiers.begin(), energy->Modifiers.end(),
                                 [now](const MetaKit::EnergyModifier& modifier) {
                                     return modifier.Operator == InfiniteOperator &&
                                            modifier.StartTimeSec <= now && now < modifier.EndTimeSec;
                                 });
}

// Tells the caller whether it may load now. On false the request is remembered and the caller just
// returns; the handler below calls the load method again once the mediation has started.
bool AdsManager::MediationStarted(bool interstitial) {
    if (Sdk::AdsPlatform::IsInitialized()) {
        return true;
    }
    // Loads wait for the mediation's start; the first notification of it makes them.
    (interstitial ? _interstitialLoadWaits : _rewardedLoadWaits) = true;
    // One connection serves both units, so a second waiting load only sets its flag.
    if (!_mediationStarted.IsConnected()) {
        _mediationStarted = Sdk::AdsPlatform::OnSdkInitializedEvent().SubscribeScoped(
            [this]() {
                _mediationStarted.Disconnect();
                // The exchange clears the flag before the load runs, so a load that finds it must
                // wait again can set it anew without being wiped afterwards.
                if (std::exchange(_rewardedLoadWaits, false)) {
                    LoadRewardedAd();
                }
                if (std::exchange(_interstitialLoadWaits, false)) {
                    LoadInterstitial();
                }
            },
            LifetimeToken());
    }
    return false;
}

// Besides loading, this starts the automatic countdown, so the display, the end of a show and a
// retry all come back here to keep the cycle going. Owning the no-ads item stops both.
void AdsManager::LoadInterstitial() {
    if (HasNoAdsItem()) {
        return;
    }
    if (!MediationStarted(true)) {
        return;
    }
    // An advertisement that is ready is kept and not requested again, which makes repeated calls
    // harmless to it.
    if (!Sdk::AdsPlatform::IsInterstitialReady(InterstitialAdUnitId)) {
        Sdk::AdsPlatform::LoadInterstitial(InterstitialAdUnitId);
    }
    if (adsConfig.data.interstitialConfig.isAuto) {
        // Runs detached. Extra starts end at once on _isInCountdown, so callers need not know
        // whether a countdown is already running.
        CountDownInterstitial().Forget();
    }
}

// Neither the no-ads item nor the no-ads energy is tested here: rewarded videos remain on offer
// with both.
void AdsManager::LoadRewardedAd() {
    if (!MediationStarted(false)) {
        return;
    }
    if (!Sdk::AdsPlatform::IsRewardedAdReady(RewardedAdUnitId)) {
        Sdk::AdsPlatform::LoadRewardedAd(RewardedAdUnitId);
    }
}

bool AdsManager::IsRewardedVideoAvailable() const {
    return Sdk::AdsPlatform::IsRewardedAdReady(RewardedAdUnitId);
}

Engine::Task<void> AdsManager::CountDownInterstitial() {
    if (_isInCountdown) {
        co_return;
    }
    _isInCountdown = true;
    // Compared afresh after every wait: postponements and the first display count at once.
    while (Now() - _lastAdsTime <= InterstitialInterval()) {
        // Waits in short steps because _lastAdsTime may move meanwhile. With a stamp of 100 and an
        // interval of 60 the loop ends at the first step after 160; if a show moves the stamp to
        // 150, it goes on until after 210.
        co_await Engine::Owned(this, Engine::Delay(CountdownStepMs, destroyCancellationToken()));
    }
    // The item may have been gained during the wait. No new load is made, so the automatic cycle
    // ends here.
    if (HasNoAdsItem()) {
        _isInCountdown = false;
        co_return;
    }
    if (hasNoAdsEnergy) {
        // While the energy lasts the countdown keeps cycling without showing anything.
        _lastAdsTime = Now();
        // Must be cleared before LoadInterstitial, which starts the next countdown; with the flag
        // still set that one would return at once and the cycling would stop.
        _isInCountdown = false;
        LoadInterstitial();
        co_return;
    }
    if (Sdk::AdsPlatform::IsInterstitialReady(InterstitialAdUnitId)) {
        Sdk::AdsPlatform::ShowInterstitial(InterstitialAdUnitId);
        // Stamped at the request, not when the advertisement closes. The next countdown is started
        // by the displayed or hidden callback, through LoadInterstitial.
        _lastAdsTime = Now();
    } else {
        Sdk::AdsPlatform::LoadInterstitial(InterstitialAdUnitId);
    }
    _isInCountdown = false;
}

// The day and night calls do not look at the interval. Beyond the configuration switch, only the
// no-ads item, the energy and the readiness decide.
void AdsManager::ShowInterstitialOnDay() {
    if (adsConfig.data.interstitialConfig.showOnDay) {
        ShowInterstitial();
    }
}

void AdsManager::ShowInterstitialOnNight() {
    if (adsConfig.data.interstitialConfig.showONight) {
        ShowInterstitial();
    }
}

void AdsManager::ShowInterstitial() {
    if (HasNoAdsItem() || hasNoAdsEnergy) {
        return;
    }
    if (!Sdk::AdsPlatform::IsInterstitialReady(InterstitialAdUnitId)) {
        // This occasion is skipped, not postponed: the load only prepares an interstitial for a
        // later call.
        Sdk::AdsPlatform::LoadInterstitial(InterstitialAdUnitId);
        return;
    }
    Sdk::AdsPlatform::ShowInterstitial(InterstitialAdUnitId);
    // Moves the stamp that a running countdown compares against, so an automatic interstitial does
    // not follow directly on this one.
    _lastAdsTime = Now();
}

void AdsManager::FirstIntersitialShowed() {
    if (!_isFirstInterstitial) {
        return;
    }
    // From here on InterstitialInterval returns the regular interval, and the guard above keeps
    // the event from being raised a second time.
    _isFirstInterstitial = false;
    RaiseEvent(OpenShopButtonEvent, nullptr);
    Engine::PlayerPrefs::SetInt(IsFirstInterstitialKey, 1);
    // Written out at once, so a later launch reads 1 in Initialize and does not begin with the
    // first interval again.
    Engine::PlayerPrefs::Save();
}

// Caps the time already counted towards the next interstitial at minIntervalAfterRW. With a cap of
// 20, a time of 100 and a stamp of 30, the stamp becomes 80, and an interval of 60 then has 40
// seconds left and not none. The stamp is only moved later, never earlier.
void AdsManager::CheckIntervalAfterRW() {
    const AdsConfig::InterstitialConfig& config = adsConfig.data.interstitialConfig;
    if (config.checkAfterRW && Now() - _lastAdsTime > config.minIntervalAfterRW) {
        _lastAdsTime = Now() - config.minIntervalAfterRW;
    }
}

// Asks for one video on behalf of a placement. Payment is announced later through RewardAdsEvent;
// a refusal goes through OnRewardedUnpaid, possibly before this method returns.
void AdsManager::Reward(std::string rewardArea) {
    if (_rewardedShowing) {
        // The mediation shows one video at a time: this request cannot be served.
        Engine::Debug::LogWarning("AdsManager: a rewarded video is already on show; '" + rewardArea +
                                  "' is not served.");
        RaiseUnpaid(rewardArea);
        return;
    }
    if (!IsRewardedVideoAvailable()) {
        // The request is not queued; the load only gives a later one a better chance.
        LoadRewardedAd();
        RaiseUnpaid(rewardArea);
        return;
    }
    if (_showOutcome == ShowOutcome::Pending) {
        // The video hidden last is still within its grace for a late reward; it is given up now.
        _showOutcome = ShowOutcome::Unpaid;
        RaiseUnpaid(_shownRewardedArea);
    }
    _rewardedArea = rewardArea;
    // Kept apart from _rewardedArea, which is cleared on hide: a reward or a timeout after the
    // hide still needs the placement's name.
    _shownRewardedArea = rewardArea;
    // Tells this show from earlier ones, whose grace timers may still be running.
    ++_rewardedShowId;
    // The state is complete before the mediation is called, so a callback that arrives during the
    // call finds the show already recorded.
    _rewardedShowing = true;
    _showOutcome = ShowOutcome::Pending;
    Sdk::AdsPlatform::ShowRewardedAd(RewardedAdUnitId);
    RaiseEvent(OpenShopButtonEvent, nullptr);
    // The next interstitial stays at least a minute away.
    const float interval = InterstitialInterval();
    // With an interval of 180, a gap of 60 and a time of 1000, a stamp of 850 becomes 880, and the
    // next interstitial is due after 1060. A stamp of 900 stays, as 80 seconds are left anyway. If
    // the interval is shorter than the gap the stamp lands in the future, which still leaves the
    // full gap.
    if (Now() - _lastAdsTime > interval - RewardedGapSeconds) {
        _lastAdsTime = Now() - (interval - RewardedGapSeconds);
    }
}

// Records per unit what was really requested from which host, so that the release methods give
// back exactly that and leave requests made by others alone.
void AdsManager::Hold(HeldRequests& held) {
    General::GameManager* const host = Host();
    if (host == nullptr) {
        Engine::Debug::LogWarning("AdsManager: no scene host to pause while an advertisement shows.");
        return;
    }
    if (held.host.Get() != host) {
        // Requests made to a host that went away went with it.
        held = HeldRequests{};
        held.host = Engine::Ref<General::GameManager>(host);
    }
    // A repeated display of the same unit must not raise the host's pause count twice, since it is
    // released only once.
    if (!held.pause) {
        host->SetPauseCount(true);
        held.pause = true;
    }
    if (!held.joystick) {
        // A joystick already hidden (under a popup) is not locked by this request, and so is not
        // shown again when the advertisement goes.
        const int32_t before = host->JoystickRequestCount();
        host->SetJoystick(false);
        held.joystick = host->JoystickRequestCount() > before;
    }
}

// Does nothing unless a pause is held, so hide, failure and destruction may each call it. If the
// host is gone only the record is cleared. ReleaseJoystick follows the same rule.
void AdsManager::ReleasePause(HeldRequests& held) {
    if (held.pause) {
        if (General::GameManager* const host = held.host.Get()) {
            host->SetPauseCount(false);
        }
        held.pause = false;
    }
}

void AdsManager::ReleaseJoystick(HeldRequests& held) {
    if (held.joystick) {
        if (General::GameManager* const host = held.host.Get()) {
            host->SetJoystick(true);
        }
        held.joystick = false;
    }
}

void AdsManager::RaiseEvent(const char* eventType, const std::string* payload) {
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr) {
        Engine::Debug::LogWarning(fmt::format("AdsManager: no event bus to raise \"{}\".", eventType));
        return;
    }
    if (payload != nullptr) {
        // The payload travels as a std::string inside std::any, so listeners have to cast to
        // exactly that type.
        bus->TriggerEvent(eventType, std::any(*payload));
    } else {
        bus->TriggerEvent(eventType);
    }
}

void AdsManager::RaiseUnpaid(const std::string& placement) {
    // Counted before the listeners run, so they read a total that includes this refusal.
    ++_rewardedUnpaidCount;
    OnRewardedUnpaid.Invoke(placement);
}

void AdsManager::PayReward(const std::string& placement) {
    // Settled before the event goes out, so a second reward callback for the same video is refused
    // even if it arrives while listeners are at work.
    _showOutcome = ShowOutcome::Paid;
    RaiseEvent(RewardAdsEvent, &placement);
    CheckIntervalAfterRW();
    ++_totalRVWatchCountInSession;
    if (int32_t* const count = rvPlacementWatchCountInSession.Find(placement)) {
        ++*count;
    } else {
        rvPlacementWatchCountInSession.Set(placement, 1);
    }
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        const int32_t* const count = rvPlacementWatchCountInSession.Find(placement);
        // The count exists by now, as the block above stored it. For the first video of one
        // placement after two of another, the total is 3 and the placement's count is 1.
        analytics->RvRewardClaim(placement, CustomGameAnalyticsSystem::CurrentMapId(),
                                 _totalRVWatchCountInSession, *count, CustomGameAnalyticsSystem::NowMs());
    }
    _rewardedArea.clear();
}

Engine::Task<void> AdsManager::RetryLoadAfter(float seconds, bool interstitial) {
    // The delay takes whole milliseconds: 8 seconds become 8000.
    const int64_t ms = static_cast<int64_t>(std::lround(seconds * 1000.0f));
    co_await Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
    // Goes through the full load methods, so the no-ads item and the mediation's start are tested
    // afresh after the wait.
    if (interstitial) {
        LoadInterstitial();
    } else {
        LoadRewardedAd();
    }
}

Engine::Task<void> AdsManager::AwaitLateReward(uint64_t showId) {
    co_await Engine::Owned(this, Engine::Delay(LateRewardGraceMs, destroyCancellationToken()));
    // If video 4 was hidden and video 5 has started since, the timer of 4 wakes with an older id
    // and must not touch the state of 5. A reward that arrived within the grace has also settled
    // the matter.
    if (showId != _rewardedShowId || _showOutcome != ShowOutcome::Pending) {
        co_return;
    }
    // Settled before the listeners hear of it: a listener that calls Reward at once would
    // otherwise find this show pending and have it reported unpaid twice.
    _showOutcome = ShowOutcome::Unpaid;
    RaiseUnpaid(_shownRewardedArea);
}

void AdsManager::RetryAfterFailedLoad(bool interstitial) {
    // Raised before the delay is computed, so the first failure after a successful load waits 2
    // seconds and the next one 4, within the cap. A successful load of either unit sets the count
    // back to 0.
    ++_retryCount;
    RetryLoadAfter(RetryDelaySeconds(_retryCount), interstitial).Forget();
}

// Shared end of a hidden and a failed interstitial: the game gets its pause and joystick back
// before the next load.
void AdsManager::EndInterstitialShow() {
    ReleasePause(_interstitialHeld);
    ReleaseJoystick(_interstitialHeld);
    LoadInterstitial();
}

// The interstitial unit.

void AdsManager::OnInterstitialAdLoadedEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    // Callbacks with another unit's id must not change this unit's state. The revenue and click
    // handlers only report, so they take the id as it comes.
    if (adUnitId != InterstitialAdUnitId) {
        return;
    }
    _retryCount = 0;
    ReportLifecycle(true, adUnitId, "AdLoaded");
}

void AdsManager::OnInterstitialAdLoadFailedEvent(const std::string& adUnitId, const Sdk::AdError& error) {
    if (adUnitId != InterstitialAdUnitId) {
        return;
    }
    ReportLifecycle(true, adUnitId, "AdLoadFailed", error.Message);
    RetryAfterFailedLoad(true);
}

void AdsManager::OnInterstitialAdDisplayedEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != InterstitialAdUnitId) {
        return;
    }
    // Done on the actual display, so a show that fails keeps the first interval. It also precedes
    // the load below, whose countdown is then measured with the regular interval.
    FirstIntersitialShowed();
    Hold(_interstitialHeld);
    ++_interstitialsDisplayed;
    ReportLifecycle(true, adUnitId, "AdDisplayed");
    ReportStart("Interstitial");
    // Prepares the next interstitial while this one is still on screen, and starts the next
    // countdown if the configuration asks for it.
    LoadInterstitial();
}

void AdsManager::OnInterstitialAdDisplayFailedEvent(const std::string& adUnitId, const Sdk::AdError& error,
                                                    const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != InterstitialAdUnitId) {
        return;
    }
    ReportLifecycle(true, adUnitId, "AdDisplayFailed", error.Message);
    EndInterstitialShow();
}

void AdsManager::OnInterstitialAdHiddenEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != InterstitialAdUnitId) {
        return;
    }
    ReportLifecycle(true, adUnitId, "AdHidden");
    ReportReturned();
    EndInterstitialShow();
}

void AdsManager::OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo) {
    ReportLifecycle(true, adUnitId, "AdRevenuePaid");
    ReportImpression(adUnitId, adInfo);
}

void AdsManager::OnInterstitialAdClickedEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    ReportLifecycle(true, adUnitId, "AdClicked");
}

// The rewarded unit.

void AdsManager::OnRewardedAdLoadedEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != RewardedAdUnitId) {
        return;
    }
    _retryCount = 0;
    ReportLifecycle(false, adUnitId, "AdLoaded");
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Sdk::AdError& error) {
    if (adUnitId != RewardedAdUnitId) {
        return;
    }
    ReportLifecycle(false, adUnitId, "AdLoadFailed", error.Message);
    RetryAfterFailedLoad(false);
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != RewardedAdUnitId) {
        return;
    }
    // Held on display and not in Reward, so the game is not paused for a video that never appears.
    Hold(_rewardedHeld);
    ReportLifecycle(false, adUnitId, "AdDisplayed");
    ReportStart("Rewarded");
}

void AdsManager::OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, const Sdk::AdError& error,
                                                const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != RewardedAdUnitId) {
        return;
    }
    // Both requests go, the joystick's too: nothing is on screen to keep it locked.
    ReleasePause(_rewardedHeld);
    ReleaseJoystick(_rewardedHeld);
    _rewardedArea.clear();
    _rewardedShowing = false;
    ReportLifecycle(false, adUnitId, "AdDisplayFailed", error.Message);
    // No grace is given here, because a video that failed to display has no late reward to wait
    // for. An outcome that is already settled is left as it is.
    if (_showOutcome == ShowOutcome::Pending) {
        _showOutcome = ShowOutcome::Unpaid;
        RaiseUnpaid(_shownRewardedArea);
    }
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != RewardedAdUnitId) {
        return;
    }
    ReleasePause(_rewardedHeld);
    ReleaseJoystick(_rewardedHeld);
    _rewardedArea.clear();
    // From here Reward accepts a new request, even while the grace of this video is still running.
    _rewardedShowing = false;
    ReportLifecycle(false, adUnitId, "AdHidden");
    ReportReturned();
    LoadRewardedAd();
    // If the reward came before the hide the outcome is already paid and no timer is needed;
    // otherwise the reward may still follow within the grace.
    if (_showOutcome == ShowOutcome::Pending) {
        AwaitLateReward(_rewardedShowId).Forget();
    }
}

void AdsManager::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo) {
    ReportLifecycle(false, adUnitId, "AdRevenuePaid");
    ReportImpression(adUnitId, adInfo);
}

void AdsManager::OnRewardedAdClickedEvent(const std::string& adUnitId, const Sdk::AdInfo& /*adInfo*/) {
    ReportLifecycle(false, adUnitId, "AdClicked");
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Sdk::AdReward& /*reward*/,
                                                 const Sdk::AdInfo& /*adInfo*/) {
    if (adUnitId != RewardedAdUnitId) {
        return;
    }
    // A reward that comes after the hide pays the video that was shown, within its grace.
    if (_showOutcome != ShowOutcome::Pending) {
        // A second reward for the same video, or one after the grace, ends here with a warning and
        // a lifecycle report, so one show pays at most once.
        Engine::Debug::LogWarning(fmt::format(
            "AdsManager: a rewarded video paid when no video was waiting for its reward ('{}' ended {}); "
            "nothing is paid.",
            _shownRewardedArea, _showOutcome == ShowOutcome::Paid ? "paid" : "unpaid"));
        ReportLifecycle(false, adUnitId, "AdReceivedReward");
        return;
    }
    // Copied because PayReward takes a reference and raises an event: a listener that calls Reward
    // would overwrite _shownRewardedArea while the payment is still being counted.
    const std::string placement = _shownRewardedArea;
    PayReward(placement);
    ReportLifecycle(false, adUnitId, "AdReceivedReward");
}

}  // namespace QuorVella

#pragma once

#include "platform/engine/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// The two kinds of ad unit the mediation serves.
enum class AdFormat { Interstitial, Rewarded };

// "INTER" or "REWARDED", as the mediation names the formats in its ad information.
std::string_view ToString(AdFormat format);

// What the mediation tells about the ad a callback is about.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;     // "INTER" or "REWARDED"
    std::string NetworkName;  // the network that filled the ad
    std::string Placement;    // the placement the show named; empty: none (the game names none)
    double      Revenue = 0;  // USD, for the revenue callback
};

// Why a load or a show failed.
struct AdError {
    int32_t     Code = 0;
    std::string Message;
};

// What a rewarded ad pays by its own account (the game ignores both).
struct AdReward {
    std::string Label;
    int32_t     Amount = 0;
};

// When a rewarded ad reports its reward: before it is hidden, after it (in the next frame), or not
// at all (the player closed it early).
enum class RewardMoment { BeforeHide, AfterHide, None };

// The simulated ad network behind every unit. Draws (fill, display failure) come from a generator
// of the stand-in's own, seeded with Seed when the settings are configured, so the game's random
// stream is never touched and a run repeats under the same settings. By default every load fills
// and every video pays.
struct AdNetworkSettings {
    double                        FillRate = 1.0;     // chance that a load fills (0: never, 1: always)
    std::map<std::string, double> UnitFillRate = {};  // unit id -> its own fill chance, over FillRate
    int64_t      LoadMs = 0;             // unscaled ms from a load to its answer (at least the next frame)
    double       DisplayFailRate = 0.0;  // chance that a show fails instead of displaying
    int64_t      WatchMs = 2000;         // unscaled ms from display to hide
    RewardMoment Reward = RewardMoment::BeforeHide;
    double       RevenueUsd = 0.015;  // paid once per displayed ad
    bool         Click = false;       // the player taps every displayed ad once
    std::string  NetworkName = "SimulatedNetwork";
    std::string  RewardLabel = "Reward";
    int32_t      RewardAmount = 1;
    uint32_t     Seed = 1;
};

// The consent a provider of the additional-consent list holds.
enum class ConsentStatus { Unknown, Granted, Refused };

std::string_view ToString(ConsentStatus status);

// The mediation's start-up, consent and privacy answers.
struct AdsSdkSettings {
    // Unscaled ms from InitializeSdk to the SDK-initialised notification; none: it never comes.
    std::optional<int64_t>           InitializedAfterMs = 0;
    bool                             ConsentFlowRegion = false;  // the device is where consent is asked
    int                              ConsentDialogFrames = 1;    // frames until the player answers
    std::map<int32_t, ConsentStatus> AdditionalConsent = {};     // provider id -> status; absent: Unknown
};

// One thing the stand-in was asked or answered, in order. Operation names the call
// ("LoadInterstitial", "ShowRewardedAd", "InitializeSdk", ...) or the callback delivered
// ("Interstitial.OnAdLoadedEvent", ...); Detail is what it carried.
struct AdsCall {
    std::string Operation;
    std::string AdUnitId;  // empty for calls without a unit
    std::string Detail;

    bool operator==(const AdsCall&) const = default;
};

// The callbacks of one format. Each carries the unit id first; they are delivered on the main
// loop (a scheduler pass), never inside the call that caused them.
struct AdUnitCallbacks {
    Engine::Signal<const std::string&, const AdInfo&>                  OnAdLoadedEvent;
    Engine::Signal<const std::string&, const AdError&>                 OnAdLoadFailedEvent;
    Engine::Signal<const std::string&, const AdInfo&>                  OnAdDisplayedEvent;
    Engine::Signal<const std::string&, const AdError&, const AdInfo&>  OnAdDisplayFailedEvent;
    Engine::Signal<const std::string&, const AdInfo&>                  OnAdHiddenEvent;
    Engine::Signal<const std::string&, const AdInfo&>                  OnAdRevenuePaidEvent;
    Engine::Signal<const std::string&, const AdInfo&>                  OnAdClickedEvent;
    Engine::Signal<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;  // rewarded
};

// The ad mediation of the device, as a process-wide stand-in over a simulated network: units by
// id, loaded, shown and hidden on the engine's unscaled clock. A unit is idle, loading, ready or
// showing; a load of a unit that is loading, ready or showing is ignored, a show of a unit that
// is not ready fails to display ("The ad is not ready"). A show spends the loaded ad: the unit is
// idle again once its ad has been shown or failed.
//
// The SDK's own start (key, user id, verbose logging) is optional for the units: loads are served
// before it, as the game's start-up does not start it yet.
//
// Everything it is asked and every callback it delivers is recorded in memory (Calls) and, when
// the engine has a data directory (Application::persistentDataPath), appended to "ads.jsonl"
// there as one JSON object a line.
class AdsPlatform {
public:
    static constexpr const char* RecordFileName = "ads.jsonl";
    static constexpr const char* NotReadyMessage = "The ad is not ready";
    static constexpr const char* NoFillMessage = "No fill";
    static constexpr const char* DisplayFailedMessage = "The ad failed to display";
    static constexpr int32_t     NoFillCode = 204;
    static constexpr int32_t     DisplayFailedCode = -23;

    static AdUnitCallbacks& Interstitial();
    static AdUnitCallbacks& Rewarded();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);

    // The SDK's start, without ad units: the key, the user id and verbose logging are taken as
    // they are when InitializeSdk is called. OnSdkInitializedEvent follows after the settings'
    // delay, or never.
    static void               SetSdkKey(const std::string& key);
    static void               SetUserId(const std::string& userId);
    static void               SetVerboseLogging(bool enabled);
    static void               InitializeSdk();
    static bool               IsInitialized();
    static Engine::Signal<>&  OnSdkInitializedEvent();
    static const std::string& SdkKey();
    static const std::string& UserId();
    static bool               VerboseLogging();
    static ConsentStatus      GetAdditionalConsentStatus(int32_t providerId);

    // The further ad network the mediation carries: its data-processing options (the country and
    // state codes, as that network takes them) and its own start.
    static void SetPartnerDataProcessingOptions(std::vector<std::string> options, int32_t country,
                                                int32_t state);
    static void InitializePartnerNetwork();
    static bool IsPartnerNetworkInitialized();
    static const std::vector<std::string>& PartnerDataProcessingOptions();

    // The consent flow: whether the device is in a region where consent is asked (the settings'
    // answer), and the dialog shown to players who installed before the flow existed, answered
    // after the settings' number of frames (onAnswered runs then, on the main loop).
    static bool IsInConsentFlowRegion();
    static void ShowExistingUserConsentDialog(std::function<void()> onAnswered);
    static bool IsConsentDialogShowing();

    static void                     Configure(AdNetworkSettings settings);
    static const AdNetworkSettings& Settings();
    static void                     ConfigureSdk(AdsSdkSettings settings);
    static const AdsSdkSettings&    SdkSettings();

    static const std::vector<AdsCall>& Calls();
    // The calls and callbacks named `operation`, for tests.
    static int  Count(std::string_view operation);
    static void ClearCalls();

    // A new start of the game on the device: no units, no calls, no subscribers, the SDK not
    // started; answers still on their way are dropped. The settings stay as configured.
    static void Restart();
    // Restart with the default settings.
    static void Reset();
};

}  // namespace Sdk

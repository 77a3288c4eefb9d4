/*
 * Simulates an ad mediation SDK on one process-wide state: units, callbacks, settings, SDK flags
 * and a call log. A public call updates the state and writes a record at once, then hands its
 * answer to Later, which runs it in a scheduler pass. Each answer carries the generation it was
 * asked in, and Restart raises that number so old answers fall away. For an ad the order is load,
 * ready, show, displayed, revenue, optional click, hidden, with the reward on either side of the
 * hide.
 */
#include "platform/sdk/ads/AdsPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Scheduler.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

// Load moves Idle to Loading, and its answer moves that to Ready or back to Idle. Show moves Ready
// to Showing, or to Idle when the display draw fails, and Hide ends at Idle.
enum class UnitState { Idle, Loading, Ready, Showing };

struct Unit {
    AdFormat  format = AdFormat::Interstitial;
    UnitState state = UnitState::Idle;
};

// Restart replaces this whole object with a fresh one, so a field added here is cleared on restart
// unless Restart carries it over, as it does the settings and the generation.
struct PlatformState {
    AdNetworkSettings                     settings;
    AdsSdkSettings                        sdkSettings;
    // Seeded like the default settings' Seed, so draws made before any Configure call match those
    // after configuring the defaults.
    std::unique_ptr<Engine::SystemRandom> random = std::make_unique<Engine::SystemRandom>(1);
    AdUnitCallbacks                       interstitial;
    AdUnitCallbacks                       rewarded;
    Engine::Signal<>                      sdkInitialized;
    std::map<std::string, Unit>           units;
    std::vector<AdsCall>                  calls;
    std::string                           sdkKey;
    std::string                           userId;
    bool                                  verbose = false;
    bool                                  initializeCalled = false;
    bool                                  initialized = false;
    std::vector<std::string>              partnerOptions;
    bool                                  partnerInitialized = false;
    bool                                  consentDialogShowing = false;
    uint64_t                              generation = 0;  // answers of an earlier generation are dropped
};

PlatformState& State() {
    static PlatformState state;
    return state;
}

void Record(std::string operation, std::string adUnitId, std::string detail) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        // The JSON copies the strings, which must stay intact until they are moved into the call
        // list at the end.
        const nlohmann::json        line = {{"operation", operation},
                                            {"unit", adUnitId},
                                            {"detail", detail},
                                            {"atFrame", Engine::Time::frameCount()},
                                            {"atMs", Engine::Scheduler::Main().NowMs()}};
        const std::filesystem::path path = std::filesystem::path(directory) / AdsPlatform::RecordFileName;
        std::ofstream               file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        // Flushing brings a buffered write error into the stream's state before it is tested, and
        // puts the line in the file before the answer it describes is acted on.
        file.flush();
        if (!file) {
            // The record is for inspection; the ads do not depend on it.
            Engine::Debug::LogWarning(
                fmt::format("AdsPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    State().calls.push_back({std::move(operation), std::move(adUnitId), std::move(detail)});
}

AdUnitCallbacks& CallbacksOf(AdFormat format) {
    return format == AdFormat::Interstitial ? State().interstitial : State().rewarded;
}

const char* Prefix(AdFormat format) {
    return format == AdFormat::Interstitial ? "Interstitial." : "Rewarded.";
}

// Runs `action` in the first scheduler pass of a frame after `frame`: a pass later in the frame
// that asked would answer within it.
void PostInLaterFrame(uint64_t generation, int frame, std::function<void()> action) {
    Engine::Scheduler::Main().Post([generation, frame, action = std::move(action)]() mutable {
        // Checked on each pass, so a restart also ends an action that is still reposting itself.
        if (State().generation != generation) {
            return;
        }
        // Still in the asking frame, so the action goes back to the queue. Asked in frame 10, it
        // reposts through the remaining passes of frame 10 and runs in the first pass of frame 11.
        if (Engine::Time::frameCount() == frame) {
            PostInLaterFrame(generation, frame, std::move(action));
            return;
        }
        action();
    });
}

// Runs `action` on the main loop after `ms`, and in a later frame than this one in any case,
// unless the stand-in was reset meanwhile.
void Later(int64_t ms, std::function<void()> action) {
    // Taken now and not when the action runs: the comparison later is what tells an answer from
    // before a restart.
    const uint64_t     generation = State().generation;
    const int          frame = Engine::Time::frameCount();
    Engine::Scheduler& scheduler = Engine::Scheduler::Main();
    if (ms > 0) {
        scheduler.AddTimer(scheduler.DueAfter(ms), [generation, action = std::move(action)]() {
            if (State().generation == generation) {
                action();
            }
        });
        return;
    }
    PostInLaterFrame(generation, frame, std::move(action));
}

// Certain outcomes use up no random number. With FillRate 1.0 and DisplayFailRate 0.0 the
// generator does not advance, so its sequence is spent on uncertain draws alone.
bool Draw(double chance) {
    if (chance >= 1.0) {
        return true;
    }
    if (chance <= 0.0) {
        return false;
    }
    return State().random->NextDouble() < chance;
}

AdInfo InfoOf(const std::string& adUnitId, AdFormat format) {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = std::string(ToString(format));
    info.NetworkName = State().settings.NetworkName;
    return info;
}

// Creates the unit on first use. An idle unit takes the format now asked for, while a busy one
// keeps its own: an id last used for an interstitial can load as rewarded once it is idle, but not
// while it is loading, ready or showing.
Unit& UnitOf(const std::string& adUnitId, AdFormat format) {
    Unit& unit = State().units[adUnitId];
    if (unit.state == UnitState::Idle) {
        unit.format = format;
    }
    return unit;
}

// Writes the record only; the caller invokes the signal straight after. Recording first keeps the
// log in causal order, as a handler that loads or shows again adds its own records below this one.
void Deliver(AdFormat format, const std::string& name, const std::string& adUnitId,
             const std::string& detail) {
    Record(std::string(Prefix(format)) + name, adUnitId, detail);
}

void Load(AdFormat format, const std::string& adUnitId) {
    Unit&             unit = UnitOf(adUnitId, format);
    const char* const operation = format == AdFormat::Interstitial ? "LoadInterstitial" : "LoadRewardedAd";
    // UnitOf has already aligned an idle unit's format, so a mismatch here means the unit is busy
    // in the other format.
    if (unit.format != format) {
        Record(operation, adUnitId, "refused: the unit is of the other format");
        return;
    }
    if (unit.state != UnitState::Idle) {
        Record(operation, adUnitId, "ignored: the unit is already loading, ready or showing");
        return;
    }
    // A unit's own rate replaces the general one: with FillRate 1.0 and an entry of 0.0 for this
    // id, this unit does not fill while the others do.
    const auto own = State().settings.UnitFillRate.find(adUnitId);
    // Drawn at the request and not at the answer, so the record can tell the result in advance and
    // a Configure call made while loading does not change it.
    const bool fills =
        Draw(own != State().settings.UnitFillRate.end() ? own->second : State().settings.FillRate);
    unit.state = UnitState::Loading;
    Record(operation, adUnitId, fills ? "fills" : "no fill");
    Later(State().settings.LoadMs, [format, adUnitId, fills]() {
        // Looked up again by id, since the answer runs in a later pass and captures no reference
        // into the state.
        Unit& loaded = State().units[adUnitId];
        if (loaded.state != UnitState::Loading) {
            return;
        }
        if (fills) {
            // The state changes before the callback, so a handler can show the ad from inside it.
            loaded.state = UnitState::Ready;
            Deliver(format, "OnAdLoadedEvent", adUnitId, "");
            CallbacksOf(format).OnAdLoadedEvent.Invoke(adUnitId, InfoOf(adUnitId, format));
        } else {
            // Idle before the callback, so a handler can retry the load at once without being
            // ignored.
            loaded.state = UnitState::Idle;
            const AdError error{AdsPlatform::NoFillCode, AdsPlatform::NoFillMessage};
            Deliver(format, "OnAdLoadFailedEvent", adUnitId, error.Message);
            CallbacksOf(format).OnAdLoadFailedEvent.Invoke(adUnitId, error);
        }
    });
}

// Uses find and not the index operator, so asking about an unknown id creates no unit. A unit
// ready in the other format counts as not ready.
bool IsReady(AdFormat format, const std::string& adUnitId) {
    const auto it = State().units.find(adUnitId);
    return it != State().units.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

// Reports the failure without touching the unit, whose state Show has already settled. A show
// refused while the unit is loading therefore leaves that load running.
void DisplayFailed(AdFormat format, const std::string& adUnitId, const std::string& message) {
    Later(0, [format, adUnitId, message]() {
        const AdError error{AdsPlatform::DisplayFailedCode, message};
        Deliver(format, "OnAdDisplayFailedEvent", adUnitId, message);
        CallbacksOf(format).OnAdDisplayFailedEvent.Invoke(adUnitId, error, InfoOf(adUnitId, format));
    });
}

void Reward(const std::string& adUnitId) {
    const AdReward reward{State().settings.RewardLabel, State().settings.RewardAmount};
    Deliver(AdFormat::Rewarded, "OnAdReceivedRewardEvent", adUnitId,
            fmt::format("{} {}", reward.Label, reward.Amount));
    State().rewarded.OnAdReceivedRewardEvent.Invoke(adUnitId, reward, InfoOf(adUnitId, AdFormat::Rewarded));
}

// Idle before the callback, so a handler can load the next ad from inside it.
void Hide(AdFormat format, const std::string& adUnitId) {
    State().units[adUnitId].state = UnitState::Idle;
    Deliver(format, "OnAdHiddenEvent", adUnitId, "");
    CallbacksOf(format).OnAdHiddenEvent.Invoke(adUnitId, InfoOf(adUnitId, format));
}

void Show(AdFormat format, const std::string& adUnitId) {
    const char* const operation = format == AdFormat::Interstitial ? "ShowInterstitial" : "ShowRewardedAd";
    if (!IsReady(format, adUnitId)) {
        Record(operation, adUnitId, AdsPlatform::NotReadyMessage);
        DisplayFailed(format, adUnitId, AdsPlatform::NotReadyMessage);
        return;
    }
    Unit& unit = State().units[adUnitId];
    if (Draw(State().settings.DisplayFailRate)) {
        // The loaded ad is spent at once, so a new load is accepted even before the failure
        // callback arrives.
        unit.state = UnitState::Idle;
        Record(operation, adUnitId, "fails");
        DisplayFailed(format, adUnitId, AdsPlatform::DisplayFailedMessage);
        return;
    }
    // Set within the call and not at display, so a second show in the same frame finds the unit
    // not ready.
    unit.state = UnitState::Showing;
    const AdNetworkSettings& settings = State().settings;
    Record(operation, adUnitId,
           format == AdFormat::Rewarded
               ? fmt::format("shows {} ms, reward {}", settings.WatchMs,
                             settings.Reward == RewardMoment::BeforeHide  ? "before the hide"
                             : settings.Reward == RewardMoment::AfterHide ? "after the hide"
                                                                          : "none")
               : fmt::format("shows {} ms", settings.WatchMs));
    // Copied so that the ad under way keeps these values if Configure is called before it ends.
    // The network name and the reward's label and amount are still read when each callback is
    // delivered.
    const RewardMoment moment = format == AdFormat::Rewarded ? settings.Reward : RewardMoment::None;
    const bool         click = settings.Click;
    const double       revenue = settings.RevenueUsd;
    const int64_t      watchMs = settings.WatchMs;
    // Displayed, revenue and click are delivered in this one pass, in that order.
    Later(0, [format, adUnitId, moment, click, revenue, watchMs]() {
        AdUnitCallbacks& callbacks = CallbacksOf(format);
        Deliver(format, "OnAdDisplayedEvent", adUnitId, "");
        callbacks.OnAdDisplayedEvent.Invoke(adUnitId, InfoOf(adUnitId, format));
        AdInfo paid = InfoOf(adUnitId, format);
        paid.Revenue = revenue;
        Deliver(format, "OnAdRevenuePaidEvent", adUnitId, fmt::format("{} USD", revenue));
        callbacks.OnAdRevenuePaidEvent.Invoke(adUnitId, paid);
        if (click) {
            Deliver(format, "OnAdClickedEvent", adUnitId, "");
            callbacks.OnAdClickedEvent.Invoke(adUnitId, InfoOf(adUnitId, format));
        }
        // Watch time runs from the display pass and not from the Show call. With the default 2000
        // ms the hide is due 2000 ms after the displayed callback's pass.
        Later(watchMs, [format, adUnitId, moment]() {
            if (moment == RewardMoment::BeforeHide) {
                Reward(adUnitId);
            }
            Hide(format, adUnitId);
            if (moment == RewardMoment::AfterHide) {
                // By the time this reward arrives the unit is idle, and a handler of the hidden
                // event may already have started another load for the same id.
                Later(0, [adUnitId]() { Reward(adUnitId); });
            }
        });
    });
}

// The player answers the consent dialog in the pass `frames` frames from now (one pass a frame).
void AnswerConsentAfter(int frames, std::function<void()> onAnswered) {
    // Counts down one frame per pass, as Later(0) runs in a later frame than its caller. Three
    // frames asked in frame 10 give passes in frames 11, 12 and 13, and the last one answers.
    // Going through Later also means a restart drops the answer.
    Later(0, [frames, onAnswered = std::move(onAnswered)]() mutable {
        if (frames > 1) {
            AnswerConsentAfter(frames - 1, std::move(onAnswered));
            return;
        }
        // Cleared before the callback, so the callback sees the dialog closed and may show it
        // again.
        State().consentDialogShowing = false;
        Record("ConsentDialogAnswered", "", "");
        // An empty callback is allowed; the dialog still closes and the answer is still recorded.
        if (onAnswered) {
            onAnswered();
        }
    });
}

}  // namespace

std::string_view ToString(AdFormat format) {
    return format == AdFormat::Interstitial ? "INTER" : "REWARDED";
}

std::string_view ToString(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Granted:
        return "Granted";
    case ConsentStatus::Refused:
        return "Refused";
    case ConsentStatus::Unknown:
        break;
    }
    return "Unknown";
}

// The reference points into the static state, which Restart assigns in place, so it stays valid
// across a restart while the subscriptions made through it do not.
AdUnitCallbacks& AdsPlatform::Interstitial() {
    return State().interstitial;
}

AdUnitCallbacks& AdsPlatform::Rewarded() {
    return State().rewarded;
}

void AdsPlatform::LoadInterstitial(const std::string& adUnitId) {
    Load(AdFormat::Interstitial, adUnitId);
}

bool AdsPlatform::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(AdFormat::Interstitial, adUnitId);
}

void AdsPlatform::ShowInterstitial(const std::string& adUnitId) {
    Show(AdFormat::Interstitial, adUnitId);
}

void AdsPlatform::LoadRewardedAd(const std::string& adUnitId) {
    Load(AdFormat::Rewarded, adUnitId);
}

bool AdsPlatform::IsRewardedAdReady(const std::string& adUnitId) {
    return IsReady(AdFormat::Rewarded, adUnitId);
}

void AdsPlatform::ShowRewardedAd(const std::string& adUnitId) {
    Show(AdFormat::Rewarded, adUnitId);
}

void AdsPlatform::SetSdkKey(const std::string& key) {
    State().sdkKey = key;
    // The key is a credential of the build: its length is recorded, never its text.
    Record("SetSdkKey", "", fmt::format("{} characters", key.size()));
}

void AdsPlatform::SetUserId(const std::string& userId) {
    State().userId = userId;
    Record("SetUserId", "", userId);
}

void AdsPlatform::SetVerboseLogging(bool enabled) {
    State().verbose = enabled;
    Record("SetVerboseLogging", "", enabled ? "True" : "False");
}

void AdsPlatform::InitializeSdk() {
    PlatformState&               state = State();
    // Read at this call, so a delay configured later does not move a notification already
    // scheduled.
    const std::optional<int64_t> after = state.sdkSettings.InitializedAfterMs;
    Record("InitializeSdk", "", after ? fmt::format("initialised after {} ms", *after) : "never initialised");
    // A repeated call is recorded but schedules nothing. This holds even when the first call had
    // no delay set: configuring one afterwards has no effect until a restart.
    if (state.initializeCalled) {
        return;
    }
    state.initializeCalled = true;
    if (!after) {
        return;
    }
    Later(*after, []() {
        // Set before the signal, so subscribers that ask IsInitialized get true.
        State().initialized = true;
        Record("OnSdkInitializedEvent", "", "");
        State().sdkInitialized.Invoke();
    });
}

bool AdsPlatform::IsInitialized() {
    return State().initialized;
}

Engine::Signal<>& AdsPlatform::OnSdkInitializedEvent() {
    return State().sdkInitialized;
}

const std::string& AdsPlatform::SdkKey() {
    return State().sdkKey;
}

const std::string& AdsPlatform::UserId() {
    return State().userId;
}

bool AdsPlatform::VerboseLogging() {
    return State().verbose;
}

ConsentStatus AdsPlatform::GetAdditionalConsentStatus(int32_t providerId) {
    const auto&         statuses = State().sdkSettings.AdditionalConsent;
    const auto          it = statuses.find(providerId);
    const ConsentStatus status = it != statuses.end() ? it->second : ConsentStatus::Unknown;
    Record("GetAdditionalConsentStatus", "", fmt::format("{}: {}", providerId, ToString(status)));
    return status;
}

void AdsPlatform::SetPartnerDataProcessingOptions(std::vector<std::string> options, int32_t country,
                                                  int32_t state) {
    std::string detail;
    // Joins the options with commas for the record: "A" and "B" give "[A,B]", and an empty list
    // gives "[]". Country and state go into the record and are not stored.
    for (const std::string& option : options) {
        detail += (detail.empty() ? "" : ",") + option;
    }
    Record("SetPartnerDataProcessingOptions", "",
           fmt::format("[{}] country {} state {}", detail, country, state));
    State().partnerOptions = std::move(options);
}

void AdsPlatform::InitializePartnerNetwork() {
    State().partnerInitialized = true;
    Record("InitializePartnerNetwork", "", "");
}

bool AdsPlatform::IsPartnerNetworkInitialized() {
    return State().partnerInitialized;
}

const std::vector<std::string>& AdsPlatform::PartnerDataProcessingOptions() {
    return State().partnerOptions;
}

bool AdsPlatform::IsInConsentFlowRegion() {
    const bool region = State().sdkSettings.ConsentFlowRegion;
    Record("IsInConsentFlowRegion", "", region ? "True" : "False");
    return region;
}

void AdsPlatform::ShowExistingUserConsentDialog(std::function<void()> onAnswered) {
    PlatformState& state = State();
    // A count of zero or less becomes 1, so the dialog is not answered in the frame that shows it.
    const int      frames = std::max(1, state.sdkSettings.ConsentDialogFrames);
    Record("ShowExistingUserConsentDialog", "", fmt::format("answered after {} frames", frames));
    state.consentDialogShowing = true;
    AnswerConsentAfter(frames, std::move(onAnswered));
}

bool AdsPlatform::IsConsentDialogShowing() {
    return State().consentDialogShowing;
}

void AdsPlatform::Configure(AdNetworkSettings settings) {
    // The seed is read before the settings are moved from. Each call starts the draw sequence
    // again, even with unchanged settings.
    State().random = std::make_unique<Engine::SystemRandom>(static_cast<int>(settings.Seed));
    State().settings = std::move(settings);
}

const AdNetworkSettings& AdsPlatform::Settings() {
    return State().settings;
}

void AdsPlatform::ConfigureSdk(AdsSdkSettings settings) {
    State().sdkSettings = std::move(settings);
}

const AdsSdkSettings& AdsPlatform::SdkSettings() {
    return State().sdkSettings;
}

// This is the live list: later records can reallocate it, so copy it before keeping iterators or
// element references across further calls.
const std::vector<AdsCall>& AdsPlatform::Calls() {
    return State().calls;
}

// Matches the whole name, and callbacks carry their format's prefix:
// "Interstitial.OnAdHiddenEvent" finds hides, while "OnAdHiddenEvent" finds none.
int AdsPlatform::Count(std::string_view operation) {
    const std::vector<AdsCall>& calls = State().calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [operation](const AdsCall& call) {
        return call.Operation == operation;
    }));
}

// Empties the list in memory; lines already written to the record file remain.
void AdsPlatform::ClearCalls() {
    State().calls.clear();
}

void AdsPlatform::Restart() {
    PlatformState&    state = State();
    AdNetworkSettings settings = std::move(state.settings);
    AdsSdkSettings    sdkSettings = std::move(state.sdkSettings);
    // Carried forward because a fresh state starts at 0, which could match answers still pending
    // from an earlier start. Going from 3 to 4 makes the answers tagged 3 stale.
    const uint64_t    generation = state.generation + 1;
    state = PlatformState{};
    state.generation = generation;
    state.sdkSettings = std::move(sdkSettings);
    // Goes through Configure to seed the generator again, so the new start repeats the same draws
    // under the same settings.
    Configure(std::move(settings));
}

void AdsPlatform::Reset() {
    // Restart comes first and puts the old settings back, so the defaults must be applied after
    // it.
    Restart();
    Configure(AdNetworkSettings{});
    ConfigureSdk(AdsSdkSettings{});
}

}  // namespace Sdk

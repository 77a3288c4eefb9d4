#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/CorvintPredictionDatasConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "services/CorvintPrediction.h"
#include "services/CorvintRequestData.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

namespace QuorVella {
class EventManager;
}  // namespace QuorVella

namespace Corvint {

// The real-time prediction client: it measures the player's total play time and whether this run is
// the player's first session on the device, and posts a prediction request to the prediction
// service when a prediction's condition is met (total play time first past 5 minutes, the day
// counter at 3, the app quitting in the first session). The answers are only logged.
//
// A component of the boot scene kept across scene loads; the first one stays, and a later copy
// removes its own object before it does anything. Play time counts from its creation and is
// stored once per quarter minute of play; time while the app is paused is not play time.
// Initialize (called by the start-up coordinator once the systems are up) builds the predictions
// from the scene's entries and the enabled remote record "CorvintPredictionDatas", and listens
// to "EndOfDay" on the live event bus (the bus of each scene loaded later, too).
//
// The service's host and each prediction's secret key are settings of the active configuration
// environment (PredictionHost, PredictionSecretKeys), never scene data; a remote entry may bring
// its own key. The key goes only into the request body: every logged request shows it masked.
class CorvintSystem final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("CorvintSystem")

public:
    static constexpr const char* PLAYER_TOTAL_PLAYTIME_MIN = "CorvintSystemTotalPlaytimeMin";
    static constexpr const char* PLAYER_IS_FIRST_SESSION = "CorvintSystemIsFirstSession";
    static constexpr const char* PredictionDatasKey = "CorvintPredictionDatas";
    static constexpr const char* EndOfDayEvent = "EndOfDay";
    static constexpr const char* PredictionPath = "/v2/realtimeprediction";
    static constexpr float       PlaytimeStepMin = 0.25f;  // the least play time added at once
    static constexpr int64_t     PollIntervalMs = 100;

    // The live client, or none.
    static CorvintSystem* instance();

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Starts the set-up and returns at once.
    void Initialize();
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    bool  FirstSession() const { return _firstSession; }
    bool  IsInitialized() const { return _isInitialized; }
    float TotalPlaytimeMin() const { return _totalPlaytimeMin; }
    // None before Initialize built them.
    const std::vector<std::unique_ptr<CorvintPrediction>>* Predictions() const {
        return _predictions ? &*_predictions : nullptr;
    }

    // Posts the request and does not wait for its answer.
    static void SendPayload(const CorvintRequestData& data);
    // Posts the request and yields the answer body, or none when it failed. Polls every
    // PollIntervalMs; ends (cancelled) at its next poll once `lifetime` is cancelled.
    static Engine::Task<std::optional<std::string>>
    SendPayloadWaitResponse(CorvintRequestData data, Engine::CancellationToken lifetime = {});
    // Writes an int, float or text to the device preferences and saves them; another type is
    // logged as an error ("corvint type check: ...") and the preferences are still saved.
    template <class T>
    static void SaveDevicePreference(std::string_view key, const T& value);

    // The prediction ids posted this run, in send order (the quit's included).
    static const std::vector<int32_t>& SentPredictionIds();
    static void                        ResetRunFigures();

    // The scene's entries: types and ids (a model name may be given); their keys come from the
    // configuration.
    std::vector<QuorVella::CorvintPredictionData> predictionDatas;

private:
    Engine::Task<void> InitializeAsync();
    void               AddPrediction(const QuorVella::CorvintPredictionData& entry);
    void               ListenToBus();
    void               StopListening();
    static void        SavePreferenceText(std::string_view key, const std::string& text);
    static void        RejectType(const std::string& valueText);
    static void        SavePreference(std::string_view key, int32_t value);
    static void        SavePreference(std::string_view key, float value);

    std::optional<std::vector<std::unique_ptr<CorvintPrediction>>> _predictions;
    std::vector<std::pair<int32_t, std::string>>                   _secretKeys;  // from the configuration
    std::string                                                    _userPseudoId;
    std::optional<std::string>                                     _instanceId;
    Engine::DateTime                                               _sessionStartDate;
    float                                                          _totalPlaytimeMin = 0;
    bool                                                           _firstSession = false;
    bool                                                           _isInitialized = false;
    bool                                                           _isRegistered = false;  // the live client
    QuorVella::EventManager*                                       _bus = nullptr;  // the bus listened to
    Engine::SignalToken                                            _sceneLoadedToken;
};

template <class T>
void CorvintSystem::SaveDevicePreference(std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int>) {
        SavePreference(key, static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        SavePreference(key, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        SavePreferenceText(key, std::string(value));
    } else {
        if constexpr (fmt::is_formattable<T>::value) {
            RejectType(fmt::format("{}", value));
        } else {
            RejectType("(a value)");
        }
    }
}

}  // namespace Corvint

/*
 * Runs the prediction client from creation to quit. Awake claims the single live slot and reads
 * the stored play time; InitializeAsync then gathers the user and installation ids, the address
 * and the keys before it builds the predictions. FixedUpdate adds play time in steps and sends
 * what has become due, while the end-of-day event only renews conditions and the quit has its own
 * check. The address and the list of sent ids are static, shared by the static send methods, and
 * outlive a single client.
 */
#include "services/CorvintSystem.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "progression/DayNightCycle.h"

#include <cmath>
#include <exception>
#include <utility>

namespace Engine {

// The scene's prediction entries: type, id and model. The secret key is a setting of the
// configuration, never scene data, so it is not a scene field.
template <>
struct FieldTraits<QuorVella::CorvintPredictionData> {
    // The secret key is neither read nor written here, so an entry keeps whatever key it already
    // held. EndObject is called only after a successful BeginObject, which keeps the two paired.
    static void Visit(Fields& fields, std::string_view name, QuorVella::CorvintPredictionData& value) {
        if (fields.BeginObject(name)) {
            fields.Field("predictionType", value.predictionType);
            fields.Field("predictionId", value.predictionId);
            fields.Field("predictionModel", value.predictionModel);
            fields.EndObject();
        }
    }
};

}  // namespace Engine

namespace Corvint {
namespace {

Engine::Ref<CorvintSystem>& Instance() {
    static Engine::Ref<CorvintSystem> instance;
    return instance;
}

std::vector<int32_t>& SentIds() {
    static std::vector<int32_t> ids;
    return ids;
}

// The service's address, from the active environment's PredictionHost; empty until a client set
// itself up with a host.
std::string& PredictionUrl() {
    static std::string url;
    return url;
}

// Minutes to 2 decimals, ties to even (the default rounding mode of nearbyint).
float RoundMinutes(double minutes) {
    // For example, 0.2537 minutes become 25.37, then 25, and come back as 0.25.
    return static_cast<float>(std::nearbyint(minutes * 100.0) / 100.0);
}

// A request built for `data`; none, with the error logged, when the client has no address.
std::optional<Engine::WebRequest> BuildRequest(const CorvintRequestData& data) {
    if (PredictionUrl().empty()) {
        Engine::Debug::LogError(
            "corvintError :the prediction service has no host: set PredictionHost in the active "
            "configuration environment");
        return std::nullopt;
    }
    return Engine::WebRequest::Post(PredictionUrl(), data.ToJson(), "application/json");
}

// Keeps the request alive until it is done, then lets it go.
Engine::Task<void> PostDetached(Engine::WebRequest request) {
    // The request is taken by value, so it lives in this coroutine's frame until the wait is over.
    // Held by the caller instead, it would be destroyed when SendPayload returns, and its
    // destructor aborts a request still running.
    Engine::WebRequestAsyncOperation operation = request.SendWebRequest();
    co_await operation;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(CorvintSystem);

CorvintSystem* CorvintSystem::instance() {
    return Instance().Get();
}

void CorvintSystem::Reflect(Engine::Fields& fields) {
    fields.Field("predictionDatas", predictionDatas);
}

void CorvintSystem::Awake() {
    // The first client keeps counting; a copy made by a later load of the boot scene goes.
    if (CorvintSystem* const live = Instance().Get(); live != nullptr && live != this) {
        Engine::Destroy(gameObject());
        return;
    }
    Instance() = Engine::Ref<CorvintSystem>(this);
    // A copy returns above without reaching this, so its flag stays false and its other callbacks
    // do nothing. Without that check, a copy could add play time during its last moments.
    _isRegistered = true;
    Engine::DontDestroyOnLoad(gameObject());

    _sessionStartDate = Engine::DateTime::UtcNow();
    _totalPlaytimeMin = Engine::PlayerPrefs::GetFloat(PLAYER_TOTAL_PLAYTIME_MIN, 0.0f);
    // Every run that starts with no play time stored is a first session.
    const float firstSession =
        Engine::PlayerPrefs::GetFloat(PLAYER_IS_FIRST_SESSION, _totalPlaytimeMin == 0.0f ? 0.0f : 1.0f);
    // With no flag stored, a total of 0 gives 0, a first session, and a total of 3.5 gives 1, a
    // later one. A stored flag takes precedence over the total.
    _firstSession = firstSession == 0.0f;
    // The 0 is never stored, so a first run that ends before its first quarter minute is saved
    // leaves the next run a first session too.
    if (firstSession != 0.0f) {
        Engine::PlayerPrefs::SetFloat(PLAYER_IS_FIRST_SESSION, 1.0f);
    }
}

void CorvintSystem::FixedUpdate() {
    if (!_isRegistered) {
        return;
    }
    // The quarter minute is measured on the exact time: rounded first, 14.7 s would already count
    // as 15 and every step would add more play time than was played.
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    const double           elapsed = (now - _sessionStartDate).TotalMinutes();
    // Most steps end here: 14.7 s is 0.245 minutes, below 0.25, and the time goes on gathering
    // because the start date has not moved.
    if (elapsed < PlaytimeStepMin) {
        return;
    }
    const float minutes = RoundMinutes(elapsed);
    _totalPlaytimeMin += minutes;
    // Uses the same instant that elapsed was measured to, so the time spent below on saving and
    // sending counts towards the next step.
    _sessionStartDate = now;
    SaveDevicePreference(PLAYER_TOTAL_PLAYTIME_MIN, _totalPlaytimeMin);
    if (_predictions) {
        for (const std::unique_ptr<CorvintPrediction>& prediction : *_predictions) {
            // The count means minutes only to this kind. The day-count kind expects a day number
            // and gets it from OnEvent, so passing every prediction the play time would meet its
            // condition after 3 minutes.
            if (auto* const fiveMinutes = dynamic_cast<Default5MinPrediction*>(prediction.get())) {
                fiveMinutes->OnConditionUpdate(_totalPlaytimeMin);
            }
        }
    }
    // _isInitialized is set only after _predictions has been filled, so past this point the
    // optional can be dereferenced.
    if (!_isInitialized) {
        return;
    }
    // Day-count predictions are sent from here as well: the end of a day only raises their flags,
    // and the request goes out with the next play-time step, not at the event itself.
    for (const std::unique_ptr<CorvintPrediction>& prediction : *_predictions) {
        if (prediction->ConditionCheck()) {
            // Noted before the outcome is known, so a failed request stays in the list and a later
            // retry adds the same id again.
            SentIds().push_back(prediction->RequestData.PredictionId);
            prediction->SendPrediction().Forget();
        }
    }
}

void CorvintSystem::OnApplicationPause(bool paused) {
    // Time away from the game is not play time.
    if (!paused && _isRegistered) {
        // The count restarts at the return. The part of a step played before the pause, less than
        // a quarter minute if the last step was just handled, is not carried over.
        _sessionStartDate = Engine::DateTime::UtcNow();
    }
}

void CorvintSystem::OnApplicationQuit() {
    if (!_isRegistered) {
        return;
    }
    if (_predictions) {
        for (const std::unique_ptr<CorvintPrediction>& prediction : *_predictions) {
            // Only the session-end kind can answer true here, and it posts without waiting for an
            // answer that the closing app could not use.
            if (prediction->ConditionCheckOnQuit()) {
                SentIds().push_back(prediction->RequestData.PredictionId);
                prediction->SendPrediction().Forget();
            }
        }
    }
    StopListening();
}

void CorvintSystem::OnDestroy() {
    if (!_isRegistered) {
        return;
    }
    StopListening();
    Engine::SceneManager::sceneLoaded.Unsubscribe(_sceneLoadedToken);
    // The slot is emptied only when it holds this client, so one that took it over in the meantime
    // is left alone.
    if (Instance().Get() == this) {
        Instance() = {};
    }
}

void CorvintSystem::Initialize() {
    if (!_isRegistered) {
        Engine::Debug::LogWarning("CorvintSystem: Initialize was called on a copy that is going away.");
        return;
    }
    // Nobody awaits the set-up, so callers have to look at IsInitialized to learn whether it has
    // finished.
    InitializeAsync().Forget();
}

Engine::Task<void> CorvintSystem::InitializeAsync() {
    // Taken before the first wait, since the client may be gone when the coroutine resumes; the
    // local token can still be asked then, the members cannot.
    const Engine::CancellationToken               token = destroyCancellationToken();
    MetaKit::MetaKitCoordinator* const            coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::BackendSystem> backend =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::BackendSystem>() : nullptr;
    if (backend == nullptr) {
        // Thrown before any prediction is built, so _isInitialized stays false, while play time
        // goes on being counted and stored.
        throw Engine::InvalidOperationException(
            "CorvintSystem found no backend system: the predictions stay off for this run.");
    }
    _userPseudoId = backend->UserId();
    Engine::Task<std::string> installation = Sdk::CloudAnalyticsPlatform::GetInstallationIdAsync();
    std::string               instanceId = co_await Engine::Owned(this, installation);
    token.ThrowIfCancellationRequested();
    _instanceId = std::move(instanceId);

    // The service's address and the keys of the predictions come from the configuration.
    const auto resources = coordinator->GetSystem<QuorVella::ResourcesSystem>();
    if (resources != nullptr && resources->ConfigurationData()) {
        const QuorVella::Environment environment = resources->ConfigurationData()->GetActiveEnvironment();
        // The setting holds the bare host; scheme and path are added here. With no host the
        // address is left empty, which BuildRequest reports as an error for each request.
        PredictionUrl() = environment.PredictionHost.empty()
                              ? std::string()
                              : "https://" + environment.PredictionHost + PredictionPath;
        _secretKeys.clear();
        for (const QuorVella::PredictionSecretKey& key : environment.PredictionSecretKeys) {
            _secretKeys.emplace_back(key.PredictionId, key.SecretKey);
        }
    }

    // Must come after the ids and keys are in place, because AddPrediction copies them into each
    // request and later changes would not reach it. A repeated Initialize starts a new list here
    // instead of adding to the old one.
    _predictions.emplace();
    for (const QuorVella::CorvintPredictionData& entry : predictionDatas) {
        AddPrediction(entry);
    }
    const auto remoteConfig = coordinator->GetSystem<QuorVella::RemoteConfigSystem>();
    // Remote entries are added to the scene's and do not replace them. Ids are not compared, so an
    // id present in both gives two predictions. A missing or disabled record leaves the scene's
    // entries alone.
    if (remoteConfig != nullptr) {
        const std::optional<QuorVella::RCData<QuorVella::CorvintPredictionDatasConfig>> record =
            remoteConfig->GetData<QuorVella::CorvintPredictionDatasConfig>(PredictionDatasKey);
        if (record && record->isEnabled) {
            for (const QuorVella::CorvintPredictionData& entry : record->data.predictions) {
                Engine::Debug::Log("corvint prediction generated: " + std::to_string(entry.predictionId));
                AddPrediction(entry);
            }
        }
    }
    // Has to be set before ListenToBus, which returns at once while it is false.
    _isInitialized = true;
    ListenToBus();
    // The bus belongs to its scene: the next scene's bus is heard as it comes.
    const Engine::Ref<CorvintSystem> self(this);
    // Drops the subscription of an earlier Initialize, so that one scene load is not handled
    // twice.
    Engine::SceneManager::sceneLoaded.Unsubscribe(_sceneLoadedToken);
    _sceneLoadedToken = Engine::SceneManager::sceneLoaded.Subscribe(
        [self](Engine::Scene, Engine::LoadSceneMode) {
            // The handler holds a Ref and not a plain pointer, so it can find out that the client
            // is gone.
            if (CorvintSystem* const client = self.Get()) {
                client->ListenToBus();
            }
        },
        LifetimeToken());
}

void CorvintSystem::AddPrediction(const QuorVella::CorvintPredictionData& entry) {
    CorvintRequestData request;
    request.UserId = _userPseudoId;
    request.InstanceId = _instanceId;
    request.PredictionId = entry.predictionId;
    // The configuration's key for the id; a remote entry may bring its own.
    request.SecretKey = entry.secretKey;
    // The configuration's key replaces one the entry brought. The loop does not stop at a match,
    // so if an id is listed twice, the later key is used.
    for (const auto& [id, key] : _secretKeys) {
        if (id == entry.predictionId) {
            request.SecretKey = key;
        }
    }
    const Engine::CancellationToken lifetime = destroyCancellationToken();
    switch (entry.predictionType) {
    case QuorVella::CorvintPredictionType::Default5MinOverSession:
        _predictions->push_back(
            std::make_unique<Default5MinPrediction>(std::move(request), entry.predictionModel, lifetime));
        break;
    case QuorVella::CorvintPredictionType::DayCountPrediction:
        _predictions->push_back(
            std::make_unique<DefaultDayCountPrediction>(std::move(request), entry.predictionModel, lifetime));
        break;
    case QuorVella::CorvintPredictionType::FirstSessionEndPrediction:
        _predictions->push_back(std::make_unique<DefaultFirstSessionEndPrediction>(
            std::move(request), entry.predictionModel, _firstSession, lifetime));
        break;
    default:
        break;  // not a prediction this client knows
    }
}

void CorvintSystem::ListenToBus() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // Already listening to this bus is a normal case, as the set-up and each scene load call this;
    // returning here keeps the client from being added twice.
    if (bus == nullptr || bus == _bus || !_isInitialized) {
        return;
    }
    StopListening();
    bus->AddListener(EndOfDayEvent, this);
    _bus = bus;
}

void CorvintSystem::StopListening() {
    QuorVella::EventManager* const bus = _bus;
    // Cleared before the checks, so a second call finds nothing to do: the quit and OnDestroy both
    // come here. The old pointer is only compared until it proves to be the live bus, since a bus
    // that was torn down must not be called.
    _bus = nullptr;
    // A bus that a newer one replaced, or that was torn down, holds nothing of this client.
    if (bus == nullptr || bus != QuorVella::EventManager::Instance() || !bus->HasEvent(EndOfDayEvent)) {
        return;
    }
    bus->RemoveListener(EndOfDayEvent, this);
}

void CorvintSystem::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    // Events may arrive under other names, and _predictions is none until the set-up builds it.
    if (eventType != EndOfDayEvent || !_predictions) {
        return;
    }
    for (const std::unique_ptr<CorvintPrediction>& prediction : *_predictions) {
        if (auto* const dayCount = dynamic_cast<DefaultDayCountPrediction*>(prediction.get())) {
            dayCount->OnConditionUpdate(static_cast<float>(QuorVella::DayNightCycle::DayCounter));
        }
    }
}

void CorvintSystem::SendPayload(const CorvintRequestData& data) {
    std::optional<Engine::WebRequest> request = BuildRequest(data);
    if (!request) {
        return;
    }
    PostDetached(std::move(*request)).Forget();
}

Engine::Task<std::optional<std::string>>
CorvintSystem::SendPayloadWaitResponse(CorvintRequestData data, Engine::CancellationToken lifetime) {
    // `data` is a by-value parameter because this coroutine reads it again across its waits; a
    // reference could outlive the caller's object.
    std::optional<Engine::WebRequest> request = BuildRequest(data);
    if (!request) {
        co_return std::nullopt;
    }
    // The request is let go of on every way out (its destructor aborts one still running).
    std::optional<std::string> answer;
    std::string                failure;
    try {
        request->SetRequestHeader("Accept", "text/json");
        Engine::Debug::Log("corvint request: " + data.ToMaskedJson());
        request->SendWebRequest();
        // Completion is polled, not awaited, so that each Delay can notice a cancelled `lifetime`,
        // at the latest about one PollIntervalMs after the event.
        while (!request->isDone()) {
            co_await Engine::Delay(PollIntervalMs, lifetime);
        }
        if (request->result() == Engine::WebRequestResult::ConnectionError ||
            request->result() == Engine::WebRequestResult::ProtocolError) {
            failure = "corvintError :" + request->error();
        } else {
            // Any other result counts as an answer, and an empty body gives an empty text, not
            // none.
            answer = request->downloadHandler().text();
        }
    } catch (const Engine::OperationCanceledException&) {
        // Passed on so that the awaiting flow ends as well. Handled as a failure, it would be
        // logged as an error and the caller would go on with none.
        throw;
    } catch (const std::exception& error) {
        // The request's own error text is read only once it is done; before that, the message
        // carries the exception's text alone.
        failure =
            "corvintError :" + (request->isDone() ? request->error() : std::string()) + " " + error.what();
    }
    if (!failure.empty()) {
        Engine::Debug::LogError(failure);
    }
    co_return answer;
}

void CorvintSystem::SavePreference(std::string_view key, int32_t value) {
    Engine::PlayerPrefs::SetInt(key, value);
    Engine::PlayerPrefs::Save();
}

void CorvintSystem::SavePreference(std::string_view key, float value) {
    Engine::PlayerPrefs::SetFloat(key, value);
    Engine::PlayerPrefs::Save();
}

void CorvintSystem::SavePreferenceText(std::string_view key, const std::string& text) {
    Engine::PlayerPrefs::SetString(key, text);
    Engine::PlayerPrefs::Save();
}

// Neither key nor value is written; the text serves the log line only.
void CorvintSystem::RejectType(const std::string& valueText) {
    Engine::Debug::LogError("corvint type check: " + valueText + " is not detected");
    Engine::PlayerPrefs::Save();
}

// Returns the live list, not a snapshot: later sends show up in it and ResetRunFigures empties it.
const std::vector<int32_t>& CorvintSystem::SentPredictionIds() {
    return SentIds();
}

void CorvintSystem::ResetRunFigures() {
    SentIds().clear();
    // With the address gone, requests fail with the missing-host error until a set-up fills it in
    // again.
    PredictionUrl().clear();
}

}  // namespace Corvint

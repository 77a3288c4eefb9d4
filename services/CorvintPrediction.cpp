/*
 * Decides when a prediction request is due and sends it through CorvintSystem. A new count goes to
 * OnConditionUpdate first, which raises flags; the condition checks only read them, and
 * SendPrediction lowers the send flag again. Two of the kinds await the answer through
 * RequestAndLog, while the session-end kind posts and does not wait. Device preferences carry the
 * 5-minute mark and the answered day-count ids over to later runs.
 */
#include "services/CorvintPrediction.h"

#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/CorvintSystem.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace Corvint {
namespace {

void LogConditionChanged(float count) {
    if (Engine::Debug::Keeps(Engine::LogLevel::Info)) {
        Engine::Debug::Log(fmt::format("corvint prediction condition changed: {}", count));
    }
}

}  // namespace

Engine::Task<std::optional<std::string>> CorvintPrediction::RequestAndLog() {
    if (Engine::Debug::Keeps(Engine::LogLevel::Info)) {
        Engine::Debug::Log("corvint requestData:" + RequestData.ToMaskedJson());
    }
    Engine::Task<std::optional<std::string>> request =
        CorvintSystem::SendPayloadWaitResponse(RequestData, _lifetime);
    std::optional<std::string> answer = co_await request;
    if (Engine::Debug::Keeps(Engine::LogLevel::Info)) {
        // A failed request is logged as empty text, just like an empty answer body; only the
        // returned optional tells the two apart.
        Engine::Debug::Log("corvint responseRawData:" + answer.value_or(std::string()));
    }
    co_return answer;
}

// ---- Default5MinPrediction ----

Default5MinPrediction::Default5MinPrediction(CorvintRequestData requestData, std::string model,
                                             Engine::CancellationToken lifetime)
    : CorvintPrediction(std::move(requestData), std::move(model), lifetime),
      _is5MinOver(Engine::PlayerPrefs::GetInt(PLAYTIME_5_MIN_OVER, 0) == 1),
      _isFirstSession5MinOver(!_is5MinOver) {}

void Default5MinPrediction::OnConditionUpdate(float count) {
    // The wait is measured from the count that last fired, not from fixed marks: firing at 5.15
    // sets _lastCycle to 5.15, so the next one comes at 7.65 or later, not at 7.5.
    if (count - _lastCycle >= _nextCycle) {
        if (_nextCycle == FIRST_CYCLE_MIN && _lastCycle == 0 && !_is5MinOver) {
            _is5MinOver = true;
            CorvintSystem::SaveDevicePreference(PLAYTIME_5_MIN_OVER, 1);
        }
        _lastCycle = count;
        _nextCycle = AFTER_PREDICTION_CYCLE_MIN;
        _canPredictionSend = true;
    }
    LogConditionChanged(count);
}

// _isFirstSession5MinOver is fixed at construction as the opposite of the stored mark, so both
// flags hold only in the run that set the mark. In later runs the cycles still turn, but nothing
// is sent.
bool Default5MinPrediction::ConditionCheck() {
    return _is5MinOver && _isFirstSession5MinOver && _canPredictionSend;
}

Engine::Task<void> Default5MinPrediction::SendPrediction() {
    _canPredictionSend = false;
    Engine::Task<std::optional<std::string>> request = RequestAndLog();
    co_await request;
}

// ---- DefaultDayCountPrediction ----

DefaultDayCountPrediction::DefaultDayCountPrediction(CorvintRequestData requestData, std::string model,
                                                     Engine::CancellationToken lifetime)
    : CorvintPrediction(std::move(requestData), std::move(model), lifetime),
      _predictionRecived(Engine::PlayerPrefs::GetInt(SentKey(), 0) != 0) {}

// One key per id: id 7 gives "CorvintPredictionSended7". The constructor calls this from its
// initialiser list, which works because the base class, and with it RequestData, is built first.
std::string DefaultDayCountPrediction::SentKey() const {
    return _PredictionSended + std::to_string(RequestData.PredictionId);
}

void DefaultDayCountPrediction::OnConditionUpdate(float count) {
    _predictionCondition = count >= static_cast<float>(DayCountCondition);
    _canPredictionSend = _predictionCondition;
    LogConditionChanged(count);
}

bool DefaultDayCountPrediction::ConditionCheck() {
    return _predictionCondition && _canPredictionSend && !_predictionRecived;
}

Engine::Task<void> DefaultDayCountPrediction::SendPrediction() {
    _canPredictionSend = false;
    Engine::Task<std::optional<std::string>> request = RequestAndLog();
    const std::optional<std::string>         answer = co_await request;
    // An answer with an empty body still counts; only none leaves the prediction open for another
    // try.
    if (answer) {
        _predictionRecived = true;
        CorvintSystem::SaveDevicePreference(SentKey(), 1);
    }
}

// ---- DefaultFirstSessionEndPrediction ----

DefaultFirstSessionEndPrediction::DefaultFirstSessionEndPrediction(CorvintRequestData requestData,
                                                                   std::string model, bool firstSession,
                                                                   Engine::CancellationToken lifetime)
    : CorvintPrediction(std::move(requestData), std::move(model), lifetime),
      _predictionCondition(firstSession) {}

// Nothing raises _canPredictionSend again, so one object sends at most once.
Engine::Task<void> DefaultFirstSessionEndPrediction::SendPrediction() {
    _canPredictionSend = false;
    CorvintSystem::SendPayload(RequestData);
    if (Engine::Debug::Keeps(Engine::LogLevel::Info)) {
        Engine::Debug::Log("corvint prediction sended - session end");
    }
    return Engine::Task<void>::CompletedTask();
}

}  // namespace Corvint

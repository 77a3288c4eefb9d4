#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "services/CorvintRequestData.h"

#include <string>

namespace Corvint {

// One prediction the client asks the service for, with the condition that sends it. The system
// renews the condition (OnConditionUpdate) and asks for a send when ConditionCheck, or at quit
// ConditionCheckOnQuit, is true. Each send clears its flag before its request starts, so a
// prediction sends again only once its condition has been renewed.
//
// A send's flow takes the system's lifetime token: it ends at its next wait once the system is gone.
class CorvintPrediction {
public:
    CorvintPrediction(CorvintRequestData requestData, std::string model, Engine::CancellationToken lifetime)
        : RequestData(std::move(requestData)), predictionModel(std::move(model)), _lifetime(lifetime) {}
    virtual ~CorvintPrediction() = default;

    virtual bool               ConditionCheck() = 0;
    virtual bool               ConditionCheckOnQuit() = 0;
    virtual void               OnConditionUpdate(float count) = 0;
    virtual Engine::Task<void> SendPrediction() = 0;

    CorvintRequestData RequestData;
    std::string        predictionModel;  // kept, never sent

protected:
    // Logs the request, awaits the answer and logs it; none when the request failed.
    Engine::Task<std::optional<std::string>> RequestAndLog();

    Engine::CancellationToken _lifetime;
};

// Sent in the run in which the player's total play time first passes 5 minutes: at the mark and
// after every further 2.5 minutes of play, until the app quits.
class Default5MinPrediction final : public CorvintPrediction {
public:
    static constexpr const char* PLAYTIME_5_MIN_OVER = "CorvintSystem5MinPlaytimeOver";
    static constexpr float       FIRST_CYCLE_MIN = 5.0f;
    static constexpr float       AFTER_PREDICTION_CYCLE_MIN = 2.5f;

    Default5MinPrediction(CorvintRequestData requestData, std::string model,
                          Engine::CancellationToken lifetime);

    bool ConditionCheck() override;
    bool ConditionCheckOnQuit() override { return false; }
    // `count`: the total play time in minutes.
    void               OnConditionUpdate(float count) override;
    Engine::Task<void> SendPrediction() override;

private:
    bool  _is5MinOver;
    bool  _isFirstSession5MinOver;
    bool  _canPredictionSend = false;
    float _lastCycle = 0;
    float _nextCycle = FIRST_CYCLE_MIN;
};

// Sent once the current map's day counter reaches DayCountCondition, until an answer came; the
// answer is remembered on the device, so it is never sent again. A failed request is tried again
// after the next end of day.
class DefaultDayCountPrediction final : public CorvintPrediction {
public:
    static constexpr const char* _PredictionSended = "CorvintPredictionSended";

    DefaultDayCountPrediction(CorvintRequestData requestData, std::string model,
                              Engine::CancellationToken lifetime);

    bool ConditionCheck() override;
    bool ConditionCheckOnQuit() override { return false; }
    // `count`: the day counter.
    void               OnConditionUpdate(float count) override;
    Engine::Task<void> SendPrediction() override;

    int  DayCountCondition = 3;
    bool PredictionReceived() const { return _predictionRecived; }

private:
    std::string SentKey() const;

    bool _predictionCondition = false;
    bool _canPredictionSend = false;
    bool _predictionRecived;
};

// Posted without waiting when the app quits during the player's first session on the device.
class DefaultFirstSessionEndPrediction final : public CorvintPrediction {
public:
    DefaultFirstSessionEndPrediction(CorvintRequestData requestData, std::string model, bool firstSession,
                                     Engine::CancellationToken lifetime);

    bool               ConditionCheck() override { return false; }
    bool               ConditionCheckOnQuit() override { return _predictionCondition && _canPredictionSend; }
    void               OnConditionUpdate(float /*count*/) override {}
    Engine::Task<void> SendPrediction() override;

private:
    bool _predictionCondition;
    bool _canPredictionSend = true;
};

}  // namespace Corvint

#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

enum class CorvintPredictionType : int32_t {
    Default5MinOverSession = 0,
    DayCountPrediction = 1,
    FirstSessionEndPrediction = 2,
};

constexpr std::array<RCEnumName<CorvintPredictionType>, 3> RCEnumNames(CorvintPredictionType) {
    return {{{CorvintPredictionType::Default5MinOverSession, "Default5MinOverSession"},
             {CorvintPredictionType::DayCountPrediction, "DayCountPrediction"},
             {CorvintPredictionType::FirstSessionEndPrediction, "FirstSessionEndPrediction"}}};
}

// One real-time prediction the client asks for; the JSON names are the member names.
struct CorvintPredictionData {
    CorvintPredictionType predictionType = CorvintPredictionType::Default5MinOverSession;
    int32_t               predictionId = 0;
    std::string           secretKey;        // issued per prediction by the prediction service
    std::string           predictionModel;  // kept on the prediction, never sent

    void Reflect(RCDataReader& json) {
        json("predictionType", predictionType);
        json("predictionId", predictionId);
        json("secretKey", secretKey);
        json("predictionModel", predictionModel);
    }
};

// The record of "CorvintPredictionDatas".
struct CorvintPredictionDatasConfig {
    std::vector<CorvintPredictionData> predictions;  // "predictions"

    void Reflect(RCDataReader& json) { json("predictions", predictions); }
};

}  // namespace QuorVella

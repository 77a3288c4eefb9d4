#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvint {

// The body of a prediction request. Written as JSON with exactly these keys in this order; an
// absent text is written as null.
struct CorvintRequestData {
    static constexpr const char* AndroidPlatform = "android";
    // What every logged request shows in place of the secret key.
    static constexpr const char* MaskedSecretKey = "***";

    std::optional<std::string> UserId;
    std::optional<std::string> InstanceId;
    std::optional<std::string> SecretKey;  // a credential: only ever sent in the body
    int32_t                    PredictionId = 0;
    std::optional<std::string> Platform = std::string(AndroidPlatform);

    // The body as sent.
    std::string ToJson() const;
    // The body as it may be logged or shown: a present secret key is MaskedSecretKey.
    std::string ToMaskedJson() const;
};

// The service's answers, declared for readers of the log: the client does not parse them.
struct CorvintResponseData {
    int32_t              requestResult = 0;
    std::string          requestResultMessage;
    std::string          predictionResult;
    std::string          predictionResultMessage;
    std::optional<float> predictionProbability;
    std::string          probabilityGroup;
};

struct CorvintResponseConversionData {
    int32_t                requestResult = 0;
    std::string            requestResultMessage;
    std::optional<int32_t> predictionResult;
    std::optional<float>   predictionProbability;
    std::string            probabilityGroup;
};

}  // namespace Corvint

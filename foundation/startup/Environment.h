#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QuorVella {

// Compile symbols of one build target. Only the build reads them; the game never does.
struct DefineSymbol {
    std::string BuildTarget;
    std::string Symbols;
};

// The secret key the prediction service issued for one prediction.
struct PredictionSecretKey {
    int32_t     PredictionId = 0;
    std::string SecretKey;
};

// The settings of one configuration environment: where the backend and the live-ops service
// are and the keys of the outside services. A record read from the configuration text keeps
// these defaults for every member the text leaves out.
//
// Key and token values are credentials: nothing prints a record, and nothing may log them.
struct Environment {
    // The backend key the build falls back to when its environment record names none. It lives
    // here and nowhere else; the shipped configuration ("ResourcesData") sets the key of every
    // environment itself.
    static constexpr const char* DefaultKey = "mopnizqurb";
    static constexpr const char* DefaultApplicationIdentifier = "com.quorvella.placeholder";

    std::string                      Scheme = "http";
    std::string                      Host = "127.0.0.1";
    int32_t                          Port = 7350;
    std::string                      Key = DefaultKey;  // the backend's server key
    std::string                      AndroidApplicationIdentifier = DefaultApplicationIdentifier;
    std::string                      IosApplicationIdentifier = DefaultApplicationIdentifier;
    std::vector<DefineSymbol>        DefineSymbols;
    std::string                      AttributionAppTokenAndroid;
    std::string                      AttributionAppTokeniOS;
    std::string                      LiveOpsHost;
    int32_t                          LiveOpsPort = 443;
    std::string                      LiveOpsApiKey;
    std::string                      SessionRecordingSdkKey;
    std::optional<std::string>       AdMediationSdkKey;  // none unless the configuration sets one
    std::string                      PredictionHost;     // the real-time prediction service; "" for none
    std::vector<PredictionSecretKey> PredictionSecretKeys;
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/web/WebTransport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

// How the stand-in answers the requests it gets from now on.
struct PredictionServiceSettings {
    // The answer body of a request it accepts (status 200).
    std::string AnswerBody =
        R"({"requestResult":0,"requestResultMessage":"OK","predictionResult":"no_payer",)"
        R"("predictionResultMessage":"","predictionProbability":0.12,"probabilityGroup":"low"})";
    // Success: answer. ConnectionError: the exchange breaks off ("Cannot connect to destination
    // host"). ProtocolError: answer ProtocolStatus with an error body.
    Engine::WebRequestResult Outcome = Engine::WebRequestResult::Success;
    int64_t                  ProtocolStatus = 503;
};

// One request the service got, in the order they arrived; the secret key masked.
struct PredictionRequestRecord {
    std::string Method;
    std::string Host;
    std::string ContentType;  // the request's "Content-Type" header, "" when it had none
    std::string Accept;       // its "Accept" header, "" when it had none
    std::string UserId;       // the body's "UserId" ("" for null)
    std::string InstanceId;   // the body's "InstanceId" ("" for null)
    std::string MaskedKey;    // the body's "SecretKey", masked
    int64_t     PredictionId = 0;
    std::string Platform;
    std::string Outcome;  // "answered", "connection error", "protocol error <status>", "bad request"
};

// The real-time prediction service, as a stand-in served on the engine's simulated network: Route
// puts its handler at the fixed path on a host, where it takes a JSON POST, records it and answers
// as the settings say. Nothing leaves the process.
//
// Each request is kept in memory (Requests) and, when the engine has a data directory
// (Application::persistentDataPath), appended to "prediction.jsonl" there as one JSON object a
// line, its secret key masked.
class PredictionService {
public:
    static constexpr const char* Path = "/v2/realtimeprediction";
    static constexpr const char* RecordFileName = "prediction.jsonl";

    // Serves `host` (no port) at Path, replacing a route there.
    static void Route(std::string host);

    static void                             Configure(PredictionServiceSettings settings);
    static const PredictionServiceSettings& Settings();
    // How long every request on the simulated network takes to be answered (the network has one
    // delay for all its routes).
    static void SetDelayMs(int64_t delayMs);

    static const std::vector<PredictionRequestRecord>& Requests();
    // Requests sent to a routed host at Path that the service has not answered yet.
    static size_t InFlight();
    static void   ClearRequests();

    // A key as it may be shown: "***" and its last four characters when it is longer than eight,
    // "***" otherwise, "" for none.
    static std::string MaskKey(const std::string& key);

    // No routes of its own, default settings, no requests.
    static void Reset();
};

}  // namespace Sdk

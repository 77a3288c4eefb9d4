/*
 * Serves a canned prediction endpoint on the simulated network and keeps a log of what it was
 * asked. Route registers one handler, Answer, for a host. Each arriving request is parsed into a
 * record, logged through Record, and only then answered as the current settings direct. Settings,
 * log and routed hosts share one process-wide state, which the static methods read and change
 * without a lock, so calls have to come from one thread at a time. InFlight compares that log with
 * the network's own list of sent requests.
 */
#include "platform/sdk/prediction/PredictionService.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

struct ServiceState {
    PredictionServiceSettings            settings;
    std::vector<PredictionRequestRecord> requests;
    std::vector<std::string>             hosts;  // routed by this service
};

// Built on the first call and kept until the process ends. Reset assigns over the object rather
// than replacing it, so references handed out by Settings and Requests stay bound and show the new
// contents.
ServiceState& State() {
    static ServiceState state;
    return state;
}

// Writes the file line first and stores the record last, because the final move empties the
// strings the line is built from. The frame number goes only into the file. With no data directory
// the record is kept in memory alone.
void Record(PredictionRequestRecord record) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json        line = {{"method", record.Method},
                                            {"host", record.Host},
                                            {"contentType", record.ContentType},
                                            {"accept", record.Accept},
                                            {"userId", record.UserId},
                                            {"instanceId", record.InstanceId},
                                            {"secretKey", record.MaskedKey},
                                            {"predictionId", record.PredictionId},
                                            {"platform", record.Platform},
                                            {"outcome", record.Outcome},
                                            {"atFrame", Engine::Time::frameCount()}};
        const std::filesystem::path path =
            std::filesystem::path(directory) / PredictionService::RecordFileName;
        // Append mode keeps the lines of earlier runs, and ClearRequests does not touch them.
        std::ofstream file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        file.flush();
        // A failed open, write or flush each leaves the stream in a failed state, so this one test
        // after the flush covers all three.
        if (!file) {
            // The record is for inspection; the service does not depend on it.
            Engine::Debug::LogWarning(
                fmt::format("PredictionService: the record file '{}' could not be written.", path.string()));
        }
    }
    State().requests.push_back(std::move(record));
}

// A missing key, a null and a value of another type all give "", so a malformed field never throws
// here.
std::string TextOrEmpty(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Engine::SimulatedResponse Respond(int64_t status, std::string body, Engine::WebHeaders headers = {}) {
    Engine::SimulatedResponse response;
    response.responseCode = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

// Runs once for each request that reaches a routed host. It reads the settings at that moment, so
// a Configure made while a request is under way still decides its answer.
Engine::SimulatedResponse Answer(const Engine::WebRequestMessage& request) {
    const PredictionServiceSettings& settings = State().settings;
    PredictionRequestRecord          record;
    record.Method = request.method;
    record.Host = request.address.host;
    record.ContentType = Engine::FindHeader(request.headers, "Content-Type").value_or("");
    record.Accept = Engine::FindHeader(request.headers, "Accept").value_or("");
    // The last argument turns parse exceptions off: invalid JSON comes back as a discarded value,
    // which the next test turns into a 400.
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (request.method != "POST" || body.is_discarded() || !body.is_object()) {
        record.Outcome = "bad request";
        // Logged before the body fields are read, so a bad request shows empty ids and a
        // PredictionId of 0.
        Record(std::move(record));
        return Respond(400, R"({"requestResult":1,"requestResultMessage":"bad request"})");
    }
    record.UserId = TextOrEmpty(body, "UserId");
    record.InstanceId = TextOrEmpty(body, "InstanceId");
    record.MaskedKey = PredictionService::MaskKey(TextOrEmpty(body, "SecretKey"));
    // Only a JSON integer is taken. Both "42" as text and 42.0 leave the id at 0.
    if (const auto id = body.find("PredictionId"); id != body.end() && id->is_number_integer()) {
        record.PredictionId = id->get<int64_t>();
    }
    record.Platform = TextOrEmpty(body, "Platform");
    switch (settings.Outcome) {
    case Engine::WebRequestResult::ConnectionError:
        record.Outcome = "connection error";
        // A broken exchange is logged too: the request did arrive, and InFlight would otherwise go
        // on counting it.
        Record(std::move(record));
        return Engine::SimulatedResponse::Fail(Engine::WebRequestResult::ConnectionError,
                                               "Cannot connect to destination host");
    case Engine::WebRequestResult::ProtocolError:
        record.Outcome = fmt::format("protocol error {}", settings.ProtocolStatus);
        Record(std::move(record));
        return Respond(settings.ProtocolStatus,
                       R"({"requestResult":1,"requestResultMessage":"unavailable"})");
    // Success lands here, as does any other result without a case of its own.
    default:
        record.Outcome = "answered";
        Record(std::move(record));
        return Respond(200, settings.AnswerBody, {{"Content-Type", "text/json; charset=utf-8"}});
    }
}

}  // namespace

void PredictionService::Route(std::string host) {
    std::vector<std::string>& hosts = State().hosts;
    // A host routed twice is listed once but still registered again below, which puts the handler
    // back if something else took the path.
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
        hosts.push_back(host);
    }
    // The host is moved only now, after the list has taken its copy.
    Engine::SimulatedNetwork::Route(std::move(host), Path, &Answer);
}

void PredictionService::Configure(PredictionServiceSettings settings) {
    State().settings = std::move(settings);
}

const PredictionServiceSettings& PredictionService::Settings() {
    return State().settings;
}

// The delay is kept by the network, not in the state here, and Reset does not set it back.
void PredictionService::SetDelayMs(int64_t delayMs) {
    Engine::SimulatedNetwork::SetDelayMs(delayMs);
}

const std::vector<PredictionRequestRecord>& PredictionService::Requests() {
    return State().requests;
}

// Derives the count instead of tracking it: requests sent to routed hosts at Path, less those
// logged. With three sent and two logged, one is in flight.
size_t PredictionService::InFlight() {
    const ServiceState& state = State();
    size_t              sent = 0;
    for (const Engine::WebRequestMessage& request : Engine::SimulatedNetwork::SentRequests()) {
        if (request.address.path == Path &&
            std::find(state.hosts.begin(), state.hosts.end(), request.address.host) != state.hosts.end()) {
            ++sent;
        }
    }
    // The comparison comes first because both numbers are unsigned, and a larger log would make
    // the subtraction wrap to a huge value.
    return sent > state.requests.size() ? sent - state.requests.size() : 0;
}

void PredictionService::ClearRequests() {
    State().requests.clear();
}

std::string PredictionService::MaskKey(const std::string& key) {
    if (key.empty()) {
        return {};
    }
    if (key.size() <= 8) {
        return "***";
    }
    // A ten-character key "abcdefghij" becomes "***ghij". Keys of up to eight characters took the
    // branch above, since four of their characters would be half or more of the key.
    return "***" + key.substr(key.size() - 4);
}

void PredictionService::Reset() {
    // The routes must go before the state is replaced, because the host list is the only note here
    // of which ones to remove.
    for (const std::string& host : State().hosts) {
        Engine::SimulatedNetwork::Unroute(host, Path);
    }
    State() = ServiceState{};
}

}  // namespace Sdk

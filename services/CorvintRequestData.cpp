/*
 * Turns a prediction request into JSON through one shared writer, so the sent body and its logged
 * form can differ only in the value of the secret key.
 */
#include "services/CorvintRequestData.h"

#include <nlohmann/json.hpp>

namespace Corvint {
namespace {

nlohmann::ordered_json Text(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string Write(const CorvintRequestData& data, const std::optional<std::string>& secretKey) {
    // ordered_json keeps the order of insertion; plain nlohmann::json would sort the keys by name.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["UserId"] = Text(data.UserId);
    body["InstanceId"] = Text(data.InstanceId);
    body["SecretKey"] = Text(secretKey);
    body["PredictionId"] = data.PredictionId;
    body["Platform"] = Text(data.Platform);
    return body.dump();
}

}  // namespace

std::string CorvintRequestData::ToJson() const {
    return Write(*this, SecretKey);
}

std::string CorvintRequestData::ToMaskedJson() const {
    // An absent key stays null here, so a log still shows that none was set.
    return Write(*this, SecretKey ? std::optional<std::string>(MaskedSecretKey) : std::nullopt);
}

}  // namespace Corvint

#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>

namespace MetaKit {

using LiveOpsPropertyMap = Engine::Dictionary<std::string, std::string>;

// A live-ops session: the signed-in player and the token every call carries.
struct LiveOpsSession {
    std::string Token;
    std::string UserId;

    void Reflect(JsonFields& json) {
        json("token", Token);
        json("user_id", UserId);
    }
};

// A feature flag: its name and its text value (often a JSON record).
struct LiveOpsFlag {
    std::string Name;
    std::string Value;

    void Reflect(JsonFields& json) {
        json("name", Name);
        json("value", Value);
    }
};

// One analytics event for the live-ops service.
struct LiveOpsEvent {
    std::string                Name;
    int64_t                    TimestampMs = 0;  // unix milliseconds (UTC)
    std::optional<std::string> Value;
    LiveOpsPropertyMap         Metadata;
    std::optional<std::string> Id;

    void Reflect(JsonFields& json) {
        json("name", Name);
        json("timestamp", TimestampMs);
        json("value", Value);
        json("metadata", Metadata);
        json("id", Id);
    }
};

// A player's properties as the service keeps them: the default and custom ones the game sent, and
// the ones the service computes (first and last seen, session and event counts).
struct LiveOpsProperties {
    LiveOpsPropertyMap Default;
    LiveOpsPropertyMap Custom;
    LiveOpsPropertyMap Computed;

    void Reflect(JsonFields& json) {
        json("default_properties", Default);
        json("custom_properties", Custom);
        json("computed_properties", Computed);
    }
};

}  // namespace MetaKit

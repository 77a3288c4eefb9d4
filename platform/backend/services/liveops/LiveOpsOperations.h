#pragma once

#include <string_view>

// The operations the live-ops service answers, shared by the service and the kit's live-ops client.
// Bodies are JSON objects; their members are in content/backend/liveops/README.md.
namespace Backend::LiveOpsOperations {

// The request's token is the service's API key.
inline constexpr std::string_view Authenticate = "liveops_authenticate";

// Everything below carries a session token from Authenticate.
inline constexpr std::string_view PropertiesGet = "liveops_properties_get";
inline constexpr std::string_view PropertiesUpdate = "liveops_properties_update";
inline constexpr std::string_view FlagsGet = "liveops_flags_get";
inline constexpr std::string_view Events = "liveops_events";

}  // namespace Backend::LiveOpsOperations

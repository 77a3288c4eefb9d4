#pragma once

#include <string>
#include <vector>

namespace MetaKit {

// A backend user as the server describes him. Times are ISO 8601 UTC texts
// ("2026-01-01T00:00:00.0000000Z"), which Engine::DateTime::Parse reads.
struct ApiUser {
    std::string Id;
    std::string Username;
    std::string DisplayName;
    std::string AvatarUrl;
    std::string LangTag;
    std::string Location;
    std::string Timezone;
    std::string Metadata;      // JSON object text
    std::string StoreGamesId;  // empty when no store-games identity is linked
    std::string GameCenterId;  // empty when no game-centre identity is linked
    std::string CreateTime;
    std::string UpdateTime;
};

struct ApiAccountDevice {
    std::string Id;
};

// The signed-in player's own account: the user, his wallet and the device ids linked to it.
struct ApiAccount {
    ApiUser                       User;
    std::string                   Wallet;   // JSON object text: currency id -> 64-bit amount
    std::vector<ApiAccountDevice> Devices;  // in the order they were linked
};

}  // namespace MetaKit

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The server's plain records, as its services read and write them. Times are unix milliseconds
// (UTC) on the engine's wall clock.
namespace Backend {

struct UserRecord {
    std::string Id;  // a version-4 UUID
    std::string Username;
    std::string DisplayName;
    std::string AvatarUrl;
    std::string LangTag;
    std::string Location;
    std::string Timezone;
    std::string Metadata = "{}";  // JSON object text the server's services may keep per user
    std::string Wallet = "{}";    // JSON object text: currency id -> 64-bit amount
    std::string StoreGamesId;     // empty when no store-games identity is linked
    std::string GameCenterId;     // empty when no game-centre identity is linked
    int64_t     CreateTimeMs = 0;
    int64_t     UpdateTimeMs = 0;
};

struct AccountRecord {
    UserRecord               User;
    std::vector<std::string> DeviceIds;  // in the order they were linked
};

// The fields a player may change of his own account; none leaves the field as it is.
struct AccountUpdate {
    std::optional<std::string> Username;
    std::optional<std::string> DisplayName;
    std::optional<std::string> AvatarUrl;
    std::optional<std::string> LangTag;
    std::optional<std::string> Location;
    std::optional<std::string> Timezone;
};

// Who a checked auth token belongs to.
struct Caller {
    std::string UserId;
    std::string Username;
};

// A session handed out by a sign-in or a refresh.
struct SessionGrant {
    std::string Token;
    std::string RefreshToken;
    bool        Created = false;  // the sign-in created the account
};

// Storage permissions. Read: 0 nobody but the server, 1 the owner, 2 everybody.
// Write: 0 nobody but the server, 1 the owner.
inline constexpr int32_t NoRead = 0;
inline constexpr int32_t OwnerRead = 1;
inline constexpr int32_t PublicRead = 2;
inline constexpr int32_t NoWrite = 0;
inline constexpr int32_t OwnerWrite = 1;

struct StoredObject {
    std::string Collection;
    std::string Key;
    std::string UserId;   // the owner
    std::string Value;    // JSON object text
    std::string Version;  // a hash of the value
    int32_t     PermissionRead = OwnerRead;
    int32_t     PermissionWrite = OwnerWrite;
    int64_t     CreateTimeMs = 0;
    int64_t     UpdateTimeMs = 0;
};

// Names one object to read or delete. An empty user id names the caller's own object; a version
// on a delete must match the stored one.
struct ObjectId {
    std::string Collection;
    std::string Key;
    std::string UserId = {};
    std::string Version = {};
};

// One object to write as the caller. Version: empty writes whatever is stored, "*" only when
// nothing is stored yet, anything else only over the stored object of that version. Permissions
// default to owner read and owner write.
struct ObjectWrite {
    std::string            Collection;
    std::string            Key;
    std::string            Value;
    std::string            Version = {};
    std::optional<int32_t> PermissionRead = {};
    std::optional<int32_t> PermissionWrite = {};
};

struct ObjectAck {
    std::string Collection;
    std::string Key;
    std::string UserId;
    std::string Version;
};

enum class FriendState : int32_t { Mutual = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

struct FriendRecord {
    UserRecord  User;
    FriendState State = FriendState::Mutual;
    int64_t     UpdateTimeMs = 0;
};

struct FriendPage {
    std::vector<FriendRecord> Friends;
    std::string               Cursor;  // empty on the last page
};

enum class SortOrder : int32_t { Ascending = 0, Descending = 1 };
// How a new score meets the owner's stored one: keep the better, replace, add, subtract.
enum class ScoreOperator : int32_t { Best = 0, Set = 1, Increment = 2, Decrement = 3 };

struct LeaderboardDefinition {
    std::string   Id;
    SortOrder     Order = SortOrder::Descending;
    ScoreOperator Operator = ScoreOperator::Best;
    // Every "<Id>-region-<code>" is then a leaderboard of its own with the same rules, made the
    // first time it is used.
    bool Regional = false;
};

struct LeaderboardEntry {
    std::string LeaderboardId;
    std::string OwnerId;
    std::string Username;
    int64_t     Score = 0;
    int64_t     Subscore = 0;
    int32_t     NumScore = 0;
    int32_t     MaxNumScore = 0;
    std::string Metadata = "{}";
    int64_t     CreateTimeMs = 0;
    int64_t     UpdateTimeMs = 0;
    int64_t     Rank = 0;  // 1 for the best record
};

struct LeaderboardPage {
    std::vector<LeaderboardEntry> Records;       // the page of top records
    std::vector<LeaderboardEntry> OwnerRecords;  // the records of the owners asked for
    std::string                   NextCursor;
    std::string                   PrevCursor;
};

}  // namespace Backend

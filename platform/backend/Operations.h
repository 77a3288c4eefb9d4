#pragma once

#include <string_view>

// The names of the operations the backend answers, shared by the server's dispatcher and the kit's
// client so neither side can misspell one. The bodies are JSON objects; the members of each are
// listed in content/backend/README.md.
namespace Backend::Operations {

// Unauthenticated: answers {} whenever the server is reachable.
inline constexpr std::string_view Healthcheck = "healthcheck";

// Sign-in. The request's token is the server key.
inline constexpr std::string_view AuthenticateDevice = "authenticate_device";
inline constexpr std::string_view AuthenticateStoreGames = "authenticate_store_games";
inline constexpr std::string_view AuthenticateGameCenter = "authenticate_game_center";
inline constexpr std::string_view SessionRefresh = "session_refresh";

// Everything below carries a session's auth token.
inline constexpr std::string_view SessionLogout = "session_logout";
inline constexpr std::string_view AccountGet = "account_get";
inline constexpr std::string_view AccountUpdate = "account_update";
inline constexpr std::string_view AccountDelete = "account_delete";
inline constexpr std::string_view LinkDevice = "link_device";
inline constexpr std::string_view UnlinkDevice = "unlink_device";
inline constexpr std::string_view LinkStoreGames = "link_store_games";
inline constexpr std::string_view UnlinkStoreGames = "unlink_store_games";
inline constexpr std::string_view LinkGameCenter = "link_game_center";
inline constexpr std::string_view UnlinkGameCenter = "unlink_game_center";
inline constexpr std::string_view StorageRead = "storage_read";
inline constexpr std::string_view StorageWrite = "storage_write";
inline constexpr std::string_view StorageDelete = "storage_delete";
inline constexpr std::string_view Rpc = "rpc";
inline constexpr std::string_view FriendsList = "friends_list";
inline constexpr std::string_view FriendsAdd = "friends_add";
inline constexpr std::string_view FriendsDelete = "friends_delete";
inline constexpr std::string_view LeaderboardRecordsList = "leaderboard_records_list";
inline constexpr std::string_view LeaderboardRecordWrite = "leaderboard_record_write";
inline constexpr std::string_view LeaderboardRecordDelete = "leaderboard_record_delete";

}  // namespace Backend::Operations

#pragma once

#include "platform/backend/Records.h"

#include <optional>
#include <string>
#include <vector>

namespace Backend {

class Database;

// Leaderboards and their records, one record per owner and leaderboard. Leaderboards are made by
// the server (its seed data or its services), never by a player; a player writes his own record.
class LeaderboardService {
public:
    static constexpr int32_t MaxNumScore = 1000000;  // submissions kept count of per record
    static constexpr int32_t MaxLimit = 100;

    explicit LeaderboardService(Database& database) : _database(database) {}

    // Makes the leaderboard, or gives an existing one these rules.
    void Create(const LeaderboardDefinition& definition);
    // The rules of `id`, also of a regional one ("<id>-region-<code>"); none when there is no such
    // leaderboard.
    std::optional<LeaderboardDefinition> Find(const std::string& id) const;
    // Reads the seed file's form: {"leaderboards": [{"id", "sort_order": "descending"|"ascending",
    // "operator": "best"|"set"|"increment"|"decrement", "regional": bool}]}.
    void LoadDefinitions(const std::string& jsonText);

    // Meets the owner's stored record with the leaderboard's operator and answers the record with
    // its rank. NotFound for an unknown leaderboard; `metadata` must be a JSON object text.
    LeaderboardEntry Write(const std::string& leaderboardId, const std::string& ownerId,
                           const std::string& username, int64_t score, int64_t subscore,
                           const std::string& metadata);
    // A page of `limit` (1 to 100) records from the best on, and the records of `ownerIds` (in
    // the order asked; owners without a record are left out), all with their ranks.
    LeaderboardPage List(const std::string& leaderboardId, const std::vector<std::string>& ownerIds,
                         int32_t limit, const std::string& cursor) const;
    void            DeleteRecord(const std::string& leaderboardId, const std::string& ownerId);
    void            RemoveAllOf(const std::string& userId);

private:
    LeaderboardDefinition         Require(const std::string& id) const;
    std::vector<LeaderboardEntry> Ranked(const LeaderboardDefinition& definition) const;

    Database& _database;
};

}  // namespace Backend

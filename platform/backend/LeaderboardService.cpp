/*
 * Keeps leaderboard rules and one record per owner in SQLite, and works out ranks on reading
 * instead of storing them. Create and LoadDefinitions fill the table of rules; Write, List and
 * DeleteRecord first resolve the id through Require and Find, which lets a regional id borrow its
 * parent's rules. Write merges a submission with the stored row and then goes through List to
 * answer it with its rank. List ranks the whole leaderboard before it cuts out a page, so its cost
 * grows with the number of records, not with the limit.
 */
#include "platform/backend/LeaderboardService.h"

#include "platform/backend/Database.h"
#include "platform/backend/PageCursor.h"
#include "platform/backend/ServerError.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"

#include <algorithm>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend {
namespace {

constexpr std::string_view RegionMarker = "-region-";

// Columns are read by position, so the SELECT in Ranked must keep this order. Rank stays 0 until
// Ranked has sorted the rows.
LeaderboardEntry ReadEntry(SQLite::Statement& query) {
    LeaderboardEntry entry;
    entry.LeaderboardId = query.getColumn(0).getString();
    entry.OwnerId = query.getColumn(1).getString();
    entry.Username = query.getColumn(2).getString();
    entry.Score = query.getColumn(3).getInt64();
    entry.Subscore = query.getColumn(4).getInt64();
    entry.NumScore = query.getColumn(5).getInt();
    entry.Metadata = query.getColumn(6).getString();
    entry.CreateTimeMs = query.getColumn(7).getInt64();
    entry.UpdateTimeMs = query.getColumn(8).getInt64();
    entry.MaxNumScore = LeaderboardService::MaxNumScore;
    return entry;
}

// True when `a` ranks before `b`: the better score, then the better subscore, then the earlier
// submission, then the owner id so the order is total.
bool RanksBefore(const LeaderboardEntry& a, const LeaderboardEntry& b, SortOrder order) {
    if (a.Score != b.Score) {
        return order == SortOrder::Descending ? a.Score > b.Score : a.Score < b.Score;
    }
    if (a.Subscore != b.Subscore) {
        return order == SortOrder::Descending ? a.Subscore > b.Subscore : a.Subscore < b.Subscore;
    }
    if (a.UpdateTimeMs != b.UpdateTimeMs) {
        return a.UpdateTimeMs < b.UpdateTimeMs;
    }
    return a.OwnerId < b.OwnerId;
}

}  // namespace

// An existing leaderboard takes the new order, operator and regional flag, while the update list
// leaves its create_time alone. Stored scores are not recalculated; they are merely ranked by the
// new order from the next read on.
void LeaderboardService::Create(const LeaderboardDefinition& definition) {
    if (definition.Id.empty()) {
        throw Engine::ArgumentException("A leaderboard needs an id.");
    }
    SQLite::Statement upsert(
        _database.Connection(),
        "INSERT INTO leaderboards (id, sort_order, operator, regional, create_time) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET sort_order = excluded.sort_order, "
        "operator = excluded.operator, regional = excluded.regional");
    upsert.bind(1, definition.Id);
    // The enums are stored as their numbers and cast back in Find, so renumbering SortOrder or
    // ScoreOperator would change the meaning of rows already stored.
    upsert.bind(2, static_cast<int32_t>(definition.Order));
    upsert.bind(3, static_cast<int32_t>(definition.Operator));
    upsert.bind(4, definition.Regional ? 1 : 0);
    upsert.bind(5, Engine::WallClock::UtcNowMs());
    upsert.exec();
}

std::optional<LeaderboardDefinition> LeaderboardService::Find(const std::string& id) const {
    auto lookup = [this](const std::string& key) -> std::optional<LeaderboardDefinition> {
        SQLite::Statement query(_database.Connection(),
                                "SELECT sort_order, operator, regional FROM leaderboards WHERE id = ?");
        query.bind(1, key);
        if (!query.executeStep()) {
            return std::nullopt;
        }
        LeaderboardDefinition definition;
        definition.Id = key;
        definition.Order = static_cast<SortOrder>(query.getColumn(0).getInt());
        definition.Operator = static_cast<ScoreOperator>(query.getColumn(1).getInt());
        definition.Regional = query.getColumn(2).getInt() != 0;
        return definition;
    };
    // The exact id goes first, so a leaderboard stored under a regional-looking id keeps its own
    // rules instead of its parent's.
    if (std::optional<LeaderboardDefinition> exact = lookup(id)) {
        return exact;
    }
    // Splits at the last marker: "cup-region-eu" has it at 3, which gives the parent "cup" and the
    // code "eu". A marker at the very start leaves no parent and one at the very end leaves no
    // code, so both yield nothing.
    const size_t marker = id.rfind(RegionMarker);
    if (marker == std::string::npos || marker == 0 || marker + RegionMarker.size() >= id.size()) {
        return std::nullopt;
    }
    std::optional<LeaderboardDefinition> parent = lookup(id.substr(0, marker));
    if (!parent || !parent->Regional) {
        return std::nullopt;
    }
    // The derived definition carries the full id, so its records are filed and ranked apart from
    // the parent's, and it is not written to the leaderboards table. Regions do not nest on
    // derived ones, because the parent lookup accepts only a stored row.
    parent->Id = id;
    parent->Regional = false;
    return parent;
}

void LeaderboardService::LoadDefinitions(const std::string& jsonText) {
    // With exceptions turned off, malformed text parses to a discarded value that is_object
    // rejects, so broken JSON and a wrong shape end in the same ContentException.
    const nlohmann::json document = nlohmann::json::parse(jsonText, nullptr, false);
    if (!document.is_object() || !document.contains("leaderboards") || !document["leaderboards"].is_array()) {
        throw Engine::ContentException(
            "Leaderboard seed data must be an object with a \"leaderboards\" array.");
    }
    // Commit is reached only after the last item has passed its checks; a bad entry throws past
    // it.
    AtomicScope scope(_database);
    for (const nlohmann::json& item : document["leaderboards"]) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) {
            throw Engine::ContentException("Every leaderboard in the seed data needs a text \"id\".");
        }
        LeaderboardDefinition definition;
        definition.Id = item["id"].get<std::string>();
        // Members left out take defaults: descending order, the "best" operator and not regional.
        // An unknown word is refused instead of falling back to them.
        const std::string order = item.value("sort_order", std::string("descending"));
        if (order != "descending" && order != "ascending") {
            throw Engine::ContentException(fmt::format(
                "Leaderboard '{}': sort_order must be \"descending\" or \"ascending\".", definition.Id));
        }
        definition.Order = order == "ascending" ? SortOrder::Ascending : SortOrder::Descending;
        const std::string op = item.value("operator", std::string("best"));
        static constexpr std::pair<std::string_view, ScoreOperator> Operators[] = {
            {"best", ScoreOperator::Best},
            {"set", ScoreOperator::Set},
            {"increment", ScoreOperator::Increment},
            {"decrement", ScoreOperator::Decrement}};
        const auto found = std::find_if(std::begin(Operators), std::end(Operators),
                                        [&op](const auto& entry) { return entry.first == op; });
        if (found == std::end(Operators)) {
            throw Engine::ContentException(fmt::format(
                "Leaderboard '{}': operator must be \"best\", \"set\", \"increment\" or \"decrement\".",
                definition.Id));
        }
        definition.Operator = found->second;
        definition.Regional = item.value("regional", false);
        Create(definition);
    }
    scope.Commit();
}

LeaderboardEntry LeaderboardService::Write(const std::string& leaderboardId, const std::string& ownerId,
                                           const std::string& username, int64_t score, int64_t subscore,
                                           const std::string& metadata) {
    const LeaderboardDefinition definition = Require(leaderboardId);
    // Empty metadata counts as an empty object. Other text must parse to an object, so an array or
    // malformed text is refused before anything is written.
    const std::string           metadataText = metadata.empty() ? "{}" : metadata;
    if (!nlohmann::json::parse(metadataText, nullptr, false).is_object()) {
        throw ServerError(Status::BadRequest, "Leaderboard record metadata must be a JSON object.");
    }
    SQLite::Database& db = _database.Connection();
    SQLite::Statement find(db, "SELECT score, subscore, num_score, update_time FROM leaderboard_records "
                               "WHERE leaderboard_id = ? AND owner_id = ?");
    find.bind(1, leaderboardId);
    find.bind(2, ownerId);
    // These values stand for an owner's first submission, which is stored as given whatever the
    // operator, with a count of 1.
    int64_t newScore = score;
    int64_t newSubscore = subscore;
    int32_t numScore = 1;
    int64_t updateTime = Engine::WallClock::UtcNowMs();
    if (find.executeStep()) {
        const int64_t oldScore = find.getColumn(0).getInt64();
        const int64_t oldSubscore = find.getColumn(1).getInt64();
        // The count rises with each submission, also one that does not improve the score, and
        // stays at MaxNumScore once it gets there.
        numScore = std::min(find.getColumn(2).getInt() + 1, MaxNumScore);
        switch (definition.Operator) {
        case ScoreOperator::Best: {
            const bool descending = definition.Order == SortOrder::Descending;
            // The subscore decides only between equal scores. With 100/5 stored on a descending
            // leaderboard, 100/7 is better and 90/99 is not. An identical pair is not better
            // either, so an owner who repeats his score keeps his earlier time and his place in a
            // tie.
            const bool better = score != oldScore
                                    ? (descending ? score > oldScore : score < oldScore)
                                    : (descending ? subscore > oldSubscore : subscore < oldSubscore);
            if (!better) {
                // A worse score changes nothing, not even the time that breaks ties.
                newScore = oldScore;
                newSubscore = oldSubscore;
                updateTime = find.getColumn(3).getInt64();
            }
            break;
        }
        // Nothing to merge: the new values already hold the submission.
        case ScoreOperator::Set:
            break;
        case ScoreOperator::Increment:
            newScore = oldScore + score;
            newSubscore = oldSubscore + subscore;
            break;
        case ScoreOperator::Decrement:
            newScore = oldScore - score;
            newSubscore = oldSubscore - subscore;
            break;
        }
    }
    // The SELECT may still be standing on its row; the reset ends it before the upsert writes to
    // the same table.
    find.reset();
    SQLite::Statement upsert(
        db, "INSERT INTO leaderboard_records (leaderboard_id, owner_id, username, score, "
            "subscore, num_score, metadata, create_time, update_time) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (leaderboard_id, owner_id) DO UPDATE "
            "SET username = excluded.username, score = excluded.score, "
            "subscore = excluded.subscore, num_score = excluded.num_score, "
            "metadata = excluded.metadata, update_time = excluded.update_time");
    upsert.bind(1, leaderboardId);
    upsert.bind(2, ownerId);
    upsert.bind(3, username);
    upsert.bind(4, newScore);
    upsert.bind(5, newSubscore);
    upsert.bind(6, numScore);
    upsert.bind(7, metadataText);
    // Counts only for a first insert: the update list omits create_time, so later submissions keep
    // the first one's.
    upsert.bind(8, Engine::WallClock::UtcNowMs());
    upsert.bind(9, updateTime);
    upsert.exec();
    // A rank exists only relative to the other rows, so the record is read back through List. The
    // limit of 1 trims the page alone; owners are looked up in the whole ranking, so a record at
    // rank 500 is found as well. front() relies on the row written just above.
    LeaderboardPage page = List(leaderboardId, {ownerId}, 1, "");
    return page.OwnerRecords.front();
}

// The page and the owners' records come from one ranking, so their ranks agree. With 25 records,
// limit 10 and cursor "10", the page holds ranks 11 to 20, NextCursor is "20" and PrevCursor is
// "0"; cursor "20" gives ranks 21 to 25 and an empty NextCursor. A cursor just past the end gives
// an empty page, not an error.
LeaderboardPage LeaderboardService::List(const std::string&              leaderboardId,
                                         const std::vector<std::string>& ownerIds, int32_t limit,
                                         const std::string& cursor) const {
    if (limit < 1 || limit > MaxLimit) {
        throw ServerError(Status::BadRequest, fmt::format("The limit must be 1 to {}.", MaxLimit));
    }
    const int64_t                       offset = PageCursor::Parse(cursor);
    const std::vector<LeaderboardEntry> ranked = Ranked(Require(leaderboardId));
    LeaderboardPage                     page;
    for (int64_t i = offset; i < static_cast<int64_t>(ranked.size()) && i < offset + limit; ++i) {
        page.Records.push_back(ranked[static_cast<size_t>(i)]);
    }
    if (offset + limit < static_cast<int64_t>(ranked.size())) {
        page.NextCursor = std::to_string(offset + limit);
    }
    // An offset below the limit is clamped to the first page: cursor "5" with limit 10 gives "0".
    // The first page itself leaves PrevCursor empty.
    if (offset > 0) {
        page.PrevCursor = std::to_string(std::max<int64_t>(0, offset - limit));
    }
    // An owner named twice is answered twice.
    for (const std::string& owner : ownerIds) {
        const auto found =
            std::find_if(ranked.begin(), ranked.end(),
                         [&owner](const LeaderboardEntry& entry) { return entry.OwnerId == owner; });
        if (found != ranked.end()) {
            page.OwnerRecords.push_back(*found);
        }
    }
    return page;
}

void LeaderboardService::DeleteRecord(const std::string& leaderboardId, const std::string& ownerId) {
    // Called only for its NotFound on an unknown leaderboard; deleting a record that does not
    // exist is no error.
    Require(leaderboardId);
    SQLite::Statement remove(_database.Connection(),
                             "DELETE FROM leaderboard_records WHERE leaderboard_id = ? AND owner_id = ?");
    remove.bind(1, leaderboardId);
    remove.bind(2, ownerId);
    remove.exec();
}

// Goes by owner alone, so it reaches regional leaderboards too and needs no definition to be
// found.
void LeaderboardService::RemoveAllOf(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(), "DELETE FROM leaderboard_records WHERE owner_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

// Turns Find's empty result into the NotFound answer, so callers can use the definition without
// checking it.
LeaderboardDefinition LeaderboardService::Require(const std::string& id) const {
    std::optional<LeaderboardDefinition> definition = Find(id);
    if (!definition) {
        throw ServerError(Status::NotFound, fmt::format("Leaderboard '{}' not found.", id));
    }
    return *definition;
}

std::vector<LeaderboardEntry> LeaderboardService::Ranked(const LeaderboardDefinition& definition) const {
    SQLite::Statement query(
        _database.Connection(),
        "SELECT leaderboard_id, owner_id, username, score, subscore, num_score, metadata, "
        "create_time, update_time FROM leaderboard_records WHERE leaderboard_id = ?");
    // Matches the full id only, so a parent's ranking does not include the records of its regions.
    query.bind(1, definition.Id);
    std::vector<LeaderboardEntry> entries;
    while (query.executeStep()) {
        entries.push_back(ReadEntry(query));
    }
    // Falling back to the owner id gives unchanged records the same order on each call, which lets
    // List cut pages by plain offset.
    std::sort(entries.begin(), entries.end(),
              [&definition](const LeaderboardEntry& a, const LeaderboardEntry& b) {
                  return RanksBefore(a, b, definition.Order);
              });
    // Ranks are positions, so records with equal scores still get different ones.
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].Rank = static_cast<int64_t>(i) + 1;
    }
    return entries;
}

}  // namespace Backend

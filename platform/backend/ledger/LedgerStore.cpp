/*
 * Keeps each player's balances, entities and applied batch ids in three SQLite tables keyed by
 * user id, and holds no player state in memory, so every call reads or writes the database
 * directly. Entity properties travel as one JSON text column: they are serialised on insert and
 * parsed again on each read. Creation order rests on a position number worked out inside the
 * insert statement. No method opens a transaction, so a caller that changes several things
 * together, such as balances plus the batch id that covers them, must wrap the calls in one
 * AtomicScope.
 */
#include "platform/backend/ledger/LedgerStore.h"

#include "platform/backend/Database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

namespace Backend {
namespace {

using Json = nlohmann::ordered_json;

// A repeated key collapses into one member: it keeps its first place and takes the last value, so
// a=1, b=2, a=3 is stored as {"a":"3","b":"2"}. The dump throws on text that is not valid UTF-8.
std::string PropertiesText(const std::vector<std::pair<std::string, std::string>>& properties) {
    Json object = Json::object();
    for (const auto& [key, value] : properties) {
        object[key] = value;
    }
    return object.dump();
}

std::vector<std::pair<std::string, std::string>> PropertiesFrom(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> properties;
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object, so a damaged column reads as no properties instead of failing the whole query.
    const Json                                       object = Json::parse(text, nullptr, false);
    if (object.is_object()) {
        for (const auto& [key, value] : object.items()) {
            // Members that are not strings are dropped silently; get<std::string>() would throw on
            // them.
            if (value.is_string()) {
                properties.emplace_back(key, value.get<std::string>());
            }
        }
    }
    return properties;
}

// Reads columns by index, so both SELECTs that feed it must list entity_id, entity_type, level and
// additional_properties in exactly this order. The statement must already stand on a row.
LedgerEntityRecord ReadEntity(SQLite::Statement& query) {
    LedgerEntityRecord entity;
    entity.EntityId = query.getColumn(0).getString();
    entity.EntityType = query.getColumn(1).getString();
    entity.Level = query.getColumn(2).getInt64();
    entity.AdditionalProperties = PropertiesFrom(query.getColumn(3).getString());
    return entity;
}

}  // namespace

LedgerStore::LedgerStore(Database& database) : _database(database) {
    // IF NOT EXISTS leaves a table that is already there untouched, so editing a column here does
    // not change existing databases. The index matches the filter and sort of Entities.
    _database.Connection().exec(
        "CREATE TABLE IF NOT EXISTS ledger_resources ("
        " user_id TEXT NOT NULL, resource_id TEXT NOT NULL, amount INTEGER NOT NULL,"
        " PRIMARY KEY (user_id, resource_id));"
        "CREATE TABLE IF NOT EXISTS ledger_entities ("
        " user_id TEXT NOT NULL, entity_id TEXT NOT NULL, entity_type TEXT NOT NULL, level INTEGER NOT NULL,"
        " additional_properties TEXT NOT NULL, position INTEGER NOT NULL,"
        " PRIMARY KEY (user_id, entity_id));"
        "CREATE INDEX IF NOT EXISTS ledger_entities_order ON ledger_entities (user_id, position);"
        "CREATE TABLE IF NOT EXISTS ledger_batches ("
        " user_id TEXT NOT NULL, sync_id TEXT NOT NULL, position INTEGER NOT NULL,"
        " PRIMARY KEY (user_id, sync_id));");
}

int64_t LedgerStore::Balance(const std::string& userId, const std::string& resourceId) const {
    const Database::Prepared query =
        _database.Prepare("SELECT amount FROM ledger_resources WHERE user_id = ? AND resource_id = ?");
    query->bind(1, userId);
    query->bind(2, resourceId);
    // A missing row and a stored 0 give the same answer here, whereas Balances lists only
    // resources that have a row, including those set to 0.
    return query->executeStep() ? query->getColumn(0).getInt64() : 0;
}

std::map<std::string, int64_t> LedgerStore::Balances(const std::string& userId) const {
    const Database::Prepared query =
        _database.Prepare("SELECT resource_id, amount FROM ledger_resources WHERE user_id = ?");
    query->bind(1, userId);
    std::map<std::string, int64_t> balances;
    while (query->executeStep()) {
        balances[query->getColumn(0).getString()] = query->getColumn(1).getInt64();
    }
    return balances;
}

// Stores the amount as an absolute value, not a delta, and accepts negative numbers. The upsert
// makes the first write and later ones the same call.
void LedgerStore::SetBalance(const std::string& userId, const std::string& resourceId, int64_t amount) {
    const Database::Prepared update =
        _database.Prepare("INSERT INTO ledger_resources (user_id, resource_id, amount) VALUES (?, ?, ?)"
                          " ON CONFLICT (user_id, resource_id) DO UPDATE SET amount = excluded.amount");
    update->bind(1, userId);
    update->bind(2, resourceId);
    update->bind(3, amount);
    update->exec();
}

std::vector<LedgerEntityRecord> LedgerStore::Entities(const std::string& userId) const {
    const Database::Prepared query =
        _database.Prepare("SELECT entity_id, entity_type, level, additional_properties FROM ledger_entities"
                          " WHERE user_id = ? ORDER BY position");
    query->bind(1, userId);
    std::vector<LedgerEntityRecord> entities;
    while (query->executeStep()) {
        entities.push_back(ReadEntity(*query));
    }
    return entities;
}

std::optional<LedgerEntityRecord> LedgerStore::FindEntity(const std::string& userId,
                                                          const std::string& entityId) const {
    const Database::Prepared query =
        _database.Prepare("SELECT entity_id, entity_type, level, additional_properties FROM ledger_entities"
                          " WHERE user_id = ? AND entity_id = ?");
    query->bind(1, userId);
    query->bind(2, entityId);
    if (!query->executeStep()) {
        return std::nullopt;
    }
    return ReadEntity(*query);
}

// A plain INSERT: an entity id the player already has breaks the primary key and makes exec throw,
// so nothing is overwritten.
void LedgerStore::InsertEntity(const std::string& userId, const LedgerEntityRecord& entity) {
    const Database::Prepared insert =
        _database.Prepare("INSERT INTO ledger_entities"
                          " (user_id, entity_id, entity_type, level, additional_properties, position)"
                          " VALUES (?, ?, ?, ?, ?,"
                          " (SELECT COALESCE(MAX(position), 0) + 1 FROM ledger_entities WHERE user_id = ?))");
    insert->bind(1, userId);
    insert->bind(2, entity.EntityId);
    insert->bind(3, entity.EntityType);
    insert->bind(4, entity.Level);
    insert->bind(5, PropertiesText(entity.AdditionalProperties));
    // The user id is bound a second time for the subquery, which has its own placeholder.
    insert->bind(6, userId);
    insert->exec();
}

// An unknown entity matches no row and the call ends quietly, so a caller that must know has to
// use FindEntity first.
void LedgerStore::SetLevel(const std::string& userId, const std::string& entityId, int64_t level) {
    const Database::Prepared update =
        _database.Prepare("UPDATE ledger_entities SET level = ? WHERE user_id = ? AND entity_id = ?");
    update->bind(1, level);
    update->bind(2, userId);
    update->bind(3, entityId);
    update->exec();
}

bool LedgerStore::RemoveEntity(const std::string& userId, const std::string& entityId) {
    const Database::Prepared remove =
        _database.Prepare("DELETE FROM ledger_entities WHERE user_id = ? AND entity_id = ?");
    remove->bind(1, userId);
    remove->bind(2, entityId);
    // exec returns the number of rows deleted, which the primary key limits to 0 or 1, so false
    // means the player had no such entity.
    return remove->exec() > 0;
}

bool LedgerStore::HasAppliedBatch(const std::string& userId, const std::string& syncId) const {
    const Database::Prepared query =
        _database.Prepare("SELECT 1 FROM ledger_batches WHERE user_id = ? AND sync_id = ?");
    query->bind(1, userId);
    query->bind(2, syncId);
    return query->executeStep();
}

// OR IGNORE makes recording the same id twice harmless: the first row and its position stay.
// Nothing reports the repeat, so HasAppliedBatch has to be asked before a batch's deltas are
// applied.
void LedgerStore::RecordBatch(const std::string& userId, const std::string& syncId) {
    const Database::Prepared insert =
        _database.Prepare("INSERT OR IGNORE INTO ledger_batches (user_id, sync_id, position) VALUES (?, ?,"
                          " (SELECT COALESCE(MAX(position), 0) + 1 FROM ledger_batches WHERE user_id = ?))");
    insert->bind(1, userId);
    insert->bind(2, syncId);
    insert->bind(3, userId);
    insert->exec();
}

void LedgerStore::DeletePlayer(const std::string& userId) {
    // Table names cannot be bound as parameters, so they are joined in from this fixed list while
    // the user id is still bound. A new per-player table must be added here. As the batch ids go
    // too, a batch applied before the deletion counts as new afterwards.
    for (const char* table : {"ledger_resources", "ledger_entities", "ledger_batches"}) {
        SQLite::Statement remove(_database.Connection(),
                                 std::string("DELETE FROM ") + table + " WHERE user_id = ?");
        remove.bind(1, userId);
        remove.exec();
    }
}

}  // namespace Backend

/*
 * Stores how many of each codex item a player holds and until when, with one row and one expiry
 * per player and item. Expiry is judged at the moment of use: Items and Count skip a row whose
 * time is up, and Grant treats it as nothing held and writes over it, so no cleanup has to run.
 * Grant checks its whole input first, then merges each amount into its row under the item's cap
 * and reports what was really added.
 */
#include "platform/backend/services/kit/InventoryService.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/engine/WallClock.h"

#include <algorithm>
#include <map>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {

InventoryService::InventoryService(Database& database, const KitSeed& seed)
    : _database(database), _seed(seed) {
    _database.Connection().exec(R"sql(
CREATE TABLE IF NOT EXISTS kit_inventory (
    user_id     TEXT NOT NULL,
    item_id     TEXT NOT NULL,
    count       INTEGER NOT NULL,
    owned_time  INTEGER NOT NULL,
    update_time INTEGER NOT NULL,
    expire_time INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, item_id)
);
)sql");
    // CREATE TABLE IF NOT EXISTS leaves a table that is already there as it is, so one without the
    // expiry column gets it here; the queries below fail without it.
    AddExpiryColumn();
}

void InventoryService::AddExpiryColumn() {
    SQLite::Statement columns(_database.Connection(), "PRAGMA table_info(kit_inventory)");
    while (columns.executeStep()) {
        if (columns.getColumn(1).getString() == "expire_time") {
            return;
        }
    }
    // Items granted before timed grants existed are held for good.
    _database.Connection().exec(
        "ALTER TABLE kit_inventory ADD COLUMN expire_time INTEGER NOT NULL DEFAULT 0");
}

// An empty category selects every item. The pointers lead into the seed's own list, so they are
// good only as long as that list is unchanged.
std::vector<const CodexItem*> InventoryService::Codex(const std::string& category) const {
    std::vector<const CodexItem*> items;
    for (const CodexItem& item : _seed.Codex()) {
        if (category.empty() || item.Category == category) {
            items.push_back(&item);
        }
    }
    return items;
}

std::vector<InventoryService::OwnedItem> InventoryService::Items(const std::string& userId,
                                                                 const std::string& category) const {
    static constexpr const char* Sql =
        "SELECT item_id, count, owned_time, update_time, expire_time FROM kit_inventory WHERE user_id = ? "
        "AND count > 0 AND (expire_time = 0 OR expire_time > ?)";
    std::map<std::string, OwnedItem> rows;  // looked up by id; the answer follows the codex
    SQLite::Statement                query(_database.Connection(), Sql);
    query.bind(1, userId);
    query.bind(2, Engine::WallClock::UtcNowSeconds());
    while (query.executeStep()) {
        OwnedItem item;
        item.Count = query.getColumn(1).getInt64();
        item.OwnedTimeSec = query.getColumn(2).getInt64();
        item.UpdateTimeSec = query.getColumn(3).getInt64();
        item.ExpireTimeSec = query.getColumn(4).getInt64();
        rows.emplace(query.getColumn(0).getString(), item);
    }
    std::vector<OwnedItem> items;
    // Walking the codex instead of the rows gives the answer its order and applies the category
    // filter.
    for (const CodexItem* definition : Codex(category)) {
        const auto found = rows.find(definition->Id);
        if (found != rows.end()) {
            found->second.Definition = definition;
            items.push_back(found->second);
        }
    }
    // An item the codex no longer defines stays stored but is not shown: the game could not read it.
    return items;
}

// Unlike Items, this does not consult the codex, so it still counts a stored item that is no
// longer defined. At the second of `expire_time` itself the item is already gone.
int64_t InventoryService::Count(const std::string& userId, const std::string& itemId) const {
    SQLite::Statement query(_database.Connection(),
                            "SELECT count FROM kit_inventory WHERE user_id = ? AND item_id = ? "
                            "AND (expire_time = 0 OR expire_time > ?)");
    query.bind(1, userId);
    query.bind(2, itemId);
    query.bind(3, Engine::WallClock::UtcNowSeconds());
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

OrderedAmounts InventoryService::Grant(const std::string& userId, const OrderedAmounts& amounts,
                                       bool byClient, const OrderedAmounts& durations) {
    for (const auto& [id, amount] : amounts) {
        const CodexItem* item = _seed.FindItem(id);
        if (item == nullptr) {
            throw ServerError(Status::NotFound, fmt::format("Item '{}' is not in the codex.", id));
        }
        if (amount < 0) {
            throw ServerError(Status::BadRequest, fmt::format("Item '{}': a grant cannot be negative.", id));
        }
        // One such item refuses the whole grant, since nothing has been written at this point.
        if (byClient && !item->ClientGrantable) {
            throw ServerError(
                Status::Forbidden,
                fmt::format("Item '{}' is granted by its purchase only, not on the client's word.", id));
        }
    }
    std::map<std::string, int64_t> seconds;  // looked up per granted id
    for (const auto& [id, duration] : durations) {
        const std::string& itemId = id;  // named for the lambda: clang captures no structured binding
        const bool         named = std::any_of(amounts.begin(), amounts.end(),
                                               [&itemId](const auto& amount) { return amount.first == itemId; });
        if (!named) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Item '{}': a duration needs a grant of the item.", id));
        }
        if (duration < 0) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Item '{}': a duration cannot be negative.", id));
        }
        // If an id has several durations, the last one counts.
        seconds[id] = duration;
    }
    const int64_t  now = Engine::WallClock::UtcNowSeconds();
    OrderedAmounts granted;
    AtomicScope    scope(_database);
    for (const auto& [id, amount] : amounts) {
        if (amount == 0) {
            continue;
        }
        // Not null here: the first loop has refused ids that the codex lacks.
        const CodexItem&  item = *_seed.FindItem(id);
        // Read afresh for each entry, so an id listed twice meets the cap with its first amount
        // already included.
        SQLite::Statement row(_database.Connection(),
                              "SELECT count, owned_time, expire_time FROM kit_inventory "
                              "WHERE user_id = ? AND item_id = ?");
        row.bind(1, userId);
        row.bind(2, id);
        int64_t held = 0;
        int64_t ownedTime = now;
        int64_t expireTime = 0;  // of what is held
        if (row.executeStep()) {
            const int64_t storedExpiry = row.getColumn(2).getInt64();
            // An expired grant is gone: the item starts afresh.
            if (storedExpiry == 0 || storedExpiry > now) {
                held = row.getColumn(0).getInt64();
                // The first-owned time survives only while something is held; a row with a count
                // of zero starts anew.
                ownedTime = held > 0 ? row.getColumn(1).getInt64() : now;
                expireTime = storedExpiry;
            }
        }
        const auto    timed = seconds.find(id);
        const int64_t duration = timed != seconds.end() ? timed->second : 0;
        int64_t       newExpiry = 0;  // for good
        if (duration > 0) {
            const int64_t until = now > INT64_MAX - duration ? INT64_MAX : now + duration;
            // The one expiry covers all that is held, so a timed grant never shortens it: at 1000,
            // with items held until 5000, a duration of 3600 gives 4600 and 5000 stays, while 7200
            // moves it to 8200. Items held for good stay so, and a grant without a duration makes
            // timed ones permanent.
            newExpiry = held == 0 ? until : (expireTime == 0 ? 0 : std::max(expireTime, until));
        }
        const int64_t cap = item.Cap();
        // With a cap of 10 and 8 held, a grant of 5 adds 2; holding more than the cap leaves no
        // room but takes nothing away. A cap of zero or less means no cap, and the room then ends
        // where the count would overflow.
        const int64_t room = cap > 0 ? std::max<int64_t>(0, cap - held) : INT64_MAX - held;
        const int64_t added = std::min(amount, room);
        // An item at its cap can still have its time extended. That is written, but the item does
        // not appear in the result, as none was added.
        if (added == 0 && (held == 0 || newExpiry == expireTime)) {
            continue;
        }
        SQLite::Statement upsert(
            _database.Connection(),
            "INSERT INTO kit_inventory (user_id, item_id, count, owned_time, update_time, expire_time) "
            "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, item_id) DO UPDATE SET "
            "count = excluded.count, owned_time = excluded.owned_time, "
            "update_time = excluded.update_time, expire_time = excluded.expire_time");
        upsert.bind(1, userId);
        upsert.bind(2, id);
        upsert.bind(3, held + added);
        upsert.bind(4, ownedTime);
        upsert.bind(5, now);
        upsert.bind(6, newExpiry);
        upsert.exec();
        if (added > 0) {
            granted.emplace_back(id, added);
        }
    }
    scope.Commit();
    return granted;
}

// Goes by user alone, so expired rows and items the codex no longer defines are removed too.
void InventoryService::RemoveAllOf(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(), "DELETE FROM kit_inventory WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

}  // namespace Backend

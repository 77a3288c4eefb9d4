#pragma once

#include "platform/backend/services/kit/KitDefinitions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Backend {

class Database;
class KitSeed;

// The items each player owns, checked against the codex of the seed data. Counts never exceed an
// item's cap: a non-stackable item is held once, a stackable one up to its maximum (when it has
// one); a grant beyond the cap fills up to it and the rest is dropped.
//
// A grant may be timed: the item is then held until its expiry (kept with it, unix seconds of the
// wall clock) and counts as not held from then on, in every read. A timed grant of an item held
// for good changes nothing of its expiry; of one held for a time it keeps the later expiry; a
// grant for good of an item held for a time keeps it for good.
class InventoryService {
public:
    struct OwnedItem {
        const CodexItem* Definition = nullptr;
        int64_t          Count = 0;
        int64_t          OwnedTimeSec = 0;   // the first grant
        int64_t          UpdateTimeSec = 0;  // the last change
        int64_t          ExpireTimeSec = 0;  // 0: held for good
    };

    InventoryService(Database& database, const KitSeed& seed);

    // The codex items of `category`, all of them for the empty category, in seed order.
    std::vector<const CodexItem*> Codex(const std::string& category) const;
    // The player's items with a count above zero, in codex order; all categories for the empty one.
    std::vector<OwnedItem> Items(const std::string& userId, const std::string& category) const;
    int64_t                Count(const std::string& userId, const std::string& itemId) const;

    // Adds the amounts, all or nothing. NotFound for an id the codex lacks, BadRequest for a
    // negative amount or duration, and Forbidden, when `byClient` is set, for an item the client
    // may not grant itself (the entitlements sold for money). An item of `durations` (id to
    // seconds, above 0) is granted for that long; BadRequest for a duration of an id the amounts
    // do not name. Answers what was added after the caps.
    OrderedAmounts Grant(const std::string& userId, const OrderedAmounts& amounts, bool byClient,
                         const OrderedAmounts& durations = {});

    void RemoveAllOf(const std::string& userId);

private:
    // Adds the expiry column to a database written before timed grants existed.
    void AddExpiryColumn();

    Database&      _database;
    const KitSeed& _seed;
};

}  // namespace Backend

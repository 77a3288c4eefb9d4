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
class InventoryService {
public:
    struct OwnedItem {
        const CodexItem* Definition = nullptr;
        int64_t          Count = 0;
        int64_t          OwnedTimeSec = 0;   // the first grant
        int64_t          UpdateTimeSec = 0;  // the last change
    };

    InventoryService(Database& database, const KitSeed& seed);

    // The codex items of `category`, all of them for the empty category, in seed order.
    std::vector<const CodexItem*> Codex(const std::string& category) const;
    // The player's items with a count above zero, in codex order; all categories for the empty one.
    std::vector<OwnedItem> Items(const std::string& userId, const std::string& category) const;
    int64_t                Count(const std::string& userId, const std::string& itemId) const;

    // Adds the amounts, all or nothing. NotFound for an id the codex lacks, BadRequest for a
    // negative amount, and Forbidden, when `byClient` is set, for an item the client may not grant
    // itself (the entitlements sold for money). Answers what was added after the caps.
    OrderedAmounts Grant(const std::string& userId, const OrderedAmounts& amounts, bool byClient);

    void RemoveAllOf(const std::string& userId);

private:
    Database&      _database;
    const KitSeed& _seed;
};

}  // namespace Backend

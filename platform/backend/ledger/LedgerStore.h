#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Backend {

class Database;

// One entity of a player's ledger as the server keeps it.
struct LedgerEntityRecord {
    std::string                                      EntityId;
    std::string                                      EntityType;
    int64_t                                          Level = 0;
    std::vector<std::pair<std::string, std::string>> AdditionalProperties;  // in the order given
};

// The players' ledger state in the backend's database: resource balances, entities (in the order
// they were created) and the ids of the batches of deltas already applied. Every statement binds
// its values; callers group changes into one atomic change with AtomicScope.
class LedgerStore {
public:
    // Creates the tables when missing.
    explicit LedgerStore(Database& database);

    // The player's balance of a resource; 0 when he never held any.
    int64_t Balance(const std::string& userId, const std::string& resourceId) const;
    // Every balance the player holds, by resource id.
    std::map<std::string, int64_t> Balances(const std::string& userId) const;
    void SetBalance(const std::string& userId, const std::string& resourceId, int64_t amount);

    // In creation order.
    std::vector<LedgerEntityRecord>   Entities(const std::string& userId) const;
    std::optional<LedgerEntityRecord> FindEntity(const std::string& userId,
                                                 const std::string& entityId) const;
    // Appends the entity after the player's others.
    void InsertEntity(const std::string& userId, const LedgerEntityRecord& entity);
    void SetLevel(const std::string& userId, const std::string& entityId, int64_t level);
    bool RemoveEntity(const std::string& userId, const std::string& entityId);

    // Every batch applied is remembered by id, so a batch that arrives again (sent anew, or late
    // over a slow network, however many batches later) is recognised.
    bool HasAppliedBatch(const std::string& userId, const std::string& syncId) const;
    void RecordBatch(const std::string& userId, const std::string& syncId);

    // Forgets everything of the player.
    void DeletePlayer(const std::string& userId);

private:
    Database& _database;
};

}  // namespace Backend

/*
 * Plays a seeded random game against the ledger while plain maps record what should come of it. A
 * step is an operation, a synchronisation or a restart. Operations go to the ledger first and then
 * to the maps under the same acceptance rules, so a divergence shows at the step that caused it.
 * Transport failures are switched off again by the branch that switched them on. One branch works
 * the other way round and copies the backend's state into the maps. A last synchronisation then
 * allows a comparison with the backend itself.
 */
#include "tests/ledger/LedgerFixture.h"

#include "platform/engine/Errors.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

// Many random operations interleaved with synchronisations that the backend answers late, refuses
// to reach, loses, spoils or refuses (after it spent a currency itself), and with restarts of the
// process. A model of what the player did runs
// beside the ledger: after every step the ledger's net balances and entities must equal the model,
// and at the end, once everything is sent, the backend must hold exactly the model.
class PavroSoakTest : public LedgerFixture {
protected:
    struct ModelEntity {
        std::string type;
        int32_t     level = 0;
    };

    // These limits and the prices below must agree with the configuration the ledger runs on, or
    // the model would accept upgrades that the ledger refuses.
    static int32_t MaxLevels(const std::string& type) { return type == "machine" ? 3 : 5; }
    // The machine's level L costs 10 L cash; the free type costs nothing.
    static int64_t CostOf(const std::string& type, int32_t level) {
        // The price of the single step to that level, not a running total: going from 1 to 2 costs
        // 20.
        return type == "machine" ? 10 * level : 0;
    }

    // Both ends are included, so Pick(0, 1) is a coin toss.
    int64_t Pick(int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(_random);
    }
    // The list must not be empty: it would ask for a number between 0 and -1, which the
    // distribution does not allow.
    template <class T>
    const T& PickFrom(const std::vector<T>& values) {
        return values[static_cast<size_t>(Pick(0, static_cast<int64_t>(values.size()) - 1))];
    }

    // The player's view: what is spendable, net of reservations.
    int64_t ModelNet(const std::string& resourceId) const {
        int64_t reserved = 0;
        for (const auto& [id, reservation] : _reservations) {
            const auto found = reservation.find(resourceId);
            reserved += found == reservation.end() ? 0 : found->second;
        }
        return _balances.at(resourceId) - reserved;
    }

    void ExpectLedgerMatchesModel(int step) {
        for (const std::string& resourceId : _resourceIds) {
            // A failed ASSERT leaves this helper but not the test, so the caller has to look for
            // the failure itself.
            ASSERT_EQ(Net(resourceId), ModelNet(resourceId)) << "step " << step << ", " << resourceId;
        }
        // Equal counts together with the lookup of each modelled id below rule out extra entities
        // in the ledger.
        ASSERT_EQ(_ledger->PavroEntitiesData().Count(), static_cast<int>(_entities.size()))
            << "step " << step;
        for (const auto& [id, entity] : _entities) {
            ASSERT_TRUE(_ledger->PavroEntitiesData().ContainsKey(id)) << "step " << step << ", " << id;
            ASSERT_EQ(Level(id), entity.level) << "step " << step << ", " << id;
        }
    }

    // `withBackend` clear leaves out the operations that wait for the backend (a refresh), for use
    // while a synchronisation holds the lock.
    void RandomOperation(bool withBackend = true) {
        const std::string resource = PickFrom(_resourceIds);
        const std::string entityId = PickFrom(_entityIds);
        // Looked up before the switch; the cases that use it neither insert nor erase entities, so
        // the iterator stays valid.
        const auto        entity = _entities.find(entityId);
        // Case 8, the refresh, is reached through the default label and is drawn only when the
        // backend may be waited for.
        switch (Pick(0, withBackend ? 8 : 7)) {
        case 0: {
            const int64_t amount = Pick(-20, 60);
            _ledger->GrantResources({{resource, amount}});
            // The first half matters when the net is already below zero, as it can be after a
            // refused batch: a grant of 5 at -10 is accepted though it ends at -5.
            if (amount >= 0 || ModelNet(resource) + amount >= 0) {
                _balances[resource] += amount;
            }
            break;
        }
        case 1: {
            const int64_t amount = Pick(0, 40);
            _ledger->ConsumeResources({{resource, amount}});
            if (ModelNet(resource) >= amount) {
                _balances[resource] -= amount;
            }
            break;
        }
        case 2: {
            // With three ids to choose from, reservations often meet an id in use and add to it.
            const std::string transaction = "pay." + std::to_string(Pick(1, 3));
            const int64_t     amount = Pick(1, 15);
            _ledger->PartiallyConsumeResources(transaction, {{resource, amount}});
            if (ModelNet(resource) >= amount) {
                _reservations[transaction][resource] += amount;
            }
            break;
        }
        case 3: {
            const std::string transaction = "pay." + std::to_string(Pick(1, 3));
            const bool        spend = Pick(0, 1) == 1;
            _ledger->SettlePartialConsumption(transaction, spend);
            // Settling an id without a reservation changes nothing, so the model skips it.
            if (const auto found = _reservations.find(transaction); found != _reservations.end()) {
                if (spend) {
                    for (const auto& [id, amount] : found->second) {
                        // The balance falls by what the reservation held, and the reservation goes
                        // too, so the net stays: 40 - 15 = 25 before, 25 - 0 after.
                        _balances[id] -= amount;
                    }
                }
                _reservations.erase(found);
            }
            break;
        }
        case 4: {
            // The first letter of the id fixes the type, so an entity consumed and created again
            // keeps its type.
            const std::string type = entityId[0] == 'm' ? "machine" : "free";
            const int32_t     level = static_cast<int32_t>(Pick(0, MaxLevels(type)));
            Create({Creation(entityId, type, level)});
            // Keeps an existing entry: creating an id that is already held must not alter its
            // level.
            _entities.try_emplace(entityId, ModelEntity{type, level});
            break;
        }
        case 5:
            if (entity != _entities.end()) {
                const int32_t next = entity->second.level + 1;
                const int64_t cost = CostOf(entity->second.type, next);
                // With a net below zero even a free upgrade is refused, since the net is less than
                // a cost of 0.
                if (next <= MaxLevels(entity->second.type) && ModelNet("cash_map01") >= cost) {
                    Await(_ledger->UpgradeEntityAsync(entityId));
                    _balances["cash_map01"] -= cost;
                    entity->second.level = next;
                } else {
                    // The task is not awaited, so the exception has to come from the call itself.
                    EXPECT_THROW((void)_ledger->UpgradeEntityAsync(entityId),
                                 Engine::InvalidOperationException);
                }
            }
            break;
        case 6:
            if (entity != _entities.end()) {
                const int32_t level = static_cast<int32_t>(Pick(0, MaxLevels(entity->second.type)));
                Await(_ledger->SetEntityLevelAsync(entityId, level));
                entity->second.level = level;
            }
            break;
        case 7:
            Await(_ledger->ConsumeEntitiesAsync({entityId}));
            // Erasing an absent id does nothing, which matches consuming an entity the player does
            // not hold.
            _entities.erase(entityId);
            break;
        default:
            Await(_ledger->RefreshAsync());
            break;
        }
    }

    void RandomSync() {
        // Values 5 and 6 both fall to the default, so about two in seven are ordinary
        // synchronisations.
        switch (Pick(0, 6)) {
        case 0:
            _transport->SetOffline(true);
            Sync(Pick(0, 1) == 1);
            _transport->SetOffline(false);
            break;
        case 1:
            _transport->SetLoseAnswers(true);
            Sync();
            _transport->SetLoseAnswers(false);
            break;
        case 2:
            _garbleAnswers = 1;
            Sync();
            _garbleAnswers = 0;
            break;
        case 3: {
            // The answer comes late; the game goes on meanwhile.
            _transport->SetStalled(true);
            Engine::Task<void> sync = _ledger->SyncAsync(Pick(0, 1) == 1, false);
            for (int64_t i = Pick(1, 6); i > 0; --i) {
                // A refresh here would wait for an answer that is held back until the loop ends,
                // so it is left out.
                RandomOperation(false);
            }
            _transport->SetStalled(false);
            Await(std::move(sync));
            break;
        }
        case 4:
            RefusedSync();
            break;
        default:
            Sync(Pick(0, 1) == 1);
            break;
        }
    }

    // The backend spends all of a currency the pending batch spends too (a purchase paid on the
    // server), so it refuses the batch: everything pending is dropped and the player sees the
    // backend's state, which the model takes as it is.
    void RefusedSync() {
        std::string spent;
        for (const std::string& resourceId : _resourceIds) {
            // Looks for a currency whose pending change is negative; if several are, the last one
            // in the list is taken.
            if (_ledger->ResourcesDelta().GetValueOrDefault(resourceId, 0) < 0) {
                spent = resourceId;
            }
        }
        // With a batch already in flight, or nothing spent, a refusal cannot be forced reliably,
        // so an ordinary synchronisation runs and is not counted.
        if (_ledger->SyncInFlight() || spent.empty()) {
            Sync();
            return;
        }
        // With the balance at 0, a pending spend of 12 would end at -12, which the backend
        // refuses.
        SetServerBalance(spent, 0);
        Sync();
        ++_refusals;
        for (const std::string& resourceId : _resourceIds) {
            _balances[resourceId] = ServerBalance(resourceId);
        }
        // Rebuilt from scratch, because pending creations, level changes and consumptions are all
        // lost with the batch. Reservations stay as they are, so a net may drop below zero:
        // balance 0 with 5 reserved is -5.
        _entities.clear();
        for (const Backend::LedgerEntityRecord& entity : _ledgerServer->Store().Entities(Player())) {
            _entities[entity.EntityId] = ModelEntity{entity.EntityType, static_cast<int32_t>(entity.Level)};
        }
        EXPECT_FALSE(_ledger->SyncInFlight());
        EXPECT_EQ(_ledger->ResourcesDelta().At(spent), 0);
    }

    // The fixed seed makes a run repeatable with the same standard library; the distribution may
    // map the numbers differently in another one.
    std::mt19937                   _random{20260101};
    const std::vector<std::string> _resourceIds{"cash_map01", "gem", "player_coin"};
    const std::vector<std::string> _entityIds{"m1", "m2", "m3", "m4", "f1", "f2", "f3"};
    // Needs an entry for each id in the list above, since the lookups use at(), which throws for a
    // missing key.
    std::map<std::string, int64_t> _balances{{"cash_map01", 0}, {"gem", 0}, {"player_coin", 0}};
    std::map<std::string, std::map<std::string, int64_t>> _reservations;
    std::map<std::string, ModelEntity>                    _entities;
    int                                                   _refusals = 0;  // batches the soak made refused
};

TEST_F(PavroSoakTest, RandomOperationsSyncsFailuresAndRestartsLoseNothing) {
    constexpr int Steps = 600;
    for (int step = 0; step < Steps; ++step) {
        // Out of 100 rolls, 70 are operations, 26 synchronisations and 4 restarts; over 600 steps
        // that is roughly 420, 156 and 24.
        const int64_t roll = Pick(0, 99);
        if (roll < 70) {
            RandomOperation();
        } else if (roll < 96) {
            RandomSync();
        } else {
            Restart();
        }
        ExpectLedgerMatchesModel(step);
        if (HasFatalFailure()) {
            return;
        }
        // What the player sees is always the backend's state plus what is pending.
        for (const std::string& resourceId : _resourceIds) {
            // Skipped while a batch is in flight: if its answer was lost, the backend's balance
            // may already include it, and adding it again would count it twice.
            if (!_ledger->SyncInFlight()) {
                ASSERT_EQ(Net(resourceId), Expected(resourceId)) << "step " << step << ", " << resourceId;
            }
        }
    }

    Sync();
    ASSERT_FALSE(_ledger->SyncInFlight());
    for (const std::string& resourceId : _resourceIds) {
        // Reservations stay with the ledger and are not sent. With a balance of 40 and 15
        // reserved, the backend holds 40 while the ledger shows 25.
        int64_t reserved = 0;
        for (const auto& [id, reservation] : _reservations) {
            const auto found = reservation.find(resourceId);
            reserved += found == reservation.end() ? 0 : found->second;
        }
        EXPECT_EQ(ServerBalance(resourceId), _balances.at(resourceId)) << resourceId;
        EXPECT_EQ(Net(resourceId), ServerBalance(resourceId) - reserved) << resourceId;
        EXPECT_EQ(_ledger->ResourcesDelta().At(resourceId), 0) << resourceId;
    }
    const std::vector<Backend::LedgerEntityRecord> held = _ledgerServer->Store().Entities(Player());
    // Equal sizes plus a lookup of each held entity show that the two sets are the same.
    EXPECT_EQ(held.size(), _entities.size());
    for (const Backend::LedgerEntityRecord& entity : held) {
        ASSERT_TRUE(_entities.count(entity.EntityId)) << entity.EntityId;
        EXPECT_EQ(entity.Level, _entities.at(entity.EntityId).level) << entity.EntityId;
    }
    // Makes sure the refusal branch really ran; with no refusals the count below would match
    // trivially at 0.
    EXPECT_GT(_refusals, 0);
    // Counts the refusals in the log. One more than the soak forced would mean that the ledger had
    // built an unacceptable batch by itself.
    const auto refused = std::count_if(
        _logger->Entries().begin(), _logger->Entries().end(), [](const MetaKit::MemoryLogger::Entry& entry) {
            return entry.severity == MetaKit::LogSeverity::Error &&
                   entry.message.find("rpc_pavro_basic_sync:") != std::string::npos;
        });
    EXPECT_EQ(refused, _refusals) << "the backend refused a batch the ledger made";
    EXPECT_GT(_syncCalls, 50);
}

}  // namespace
}  // namespace LedgerTests

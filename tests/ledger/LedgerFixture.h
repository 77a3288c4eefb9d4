#pragma once

#include "ledger/core/PavroSystem.h"
#include "ledger/timers/TimerSystem.h"
#include "platform/backend/AccountService.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerRpcIds.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/ledger/LedgerStore.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInLedger.h"
#include "tests/support/TaskSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace LedgerTests {

using namespace TembuPavro::Core;

// A small ledger configuration: three resources, a levelled machine with costs, a zone behind a
// centre level, a free type, a follower type, and instances with conditions and a timed level.
inline constexpr const char* LedgerSeedJson = R"({
  "resources": {"cash_map01": {"resource_type": "cash"}, "gem": {"resource_type": "premium"},
                "player_coin": {"resource_type": "coin"}},
  "definitions": {
    "machine": {"config": {"levels": []}, "max_levels": 3,
                "costs": [{"cash_map01": 10}, {"cash_map01": 20}, {"cash_map01": 30}]},
    "zone":    {"max_levels": 1},
    "center":  {"max_levels": 10},
    "free":    {"max_levels": 5},
    "seat":    {"max_levels": 5}
  },
  "instances": {
    "zone_01":  {"entity_type": "zone",
                 "levels": {"1": {"preconditions": {"entity_level_requirements": {"center": 3}}, "cost": {"gem": 2}}}},
    "gated":    {"entity_type": "machine",
                 "levels": {"1": {"preconditions": {"metakit_progressions": ["kit_locked"]}}}},
    "mystery":  {"entity_type": "machine",
                 "levels": {"1": {"preconditions": {"metakit_progressions": ["kit_missing"]}}}},
    "timed":    {"entity_type": "machine", "levels": {"2": {"upgrade_time": 60}}}
  },
  "pavro_progressions": {
    "layer_01": {"entity_level_requirements": {"zone_01": 1}, "tags": ["map_layer"]}
  }
})";

inline constexpr const char* KitInventorySeed =
    R"({"items": {"no_ads": {"name": "No Ads", "category": "entitlement"}}})";
inline constexpr const char* KitProgressionSeed = R"({"progressions": {
    "kit_open":   {},
    "kit_locked": {"preconditions": {"items_min": {"no_ads": 1}}}
}})";

inline EntityCreationData Creation(std::string id, std::string type, int32_t level = 0) {
    EntityCreationData creation;
    creation.EntityId = std::move(id);
    creation.EntityType = std::move(type);
    creation.InitialLevel = level;
    return creation;
}

// The ledger against an embedded backend with the ledger's and the kit's server sides installed,
// over the in-process transport (whose faults the tests switch on): the signed-in world of
// tests/support, whose parts the members name. The device preferences are the engine's in-memory
// store, so a "restart" builds new client systems over the same preferences and the same server.
class LedgerFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Backend::KitSeed kit;
        kit.LoadInventory(KitInventorySeed);
        kit.LoadProgressions(KitProgressionSeed);
        _world.InstallKit(std::move(kit));
        _world.InstallLedger(Backend::LedgerSeed::Parse(LedgerSeedJson));
        // Counts the batches that reach the server and can spoil the next answer.
        _server->Rpcs().Unregister(Backend::LedgerRpc::BasicSync);
        _server->RegisterRpc(Backend::LedgerRpc::BasicSync,
                             [this](const std::string& userId, const std::string& payload) {
                                 ++_syncCalls;
                                 _lastSyncPayload = payload;
                                 std::string answer = _ledgerServer->BasicSync(userId, payload);
                                 if (_garbleAnswers > 0) {
                                     --_garbleAnswers;
                                     return std::string("{\"entities\": [\"not\", \"a\", \"table\"]}");
                                 }
                                 return answer;
                             });
        StartClient();
    }

    void TearDown() override {
        StopClient();
        TestSupport::EngineFixture::TearDown();
    }

    // Builds and initialises the client's backend, progression and ledger systems.
    void StartClient(bool initialiseLedger = true) { _world.SignIn(initialiseLedger); }
    void StopClient() { _world.SignOut(); }

    // A new process on the same device: new systems over the same preferences and server.
    void Restart() {
        StopClient();
        if (_timers) {
            _timers = std::make_shared<TembuPavro::Systems::TimerSystem>(_logger, false);
            Await(_timers->InitializeAsync());
        }
        StartClient();
    }

    std::string Player() const { return _backend->UserId(); }
    int64_t     ServerBalance(const std::string& resourceId) const {
            return _ledgerServer->Store().Balance(Player(), resourceId);
    }
    void SetServerBalance(const std::string& resourceId, int64_t amount) {
        _ledgerServer->Store().SetBalance(Player(), resourceId, amount);
    }
    // What the backend holds plus what is still pending: what the player should see.
    int64_t Expected(const std::string& resourceId) const {
        int64_t reserved = 0;
        for (const auto& [id, reservation] : _ledger->PartialTransactions()) {
            reserved += reservation.GetValueOrDefault(resourceId, 0);
        }
        return ServerBalance(resourceId) + _ledger->ResourcesDelta().GetValueOrDefault(resourceId, 0) -
               reserved;
    }
    int64_t Net(const std::string& resourceId) const {
        return _ledger->Resources().GetValueOrDefault(resourceId, 0);
    }
    int32_t Level(const std::string& entityId) const {
        return _ledger->PavroEntitiesData().At(entityId)->Level;
    }

    template <class T>
    static void StepUntilDone(const Engine::Task<T>& task, int maxFrames = 600) {
        TestSupport::StepUntilDone(task, maxFrames);
    }

    template <class T>
    static T Await(Engine::Task<T>&& task) {
        return TestSupport::Await(std::move(task));
    }

    void Sync(bool force = true) { Await(_ledger->SyncAsync(force, false)); }
    void Create(std::vector<EntityCreationData> creations) {
        Await(_ledger->CreateEntitiesAsync(std::move(creations)));
    }

    TestSupport::SignedInLedger                        _world;
    std::string&                                       _device = _world.device;
    std::shared_ptr<MetaKit::MemoryLogger>&            _logger = _world.logger;
    std::shared_ptr<Backend::BackendServer>&           _server = _world.server;
    std::shared_ptr<Backend::KitServer>&               _kit = _world.kit;
    std::shared_ptr<Backend::LedgerServer>&            _ledgerServer = _world.ledgerServer;
    std::shared_ptr<Backend::InProcessTransport>&      _transport = _world.transport;
    std::shared_ptr<MetaKit::BackendClient>&           _client = _world.client;
    std::shared_ptr<MetaKit::BackendSystem>&           _backend = _world.backend;
    std::shared_ptr<MetaKit::ProgressionSystem>&       _progressions = _world.progressions;
    std::shared_ptr<TembuPavro::Systems::TimerSystem>& _timers =
        _world.timers;  // none unless a test makes one
    std::shared_ptr<PavroSystem>& _ledger = _world.ledger;
    int                           _syncCalls = 0;
    std::string                   _lastSyncPayload;
    int                           _garbleAnswers = 0;
};

// Records every entity announcement of the ledger for the ids it is told to watch.
struct Announcements {
    struct Entry {
        std::string      entityId;
        EntityChangeType flags;
        int32_t          level;
        bool             upgradable;
    };

    void Watch(PavroSystem& ledger, const std::string& entityId) {
        ledger.SubscribeToEntityChanges(
            entityId, [this](const std::shared_ptr<PavroEntityData>& record, EntityChangeType flags) {
                entries.push_back(Entry{record->EntityId, flags, record->Level, record->IsUpgradable});
            });
    }

    int Count(const std::string& entityId, EntityChangeType flag) const {
        int count = 0;
        for (const Entry& entry : entries) {
            count += entry.entityId == entityId && HasFlag(entry.flags, flag) ? 1 : 0;
        }
        return count;
    }

    std::vector<Entry> entries;
};

}  // namespace LedgerTests

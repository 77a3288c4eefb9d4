#pragma once

#include "platform/backend/AccountService.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/kit/AchievementService.h"
#include "platform/backend/services/kit/EnergyService.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/backend/services/kit/WalletCurrencyStore.h"
#include "platform/backend/services/store/StoreBillingService.h"
#include "platform/engine/WallClock.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace KitServiceTests {

using Json = nlohmann::ordered_json;

// A small seed of its own, so the tests do not move when the game's content does.
inline constexpr const char* InventorySeed = R"({"items": {
    "skin_a":   {"name": "Skin A", "category": "skin", "string_properties": {"rarity": "rare"}},
    "skin_b":   {"name": "Skin B", "category": "skin"},
    "gold_key": {"name": "Gold Key", "category": "key", "stackable": true, "max_count": 3},
    "no_ads":   {"name": "No Ads", "category": "entitlement", "client_grantable": false}
}})";

inline constexpr const char* EnergySeed = R"({"energies": {
    "city_center_energy": {"max_count": 1000, "start_count": 1000,
                           "refill_count": 100, "refill_time_sec": 60},
    "perk_energy":        {"max_count": 0, "start_count": 0}
}})";

// The level settings the players' procedure accepts: on the one centre energy, the settings of
// one of these levels.
inline constexpr const char* CenterEnergyLevelsSeed = R"({"energies": ["city_center_energy"], "levels": [
    {"max_count": 1000, "refill_sec": 6000, "refill_count": 100},
    {"max_count": 5000, "refill_sec": 6000, "refill_count": 500}
]})";

inline constexpr const char* StoreSeed = R"({"items": {
    "gem_pack":  {"name": "Gems", "category": "Gems", "cost": {"sku": "gem_pack"},
                  "reward": {"currencies": {"gem": 100}}},
    "no_ads":    {"name": "No Ads", "category": "Items", "cost": {"sku": "no_ads"},
                  "reward": {"items": {"no_ads": 1}}},
    "coin_pack": {"name": "Coins", "category": "Items", "cost": {"currencies": {"gem": 50}},
                  "reward": {"currencies": {"coin": 10}, "items": {"gold_key": 1},
                             "energy_modifiers": [{"energy_id": "perk_energy", "operator": "set_max_count",
                                                   "value": 100, "duration_sec": 3600}]}}
}})";

inline constexpr const char* ProductSeed = R"({"products": {
    "gem_pack": {"price": "$0.99", "price_micros": 990000, "currency": "USD"},
    "no_ads":   {"price": "$2.99"}
}})";

inline constexpr const char* AchievementSeed = R"({
  "achievements": {
    "collect": {"category": "main", "max_count": 3, "auto_claim": true, "reward": {"currencies": {"gem": 5}}},
    "manual":  {"category": "main", "max_count": 2, "reward": {"currencies": {"coin": 1}}},
    "parent":  {"category": "group", "auto_claim_total": true, "total_reward": {"currencies": {"gem": 7}},
                "sub_achievements": {
                  "parent_a": {"reward": {"currencies": {"coin": 2}},
                               "additional_properties": {"kind": "1", "CategoryId": "1"}},
                  "parent_b": {"reward": {"currencies": {"coin": 3}}}}}
  },
  "repeat_achievements": {
    "daily": {"category": "DailyTask", "max_count": 2, "reward": {"currencies": {"gem": 1}},
              "sub_achievements": {"daily_a": {"reward": {"currencies": {"coin": 1}}}}}
  }
})";

inline constexpr const char* ProgressionSeed = R"({"progressions": {
    "p_free":  {"name": "Free"},
    "p_key":   {"preconditions": {"items_min": {"gold_key": 2}}},
    "p_chain": {"additional_properties": {"map_layers_to_unlock": "z1"},
                "preconditions": {"progressions": ["p_key"], "achievements": ["manual"],
                                  "currencies_max": {"gem": 1000}}}
}})";

inline Backend::KitSeed TestSeed() {
    Backend::KitSeed seed;
    seed.LoadInventory(InventorySeed);
    seed.LoadEnergies(EnergySeed);
    seed.LoadStore(StoreSeed);
    seed.LoadAchievements(AchievementSeed);
    seed.LoadProgressions(ProgressionSeed);
    seed.LoadCenterEnergyLevels(CenterEnergyLevelsSeed);
    seed.Validate();
    return seed;
}

// An embedded server on an in-memory database with the kit installed over the test seed, and an
// app store stand-in on a database of its own. Procedures are called through the server's registry
// as the signed-in player, the way the backend's "rpc" operation calls them.
class KitServiceFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _storeDatabase = std::make_unique<Backend::Database>(Backend::Database::InMemory);
        _store = std::make_shared<Backend::StoreBillingService>(*_storeDatabase);
        _store->LoadProducts(ProductSeed);
        _server = std::make_shared<Backend::BackendServer>();
        Backend::KitServerOptions options;
        options.Store = _store;
        _kit = Backend::KitServer::Install(*_server, TestSeed(), options);
        _player = SignIn("device-1");
    }

    std::string SignIn(const std::string& deviceId) {
        return _server->Accounts().AuthenticateDevice(deviceId, true, {}).UserId;
    }

    Json Rpc(std::string_view id, const Json& body = Json::object(), const std::string& userId = {}) {
        return Json::parse(
            _server->Rpcs().Invoke(std::string(id), userId.empty() ? _player : userId, body.dump()));
    }

    // The status the procedure refused with; Ok when it answered.
    Backend::Status RpcStatus(std::string_view id, const Json& body = Json::object(),
                              const std::string& userId = {}) {
        try {
            Rpc(id, body, userId);
        } catch (const Backend::ServerError& error) {
            return error.GetStatus();
        }
        return Backend::Status::Ok;
    }

    int64_t Balance(const std::string& currency, const std::string& userId = {}) {
        return _kit->Currencies().Balance(userId.empty() ? _player : userId, currency);
    }

    void Fund(const std::string& currency, int64_t amount) {
        _kit->Currencies().Apply(_player, {{currency, amount}});
    }

    static void AdvanceSeconds(int64_t seconds) { Engine::WallClock::AdvanceMs(seconds * 1000); }

    std::unique_ptr<Backend::Database>            _storeDatabase;
    std::shared_ptr<Backend::StoreBillingService> _store;
    std::shared_ptr<Backend::BackendServer>       _server;
    std::shared_ptr<Backend::KitServer>           _kit;
    std::string                                   _player;
};

}  // namespace KitServiceTests

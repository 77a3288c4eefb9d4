/*
 * Sets up the common ground for the kit system tests: JSON seeds that refer to one another, a
 * function that loads them into one KitSeed, and a fixture that serves them from an in-process
 * backend. SetUp creates the billing store first, hands it to both the billing client and the
 * kit's options, and then installs the kit, builds the client and initializes the backend system.
 * Derived fixtures run this SetUp before creating their own systems, and use the helpers to step
 * frames until a task is done. Tests assert seed ids and amounts literally, so changing a seed
 * means changing expectations too.
 */
#pragma once

#include "platform/backend/AccountService.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Database.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/backend/services/store/StoreBillingService.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/StoreBillingClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInWorld.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace KitSystemsTests {

// The id no_ads has to stay the same here, in the store offer that rewards it and in the
// progression that requires it. It is also the one item marked as not grantable by the client.
inline constexpr const char* InventorySeed = R"({"items": {
    "default_character": {"name": "Default", "category": "skin", "string_properties": {"rarity": "common"}},
    "skin_b":            {"name": "Skin B", "category": "skin"},
    "no_ads":            {"name": "No Ads", "category": "entitlement", "client_grantable": false}
}})";

// The energy starts full. At 100 per 60 seconds, an emptied one needs ten refills, or 600 seconds,
// to get back to 1000.
inline constexpr const char* EnergySeed = R"({"energies": {
    "city_center_energy": {"max_count": 1000, "start_count": 1000, "refill_count": 100, "refill_time_sec": 60}
}})";

// Covers the ways an offer can be priced: gem_1 and no_ads have skus listed in ProductSeed,
// unpriced has a sku that ProductSeed leaves out on purpose, and coin_pack costs 50 gem and needs
// no sku.
inline constexpr const char* StoreSeed = R"({"items": {
    "gem_1":     {"name": "Gems", "category": "Gems", "cost": {"sku": "gem_1"},
                  "reward": {"currencies": {"gem": 100}}},
    "no_ads":    {"name": "No Ads", "category": "Items", "cost": {"sku": "no_ads"},
                  "reward": {"items": {"no_ads": 1}},
                  "additional_properties": {"order": "10", "templateId": "1"}},
    "unpriced":  {"name": "Unpriced", "category": "Items", "cost": {"sku": "not_in_the_store"}},
    "coin_pack": {"name": "Coins", "category": "Items", "cost": {"currencies": {"gem": 50}},
                  "reward": {"currencies": {"player_coin": 10}}}
}})";

inline constexpr const char* ProductSeed = R"({"products": {
    "gem_1":  {"price": "$0.99"},
    "no_ads": {"price": "$2.99"}
}})";

// The entries differ in how they complete: open_machine claims itself, collector counts to 5 and
// has no auto_claim, and rush and daily_tasks carry sub-achievements, the latter in the repeating
// group. The progression "opened" depends on open_machine.
inline constexpr const char* AchievementSeed = R"({
  "achievements": {
    "open_machine": {"category": "Centre", "auto_claim": true, "reward": {"currencies": {"gem": 10}},
                     "additional_properties": {"progressCompleteEntity": "pc_map01_01",
                                               "progressCompleteEntityLevel": "1"}},
    "collector":    {"category": "Centre", "max_count": 5, "reward": {"currencies": {"player_coin": 3}}},
    "rush":         {"category": "FirstDayRush",
                     "sub_achievements": {"rush_1": {"description": "Level 2", "auto_claim": true,
                                                     "reward": {"currencies": {"gem": 1}}}}}
  },
  "repeat_achievements": {
    "daily_tasks": {"category": "DailyTask", "max_count": 5,
                    "sub_achievements": {
                      "daily_task_1": {"name": "Open a machine",
                                       "additional_properties": {"AchievementProgressionType": "1",
                                                                 "CategoryId": "1"}}}}
  }
})";

// One progression for each situation: started has no preconditions, no_ads_owner needs an item and
// a stat, and opened needs another progression and an achievement.
inline constexpr const char* ProgressionSeed = R"({"progressions": {
    "started":  {},
    "no_ads_owner": {"additional_properties": {"locked_by_level_req": "1"},
                     "preconditions": {"items_min": {"no_ads": 1}, "stats_min": {"level": 10}}},
    "opened":   {"preconditions": {"progressions": ["started"], "achievements": ["open_machine"]}}
}})";

// Validate comes after the last load, so that it sees the whole seed, including parts that name
// ids from other parts, such as a store reward naming an inventory item.
inline Backend::KitSeed TestSeed() {
    Backend::KitSeed seed;
    seed.LoadInventory(InventorySeed);
    seed.LoadEnergies(EnergySeed);
    seed.LoadStore(StoreSeed);
    seed.LoadAchievements(AchievementSeed);
    seed.LoadProgressions(ProgressionSeed);
    // The level table refers to the energy of EnergySeed by id, so the two must be renamed
    // together. Its interval key is refill_sec, while the energy itself uses refill_time_sec.
    seed.LoadCenterEnergyLevels(
        R"({"energies": ["city_center_energy"], "levels": [{"max_count": 5000, "refill_sec": 6000, "refill_count": 100}]})");
    seed.Validate();
    return seed;
}

// The kit's systems against an embedded backend with the kit installed, reached over the
// in-process transport (whose faults the tests switch on), with the app store stand-in behind
// the billing client: the signed-in world of tests/support, whose parts the members name. The
// backend system is signed in by device id before each test.
class KitSystemsFixture : public TestSupport::EngineFixture {
protected:
    static constexpr const char* ServerKey = "defaultkey";

    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _storeDatabase = std::make_unique<Backend::Database>(Backend::Database::InMemory);
        _store = std::make_shared<Backend::StoreBillingService>(*_storeDatabase);
        _store->LoadProducts(ProductSeed);
        _billing = std::make_shared<MetaKit::StoreBillingClient>(_store);
        Backend::KitServerOptions options;
        // The kit and the billing client share this one store service, so both see the same
        // purchases and the products loaded above.
        options.Store = _store;
        _world.InstallKit(TestSeed(), options);
        _world.serverKey = ServerKey;
        _world.BuildClient();
        Await(_backend->InitializeAsync());
    }

    // Another backend system over the same client, signing in as the same device.
    std::shared_ptr<MetaKit::BackendSystem> MakeBackend() {
        // The lambda is a coroutine and captures nothing, so it does not depend on the closure
        // object outliving the suspension. The client arrives by value and is kept alive in the
        // coroutine frame until the sign-in resumes.
        auto authorizer = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
            [](std::shared_ptr<MetaKit::BackendClient> client)
                -> Engine::Task<std::shared_ptr<MetaKit::Session>> {
                Engine::Task<std::shared_ptr<MetaKit::Session>> signIn =
                    client->AuthenticateDeviceAsync("device-1");
                std::shared_ptr<MetaKit::Session> session = co_await signIn;
                co_return session;
            });
        return std::make_shared<MetaKit::BackendSystem>(_logger, _client, authorizer, nullptr);
    }

    // Needs a current session, which SetUp's sign-in provides. The result is a reference, so copy
    // it before replacing the session.
    const std::string& Player() const { return _backend->CurrentSession()->UserId(); }

    template <class T>
    static void StepUntilDone(const Engine::Task<T>& task, int maxFrames = 600) {
        TestSupport::StepUntilDone(task, maxFrames);
    }

    // Takes an rvalue, so the task a call returns can be passed straight in.
    template <class T>
    static T Await(Engine::Task<T>&& task) {
        return TestSupport::Await(std::move(task));
    }

    // The backend status a finished call failed with; none when it succeeded.
    template <class T>
    static std::optional<MetaKit::BackendStatus> FailureOf(Engine::Task<T>&& task) {
        // The task is moved into a local because it is used three times: stepped, checked for
        // completion and asked for its result. Only a BackendException becomes a status; another
        // exception type leaves the helper and fails the test.
        Engine::Task<T> held = std::move(task);
        StepUntilDone(held);
        EXPECT_TRUE(held.IsCompleted()) << "the task did not complete";
        try {
            held.Result();
        } catch (const MetaKit::BackendException& error) {
            return error.Status();
        }
        return std::nullopt;
    }

    // Reads the server's own currency store, bypassing client and transport, so a test can check
    // what was really booked even while transport faults are switched on.
    int64_t Balance(const std::string& currency) { return _kit->Currencies().Balance(Player(), currency); }

    // Moves the wall clock without stepping a frame; 60 seconds become 60000 ms. Tasks waiting for
    // the main loop still need frames afterwards.
    static void AdvanceSeconds(int64_t seconds) { Engine::WallClock::AdvanceMs(seconds * 1000); }

    // Declared before the store service that refers to it, so it is destroyed after it. The world,
    // which was given the store through the kit options, is declared later still and goes first.
    std::unique_ptr<Backend::Database>            _storeDatabase;
    std::shared_ptr<Backend::StoreBillingService> _store;
    std::shared_ptr<MetaKit::StoreBillingClient>  _billing;
    TestSupport::SignedInWorld                    _world;
    // These aliases refer to the world's pointers instead of copying them, so they show what the
    // world holds after SetUp has filled it in. They must stay below _world, because members are
    // initialized in order of declaration.
    std::shared_ptr<MetaKit::MemoryLogger>&       _logger = _world.logger;
    std::shared_ptr<Backend::BackendServer>&      _server = _world.server;
    std::shared_ptr<Backend::KitServer>&          _kit = _world.kit;
    std::shared_ptr<Backend::InProcessTransport>& _transport = _world.transport;
    std::shared_ptr<MetaKit::BackendClient>&      _client = _world.client;
    std::shared_ptr<MetaKit::BackendSystem>&      _backend = _world.backend;
};

}  // namespace KitSystemsTests

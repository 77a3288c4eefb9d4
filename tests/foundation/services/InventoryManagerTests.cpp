/*
 * Tests the inventory manager against embedded backend services, from set-up through queries and
 * grants to refreshes. The fixture signs a player in, creates managers in code and steps frames
 * until their set-up ends, while a callback notes what the manager could answer at the moment it
 * reported itself ready. Counting the remote calls delivered shows how much work an operation
 * caused, and reading the server directly separates what is stored there from what the client has
 * learned. That gap runs through the tests: ownership answers come from the last refresh, so a
 * grant on the server stays unseen until another one.
 */
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace InventoryManagerTests {
namespace {

using Quorvella::Systems::Inventory::InventoryManager;
using Strings = std::vector<std::string>;

// The small v matches the manager's own namespace and differs from QuorVella used elsewhere here.
// Messages are compared exactly, so the two spellings must not be exchanged.
constexpr const char* ManagerName = "Quorvella::Systems::Inventory::InventoryManager";

// Keeps the input order, because the tests also check that items come back in codex order.
Strings Ids(const std::vector<MetaKit::InventoryItem>& items) {
    Strings ids;
    for (const MetaKit::InventoryItem& item : items) {
        ids.push_back(item.Id);
    }
    return ids;
}

// Runs `call` and expects it to throw E with exactly `message`.
template <class E>
void ExpectThrows(const std::function<void()>& call, const std::string& message) {
    // Catches E and types derived from it; an exception of another type passes through and fails
    // the test by itself.
    try {
        call();
        ADD_FAILURE() << "nothing was thrown; expected: " << message;
    } catch (const E& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

// What a waiter saw when OnInitializeComplete called it.
struct Callback {
    QuorVella::ISceneSystem* system = nullptr;
    // Read inside the callback, so true means the manager was already marked ready when it told
    // its waiter.
    bool                     initialized = false;
    // Also read at that moment: false on a first start, where the grant comes after readiness, and
    // true on a later one.
    bool                     ownsStartingSkin = false;
    Strings                  ownedSkins;
};

// A signed-in start on the embedded services (the first one creates the account), with inventory
// managers made in code on top of it.
class InventoryManagerTest : public StartupTests::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        Start();
    }

    // Separate from SetUp so that a test can start the same account again after Restart.
    void Start() {
        QuorVella::GameCoordinator* const coordinator = Boot();
        ASSERT_NE(coordinator, nullptr);
        _user = UserOf(*coordinator);
        ASSERT_FALSE(_user.empty());
        // Signing in makes backend calls of its own; dropping them lets RpcCalls count from zero
        // for the manager.
        _transport->ClearDelivered();
    }

    // A manager whose waiter records what it saw each time it was called.
    InventoryManager* CreateManager() {
        auto* const manager = Engine::GameObject::Create("Inventory")->AddComponent<InventoryManager>();
        manager->OnInitializeComplete() = [this](QuorVella::ISceneSystem* system) {
            auto* const inventory = dynamic_cast<InventoryManager*>(system);
            // The answers are copied now, because the starting skin granted a little later would
            // change them.
            _callbacks.push_back(Callback{system, system->IsInitialized(),
                                          inventory->HasItem(InventoryManager::DefaultCharacterId),
                                          Ids(inventory->GetAllSkins())});
        };
        return manager;
    }

    // Starts the set-up and steps until it has ended, one way or the other.
    static void Initialize(InventoryManager& manager) {
        manager.InitializeSystem();
        StepUntilSettled(manager);
    }

    static void StepUntilSettled(const InventoryManager& manager) {
        // The limit of 600 frames turns a set-up that hangs into a failed assertion instead of an
        // endless loop.
        for (int frame = 0; frame < 600 && manager.IsInitializing(); ++frame) {
            StepFrames(1);
        }
        ASSERT_FALSE(manager.IsInitializing()) << "the set-up did not end";
    }

    // The remote procedures that reached the backend since the last ClearDelivered; the kit's
    // inventory calls are the only ones made while these tests run.
    long RpcCalls() const {
        const Strings& delivered = _transport->Delivered();
        return std::count(delivered.begin(), delivered.end(), "rpc");
    }

    // Items the server gives the player itself (as a purchase would), out of the client's reach.
    void GrantOnServer(const Backend::OrderedAmounts& items) {
        _services->Kit()->Inventory().Grant(_user, items, false);
    }

    // Asks the server and not the client, so it shows what was really stored even when no refresh
    // has followed.
    int64_t CountOnServer(const std::string& itemId) const {
        return _services->Kit()->Inventory().Count(_user, itemId);
    }

    std::string           _user;
    std::vector<Callback> _callbacks;
};

TEST_F(InventoryManagerTest, AFirstStartIsReadyBeforeTheStartingSkinIsGrantedAndALaterStartGrantsNothing) {
    InventoryManager* manager = CreateManager();
    EXPECT_EQ(manager->SystemName(), ManagerName);
    manager->InitializeSystem();
    // InitializeSystem returns at its first wait, so the manager is neither ready nor idle here.
    EXPECT_TRUE(manager->IsInitializing());
    EXPECT_FALSE(manager->IsInitialized());
    manager->InitializeSystem();  // while the first set-up runs: ignored
    StepUntilSettled(*manager);

    // Readiness comes with the codex and the first refresh; the starting skin follows it.
    ASSERT_EQ(_callbacks.size(), 1u);
    EXPECT_EQ(_callbacks[0].system, manager);
    EXPECT_TRUE(_callbacks[0].initialized);
    EXPECT_FALSE(_callbacks[0].ownsStartingSkin) << "the starting skin was granted before readiness";
    EXPECT_TRUE(_callbacks[0].ownedSkins.empty());
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_TRUE(manager->HasItem(InventoryManager::DefaultCharacterId));
    EXPECT_EQ(Ids(manager->GetAllSkins()), Strings{"default_character"});
    EXPECT_EQ(manager->InitializationError(), nullptr);
    // One set-up: the codex, the first refresh, the grant and its own refresh.
    EXPECT_EQ(RpcCalls(), 4);
    EXPECT_EQ(CountOnServer(InventoryManager::DefaultCharacterId), 1);

    // Initialised: a further call changes nothing.
    _transport->ClearDelivered();
    manager->InitializeSystem();
    // Gives a call sent by mistake ten frames to arrive before the count is checked.
    StepFrames(10);
    EXPECT_EQ(RpcCalls(), 0);
    EXPECT_EQ(_callbacks.size(), 1u);

    // The next start of the same account: the skin is owned, so only the codex and the refresh.
    const std::string user = _user;
    Restart();
    // Removes the record of the first start, so that index 0 below belongs to the second.
    _callbacks.clear();
    Start();
    ASSERT_EQ(_user, user);
    manager = CreateManager();
    Initialize(*manager);
    ASSERT_EQ(_callbacks.size(), 1u);
    EXPECT_TRUE(_callbacks[0].initialized);
    EXPECT_TRUE(_callbacks[0].ownsStartingSkin);
    EXPECT_EQ(RpcCalls(), 2);
}

TEST_F(InventoryManagerTest, AnOfflineStartTellsNoWaiterAndARetryTellsThemOnce) {
    InventoryManager* const manager = CreateManager();
    _transport->SetOffline(true);
    // The helper waits for the set-up to end and not for it to succeed, so it serves the failing
    // start as well.
    Initialize(*manager);

    EXPECT_TRUE(_callbacks.empty()) << "a waiter was called on a manager that is not ready";
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_NE(manager->InitializationError(), nullptr);
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, std::string(ManagerName) + " could not initialise: "));
    // A failed start leaves the codex queries closed, with the same message as a manager that was
    // never started.
    ExpectThrows<Engine::InvalidOperationException>(
        [manager] { manager->GetCodexItems(""); },
        std::string("Before using GetCodexItems you have to initalize ") + ManagerName);

    _transport->SetOffline(false);
    // The same manager is started again with no new waiter attached, so the failed attempt must
    // have kept the first one.
    Initialize(*manager);
    ASSERT_EQ(_callbacks.size(), 1u);
    EXPECT_EQ(_callbacks[0].system, manager);
    EXPECT_TRUE(_callbacks[0].initialized);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_TRUE(manager->HasItem(InventoryManager::DefaultCharacterId));
    // The error of the first attempt is cleared once a later one succeeds.
    EXPECT_EQ(manager->InitializationError(), nullptr);
}

TEST_F(InventoryManagerTest, AFailedStartingSkinGrantIsLoggedAndReadinessStillComes) {
    // Taking this one procedure off the server makes the grant fail, while the codex and the
    // refresh still get their answers.
    ASSERT_TRUE(_server->Rpcs().Unregister(std::string(Backend::KitRpc::InventoryGrant)));
    InventoryManager* const manager = CreateManager();
    Initialize(*manager);

    ASSERT_EQ(_callbacks.size(), 1u);
    EXPECT_TRUE(_callbacks[0].initialized);
    // This is false on a good first start too; the logged error below is what proves that the
    // grant failed.
    EXPECT_FALSE(_callbacks[0].ownsStartingSkin);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_TRUE(
        _log.Contains(Engine::LogLevel::Error,
                      std::string(ManagerName) + " could not grant the starting skin \"default_character\""));
    // The codex arrived before the grant was tried, so its 11 skins remain available.
    EXPECT_EQ(manager->GetAllCodexSkins().size(), 11u);
}

TEST_F(InventoryManagerTest, AManagerDestroyedWhileItWaitsTellsNoOneAndItsGrantIsCancelled) {
    InventoryManager* const early = CreateManager();
    early->InitializeSystem();
    // Destroyed in the middle of its set-up. The frames after it let replies still on their way
    // arrive, and they must not reach the waiter.
    Engine::DestroyImmediate(early->gameObject());
    StepFrames(20);
    EXPECT_TRUE(_callbacks.empty());

    InventoryManager* const manager = CreateManager();
    Initialize(*manager);
    // Two operations are left running when the manager is destroyed. Their tasks outlive it and
    // must still end, as cancelled rather than faulted, or code awaiting them would wait for good.
    Engine::Task<void> grant = manager->GrantItemAsync("skin_retro_gamer");
    Engine::Task<void> refresh = manager->RefreshInventoryAsync();
    Engine::DestroyImmediate(manager->gameObject());
    TestSupport::StepUntilDone(grant);
    TestSupport::StepUntilDone(refresh);
    EXPECT_TRUE(grant.IsCanceled());
    EXPECT_TRUE(refresh.IsCanceled());
}

TEST_F(InventoryManagerTest, QueriesAnswerFromTheCodexAndTheKitsLastRefresh) {
    // Granted before the set-up so that its first refresh already finds the item.
    GrantOnServer({{"no_ads", 1}});
    InventoryManager* const manager = CreateManager();
    Initialize(*manager);
    ASSERT_TRUE(manager->IsInitialized());

    Strings codex;
    for (const Backend::CodexItem& item : _services->Kit()->Seed().Codex()) {
        codex.push_back(item.Id);
    }
    // An empty category means no filter: the whole codex, in the order of the server's seed.
    EXPECT_EQ(Ids(manager->GetCodexItems("")), codex);
    const Strings skins{"default_character", "skin_retro_gamer", "skin_cyber_ninja",  "bunny",
                        "mexican_cactus",    "cattronaut",       "arcade_boy",        "cookieman",
                        "icecream_boy",      "skin_space_cadet", "skin_golden_ticket"};
    EXPECT_EQ(Ids(manager->GetCodexItems("skin")), skins);
    EXPECT_EQ(Ids(manager->GetAllCodexSkins()), skins);
    // Index 1 is skin_retro_gamer in the list above; checking a property shows that full items
    // come back and not just ids.
    EXPECT_EQ(manager->GetAllCodexSkins()[1].StringProperties.Get("rarity"), "Rare");
    ExpectThrows<Engine::ArgumentException>([manager] { manager->GetCodexItems("hat"); },
                                            "There is no items with this category. hat");
    // Categories are matched with case, so "Skin" is as unknown as "hat", and the message repeats
    // the text it was given.
    ExpectThrows<Engine::ArgumentException>([manager] { manager->GetCodexItems("Skin"); },
                                            "There is no items with this category. Skin");

    // Owned: the skins and everything else the kit holds, in codex order.
    EXPECT_EQ(Ids(manager->GetItems()), (Strings{"default_character", "no_ads"}));
    EXPECT_EQ(Ids(manager->GetAllSkins()), Strings{"default_character"});

    struct OwnershipCase {
        const char* id;
        bool        owned;
    };
    // HasItem compares ids with case and answers false for an id that is not in the codex, where
    // HasSkin throws.
    for (const OwnershipCase& row : {OwnershipCase{"no_ads", true}, OwnershipCase{"default_character", true},
                                     OwnershipCase{"robot_helper", false}, OwnershipCase{"No_Ads", false},
                                     OwnershipCase{"not_an_item", false}}) {
        EXPECT_EQ(manager->HasItem(row.id), row.owned) << row.id;
    }
    EXPECT_TRUE(manager->IsItemExist("gamer_road"));
    // The trailing space makes this a different id, as nothing is trimmed.
    EXPECT_FALSE(manager->IsItemExist("gamer_road "));
    EXPECT_TRUE(manager->HasSkin("default_character"));
    EXPECT_FALSE(manager->HasSkin("skin_cyber_ninja"));
    // The id is looked up in the codex before ownership, so an unknown skin is an error while a
    // known one not owned is merely false.
    ExpectThrows<Engine::ArgumentException>(
        [manager] { manager->HasSkin("skin_pirate"); },
        "This Item Id : skin_pirate Doesn't found in the inventory system");

    // A purchase granted by the server shows only after a refresh.
    GrantOnServer({{"robot_helper", 1}});
    // The server already holds the item, but the client still answers from its earlier refresh.
    EXPECT_FALSE(manager->HasItem("robot_helper"));
    TestSupport::Await(manager->RefreshInventoryAsync());
    EXPECT_TRUE(manager->HasItem("robot_helper"));
}

TEST_F(InventoryManagerTest, BeforeReadinessTheCodexOperationsThrowTheInitialisationMessage) {
    InventoryManager* const manager = CreateManager();
    // The common end of the messages, put after "Before using" and the operation's name. Its
    // spelling repeats the manager's own text and has to stay as it is for the exact comparison.
    const std::string       message = std::string("you have to initalize ") + ManagerName;
    for (const char* category : {"", "skin"}) {
        ExpectThrows<Engine::InvalidOperationException>(
            [manager, category] { manager->GetCodexItems(category); },
            "Before using GetCodexItems " + message);
    }
    ExpectThrows<Engine::InvalidOperationException>([manager] { manager->IsItemExist("no_ads"); },
                                                    "Before using IsItemExist " + message);
    ExpectThrows<Engine::InvalidOperationException>([manager] { manager->HasSkin("default_character"); },
                                                    "Before using HasSkin " + message);
    // Being asynchronous, this reports the error through its task; the task is faulted on return,
    // with no frame stepped.
    Engine::Task<void> grant = manager->GrantItemAsync("default_character");
    ASSERT_TRUE(grant.IsFaulted());
    ExpectThrows<Engine::InvalidOperationException>([&grant] { grant.Result(); },
                                                    "Before using GrantItemAsync " + message);
    // Ownership needs no codex.
    EXPECT_FALSE(manager->HasItem("default_character"));
    // The refusals above are decided on the client, so nothing was sent.
    EXPECT_EQ(RpcCalls(), 0);
}

TEST_F(InventoryManagerTest, GrantsCheckEveryIdFirstAndEndWithARefresh) {
    InventoryManager* const manager = CreateManager();
    Initialize(*manager);
    _transport->ClearDelivered();

    // One good id stands ahead of two unknown ones. The error names skin_unknown, the first bad id
    // in the order added, and the good id must not be granted on its own.
    InventoryManager::Amounts mixed;
    mixed.Add("skin_retro_gamer", 1);
    mixed.Add("skin_unknown", 1);
    mixed.Add("also_unknown", 1);
    Engine::Task<void> refused = manager->GrantItemAsync(std::move(mixed));
    ASSERT_TRUE(refused.IsFaulted());
    ExpectThrows<Engine::ArgumentException>([&refused] { refused.Result(); }, "skin_unknown does not exist");
    EXPECT_EQ(RpcCalls(), 0);
    // Asked of the server, to rule out a grant that the client merely has not seen yet.
    EXPECT_EQ(CountOnServer("skin_retro_gamer"), 0);

    TestSupport::Await(manager->GrantItemAsync("skin_retro_gamer"));
    EXPECT_TRUE(manager->HasSkin("skin_retro_gamer"));
    EXPECT_EQ(RpcCalls(), 2);  // the grant and its refresh

    // Two grants at once, each with its own refresh.
    _transport->ClearDelivered();
    InventoryManager::Amounts several;
    several.Add("skin_cyber_ninja", 1);
    Engine::Task<void> first = manager->GrantItemAsync(std::move(several));
    // The unknown id between the two good grants fails without a call and does not disturb them: 2
    // grants and 2 refreshes make the 4 counted below.
    Engine::Task<void> second = manager->GrantItemAsync("gamer_road_unknown", 1);
    Engine::Task<void> third = manager->GrantItemAsync("skin_cyber_ninja", 1);
    TestSupport::Await(first);
    TestSupport::Await(third);
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_EQ(RpcCalls(), 4);
    // The skin was granted twice at the same time but is listed once, in its codex position.
    EXPECT_EQ(Ids(manager->GetAllSkins()),
              (Strings{"default_character", "skin_retro_gamer", "skin_cyber_ninja"}));

    // The kit refuses what only a purchase grants: the kit's error, and no refresh after it.
    _transport->ClearDelivered();
    Engine::Task<void> purchaseOnly = manager->GrantItemAsync(InventoryManager::NoAdsId);
    TestSupport::StepUntilDone(purchaseOnly);
    ASSERT_TRUE(purchaseOnly.IsFaulted());
    // The base exception type is accepted, because the error comes from the kit and not from the
    // manager's own checks.
    EXPECT_THROW(purchaseOnly.Result(), Engine::Exception);
    // The id is in the codex, so the request does go out; the single call is the refused grant.
    EXPECT_EQ(RpcCalls(), 1);
    EXPECT_FALSE(manager->HasItem(InventoryManager::NoAdsId));
}

TEST_F(InventoryManagerTest, TheHelperRobotHookRunsInTheRefreshThatFindsItOwned) {
    // With the starting skin already owned, the set-up grants nothing and so makes no manager
    // refresh, which would have run the hook too early for this test.
    GrantOnServer({{"default_character", 1}});
    InventoryManager* const manager = CreateManager();
    // The helper robot's way: upgrade once the item is owned, then remove itself.
    int                 calls = 0;
    bool                ownedWhenCalled = false;
    // Declared before the handler, which captures it by reference and reads the value that
    // Subscribe assigns afterwards.
    Engine::SignalToken token;
    token = manager->HasRobotHelper.Subscribe([&calls, &ownedWhenCalled, &token, manager] {
        ++calls;
        ownedWhenCalled = manager->HasItem(InventoryManager::RobotHelperId);
        // The handler removes itself while the signal is being raised, which the signal has to
        // allow.
        manager->HasRobotHelper.Unsubscribe(token);
    });

    GrantOnServer({{"robot_helper", 1}});
    Initialize(*manager);  // its own refresh is the kit's: no hook, and no grant was needed
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(manager->HasItem(InventoryManager::RobotHelperId));

    TestSupport::Await(manager->RefreshInventoryAsync());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ownedWhenCalled);
    // The robot is still owned and would run the hook again; the count stays at 1 because the
    // handler has gone.
    TestSupport::Await(manager->RefreshInventoryAsync());
    EXPECT_EQ(calls, 1);
}

TEST_F(InventoryManagerTest, ARefreshWithoutTheHelperRobotCallsNoHandler) {
    InventoryManager* const manager = CreateManager();
    Initialize(*manager);
    int calls = 0;
    manager->HasRobotHelper.Subscribe([&calls] { ++calls; });
    TestSupport::Await(manager->RefreshInventoryAsync());
    // A grant ends with a refresh of its own, so both ways into the hook's check are covered.
    TestSupport::Await(manager->GrantItemAsync("skin_retro_gamer"));
    EXPECT_EQ(calls, 0);
}

TEST_F(InventoryManagerTest, TheMapsHostFindsTheManagerAndStartsIt) {
    // The host refers to its system by object path and component type, so "Host/Inventory" has to
    // match the names in this same hierarchy.
    WriteContent("scenes/inventory_map.json", R"({"objects": [{"name": "Host", "components": [
        {"type": "GameManager", "fields": {"systemRefs": [{"ref": "Host/Inventory", "component": "InventoryManager"}]}}],
        "children": [{"name": "Inventory", "components": [{"type": "InventoryManager"}]}]}]})");
    Engine::SceneManager::LoadSceneNow("inventory_map");
    General::GameManager* const host = General::GameManager::Instance();
    ASSERT_NE(host, nullptr);
    auto* const manager = host->GetSystem<InventoryManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsInitializing());  // the host's call returned at the first wait
    StepUntilSettled(*manager);
    EXPECT_TRUE(manager->IsInitialized());
    // The starting skin is owned once the set-up settles, so a manager started by the host goes
    // through the same steps as one started by hand.
    EXPECT_TRUE(manager->HasSkin(InventoryManager::DefaultCharacterId));
}

}  // namespace
}  // namespace InventoryManagerTests

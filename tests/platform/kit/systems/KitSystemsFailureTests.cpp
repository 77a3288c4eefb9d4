/*
 * Puts the same faults to all kit systems at once: no connection, a backend that has not signed
 * in, and a connection that stalls. The backend calls are kept in a table of named functions, so
 * one loop can make each of them and check how it fails. Beyond the error itself, the tests check
 * that the systems keep the state they last received. A new backend call is covered by adding it
 * to the table.
 */
#include "tests/platform/kit/systems/KitSystemsFixture.h"

#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/kit/systems/EnergiesSystem.h"
#include "platform/kit/systems/InventorySystem.h"
#include "platform/kit/systems/LeaderboardsSystem.h"
#include "platform/kit/systems/ProgressionSystem.h"

#include <functional>
#include <vector>

namespace KitSystemsTests {
namespace {

// Every kit system, built and initialised over the fixture's backend.
struct Systems {
    std::shared_ptr<MetaKit::InventorySystem>    inventory;
    std::shared_ptr<MetaKit::EnergiesSystem>     energies;
    std::shared_ptr<MetaKit::EconomySystem>      economy;
    std::shared_ptr<MetaKit::ProgressionSystem>  progressions;
    std::shared_ptr<MetaKit::AchievementsSystem> achievements;
    std::shared_ptr<MetaKit::LeaderboardsSystem> leaderboards;

    // Gives the systems through their common interface, so tests can initialise them in a loop. A
    // system added to the struct has to be added here too, or the loops pass it by.
    std::vector<std::shared_ptr<MetaKit::IGlobalSystem>> All() const {
        return {inventory, energies, economy, progressions, achievements, leaderboards};
    }
};

// One backend call of a kit system, as the game makes it.
struct Call {
    // Printed when an expectation fails, since the loop alone would not tell which call it was.
    const char*                                 name;
    // Takes the systems by reference, so they have to outlive the task it returns.
    std::function<Engine::Task<void>(Systems&)> run;
};

// Turns a task with a result into one without, so that all calls fit the same function type. The
// task is taken by value, so the coroutine frame owns it while waiting, and a failure is thrown on
// by co_await to whoever awaits the outer task.
template <class T>
Engine::Task<void> Discard(Engine::Task<T> task) {
    co_await task;
}

class KitSystemsFailureTest : public KitSystemsFixture {
protected:
    Systems Make(std::shared_ptr<MetaKit::BackendSystem> backend) {
        // Plain aggregate initialisation: the order here has to follow the order of the fields.
        // The economy system is handed its billing directly, so this fixture needs no entry in the
        // billing registry.
        return Systems{
            std::make_shared<MetaKit::InventorySystem>(_logger, backend),
            std::make_shared<MetaKit::EnergiesSystem>(_logger, backend),
            std::make_shared<MetaKit::EconomySystem>(_logger, backend, MetaKit::StoreType::Android, _billing),
            std::make_shared<MetaKit::ProgressionSystem>(_logger, backend),
            std::make_shared<MetaKit::AchievementsSystem>(_logger, backend),
            std::make_shared<MetaKit::LeaderboardsSystem>(_logger, backend)};
    }

    // Nothing is sent while the table is built; a request starts only through run. The calls are
    // made in this order, with the economy's refresh before its purchase, so the payment that the
    // purchase leaves behind is not yet there when the refresh runs.
    static std::vector<Call> Calls() {
        return {
            {"InventoryRefresh", [](Systems& s) { return s.inventory->RefreshAsync(); }},
            {"InventoryCodex", [](Systems& s) { return Discard(s.inventory->GetItemCodexAsync("skin")); }},
            {"InventoryGrant",
             [](Systems& s) {
                 return s.inventory->GrantItemsAsync({{"skin_b", 1}});
             }},
            {"EnergiesRefresh", [](Systems& s) { return s.energies->RefreshAsync(); }},
            {"EnergiesSpend", [](Systems& s) { return s.energies->SpendAsync("city_center_energy", 100); }},
            {"EnergiesGrant", [](Systems& s) { return s.energies->GrantAsync("city_center_energy", 100); }},
            {"EconomyRefresh", [](Systems& s) { return s.economy->RefreshAsync(); }},
            {"EconomyPurchase",
             [](Systems& s) { return Discard(s.economy->PurchaseStoreItemAsync("gem_1")); }},
            {"ProgressionsRefresh", [](Systems& s) { return s.progressions->RefreshAsync(); }},
            {"AchievementsRefresh", [](Systems& s) { return s.achievements->RefreshAsync(); }},
            {"AchievementsUpdate",
             [](Systems& s) {
                 return Discard(s.achievements->UpdateAchievementsProgressAsync({{"collector", 1}}));
             }},
            {"AchievementsClaim",
             [](Systems& s) { return Discard(s.achievements->ClaimAchievementsAsync({"collector"})); }},
            {"LeaderboardRead",
             [](Systems& s) {
                 return Discard(s.leaderboards->GetLeaderboardRecordsAsync("centre_level", {}));
             }},
        };
    }
};

TEST_F(KitSystemsFailureTest, OfflineEveryCallFailsAsAConnectionErrorAndKeepsTheLastState) {
    Systems systems = Make(_backend);
    // Initialised while still online, so that there is a last state to keep.
    for (const auto& system : systems.All()) {
        Await(system->InitializeAsync());
    }
    // Copied as a number before the connection goes, so the later comparison does not read the
    // same record twice.
    const int32_t pool = systems.energies->Find("city_center_energy")->Current;
    _transport->SetOffline(true);
    for (const Call& call : Calls()) {
        EXPECT_EQ(FailureOf(call.run(systems)), MetaKit::BackendStatus::ConnectionError) << call.name;
    }
    // Both a spend and a grant of 100 were tried. Being equal amounts they would cancel out if
    // both were applied, but each was also seen to fail above.
    EXPECT_EQ(systems.energies->Find("city_center_energy")->Current, pool);
    EXPECT_EQ(systems.economy->StoreItems().size(), 4u);
    EXPECT_EQ(systems.achievements->Achievements().Count(), 3);
    EXPECT_EQ(systems.progressions->Progressions().Count(), 3);
    // The store took the payment; it waits there, unredeemed, for the next refresh online.
    EXPECT_EQ(_store->Unacknowledged(Player()).size(), 1u);
}

TEST_F(KitSystemsFailureTest, ASystemNeedsItsBackendSystemSignedInFirst) {
    Systems systems = Make(MakeBackend());  // never initialised
    for (const auto& system : systems.All()) {
        // Creating the task is kept outside the expectation, so the exception has to come out of
        // the awaited task and not out of the call.
        Engine::Task<void> initialize = system->InitializeAsync();
        EXPECT_THROW(Await(std::move(initialize)), Engine::InvalidOperationException) << system->Name();
        // A failed initialisation must not leave the system marked as ready.
        EXPECT_FALSE(system->IsInitialized()) << system->Name();
    }
}

TEST_F(KitSystemsFailureTest, AStalledCallFinishesOnceTheConnectionComesBack) {
    Systems systems = Make(_backend);
    // Only this system is used below, so the others stay uninitialised.
    Await(systems.energies->InitializeAsync());
    _transport->SetStalled(true);
    Engine::Task<void> spend = systems.energies->SpendAsync("city_center_energy", 300);
    // Gives the call 30 frames in which it could wrongly finish or fail while the connection is
    // stalled.
    StepFrames(30);
    EXPECT_FALSE(spend.IsCompleted());
    _transport->SetStalled(false);
    Await(std::move(spend));
    // 1000 less 300: the stalled spend was carried out once, with no second call from the test.
    EXPECT_EQ(systems.energies->Find("city_center_energy")->Current, 700);
}

}  // namespace
}  // namespace KitSystemsTests

/*
 * Runs scene entities against a ledger and checks what their components hear, which child objects
 * are shown and what reaches the log. A scene test creates the ledger records first, then loads a
 * small JSON scene whose PavroEntity carries a matching id, and joins the two with SetData
 * followed by Initialize. From then on, changes made through the ledger flow to the entity and,
 * while forwarding is on, to its listed components in list order. The recorders write those calls
 * to one shared journal, so exact comparisons check order and count together. The model switcher
 * and level follower are tested the same way with their own scenes, while the hub tests read
 * content files and need no ledger.
 */
#include "tests/ledger/LedgerFixture.h"

#include "ledger/entities/IEntityComponent.h"
#include "ledger/entities/ITimedUpgradeEntityComponent.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroEntityLevelFollower.h"
#include "ledger/entities/PavroEntityModelSwitcher.h"
#include "ledger/entities/PavroHub.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

using Engine::LogLevel;
using TembuPavro::Common::PavroEntityModelSwitcher;

// What the entity components of a test heard, in order: "<label> <call>".
std::vector<std::string> g_journal;

// Records every call of an entity, with the record's level on upgrades.
class EntityTestsRecorder : public Engine::Behaviour, public IEntityComponent {
    ENGINE_COMPONENT("EntityTestsRecorder")

public:
    void Init(PavroEntity& entity) override {
        // Null until Init has run. OnEntityUpgraded goes through it to read the level at the
        // moment of the call, so an entry such as "Upgraded 2" also shows that the record already
        // held the new level when the component was told.
        _entity = Engine::Ref<PavroEntity>(&entity);
        Note("Init");
    }
    void OnEntityUpgraded() override { Note(fmt::format("Upgraded {}", _entity->PavroEntityData()->Level)); }
    void OnEntityUpgradabilityChanged() override { Note("UpgradabilityChanged"); }
    void OnEntityConsumed() override { Note("Consumed"); }
    void Cleanup() override { Note("Cleanup"); }

protected:
    // Note runs in this base class but takes its prefix from the override, which is how entries of
    // the two recorders stay distinguishable in the single journal.
    virtual const char* Label() const { return "plain"; }
    void Note(const std::string& call) const { g_journal.push_back(std::string(Label()) + " " + call); }

    Engine::Ref<PavroEntity> _entity;
};

// The same, and the timed-upgrade contract too.
class EntityTestsTimedRecorder final : public EntityTestsRecorder, public ITimedUpgradeEntityComponent {
    ENGINE_COMPONENT("EntityTestsTimedRecorder")

public:
    void OnEntityTimedUpgradeStarted() override { Note("TimedUpgradeStarted"); }
    void OnEntityTimedUpgradeCompleted() override { Note("TimedUpgradeCompleted"); }

protected:
    const char* Label() const override { return "timed"; }
};

// The scene text in LoadEntity refers to both recorders by these names, so a rename has to be made
// in the JSON as well.
ENGINE_REGISTER_COMPONENT(EntityTestsRecorder);
ENGINE_REGISTER_COMPONENT(EntityTestsTimedRecorder);

// Scene entities bound and initialised by hand (no scene manager, no coordinator: their info
// lines go to the engine log).
class SceneEntityTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The journal is a global and outlives a fixture. Entries left by an earlier test would
        // break the exact comparisons.
        g_journal.clear();
    }

    void TearDown() override {
        // Restarting comes before the clear, so anything the recorders still note during the
        // restart is dropped too.
        TestSupport::RestartProcess();
        g_journal.clear();
        LedgerFixture::TearDown();
    }

    // A root object `name` with the timed and the plain recorder, a PavroEntity driving both in that
    // order with the given extra fields, and (unless `children` is "") the given children.
    static PavroEntity* LoadEntity(const std::string& name, const std::string& fields,
                                   const std::string& children = R"([{"name": "Model"}])") {
        // Doubled braces are fmt escapes for single ones. {0} is the object name, also used by
        // both refs; {1} is a comma that appears only when there are extra fields; {2} is the
        // fields; {3} is the whole "children" member or nothing. With the fields "_entityId":
        // "pc", the component list is followed by , "_entityId": "pc", and with no fields the
        // object still closes as valid JSON.
        const std::string text = fmt::format(
            R"({{"objects": [{{"name": "{0}", "components": [
                {{"type": "EntityTestsTimedRecorder"}}, {{"type": "EntityTestsRecorder"}},
                {{"type": "PavroEntity", "fields": {{"EntityComponents": [
                    {{"ref": "{0}", "component": "EntityTestsTimedRecorder"}},
                    {{"ref": "{0}", "component": "EntityTestsRecorder"}}]{1}{2}}}}}]{3}}}]}})",
            name, fields.empty() ? "" : ", ", fields, children.empty() ? "" : R"(, "children": )" + children);
        const std::vector<Engine::GameObject*> roots = Engine::SceneLoader::LoadSceneText(
            text, "entity test", Engine::SceneManager::GetActiveScene().handle());
        return roots.front()->GetComponent<PavroEntity>();
    }

    // Binds the entity to the ledger's record of its id and initialises it.
    void Bind(PavroEntity* entity) {
        // The order is fixed: Initialize throws when no record has been set. The id comes from the
        // scene's "_entityId" field, so a record with that id must have been created before this
        // is called.
        entity->SetData(_ledger->PavroEntitiesData().At(entity->EntityId()));
        entity->Initialize(nullptr, _ledger);
    }

    // Needs an entity with at least one child; the object loaded without children must not be
    // passed here.
    static Engine::GameObject* FirstChild(const PavroEntity* entity) {
        return entity->transform()->GetChild(0)->gameObject();
    }

    // Awaits the change, so callers can check the journal, the log and the children on their next
    // line. The level is set directly, without the purchase that UpgradeEntityAsync makes.
    void SetLevel(const std::string& id, int32_t level) { Await(_ledger->SetEntityLevelAsync(id, level)); }

    // As a member it exists before SetUp runs, so lines logged while an entity is loaded and bound
    // are captured as well.
    Engine::LogCapture _log;
};

TEST_F(SceneEntityTest, InitializeBindsSubscribesAndCallsTheComponentsOnce) {
    Create({Creation("pc", "machine", 1)});
    PavroEntity* const entity = LoadEntity("Machine", R"("_entityId": "pc")");
    entity->SetData(_ledger->PavroEntitiesData().At("pc"));
    EXPECT_EQ(entity->EntityType(), "machine") << "SetData takes the record's type";
    EXPECT_EQ(entity->PavroEntityData(), _ledger->PavroEntitiesData().At("pc")) << "the live record";

    entity->Initialize(nullptr, _ledger);
    // The repeated call must change nothing. A second round of Init would show in the journal at
    // once, and a second subscription would show after SetLevel as doubled "Upgraded 2" entries.
    entity->Initialize(nullptr, _ledger);
    EXPECT_TRUE(entity->IsInitialized());
    EXPECT_TRUE(entity->IsMain());
    EXPECT_EQ(entity->PavroSystem(), _ledger);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed Init", "plain Init"})) << "list order, once";

    SetLevel("pc", 2);
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"timed Init", "plain Init", "timed Upgraded 2", "plain Upgraded 2"}));
    EXPECT_EQ(entity->CurrentLevel(), 2);
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Entity pc Upgraded to level 2"));
}

TEST_F(SceneEntityTest, InitialLevelAboveTheRecordsIsRaisedBeforeInitializeReturns) {
    Create({Creation("pc", "machine", 0)});
    PavroEntity* const entity = LoadEntity(
        "Machine", R"("_entityId": "pc", "_initialLevel": 2, "_enableFirstChildWhenPurchased": true)",
        R"([{"name": "Model", "active": false}])");
    // No level is set after this, so the "Upgraded 2" entries can only come from within
    // Initialize, after both Init calls. The record goes from 0 to 2 in one step: a single upgrade
    // call per component and a delta of 2, with no entry for level 1.
    Bind(entity);
    EXPECT_EQ(Level("pc"), 2);
    EXPECT_EQ(_ledger->EntityLevelSetDeltas().At("pc"), 2) << "raised through the ledger";
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"timed Init", "plain Init", "timed Upgraded 2", "plain Upgraded 2"}));
    EXPECT_TRUE(FirstChild(entity)->activeSelf()) << "treated as bought from the start";
}

TEST_F(SceneEntityTest, InitializeNeedsARecordAndALedger) {
    Create({Creation("pc", "machine")});
    PavroEntity* const entity = LoadEntity("Machine", R"("_entityId": "pc")");
    // Without SetData there is no record, which is an invalid state; once the record is there, the
    // null ledger is an argument error. Both attempts fail before a component's Init is called and
    // leave the entity uninitialised.
    EXPECT_THROW(entity->Initialize(nullptr, _ledger), Engine::InvalidOperationException);
    entity->SetData(_ledger->PavroEntitiesData().At("pc"));
    EXPECT_THROW(entity->Initialize(nullptr, nullptr), Engine::ArgumentNullException);
    EXPECT_FALSE(entity->IsInitialized());
    EXPECT_TRUE(g_journal.empty());
}

TEST_F(SceneEntityTest, UpgradabilityChangesAreForwardedOnTheirOwn) {
    // zone_01's first level waits for the centre at level 3.
    Create({Creation("center", "center", 2), Creation("zone_01", "zone")});
    PavroEntity* const zone = LoadEntity("Zone", R"("_entityId": "zone_01")");
    Bind(zone);
    EXPECT_FALSE(zone->IsUpgradable());

    // Only the centre's level changes, from 2 to the required 3. The zone's own level stays put,
    // so its components get no upgrade call, and the centre has no scene entity here that could
    // add entries.
    SetLevel("center", 3);
    EXPECT_TRUE(zone->IsUpgradable());
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed Init", "plain Init", "timed UpgradabilityChanged",
                                                   "plain UpgradabilityChanged"}));
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Entity zone_01 Upgradability changed to True"));
}

TEST_F(SceneEntityTest, AnUpgradeToTheMaximumReachesTheComponentsOnlyAsAnUpgrade) {
    Create({Creation("pc", "machine", 2)});
    PavroEntity* const entity = LoadEntity("Machine", R"("_entityId": "pc")");
    Bind(entity);
    EXPECT_FALSE(entity->FullyUpgraded());
    g_journal.clear();

    // Level 3 is the top for this machine, so the same step also ends its upgradability. No
    // UpgradabilityChanged call follows, which means a component that shows upgradability has to
    // read it again in OnEntityUpgraded.
    SetLevel("pc", 3);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed Upgraded 3", "plain Upgraded 3"}));
    EXPECT_TRUE(entity->FullyUpgraded());
    EXPECT_FALSE(entity->IsUpgradable());
}

TEST_F(SceneEntityTest, AConsumedEntityDestroysItsObjectAndCleansUpOnce) {
    Create({Creation("pc", "machine", 1), Creation("kept", "machine", 1)});
    PavroEntity* const destroyed = LoadEntity("Machine", R"("_entityId": "pc")");
    PavroEntity* const kept =
        LoadEntity("Kept", R"("_entityId": "kept", "_autoDestroyOnConsumption": false)");
    Bind(destroyed);
    Bind(kept);
    // These references compare equal to null once the object is destroyed. The raw entity pointers
    // would dangle at that point and cannot be used for the check.
    const Engine::Ref<Engine::GameObject> destroyedObject(destroyed->gameObject());
    const Engine::Ref<Engine::GameObject> keptObject(kept->gameObject());
    g_journal.clear();

    Await(_ledger->ConsumeEntitiesAsync({"pc", "kept"}));
    // The destruction is complete only after a frame has run, so one is stepped before looking at
    // the objects.
    StepFrames(1);
    EXPECT_EQ(destroyedObject, nullptr);
    EXPECT_NE(keptObject, nullptr) << "auto-destruction switched off";
    // Entries do not name their entity. One Cleanup pair for two consumed entities means that just
    // one was torn down, and the kept one heard neither a consumption nor a cleanup.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed Cleanup", "plain Cleanup"}))
        << "no OnEntityConsumed; the destruction cleans up";
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Entity pc Consumed"));
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Entity kept Consumed"));
}

TEST_F(SceneEntityTest, WithForwardingOffChangesStillUpdateTheEntityButNoComponent) {
    Create({Creation("pc", "machine", 0)});
    PavroEntity* const entity =
        LoadEntity("Machine", R"("_entityId": "pc", "_enableFirstChildWhenPurchased": true)");
    Bind(entity);
    EXPECT_FALSE(FirstChild(entity)->activeSelf());
    g_journal.clear();

    // The switch mutes the calls to components and nothing else: the record, CurrentLevel, the
    // first child and the log line all still follow the change to level 1.
    entity->SetEventsState(false);
    SetLevel("pc", 1);
    EXPECT_TRUE(g_journal.empty());
    EXPECT_EQ(entity->CurrentLevel(), 1);
    EXPECT_EQ(entity->PavroEntityData()->Level, 1);
    EXPECT_TRUE(FirstChild(entity)->activeSelf());
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Entity pc Upgraded to level 1"));

    // Changes missed while forwarding was off are not replayed. The journal gets "Upgraded 2" and
    // never an "Upgraded 1".
    entity->SetEventsState(true);
    SetLevel("pc", 2);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed Upgraded 2", "plain Upgraded 2"}));
}

TEST_F(SceneEntityTest, FirstChildVisibilityFollowsTheLevelAndTheSwitches) {
    struct Case {
        const char* what;
        int32_t     level;
        int32_t     initialLevel;
        // Raw JSON appended straight after the "_initialLevel" value, so a non-empty text has to
        // begin with a comma.
        const char* switches;
        bool        childActiveBefore;
        bool        childActiveAfter;
    };
    // The level before binding and the initial level both matter. In the "InitialLevel counts as
    // bought" case the record starts at 0, Initialize raises it to 1, and the hidden child ends up
    // shown, as it would for an entity bought earlier.
    const std::vector<Case> cases = {
        {"level 0 switches it off by default", 0, 0, "", true, false},
        {"level 0 without the switch leaves it on", 0, 0, R"(, "_disableFirstChildWhenLevel0": false)", true,
         true},
        {"level 0 without the switch leaves it off", 0, 0, R"(, "_disableFirstChildWhenLevel0": false)",
         false, false},
        {"a bought level changes nothing by default", 2, 0, "", false, false},
        {"a bought level shows it when asked", 2, 0, R"(, "_enableFirstChildWhenPurchased": true)", false,
         true},
        {"InitialLevel counts as bought", 0, 1, R"(, "_enableFirstChildWhenPurchased": true)", false, true},
        {"managed and not busy shows it", 1, 0, R"(, "_manageFirstChildWhileBeingUpgraded": true)", false,
         true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ledger is kept for the whole loop, so each case needs a fresh id, pc0 to pc6. The id
        // doubles as the object name, which keeps the refs inside the scene text distinct.
        const std::string id = fmt::format("pc{}", index++);
        Create({Creation(id, "machine", c.level)});
        // The second child starts switched off, so a rule that switched on more than the first
        // child would be noticed below.
        PavroEntity* const entity = LoadEntity(
            id, fmt::format(R"("_entityId": "{}", "_initialLevel": {}{})", id, c.initialLevel, c.switches),
            fmt::format(R"([{{"name": "Model", "active": {}}}, {{"name": "Second", "active": false}}])",
                        c.childActiveBefore ? "true" : "false"));
        Bind(entity);
        EXPECT_EQ(FirstChild(entity)->activeSelf(), c.childActiveAfter);
        EXPECT_FALSE(entity->transform()->GetChild(1)->gameObject()->activeSelf()) << "only the first child";
    }

    Create({Creation("bare", "machine")});
    PavroEntity* const bare =
        LoadEntity("Bare", R"("_entityId": "bare", "_enableFirstChildWhenPurchased": true)", "");
    // Binding at level 0 takes the path that hides the first child, and the later step to level 1
    // takes the one that shows it. Both have to cope with there being no child.
    Bind(bare);
    SetLevel("bare", 1);
    EXPECT_EQ(bare->CurrentLevel(), 1) << "an object without children is fine";
}

TEST_F(SceneEntityTest, BuyingShowsTheFirstChild) {
    Create({Creation("pc", "machine")});
    PavroEntity* const entity =
        LoadEntity("Machine", R"("_entityId": "pc", "_enableFirstChildWhenPurchased": true)");
    Bind(entity);
    // The scene loads the model switched on; binding at level 0 has hidden it, so the purchase
    // below has something to change.
    EXPECT_FALSE(FirstChild(entity)->activeSelf());
    // This test takes the purchase path instead of SetLevel, so the cash is granted first.
    _ledger->GrantResources({{"cash_map01", 10}});
    Await(_ledger->UpgradeEntityAsync("pc"));
    EXPECT_TRUE(FirstChild(entity)->activeSelf());
}

TEST_F(SceneEntityTest, TeardownRunsOnceAndStopsTheForwarding) {
    Create({Creation("pc", "machine", 1), Creation("never", "machine")});
    PavroEntity* const entity = LoadEntity("Machine", R"("_entityId": "pc")");
    Bind(entity);
    // Loaded but deliberately not bound, to give Cleanup an entity that never called Init on its
    // components.
    PavroEntity* const never = LoadEntity("Never", R"("_entityId": "never")");
    g_journal.clear();

    entity->Cleanup();
    entity->Cleanup();
    never->Cleanup();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed Cleanup", "plain Cleanup"}))
        << "once; an entity that was never initialised has nothing to tear down";

    SetLevel("pc", 2);
    // Destroying an initialised entity normally cleans up its components, as the consumption test
    // shows. Here Cleanup has already run, so the journal must stay at one pair.
    Engine::Destroy(entity->gameObject());
    StepFrames(1);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed Cleanup", "plain Cleanup"}))
        << "unsubscribed, and the destruction does not clean up again";
}

TEST_F(SceneEntityTest, BusyAndUpgradabilityReadTheRecord) {
    Create({Creation("pc", "machine", 1)});
    PavroEntity* const entity = LoadEntity("Machine", R"("_entityId": "pc")");
    // Without a record the getter simply answers false, while the setter has nowhere to write and
    // throws.
    EXPECT_FALSE(entity->IsUpgradable());
    EXPECT_THROW(entity->SetIsUpgradable(true), Engine::InvalidOperationException);
    Bind(entity);
    EXPECT_TRUE(entity->IsUpgradable());
    entity->SetIsUpgradable(false);
    EXPECT_FALSE(_ledger->PavroEntitiesData().At("pc")->IsUpgradable) << "written on the record";
    // The two entries are the Init calls from Bind. Writing the flag through the entity adds no
    // UpgradabilityChanged, unlike a change made by the ledger.
    EXPECT_EQ(g_journal.size(), 2u) << "without an announcement";
    EXPECT_FALSE(entity->IsBusy());
    // The claimable flag alone makes the entity busy, even though no timed upgrade was started
    // here.
    _ledger->PavroEntitiesData().At("pc")->IsTimedUpgradeClaimable = true;
    EXPECT_TRUE(entity->IsBusy());
}

// With the timer system the game itself does not build: the "timed" instance's level 2 takes 60 s.
class SceneEntityTimedUpgradeTest : public SceneEntityTest {
protected:
    void SetUp() override {
        SceneEntityTest::SetUp();
        _timers = std::make_shared<TembuPavro::Systems::TimerSystem>(_logger, false);
        // The record and the cash are created after the restart, so they belong to the ledger the
        // test goes on to use. Starting at level 1 makes the next upgrade the one that takes 60 s.
        Restart();
        Create({Creation("timed", "machine", 1)});
        _ledger->GrantResources({{"cash_map01", 20}});
    }

    // The timer system is handed the current time here, so a test that moves the clock has to tick
    // afterwards for the change to be noticed.
    void Tick() { _timers->OnTick(Engine::WallClock::UtcNowSeconds()); }
};

TEST_F(SceneEntityTimedUpgradeTest, TimedUpgradesReachTheTimedComponentsAndHideTheFirstChild) {
    PavroEntity* const entity =
        LoadEntity("Machine", R"("_entityId": "timed", "_manageFirstChildWhileBeingUpgraded": true)");
    Bind(entity);
    EXPECT_TRUE(FirstChild(entity)->activeSelf());
    g_journal.clear();

    Await(_ledger->UpgradeEntityAsync("timed"));
    EXPECT_FALSE(FirstChild(entity)->activeSelf());
    EXPECT_TRUE(entity->IsBusy());
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Entity timed Timed Upgrade Started"));

    Tick();
    // 60000 ms is the full 60 s of the upgrade. The first tick falls before the time is up, and
    // the second one completes it.
    Engine::WallClock::AdvanceMs(60000);
    Tick();
    EXPECT_FALSE(FirstChild(entity)->activeSelf()) << "claimable still counts as busy";
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Entity timed Timed Upgrade Completed"));

    // Completion alone does not bring the model back. The claim ends the busy state, and only then
    // is the first child shown again.
    _ledger->ClaimTimedEntityUpgrade("timed");
    EXPECT_TRUE(FirstChild(entity)->activeSelf());
    // The start also ends the upgradability, which every component hears; only the timed contract
    // hears the timed changes.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timed UpgradabilityChanged", "plain UpgradabilityChanged",
                                                   "timed TimedUpgradeStarted", "timed TimedUpgradeCompleted",
                                                   "timed Upgraded 2", "plain Upgraded 2"}));

    // Forwarding is switched off before the next purchase, so neither recorder may hear of it with
    // the timer system running either.
    entity->SetEventsState(false);
    g_journal.clear();
    _ledger->GrantResources({{"cash_map01", 30}});
    Await(_ledger->UpgradeEntityAsync("timed"));
    EXPECT_TRUE(g_journal.empty());
}

// --- Model switcher -------------------------------------------------------------------------------

class ModelSwitcherTest : public SceneEntityTest {
protected:
    // An entity of type "center" (ten levels) whose switcher shows Model1 to Model3.
    PavroEntityModelSwitcher* LoadSwitcher(int32_t level, bool withModels = true) {
        Create({Creation("hall", "center", level)});
        const std::string models =
            withModels ? R"([{"ref": "Hall/Model1"}, {"ref": "Hall/Model2"}, {"ref": "Hall/Model3"}])" : "[]";
        // Model1 is also the entity's first child, which the entity would hide by itself at level
        // 0. That rule is turned off so that what the tests see comes from the switcher alone. The
        // three children exist even when the model list is empty.
        const std::string text = fmt::format(
            R"({{"objects": [{{"name": "Hall", "components": [
                {{"type": "PavroEntityModelSwitcher", "fields": {{"_gameObjectsForLevels": {0}}}}},
                {{"type": "PavroEntity", "fields": {{"_entityId": "hall", "_disableFirstChildWhenLevel0": false,
                    "EntityComponents": [{{"ref": "Hall", "component": "PavroEntityModelSwitcher"}}]}}}}],
                "children": [{{"name": "Model1"}}, {{"name": "Model2"}}, {{"name": "Model3"}}]}}]}})",
            models);
        Engine::GameObject* const root =
            Engine::SceneLoader::LoadSceneText(text, "switcher test",
                                               Engine::SceneManager::GetActiveScene().handle())
                .front();
        _entity = root->GetComponent<PavroEntity>();
        _switcher = root->GetComponent<PavroEntityModelSwitcher>();
        // Subscribed before Bind, so that a notification sent during Init would be recorded and
        // the test can prove there is none.
        _switcher->OnModelSwitched.Subscribe(
            [this](Engine::GameObject* shown) { _switched.push_back(shown->name()); });
        Bind(_entity);
        return _switcher;
    }

    // Reads the three children in scene order, Model1 first. LoadSwitcher must have run, since the
    // entity pointer is null before that.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) {
            shown.push_back(_entity->transform()->GetChild(i)->gameObject()->activeSelf());
        }
        return shown;
    }

    PavroEntity*              _entity = nullptr;
    PavroEntityModelSwitcher* _switcher = nullptr;
    std::vector<std::string>  _switched;
};

TEST_F(ModelSwitcherTest, ShowsTheModelOfTheLevel) {
    LoadSwitcher(2);
    // Level n shows the n-th model, so level 2 shows Model2. Level 5 is beyond the three models
    // and stays at Model3, and level 0 shows none.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(_switched.empty()) << "Init does not notify";

    SetLevel("hall", 5);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true})) << "levels past the list show the last";
    SetLevel("hall", 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(_switched, (std::vector<std::string>{"Model3", "Model1"}));

    SetLevel("hall", 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(_switched.size(), 2u) << "nothing shown, nothing to tell";
}

TEST_F(ModelSwitcherTest, WithoutModelsItLogsAndChangesNothing) {
    LoadSwitcher(2, false);
    // Init has already logged the error once while loading, and this direct call logs it again,
    // which gives the count of 2 below.
    _switcher->SetModels(true);
    const std::string error =
        "Entity [hall] has a PavroEntityModelSwitcher but does not have its models assigned";
    EXPECT_EQ(std::count_if(_log.Entries().begin(), _log.Entries().end(),
                            [&error](const Engine::LogEntry& entry) {
                                return entry.level == LogLevel::Error && entry.message == error;
                            }),
              2)
        << "once per call";
    // The children load switched on and stay that way: with an empty list the switcher does not
    // hide objects it was not given.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
}

// --- Level follower -------------------------------------------------------------------------------

class LevelFollowerTest : public SceneEntityTest {
protected:
    // A "seat" follower (five levels) with the given follower fields, bound to its record.
    void LoadFollower(const std::string& followerFields) {
        // Only the follower is in the scene; its target exists purely as a ledger record. Bind
        // runs the follower's Init, so a bad field surfaces as an exception from this helper.
        const std::string text = fmt::format(
            R"({{"objects": [{{"name": "Seat", "components": [
                {{"type": "PavroEntityLevelFollower", "fields": {{{0}}}}},
                {{"type": "PavroEntity", "fields": {{"_entityId": "seat",
                    "EntityComponents": [{{"ref": "Seat", "component": "PavroEntityLevelFollower"}}]}}}}]}}]}})",
            followerFields);
        Engine::GameObject* const root =
            Engine::SceneLoader::LoadSceneText(text, "follower test",
                                               Engine::SceneManager::GetActiveScene().handle())
                .front();
        Bind(root->GetComponent<PavroEntity>());
    }

    void CreateSeat() {
        EntityCreationData seat = Creation("seat", "seat");
        // The property's value is the id of the record to follow. The follower starts at level 0
        // and the target at 2, so the tests can tell a full catch-up from a single step.
        seat.AdditionalProperties.Add("leader", "lead");
        Create({Creation("lead", "free", 2), seat});
    }
};

TEST_F(LevelFollowerTest, FollowsTheTrimmedTargetUpToItsLevel) {
    CreateSeat();
    LoadFollower(R"("_targetEntityId": "  lead ", "_matchUpToMax": true)");
    EXPECT_EQ(Level("seat"), 0) << "registering does not run the rule";
    // The target goes from 2 to 3, and the follower jumps from 0 straight to 3, which is within
    // its own five levels. At registration the target was already at 2, yet the follower stayed at
    // 0 until this next upgrade.
    Await(_ledger->UpgradeEntityAsync("lead"));
    EXPECT_EQ(Level("seat"), 3);
}

TEST_F(LevelFollowerTest, TakesTheTargetFromTheRecordsPropertyAndOnlyStartsTheFollower) {
    CreateSeat();
    // The property name is trimmed too: " leader " finds "leader", whose value is "lead". Without
    // "_matchUpToMax" the target's step to level 3 lifts the follower from 0 to 1 and no further.
    LoadFollower(R"("_stringPropertyToGetTargetEntityIdFrom": " leader ")");
    Await(_ledger->UpgradeEntityAsync("lead"));
    EXPECT_EQ(Level("seat"), 1) << "MatchInitialLevel raises a follower at level 0 to 1 only";
}

TEST_F(LevelFollowerTest, AMissingPropertyFailsInit) {
    CreateSeat();
    // The record has "leader" but no "boss". The failed lookup is not swallowed and passes out
    // through Initialize and Bind.
    EXPECT_THROW(LoadFollower(R"("_stringPropertyToGetTargetEntityIdFrom": "boss")"),
                 Engine::KeyNotFoundException);
}

TEST_F(LevelFollowerTest, NoTargetRegistersNothing) {
    CreateSeat();
    // Blanks trim to an empty id, which counts as having no target: Init succeeds, and the
    // target's upgrade leaves the follower at 0.
    LoadFollower(R"("_targetEntityId": "   ")");
    Await(_ledger->UpgradeEntityAsync("lead"));
    EXPECT_EQ(Level("seat"), 0);
}

// --- Registry -------------------------------------------------------------------------------------

// Every test reads its own content: the hub's instance and the asset caches start empty.
class PavroHubTest : public TestSupport::EngineFixture {};

TEST_F(PavroHubTest, LoadsOnceAndBuildsBothTablesInListOrder) {
    // The files must be written before the first Instance call, which loads the hub and resolves
    // "Coin" and "CoinIcon" by name.
    WriteContent("prefabs/Coin.json", R"({"name": "Coin"})");
    WriteContent("resources/CoinIcon.json", R"({"type": "Sprite", "fields": {}})");
    WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {
        "ResourcesData": [{"Id": "gem"}, {"Id": "cash_map01", "Icon": "CoinIcon", "Template": "Coin"}],
        "EntityInfoList": [{"Name": "Arcade", "EntityType": "machine"}, {"Name": "Zone", "EntityType": "zone"}]}})");

    const std::shared_ptr<TembuPavro::Core::PavroHub> hub = TembuPavro::Core::PavroHub::Instance();
    ASSERT_NE(hub, nullptr);
    // The resource keys come from "Id" and the entity keys from "EntityType", so "Arcade" is found
    // under "machine". Sorting would put "cash_map01" before "gem", so this also proves that list
    // order is kept.
    EXPECT_EQ(hub->Resources.Keys(), (std::vector<std::string>{"gem", "cash_map01"}));
    EXPECT_EQ(hub->Entities.Keys(), (std::vector<std::string>{"machine", "zone"}));
    const TembuPavro::Core::ResourceData& cash = hub->Resources.At("cash_map01");
    ASSERT_NE(cash.Icon, nullptr);
    ASSERT_NE(cash.Template, nullptr);
    EXPECT_EQ(cash.Template->name(), "Coin");
    EXPECT_EQ(hub->Entities.At("zone").Name, "Zone");
    EXPECT_EQ(TembuPavro::Core::PavroHub::Instance(), hub) << "cached";
}

TEST_F(PavroHubTest, ARepeatedKeyIsAnError) {
    WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {
        "EntityInfoList": [{"EntityType": "machine"}, {"EntityType": "machine"}]}})");
    // The repeated "machine" is rejected while the hub is being built, before any lookup, instead
    // of one entry replacing the other.
    EXPECT_THROW(TembuPavro::Core::PavroHub::Instance(), Engine::ArgumentException);
}

TEST_F(PavroHubTest, AMissingRegistryIsReportedAsNone) {
    // This fixture has no capture of its own, so one is set up before the call. With no registry
    // file written, Instance logs an error and returns null instead of throwing, and callers have
    // to check for that.
    Engine::LogCapture log;
    EXPECT_EQ(TembuPavro::Core::PavroHub::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PavroHub"));
}

}  // namespace
}  // namespace LedgerTests

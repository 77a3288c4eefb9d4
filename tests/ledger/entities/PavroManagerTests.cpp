/*
 * Builds small scenes from JSON text and checks how PavroManager prepares their entities against a
 * real ledger. Load puts a manager and its objects into a scene, the manager takes the ledger from
 * the coordinator that SetUp creates, and Initialize grants missing records, binds the entities
 * and sets them up. The test components write what they hear to one shared journal, so order
 * across objects can be compared in a single list. Log lines carry the rest: errors, warnings and
 * the count of synchronisations. The journal, the map gate and the coordinator's next container
 * are static, so SetUp has to renew them for each test.
 */
#include "tests/ledger/LedgerFixture.h"

#include "ledger/core/PavroEvents.h"
#include "ledger/entities/IEntityComponent.h"
#include "ledger/entities/IInitializeObject.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/AbstractPavroMapManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

using MetaKit::LogSeverity;

// What the scene's objects heard, in order: "<object> <call>".
std::vector<std::string> g_journal;

// An entity component that notes its calls under its object's name.
class ManagerTestsRecorder final : public Engine::Behaviour, public IEntityComponent {
    ENGINE_COMPONENT("ManagerTestsRecorder")

public:
    void Init(PavroEntity& entity) override {
        // Kept so that OnEntityUpgraded can reach the entity's data later; Init therefore has to
        // come before any upgrade call.
        _entity = Engine::Ref<PavroEntity>(&entity);
        Note("Init");
    }
    // Reads the level at the moment of the call, so the noted number also shows that the record
    // had changed before the component was told.
    void OnEntityUpgraded() override { Note(fmt::format("Upgraded {}", _entity->PavroEntityData()->Level)); }
    void OnEntityUpgradabilityChanged() override { Note("UpgradabilityChanged"); }
    void OnEntityConsumed() override { Note("Consumed"); }
    void Cleanup() override { Note("Cleanup"); }

private:
    // The object's name leads the line, so entries from several objects in one test can be told
    // apart.
    void Note(const std::string& call) const { g_journal.push_back(gameObject()->name() + " " + call); }

    Engine::Ref<PavroEntity> _entity;
};

// An object the manager initialises after the entities.
class ManagerTestsInitializable final : public Engine::Behaviour, public IInitializeObject {
    ENGINE_COMPONENT("ManagerTestsInitializable")

public:
    void Initialize() override { g_journal.push_back(gameObject()->name() + " Initialize"); }
};

// An entity component whose set-up fails, as one with unreadable settings might.
class ManagerTestsFailing final : public Engine::Behaviour, public IEntityComponent {
    ENGINE_COMPONENT("ManagerTestsFailing")

public:
    void Init(PavroEntity& /*entity*/) override {
        // Thrown from within the manager's loop over its entities, which makes it the probe for
        // whether one failure stops the others.
        throw Engine::InvalidOperationException("the settings cannot be read");
    }
    void OnEntityUpgraded() override {}
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}
};

// A component that is not an IInitializeObject.
class ManagerTestsPlain final : public Engine::Behaviour {
    ENGINE_COMPONENT("ManagerTestsPlain")
};

// A map manager whose layers are ready when the test opens the gate.
class ManagerTestsMapManager final : public AbstractPavroMapManager {
    ENGINE_COMPONENT("ManagerTestsMapManager")

public:
    // Static, so a test can open the gate without first finding the component in the scene. SetUp
    // replaces it, because a completed gate would let the next test's map through at once.
    static inline Engine::TaskCompletionSource<> s_gate;

    Engine::Task<void> Initialize() override {
        g_journal.push_back("map Initialize");
        // The local copy stays with the coroutine and shares its state with s_gate: a result set
        // on s_gate completes the task awaited here. Nothing after the wait touches this object's
        // members.
        const Engine::TaskCompletionSource<> gate = s_gate;
        co_await gate.Task();
        // Written when the gate opens, whether or not the manager that asked is still there.
        g_journal.push_back("map ready");
    }
    void Refresh() override {}
    void SetLayers(const std::vector<std::string>&, const std::vector<std::string>&) override {}
};

// The kit's coordinator over a container that holds the test's ledger.
class ManagerTestsCoordinator final : public MetaKit::MetaKitCoordinator {
public:
    // The container the next coordinator hands out. It has to be set before that coordinator asks
    // for its systems.
    static inline std::shared_ptr<MetaKit::SystemsContainer> s_next;

protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        co_return s_next;
    }
};

// Scene text names components by their type string, so a test component has to be registered
// before a scene that uses it is loaded.
ENGINE_REGISTER_COMPONENT(ManagerTestsRecorder);
ENGINE_REGISTER_COMPONENT(ManagerTestsInitializable);
ENGINE_REGISTER_COMPONENT(ManagerTestsFailing);
ENGINE_REGISTER_COMPONENT(ManagerTestsPlain);
ENGINE_REGISTER_COMPONENT(ManagerTestsMapManager);

// A map scene's entity manager over the ledger registered with a coordinator whose logger is the
// ledger's, so every line of a test is in one place.
class PavroManagerTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // Emptied before anything is created, so that a test can compare the journal as a whole
        // instead of searching it.
        g_journal.clear();
        ManagerTestsMapManager::s_gate = Engine::TaskCompletionSource<>();
        auto container = std::make_shared<MetaKit::SystemsContainer>("tests", nullptr, _logger);
        // The ledger is in the container and the container in s_next before the coordinator
        // exists, so it finds them whenever it asks for its systems.
        container->Add(_ledger);
        ManagerTestsCoordinator::s_next = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<ManagerTestsCoordinator>();
    }

    void TearDown() override {
        // The restart comes before the journal is cleared, so notes from objects on their way out
        // do not stay behind for the next test.
        TestSupport::RestartProcess();
        ManagerTestsCoordinator::s_next = nullptr;
        g_journal.clear();
        LedgerFixture::TearDown();
    }

    // An entity object `path` (its last part the name) whose recorder is its entity component.
    static std::string Entity(const std::string& path, const std::string& fields, bool active = true,
                              const std::string& children = "") {
        // For "Machines/NoId" this gives "NoId". A path without a slash makes find_last_of return
        // npos, and npos + 1 wraps to 0, so "Old" stays whole.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // Doubled braces come out as single ones. The object carries its short name while the
        // component reference needs the full path, or a nested entity's recorder would not be
        // found. The comma before the extra fields is written only when there are some, which
        // keeps the JSON valid.
        return fmt::format(
            R"({{"name": "{0}", "active": {1}, "components": [{{"type": "ManagerTestsRecorder"}},
                {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "{2}", "component": "ManagerTestsRecorder"}}]{3}{4}}}}}]
                {5}}})",
            name, active ? "true" : "false", path, fields.empty() ? "" : ", ", fields,
            children.empty() ? "" : ", \"children\": [" + children + "]");
    }

    // References to the PavroEntity of each path.
    static std::string Entities(std::initializer_list<const char*> paths) {
        std::string list;
        for (const char* path : paths) {
            // The separator depends on whether the list is still empty: {"A", "B"} gives two
            // references with one comma between them, and no paths give "[]".
            list += fmt::format(R"({}{{"ref": "{}", "component": "PavroEntity"}})", list.empty() ? "" : ", ",
                                path);
        }
        return "[" + list + "]";
    }

    // Loads the manager (with the given fields) and the other objects into the scene, by default the
    // active one, and returns the manager.
    static PavroManager* Load(const std::string& managerFields, const std::vector<std::string>& objects,
                              Engine::Scene scene = Engine::SceneManager::GetActiveScene()) {
        // The fields are spliced between the braces of the manager's "fields" object, so callers
        // pass bare members such as "_autoSyncTime": 30, or an empty string for none.
        std::string text = fmt::format(
            R"({{"objects": [{{"name": "Manager", "components": [{{"type": "PavroManager", "fields": {{{}}}}}]}})",
            managerFields);
        for (const std::string& object : objects) {
            text += ", " + object;
        }
        text += "]}";
        const std::vector<Engine::GameObject*> roots =
            Engine::SceneLoader::LoadSceneText(text, "manager test", scene.handle());
        // The manager is written first in the text, so it is the first root whatever objects
        // follow.
        return roots.front()->GetComponent<PavroManager>();
    }

    // An index beyond the list throws from at(), which fails the test with a clear error. An
    // entity of another class gives nullptr.
    static PavroEntity* EntityAt(const PavroManager* manager, size_t index) {
        return dynamic_cast<PavroEntity*>(manager->PavroEntities.at(index).Get());
    }

    // Reads the list as the manager left it, so after Initialize the dropped entities are gone
    // from it.
    std::vector<std::string> EntityNames(const PavroManager* manager) const {
        std::vector<std::string> names;
        for (const Engine::Ref<AbstractPavroEntity>& entity : manager->PavroEntities) {
            names.push_back(entity->gameObject()->name());
        }
        return names;
    }

    // Synchronisations the ledger started unforced.
    int SyncStarts() const {
        // Counts log lines, so clearing the logger also sets this count back to zero. The message
        // has to match in full, which leaves forced synchronisations out.
        return static_cast<int>(std::count_if(_logger->Entries().begin(), _logger->Entries().end(),
                                              [](const MetaKit::MemoryLogger::Entry& entry) {
                                                  return entry.message == "SyncAsync(force = False)";
                                              }));
    }
};

TEST_F(PavroManagerTest, CreatesTheMissingRecordsAtTheirInitialLevelThenBindsAndInitialisesEveryEntity) {
    // This record exists before the scene loads, so of the two entities only "pc" is missing and
    // has to be granted.
    Create({Creation("old", "machine", 1)});
    PavroManager* const manager =
        Load(R"("PavroEntities": )" + Entities({"New", "Old"}),
             {Entity("New", R"("_entityId": "pc", "_entityType": "machine", "_initialLevel": 2)"),
              Entity("Old", R"("_entityId": "old", "_entityType": "machine")")});
    Announcements heard;
    // Watching starts before Initialize, because the creation is announced during it.
    heard.Watch(*_ledger, "pc");

    // Before the first frame: the manager takes the ledger itself.
    Await(manager->Initialize());
    EXPECT_EQ(Level("pc"), 2);
    ASSERT_EQ(_ledger->EntityCreationsDeltas().size(), 2u) << "old's and pc's";
    EXPECT_EQ(_ledger->EntityCreationsDeltas().back().InitialLevel, 2);
    EXPECT_EQ(heard.Count("pc", EntityChangeType::Created), 1);
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Info,
        R"(PavroManager: Detected 1 new entities in the scene, granting them. Request: [{"entity_id":"pc","entity_type":"machine","initial_level":2,"additional_properties":{}}])"));
    EXPECT_EQ(g_journal, (std::vector<std::string>{"New Init", "Old Init"}))
        << "no upgrade: the record starts at its initial level";
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info,
                                  "PavroManager: Found/Prepared/Initialized 2 Entities in the scene"));

    PavroEntity* const created = EntityAt(manager, 0);
    EXPECT_TRUE(created->IsInitialized());
    // The entity points at the ledger's own record and not at a copy, so a change of level in the
    // ledger is visible through it.
    EXPECT_EQ(created->PavroEntityData(), _ledger->PavroEntitiesData().At("pc"));
    EXPECT_EQ(created->PavroManager(), manager);

    // The entity's info lines go to the coordinator's logger too.
    Await(_ledger->SetEntityLevelAsync("old", 3));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info, "Entity old Upgraded to level 3"));
}

TEST_F(PavroManagerTest, EntitiesWithoutIdOrTypeAreDroppedAndThoseWithoutARecordWarned) {
    // One entity for each way to fall short: no id in a nested and in a root object, no type, a
    // blank type, and a type the definitions lack. The last entity has no type either, but its id
    // is predefined in the config and supplies one.
    PavroManager* const manager = Load(
        R"("PavroEntities": )" + Entities({"Machines/NoId", "RootNoId", "NoType", "Blank", "Saucer", "Zone"}),
        {R"({"name": "Machines", "children": [)" + Entity("Machines/NoId", "") + "]}",
         Entity("RootNoId", R"("_entityId": "  ", "_entityType": "machine")"),
         Entity("NoType", R"("_entityId": "loose")"),
         Entity("Blank", R"("_entityId": "blank", "_entityType": " ")"),
         Entity("Saucer", R"("_entityId": "ufo", "_entityType": "saucer")"),
         Entity("Zone", R"("_entityId": "zone_01")")});
    Await(manager->Initialize());

    // The path of a nested object has no leading slash while that of a root object has one, and
    // the messages are compared with exactly that form. The id of two blanks counts as none.
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error, "PavroManager: Object [Machines/NoId] is an PavroEntity but has no EntityId"));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "PavroManager: Object [/RootNoId] is an PavroEntity but has no EntityId"));
    // A type of one blank is treated like a type that was never set.
    for (const char* id : {"loose", "blank"}) {
        EXPECT_TRUE(_logger->Contains(
            LogSeverity::Error,
            fmt::format(
                "(Id = {}) but has no EntityType, and isn't one of the predefined instances in the config",
                id)));
    }
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error,
        "PavroSystem.CreateEntitiesAsync: Entity Type [saucer] not found in the entity definitions."));
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Warning,
        "PavroManager: Object [Saucer] is an PavroEntity but has no data in the PavroSystem"));

    // Saucer stays in the list because its id and type are both set; only its record could not be
    // created. It is still counted in the "2 Entities" line, although it was neither bound nor
    // initialised.
    EXPECT_EQ(EntityNames(manager), (std::vector<std::string>{"Saucer", "Zone"}));
    EXPECT_FALSE(EntityAt(manager, 0)->IsInitialized());
    EXPECT_EQ(EntityAt(manager, 0)->PavroEntityData(), nullptr) << "not bound either";
    EXPECT_EQ(EntityAt(manager, 1)->EntityType(), "zone") << "the predefined instance's type";
    EXPECT_EQ(_ledger->PavroEntitiesData().At("zone_01")->EntityType, "zone");
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Zone Init"}));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info,
                                  "PavroManager: Found/Prepared/Initialized 2 Entities in the scene"));
}

TEST_F(PavroManagerTest, EntitiesSharingAnIdAreAllInitialisedAndOnlyTheFirstIsMain) {
    PavroManager* const manager = Load(R"("PavroEntities": )" + Entities({"First", "Second"}),
                                       {Entity("First", R"("_entityId": "pc", "_entityType": "machine")"),
                                        Entity("Second", R"("_entityId": "pc", "_entityType": "machine")")});
    Await(manager->Initialize());
    EXPECT_TRUE(EntityAt(manager, 0)->IsMain());
    EXPECT_FALSE(EntityAt(manager, 1)->IsMain());
    // Two objects share a single record, so a change of level reaches both, in list order.
    EXPECT_EQ(EntityAt(manager, 0)->PavroEntityData(), EntityAt(manager, 1)->PavroEntityData());

    Await(_ledger->SetEntityLevelAsync("pc", 1));
    EXPECT_EQ(g_journal, (std::vector<std::string>{"First Init", "Second Init", "First Upgraded 1",
                                                   "Second Upgraded 1"}));
}

TEST_F(PavroManagerTest, AnEntityThatFailsToSetUpIsLoggedAndTheOthersAndTheAnnouncementFollow) {
    // Written by hand because Entity() attaches the recorder, and this object needs the failing
    // component in its place. It is listed first, so that the healthy entity comes after the
    // failure.
    PavroManager* const manager = Load(R"("PavroEntities": )" + Entities({"Broken", "After"}),
                                       {R"({"name": "Broken", "components": [{"type": "ManagerTestsFailing"},
            {"type": "PavroEntity", "fields": {"_entityId": "bad", "_entityType": "machine",
             "EntityComponents": [{"ref": "Broken", "component": "ManagerTestsFailing"}]}}]})",
                                        Entity("After", R"("_entityId": "pc", "_entityType": "machine")")});
    int                 announced = 0;
    // The signal belongs to no scene object, so the scoped connection is what ends the
    // subscription. It has to be a named variable: a temporary would disconnect at once, and the
    // handler refers to a local.
    const Engine::ScopedSignalConnection connection =
        PavroEvents::OnPavroManagerInitialized.SubscribeScoped([&announced](PavroManager&) { ++announced; });

    Await(manager->Initialize());
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error,
        "PavroManager: Object [Broken] (Id = bad) failed to initialize: the settings cannot be read"));
    EXPECT_EQ(g_journal, (std::vector<std::string>{"After Init"}));
    EXPECT_TRUE(EntityAt(manager, 1)->IsInitialized());
    // The announcement means that the pass over the entities is over, not that each of them
    // succeeded.
    EXPECT_EQ(announced, 1);
}

TEST_F(PavroManagerTest, AnnouncesThePreparedSceneOnceBeforeFilingTheCategorizedObjects) {
    PavroManager* const manager = Load(
        R"("PavroEntities": )" + Entities({"A"}) +
            R"(, "_categorizedObjectsList": [{"Category": "spawn", "Object": {"ref": "A", "component": "PavroEntity"}}])",
        {Entity("A", R"("_entityId": "pc", "_entityType": "machine")")});
    std::vector<int>                     tableSizes;
    const Engine::ScopedSignalConnection connection = PavroEvents::OnPavroManagerInitialized.SubscribeScoped(
        [manager, &tableSizes](PavroManager& announced) {
            // These checks run inside Initialize, at the moment of the announcement; a listener
            // may rely on initialised entities there.
            EXPECT_EQ(&announced, manager);
            EXPECT_TRUE(EntityAt(manager, 0)->IsInitialized());
            tableSizes.push_back(announced.CategorizedObjects().Count());
        });

    Await(manager->Initialize());
    // One element shows a single announcement, and its value 0 shows that the table was still
    // empty then. A listener that needs a categorised object cannot look it up from this signal.
    EXPECT_EQ(tableSizes, (std::vector<int>{0}));
    ASSERT_EQ(manager->CategorizedObjects().Count(), 1);
    EXPECT_EQ(manager->CategorizedObjects().At("spawn").Get(), EntityAt(manager, 0));

    Await(manager->Initialize());
    EXPECT_EQ(tableSizes.size(), 1u) << "a second call prepares nothing";
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, "PavroManager: Initialize was called again"));
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A Init"}));
}

TEST_F(PavroManagerTest, ObjectsToInitializeFollowTheEntitiesAndBadEntriesAreSkipped) {
    // The list holds an object without the interface, one destroyed before use and a good one. The
    // good one stands last, so its journal entry shows that the first two did not stop the loop.
    PavroManager* const manager =
        Load(R"("PavroEntities": )" + Entities({"A"}) + R"(, "ObjectsToInitialize": [
                 {"ref": "Stone", "component": "ManagerTestsPlain"},
                 {"ref": "Gone", "component": "ManagerTestsInitializable"},
                 {"ref": "Pad", "component": "ManagerTestsInitializable"}])",
             {Entity("A", R"("_entityId": "pc", "_entityType": "machine")"),
              R"({"name": "Stone", "components": [{"type": "ManagerTestsPlain"}]})",
              R"({"name": "Gone", "components": [{"type": "ManagerTestsInitializable"}]})",
              R"({"name": "Pad", "components": [{"type": "ManagerTestsInitializable"}]})"});
    // Destroyed after loading, so the reference was resolved and now points at a dead object.
    Engine::DestroyImmediate(Engine::GameObject::Find("Gone"));

    Await(manager->Initialize());
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A Init", "Pad Initialize"}));
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error,
        "PavroManager: Object [Stone] is in the InitializeObjects list but does not implement "
        "the IInitializeObject interface."));
    // A dead object has no name to report, so the warning gives the zero-based index: Gone is
    // entry 1, after Stone at 0.
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Warning, "PavroManager: entry 1 of the InitializeObjects list"));
}

TEST_F(PavroManagerTest, TheMapManagerIsAwaitedBeforeTheEntities) {
    PavroManager* const manager =
        Load(R"("PavroEntities": )" + Entities({"A"}) +
                 R"(, "_mapManager": {"ref": "Map", "component": "ManagerTestsMapManager"})",
             {Entity("A", R"("_entityId": "pc", "_entityType": "machine")"),
              R"({"name": "Map", "components": [{"type": "ManagerTestsMapManager"}]})"});
    Engine::Task<void> initialize = manager->Initialize();
    // Frames alone change nothing. The manager waits for the map's task, and the entities stay
    // untouched until it ends.
    StepFrames(3);
    EXPECT_FALSE(initialize.IsCompleted());
    EXPECT_EQ(g_journal, (std::vector<std::string>{"map Initialize"}));

    // Opening the gate resumes the waiting coroutines on the spot, which is why the next check
    // finds the task complete without another frame.
    ManagerTestsMapManager::s_gate.SetResult();
    ASSERT_TRUE(initialize.IsCompleted());
    // Raises the error if the task failed; being completed does not by itself mean that it
    // succeeded.
    initialize.Result();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"map Initialize", "map ready", "A Init"}));
}

TEST_F(PavroManagerTest, AManagerDestroyedWhileItWaitsStopsWithoutTouchingTheScene) {
    PavroManager* const manager =
        Load(R"("PavroEntities": )" + Entities({"A"}) +
                 R"(, "_mapManager": {"ref": "Map", "component": "ManagerTestsMapManager"})",
             {Entity("A", R"("_entityId": "pc", "_entityType": "machine")"),
              R"({"name": "Map", "components": [{"type": "ManagerTestsMapManager"}]})"});
    Engine::Task<void> initialize = manager->Initialize();
    // The map manager sits on an object of its own and outlives this, so its wait still ends with
    // "map ready" when the gate opens.
    Engine::DestroyImmediate(manager->gameObject());

    ManagerTestsMapManager::s_gate.SetResult();
    ASSERT_TRUE(initialize.IsCompleted());
    // The task ends as cancelled and not as failed, and it does end, so whoever awaits it is not
    // left hanging.
    EXPECT_TRUE(initialize.IsCanceled());
    EXPECT_EQ(g_journal, (std::vector<std::string>{"map Initialize", "map ready"}));
    // The grant of missing records comes after the wait, so a manager that is gone has added
    // nothing to the player's data.
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("pc"));
}

TEST_F(PavroManagerTest, FindsTheEntitiesOfItsOwnSceneAtRunTime) {
    for (const bool inactiveToo : {true, false}) {
        SCOPED_TRACE(inactiveToo ? "inactive objects too" : "active objects only");
        // Both rounds share one ledger, so the tag keeps their ids apart and lets the last two
        // checks tell which round created a record.
        const std::string   tag = inactiveToo ? "all" : "active";
        const Engine::Scene scene = Engine::SceneManager::CreateScene(tag);
        // Hidden is itself active but lies under the inactive Hall, so it is the state in the
        // hierarchy that counts. In the second round the first scene is still loaded, and its
        // Shown must not appear in this manager's list.
        PavroManager* const manager = Load(
            fmt::format(R"("_findPavroEntitiesAtRuntime": true, "_prepareInactiveEntitySceneObjects": {})",
                        inactiveToo ? "true" : "false"),
            {Entity("Shown", fmt::format(R"("_entityId": "{}_shown", "_entityType": "machine")", tag)),
             R"({"name": "Hall", "active": false, "children": [)" +
                 Entity("Hall/Hidden",
                        fmt::format(R"("_entityId": "{}_hidden", "_entityType": "machine")", tag)) +
                 "]}"},
            scene);
        Await(manager->Initialize());
        EXPECT_EQ(EntityNames(manager), inactiveToo ? (std::vector<std::string>{"Shown", "Hidden"})
                                                    : (std::vector<std::string>{"Shown"}));
    }
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("active_hidden"));
    EXPECT_TRUE(_ledger->PavroEntitiesData().ContainsKey("all_hidden"));
}

TEST_F(PavroManagerTest, SynchronisesEveryAutoSyncTimeSecondsOfGameTime) {
    Load(R"("_autoSyncTime": 30)", {});
    // Frames of a quarter second: the first frame (0.25 s) is the manager's first.
    StepFrames(121, 0.25f);
    EXPECT_EQ(SyncStarts(), 0) << "30 s have passed, not more";
    // Now 30.25 s have passed, more than 30, and the first synchronisation starts.
    StepFrames(1, 0.25f);
    EXPECT_EQ(SyncStarts(), 1);
    // The count begins again at the synchronisation: another 120 frames reach exactly 30 s, and
    // one more goes beyond it.
    StepFrames(120, 0.25f);
    EXPECT_EQ(SyncStarts(), 1);
    StepFrames(1, 0.25f);
    EXPECT_EQ(SyncStarts(), 2);

    Engine::Time::set_timeScale(0);
    // At full speed these frames would make 100 s, enough for several synchronisations.
    StepFrames(400, 0.25f);
    EXPECT_EQ(SyncStarts(), 2) << "game time stands still";
    // The scale is global state, so it is put back before the test ends.
    Engine::Time::set_timeScale(1);
}

TEST_F(PavroManagerTest, NoAutoSyncTimeNoPeriodicSync) {
    Load("", {});
    // These 200 frames make 50 s, well past the 30 s used in the timed test.
    StepFrames(200, 0.25f);
    EXPECT_EQ(SyncStarts(), 0);
}

TEST_F(PavroManagerTest, TheUnloadOfItsOwnSceneSynchronisesOnce) {
    for (const bool syncOnUnload : {true, false}) {
        SCOPED_TRACE(syncOnUnload ? "sync on unload" : "no sync on unload");
        // SyncStarts counts log lines, so without this the second round would still see the first
        // round's synchronisation.
        _logger->Clear();
        const std::string   tag = syncOnUnload ? "on" : "off";
        const Engine::Scene map = Engine::SceneManager::CreateScene("map_" + tag);
        const Engine::Scene other = Engine::SceneManager::CreateScene("other_" + tag);
        const Engine::Scene later = Engine::SceneManager::CreateScene("later_" + tag);
        PavroManager* const manager =
            Load(fmt::format(R"("_syncOnSceneUnload": {}, "PavroEntities": {})",
                             syncOnUnload ? "true" : "false", Entities({"A"})),
                 {Entity("A", fmt::format(R"("_entityId": "pc_{}", "_entityType": "machine")", tag))}, map);
        // Prepared before its first frame; the first frame then adds nothing.
        Await(manager->Initialize());
        StepFrames(2);
        // Gives the ledger a change to send, so that a synchronisation shows up as a call to the
        // backend and not only as a log line.
        _ledger->GrantResources({{"gem", 1}});
        // The counter runs on across both rounds, so each round compares against its own starting
        // value.
        const int syncCalls = _syncCalls;

        Engine::SceneManager::UnloadSceneNow(other);
        EXPECT_EQ(SyncStarts(), 0) << "another scene";
        Engine::SceneManager::UnloadSceneNow(map);
        // The manager went with its scene. A handler left subscribed would react to this further
        // unload and make the count 2.
        Engine::SceneManager::UnloadSceneNow(later);
        StepFrames(5);
        EXPECT_EQ(SyncStarts(), syncOnUnload ? 1 : 0);
        EXPECT_EQ(_syncCalls - syncCalls, syncOnUnload ? 1 : 0);
        // Counts this one line instead of comparing the whole journal, as the order of the
        // tear-down is not at issue.
        EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "A Cleanup"), 1)
            << "torn down by the manager and by its destruction, cleaned up once";
        g_journal.clear();
    }
}

TEST_F(PavroManagerTest, DestroyingTheManagerTearsItsEntitiesDown) {
    PavroManager* const manager = Load(R"("PavroEntities": )" + Entities({"A"}),
                                       {Entity("A", R"("_entityId": "pc", "_entityType": "machine")")});
    Await(manager->Initialize());
    Engine::Destroy(manager->gameObject());
    // Destroy takes effect with the frame, unlike DestroyImmediate, so one step is needed before
    // the journal is read.
    StepFrames(1);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A Init", "A Cleanup"}));

    // The entity's object is still in the scene here. No "Upgraded" line may follow, since the
    // tear-down ended its subscription to the ledger.
    Await(_ledger->SetEntityLevelAsync("pc", 1));
    Engine::Destroy(Engine::GameObject::Find("A"));
    StepFrames(1);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A Init", "A Cleanup"}))
        << "unsubscribed, cleaned up once";
}

TEST_F(PavroManagerTest, OnALedgerThatIsNotInitialisedNothingIsPreparedUntilItIs) {
    // The backend holds pc at level 3; this start's ledger failed to initialise, offline.
    Create({Creation("pc", "machine", 3)});
    // Sends the new record to the backend, which is then the only place the second ledger can
    // learn of level 3 from.
    Sync();
    _transport->SetOffline(true);
    // Clears the engine and then the coordinator's single instance, so that the coordinator
    // created below takes over with the new container.
    Engine::Runtime::Reset();
    MetaKit::MetaKitCoordinator::ResetInstanceForTests();
    // Shares the backend with the fixture's ledger but starts without any of its records, like a
    // fresh start of the game.
    auto ledger = std::make_shared<PavroSystem>(_backend, _progressions, nullptr, _logger);
    auto container = std::make_shared<MetaKit::SystemsContainer>("tests", nullptr, _logger);
    container->Add(ledger);
    ManagerTestsCoordinator::s_next = container;
    Engine::GameObject::Create("Coordinator")->AddComponent<ManagerTestsCoordinator>();
    PavroManager* const manager =
        Load(R"("PavroEntities": )" + Entities({"A", "B"}),
             {Entity("A", R"("_entityId": "pc", "_entityType": "machine")"),
              Entity("B", R"("_entityId": "fresh", "_entityType": "machine", "_initialLevel": 1)")});
    Engine::Task<void> prepared = manager->Initialize();
    StepFrames(5);
    // Initialize waits here instead of failing. The error line tells why, and the task stays open
    // until the ledger is ready.
    EXPECT_FALSE(prepared.IsCompleted());
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "PavroManager: the PavroSystem is not initialized"));
    // With an empty ledger "pc" looks like a new entity. Granting it now would create a second
    // record at the scene's level beside the backend's level 3.
    EXPECT_TRUE(ledger->EntityCreationsDeltas().empty()) << "no record made at a scene's initial level";
    EXPECT_TRUE(g_journal.empty()) << "no entity bound or initialised";
    ASSERT_FALSE(ledger->IsInitialized());

    _transport->SetOffline(false);
    // Once the ledger is initialised the pending preparation goes on by itself; Initialize is not
    // called a second time.
    Await(ledger->InitializeAsync());
    Await(std::move(prepared));
    EXPECT_EQ(ledger->PavroEntitiesData().At("pc")->Level, 3) << "the player's level, from the backend";
    EXPECT_EQ(ledger->PavroEntitiesData().At("fresh")->Level, 1);
    // By now "pc" has come from the backend, so "fresh" is the one creation, at its _initialLevel
    // of 1.
    ASSERT_EQ(ledger->EntityCreationsDeltas().size(), 1u) << "only the entity the backend lacks";
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A Init", "B Init"}));
}

TEST_F(PavroManagerTest, WithoutALedgerInitializeFails) {
    // Removes the coordinator that SetUp created, so there is no ledger to be found at all.
    // Initialize then throws, unlike with a ledger that is merely not initialised, for which it
    // waits.
    TestSupport::RestartProcess();
    PavroManager* const manager = Load(R"("PavroEntities": )" + Entities({"A"}),
                                       {Entity("A", R"("_entityId": "pc", "_entityType": "machine")")});
    EXPECT_THROW(Await(manager->Initialize()), Engine::InvalidOperationException);
    EXPECT_TRUE(g_journal.empty());
}

}  // namespace
}  // namespace LedgerTests

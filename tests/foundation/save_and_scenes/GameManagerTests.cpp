/*
 * Drives the map host, GameManager, and the GameAssets registry through whole scenes written as
 * JSON text, loaded by name and then advanced frame by frame. Small builder functions put the
 * scene text together, and the test systems named in it append to a shared journal when the host
 * initialises, fails or releases them, so a test can compare the exact order of calls. A held
 * entity manager lets a test decide when the host's first-frame wait ends, and a cut-down
 * coordinator supplies remote configuration from local defaults. Most checks read the host through
 * its static instance, so a scene has to be loaded before they run.
 */
#include "centre/devices/ServiceStatus.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/tween/Tweens.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/EngineFixture.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

namespace GameManagerTests::Systems {

// What the test systems were asked to do, in order: "init:<label>", "failed:<label>",
// "release:<label>".
std::vector<std::string>& Journal() {
    // A function-local static is built on first use and then lives for the whole process. Entries
    // therefore carry over from one test to the next unless the fixture clears them.
    static std::vector<std::string> journal;
    return journal;
}

// A scene system that follows the initialisation convention and records every call.
class RecordingSystem : public QuorVella::BaseSystemAbstract {
    // Scene JSON finds the class by this dotted text, in an object's "type" and in a reference's
    // "component". SystemObject and several tests spell it out as a literal, so a rename has to
    // reach them too.
    ENGINE_COMPONENT("GameManagerTests.RecordingSystem")

public:
    void Reflect(Engine::Fields& fields) override {
        // These three keys are the ones SystemObject writes; a key spelled differently on either
        // side would leave the member at its default.
        fields.Field("label", label);
        fields.Field("failInitialize", failInitialize);
        fields.Field("failOnFailed", failOnFailed);
    }

    void InitializeSystem() override {
        // A repeated call ends here, before the journal is touched. A system that threw is still
        // uninitialised, so a further call would run the whole body again.
        if (_isInitialized) {
            return;
        }
        // Recorded before the throw, so a failing system still shows that it was asked, and its
        // "init:" entry comes ahead of its "failed:" entry.
        Journal().push_back("init:" + label);
        if (failInitialize) {
            throw Engine::InvalidOperationException("no data for " + label);
        }
        // Reached only when nothing was thrown, which is why IsInitialized stays false for a
        // failed system.
        CompleteInitialization();
    }
    void OnInitializeFailed(std::exception_ptr error) override {
        // The entry ends with the error's description, for example
        // "failed:Bad:InvalidOperationException: no data for Bad". It is pushed before the second
        // throw so that the call is visible even when the handler itself fails.
        Journal().push_back("failed:" + label + ":" + Engine::Debug::Describe(error));
        if (failOnFailed) {
            throw Engine::InvalidOperationException("cannot undo " + label);
        }
    }
    void ReleaseSystem() override { Journal().push_back("release:" + label); }

    // For the callback tests: completes with the callback kept set.
    void CompleteKeepingCallback() { CompleteInitialization(false); }

    // SystemObject uses the same text as the object's name, so label "A" belongs to the object at
    // "Host/A".
    std::string label;
    bool        failInitialize = false;
    bool        failOnFailed = false;
};
ENGINE_REGISTER_COMPONENT(RecordingSystem);

// A second kind of system, on its own or beside a RecordingSystem on one object.
class OtherSystem final : public QuorVella::BaseSystemAbstract {
    ENGINE_COMPONENT("GameManagerTests.OtherSystem")

public:
    void InitializeSystem() override {
        if (_isInitialized) {
            return;
        }
        // The text is fixed because this class reflects no fields; two instances in one scene
        // could not be told apart in the journal.
        Journal().push_back("init:other");
        CompleteInitialization();
    }
    void ReleaseSystem() override { Journal().push_back("release:other"); }
};
ENGINE_REGISTER_COMPONENT(OtherSystem);

// A kind no scene holds.
class UnusedSystem final : public QuorVella::BaseSystemAbstract {
    ENGINE_COMPONENT("GameManagerTests.UnusedSystem")

public:
    void InitializeSystem() override { CompleteInitialization(); }
};

// An entity manager whose preparation the test ends: it completes or fails when told to.
class HeldPavroManager final : public TembuPavro::Core::PavroManager {
    ENGINE_COMPONENT("GameManagerTests.HeldPavroManager")

public:
    // Counts the call and hands over the task of `release`, so whoever awaits it stays suspended
    // until a test calls SetResult or SetException on that source. The task is moved out, which
    // suits a host that asks once; the tests check that the count stays at 1.
    Engine::Task<void> Initialize() override {
        ++initializeCalls;
        return std::move(release.Task());
    }

    int                                initializeCalls = 0;
    // Public so that a test can end the wait at a moment of its choosing, from outside any frame.
    Engine::TaskCompletionSource<void> release;
};
ENGINE_REGISTER_COMPONENT(HeldPavroManager);

// A coordinator whose only global system is the remote configuration. Its fetch cannot succeed
// (the live-ops system is never signed in), so the flags answer from the local defaults.
class RemoteConfigCoordinator final : public MetaKit::MetaKitCoordinator {
    ENGINE_COMPONENT("GameManagerTests.RemoteConfigCoordinator")

protected:
    // Builds the container by hand: the live-ops system is merely a dependency passed to
    // RemoteConfigSystem and is not added to the container itself.
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        const auto logger = std::make_shared<MetaKit::EngineLogger>();
        const auto container = std::make_shared<MetaKit::SystemsContainer>("test", nullptr, logger);
        // The lambda has no co_await or co_return, so it is an ordinary function: the exception
        // leaves at the call itself and no task is ever returned.
        const auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient>) -> Engine::Task<MetaKit::LiveOpsSession> {
                throw Engine::InvalidOperationException("never signed in");
            });
        // The ".invalid" top-level domain is reserved and does not resolve, so the host name
        // cannot lead to a real server.
        const auto liveOps = std::make_shared<MetaKit::LiveOpsSystem>(logger, "http", "liveops.invalid", 443,
                                                                      "key", authorizer, false);
        container->Add(std::make_shared<QuorVella::RemoteConfigSystem>(
            liveOps, std::make_shared<QuorVella::ResourcesSystem>(logger)));
        co_return container;
    }
};

}  // namespace GameManagerTests::Systems

namespace GameManagerTests {
namespace {

using General::GameAssets;
using General::GameManager;
using Systems::HeldPavroManager;
using Systems::Journal;
using Systems::OtherSystem;
using Systems::RecordingSystem;
using Systems::RemoteConfigCoordinator;
using Systems::UnusedSystem;

using Strings = std::vector<std::string>;

// The C++ name with "::", as SystemName() and the host's error messages give it, in contrast to
// the dotted component name used in scenes. It has to follow the class's namespace.
constexpr const char* RecordingName = "GameManagerTests::Systems::RecordingSystem";

// A reference field to the component of `type` on the object at `path`.
std::string ComponentRef(const std::string& path, const std::string& type) {
    // ComponentRef("Host/A", "T") gives {"ref": "Host/A", "component": "T"}. Both texts go in
    // unescaped, so a quote or backslash in either would break the JSON.
    return R"({"ref": ")" + path + R"(", "component": ")" + type + R"("})";
}

// Assumes the system is a direct child of "Host", as SystemObject and MapScene place it. The name
// is passed as a bare pointer, which relies on it ending in a null character.
std::string SystemRef(const std::string& label) {
    return ComponentRef("Host/" + label, RecordingSystem::StaticTypeName.data());
}

// One recording system object under the host.
std::string SystemObject(const std::string& label, bool failInitialize = false, bool failOnFailed = false) {
    // The label is written twice, as the object's name and as the field, which ties a journal
    // entry to the path used to look the system up. The flags are spelled as JSON words, since a
    // bool cannot be joined to the text directly.
    return R"({"name": ")" + label +
           R"(", "components": [{"type": "GameManagerTests.RecordingSystem", "fields": {"label": ")" + label +
           R"(", "failInitialize": )" + (failInitialize ? "true" : "false") + R"(, "failOnFailed": )" +
           (failOnFailed ? "true" : "false") + "}}]}";
}

// Gives "a, b" for {"a", "b"} and an empty text for no parts. The separator depends on whether
// anything has been written yet, so a leading empty part would leave no trace.
std::string Join(const Strings& parts) {
    std::string joined;
    for (const std::string& part : parts) {
        joined += (joined.empty() ? "" : ", ") + part;
    }
    return joined;
}

// A map scene: the host "Host" with its systems as children, and its systemRefs in the order
// given; `extraRoots` are further root objects.
std::string MapScene(const Strings& systemRefs, const Strings& children, const Strings& extraRoots = {},
                     const std::string& extraHostFields = "") {
    // The order of `systemRefs` is kept as given and is independent of the order of `children`;
    // several tests depend on the two differing.
    std::string fields = R"("systemRefs": [)" + Join(systemRefs) + "]";
    // The extra text is one or more raw "key": value pairs without a leading comma; the comma is
    // added here because "systemRefs" is already present, even when its list is empty.
    if (!extraHostFields.empty()) {
        fields += ", " + extraHostFields;
    }
    // The host is written as the first root object. The second-host test needs that, because the
    // host that wakes first becomes the instance.
    std::string roots = R"({"name": "Host", "components": [{"type": "GameManager", "fields": {)" + fields +
                        R"(}}], "children": [)" + Join(children) + "]}";
    for (const std::string& root : extraRoots) {
        roots += ", " + root;
    }
    return R"({"objects": [)" + roots + "]}";
}

// Adds to the engine fixture what the host tests share: an empty journal for each test, a way to
// load a scene from text, and a lookup of recording systems by path.
class GameManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Journal().clear();
    }

    // The journal is cleared after the base teardown, so releases recorded while the engine's
    // objects go away are dropped as well.
    void TearDown() override {
        TestSupport::EngineFixture::TearDown();
        Journal().clear();
    }

    // Writes the text as content under the scene's name and then loads it by that name. Loading
    // finishes within the call: tests read the journal right afterwards without stepping a frame.
    void LoadMap(const std::string& name, const std::string& scene) {
        WriteContent("scenes/" + name + ".json", scene);
        Engine::SceneManager::LoadSceneNow(name);
    }

    // Returns null when either the object or its RecordingSystem is missing. Most callers
    // dereference the result directly, so a wrong path there ends in a crash and not in a failed
    // check.
    static RecordingSystem* System(const std::string& path) {
        Engine::GameObject* const object = Engine::GameObject::Find(path);
        return object != nullptr ? object->GetComponent<RecordingSystem>() : nullptr;
    }
};

TEST_F(GameManagerTest, SystemsInitialiseInSystemRefsOrderAndAreReleasedInThatOrderWhenTheHostGoes) {
    // The references run B, A, C while the children are created A, B, C, so the journal can match
    // only if the host follows its own list and not the hierarchy.
    LoadMap("map01", MapScene({SystemRef("B"), SystemRef("A"), SystemRef("C")},
                              {SystemObject("A"), SystemObject("B"), SystemObject("C")}));
    GameManager* const host = GameManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Journal(), (Strings{"init:B", "init:A", "init:C"}));
    EXPECT_TRUE(System("Host/A")->IsInitialized());
    ASSERT_EQ(host->Systems().size(), 3u);
    EXPECT_EQ(host->Systems()[0].Get(), System("Host/B"));
    EXPECT_EQ(Engine::GameObject::Find("Host")->GetComponent<GameManager>(), host);
    // Checked before any frame has run, so the tween capacities must already be set while the host
    // wakes.
    EXPECT_EQ(Tweening::Tweens::TweensCapacity(), 1250);
    EXPECT_EQ(Tweening::Tweens::SequencesCapacity(), 780);

    // Drops the "init:" entries so that the next comparison sees releases alone.
    Journal().clear();
    Engine::Destroy(host->gameObject());
    // Destroy is deferred, unlike DestroyImmediate, so a frame has to pass before the host lets go
    // of its systems.
    StepFrames(1);
    EXPECT_EQ(Journal(), (Strings{"release:B", "release:A", "release:C"}));
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameManagerTest, TheNextMapsHostRegistersOnceTheFirstSceneUnloads) {
    LoadMap("map01", MapScene({SystemRef("A")}, {SystemObject("A")}));
    const GameManager* const first = GameManager::Instance();
    ASSERT_NE(first, nullptr);

    Journal().clear();
    LoadMap("map02", MapScene({SystemRef("Z")}, {SystemObject("Z")}));
    // The release has to come first: if the new host woke while the old one was still the
    // instance, it would destroy its own object, as the second-host test shows.
    EXPECT_EQ(Journal(), (Strings{"release:A", "init:Z"}));
    GameManager* const second = GameManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetSystem<RecordingSystem>(), System("Host/Z"));
}

TEST_F(GameManagerTest, ASecondHostDestroysItsOwnObjectAndTheFirstStaysTheInstance) {
    const std::string secondHost =
        R"({"name": "Host2", "components": [{"type": "GameManager", "fields": {"systemRefs": [)" +
        ComponentRef("Host2/Y", "GameManagerTests.RecordingSystem") + R"(]}}], "children": [)" +
        SystemObject("Y") + "]}";
    // "Host2" follows "Host" in the scene and its reference to "Host2/Y" is well formed. The
    // missing "init:Y" therefore comes from the host standing down, not from an entry that failed
    // to resolve.
    LoadMap("map01", MapScene({SystemRef("X")}, {SystemObject("X")}, {secondHost}));
    GameManager* const first = Engine::GameObject::Find("Host")->GetComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(Journal(), Strings{"init:X"});

    // The second host's object is still due for destruction after loading; stepping lets that
    // happen and would also expose a late release of Y.
    StepFrames(2);
    EXPECT_EQ(Engine::GameObject::Find("Host2"), nullptr);
    EXPECT_EQ(GameManager::Instance(), first);
    // The second host let go of nothing: it never took the systems it listed.
    EXPECT_EQ(Journal(), Strings{"init:X"});
}

TEST_F(GameManagerTest, AFailingSystemIsLoggedAndTheOthersStillInitialise) {
    // Capturing starts before the load because the systems are initialised, and their errors
    // logged, inside it.
    Engine::LogCapture log;
    // Bad throws from InitializeSystem, and Worse throws from OnInitializeFailed as well. C is
    // listed after both, so its "init:C" shows that neither kind of failure stops the loop.
    LoadMap("map01", MapScene({SystemRef("A"), SystemRef("Bad"), SystemRef("Worse"), SystemRef("C")},
                              {SystemObject("A"), SystemObject("Bad", true),
                               SystemObject("Worse", true, true), SystemObject("C")}));
    EXPECT_EQ(Journal(),
              (Strings{"init:A", "init:Bad", "failed:Bad:InvalidOperationException: no data for Bad",
                       "init:Worse", "failed:Worse:InvalidOperationException: no data for Worse", "init:C"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             std::string("An exception happened while Initalizing ") + RecordingName +
                                 ". Exception : \n InvalidOperationException: no data for Bad"));
    // The original error of Worse must be logged even though its failure handler throws too; the
    // handler's own error is checked separately below.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             std::string("An exception happened while Initalizing ") + RecordingName +
                                 ". Exception : \n InvalidOperationException: no data for Worse"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "cannot undo Worse"));

    // The failed systems stay listed and uninitialised, and are released with the others.
    const GameManager* const host = GameManager::Instance();
    ASSERT_EQ(host->Systems().size(), 4u);
    EXPECT_FALSE(System("Host/Bad")->IsInitialized());
    EXPECT_TRUE(System("Host/C")->IsInitialized());
    Journal().clear();
    Engine::Destroy(host->gameObject());
    StepFrames(1);
    EXPECT_EQ(Journal(), (Strings{"release:A", "release:Bad", "release:Worse", "release:C"}));
}

TEST_F(GameManagerTest, GetSystemGivesTheFirstInSystemRefsOrderAndNoneForAnAbsentType) {
    // RecordingSystem is the first component on the object, yet the list names OtherSystem first.
    // "init:other" before "init:InPair" shows that an entry picks its component by type and not by
    // position.
    const std::string pair = R"({"name": "Pair", "components": [
        {"type": "GameManagerTests.RecordingSystem", "fields": {"label": "InPair"}},
        {"type": "GameManagerTests.OtherSystem"}]})";
    // Two systems of one type (the later-created one listed first), then two on one object,
    // each entry naming its own component.
    LoadMap("map01", MapScene({SystemRef("Second"), SystemRef("First"),
                               ComponentRef("Host/Pair", "GameManagerTests.OtherSystem"),
                               ComponentRef("Host/Pair", "GameManagerTests.RecordingSystem")},
                              {SystemObject("First"), SystemObject("Second"), pair}));
    const GameManager* const host = GameManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Journal(), (Strings{"init:Second", "init:First", "init:other", "init:InPair"}));
    EXPECT_EQ(host->GetSystem<RecordingSystem>(), System("Host/Second"));
    // Every listed system is an ISceneSystem, so asking for the interface gives the first entry,
    // "Second", although "First" was created earlier.
    EXPECT_EQ(host->GetSystem<QuorVella::ISceneSystem>(), System("Host/Second"));
    EXPECT_EQ(host->GetSystem<OtherSystem>(),
              Engine::GameObject::Find("Host/Pair")->GetComponent<OtherSystem>());
    EXPECT_EQ(host->GetSystem<UnusedSystem>(), nullptr);
}

TEST_F(GameManagerTest, EntriesThatAreNoneAreSkipped) {
    // The "null" stands first in the list, so a host that stopped at an empty entry would
    // initialise nothing.
    LoadMap("map01",
            MapScene({"null", SystemRef("A"), SystemRef("Gone")}, {SystemObject("A"), SystemObject("Gone")}));
    EXPECT_EQ(Journal(), (Strings{"init:A", "init:Gone"}));

    // A host made in code whose list names a system destroyed before the host wakes.
    Engine::DestroyImmediate(Engine::GameObject::Find("Host"));
    // Drops the entries of the JSON-built host, including any releases, so that the final
    // emptiness check covers the second host alone.
    Journal().clear();
    Engine::GameObject* const object = Engine::GameObject::Create("CodeHost");
    Engine::GameObject* const goneObject = Engine::GameObject::Create("Gone");
    auto* const               gone = goneObject->AddComponent<RecordingSystem>();
    gone->label = "gone";
    // Deactivated before the component is added, so the host does not wake yet. That leaves time
    // to fill its list and destroy the listed system before SetActive(true) wakes it.
    object->SetActive(false);
    auto* const host = object->AddComponent<GameManager>();
    // Two kinds of none: a reference whose target is destroyed on the next line, and one that was
    // never set.
    host->systemRefs = {Engine::Ref<QuorVella::BaseSystemAbstract>(gone), {}};
    Engine::DestroyImmediate(goneObject);
    object->SetActive(true);
    EXPECT_EQ(GameManager::Instance(), host);
    // Both entries are dropped from the list itself, not just passed over at initialisation. The
    // journal stays empty because a RecordingSystem writes "release:" only when ReleaseSystem is
    // called on it.
    EXPECT_TRUE(host->Systems().empty());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(GameManagerTest, SystemNameIsTheFullCppNameAndCompletionTellsTheCallbackOnce) {
    Engine::GameObject* const object = Engine::GameObject::Create("Loose");
    auto* const               system = object->AddComponent<RecordingSystem>();
    EXPECT_EQ(system->SystemName(), RecordingName);
    EXPECT_EQ(object->AddComponent<OtherSystem>()->SystemName(), "GameManagerTests::Systems::OtherSystem");

    std::vector<QuorVella::ISceneSystem*> told;
    system->OnInitializeComplete() = [&told](QuorVella::ISceneSystem* done) { told.push_back(done); };
    system->InitializeSystem();
    // The second call returns at the guard in InitializeSystem, so `told` holds the system once.
    system->InitializeSystem();
    EXPECT_TRUE(system->IsInitialized());
    EXPECT_EQ(told, std::vector<QuorVella::ISceneSystem*>{system});
    // A normal completion also empties the callback, so it has to be set again before the next
    // part.
    EXPECT_FALSE(static_cast<bool>(system->OnInitializeComplete()));

    // A system that keeps its callback tells it at every completion.
    system->OnInitializeComplete() = [&told](QuorVella::ISceneSystem* done) { told.push_back(done); };
    // Calls CompleteInitialization directly and so bypasses the guard that would stop an
    // initialised system. One earlier notice plus this one makes two, and the callback stays set.
    system->CompleteKeepingCallback();
    EXPECT_EQ(told.size(), 2u);
    EXPECT_TRUE(static_cast<bool>(system->OnInitializeComplete()));
}

// The host's first frame, with the entity manager on its own root object.
class GameManagerFirstFrameTest : public GameManagerTest {
protected:
    // Loads a host with no systems whose pavroManager field points at a separate root object, so
    // either of the two can be destroyed without the other. The returned pointer belongs to the
    // scene and is valid only while that object lives.
    HeldPavroManager* LoadMapWithEntityManager() {
        const std::string entities =
            R"({"name": "Entities", "components": [{"type": "GameManagerTests.HeldPavroManager"}]})";
        LoadMap(
            "map01",
            MapScene(
                {}, {}, {entities},
                R"("pavroManager": {"ref": "Entities", "component": "GameManagerTests.HeldPavroManager"})"));
        auto* const manager = Engine::GameObject::Find("Entities")->GetComponent<HeldPavroManager>();
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(GameManager::Instance()->pavroManager.Get(), manager);
        return manager;
    }
};

TEST_F(GameManagerFirstFrameTest, TheHostAwaitsTheEntityManagerOnItsFirstFrame) {
    HeldPavroManager* const  manager = LoadMapWithEntityManager();
    const GameManager* const host = GameManager::Instance();
    // Loading wakes the host but does not start the entity manager; the first stepped frame does,
    // as the count of 1 below shows.
    EXPECT_EQ(manager->initializeCalls, 0);
    StepFrames(1);
    EXPECT_EQ(manager->initializeCalls, 1);
    // Further frames must not end the wait by themselves: the map counts as loaded only once the
    // manager's task is done.
    StepFrames(3);
    EXPECT_FALSE(host->IsMapLoaded());

    Engine::LogCapture log;
    manager->release.SetResult();
    // No frame is stepped in between, so SetResult has to resume the waiting host within the call.
    EXPECT_TRUE(host->IsMapLoaded());
    StepFrames(2);
    EXPECT_EQ(manager->initializeCalls, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(GameManagerFirstFrameTest, AFailingEntityManagerIsLoggedAndTheMapStillCountsAsLoaded) {
    HeldPavroManager* const manager = LoadMapWithEntityManager();
    // The host must already be waiting on the task, so that the exception reaches it through the
    // await.
    StepFrames(1);
    Engine::LogCapture log;
    manager->release.SetException(std::make_exception_ptr(Engine::InvalidOperationException("no ledger")));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "The map's entity manager failed to initialise: InvalidOperationException: no ledger"));
    // A failed manager ends the wait just as a successful one does; code that waits for
    // IsMapLoaded would otherwise be held for good.
    EXPECT_TRUE(GameManager::Instance()->IsMapLoaded());
}

TEST_F(GameManagerFirstFrameTest, AHostDestroyedWhileItWaitsIsNotResumed) {
    HeldPavroManager* const manager = LoadMapWithEntityManager();
    StepFrames(1);
    // The manager outlives the host here, as one kept across loads would.
    Engine::DontDestroyOnLoad(manager->gameObject());
    Engine::Destroy(GameManager::Instance()->gameObject());
    // Lets the deferred destruction finish before the task completes, so that SetResult meets a
    // host that is already gone.
    StepFrames(1);
    ASSERT_EQ(GameManager::Instance(), nullptr);
    Engine::LogCapture log;
    manager->release.SetResult();
    StepFrames(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(GameManagerFirstFrameTest, AHostWithoutAnEntityManagerLogsItAndCountsAsLoaded) {
    LoadMap("map01", MapScene({}, {}));
    // Capturing can start after the load because the missing manager is reported on the host's
    // first frame, not when it wakes.
    Engine::LogCapture log;
    StepFrames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameManager has no pavroManager"));
    EXPECT_TRUE(GameManager::Instance()->IsMapLoaded());
}

// The local defaults for one run and the flags the host should read from them, by day and by
// night.
struct UnlockingCase {
    const char* defaults;  // the DefaultRemoteConfig text
    bool        day;
    bool        night;
};

class GameManagerUnlockingTest : public GameManagerTest,
                                 public ::testing::WithParamInterface<UnlockingCase> {};

TEST_P(GameManagerUnlockingTest, TheUnlockingFlagsAreTrueOnlyForTheTextTrueInAnyCase) {
    // Written before the coordinator exists, because its remote configuration takes its values
    // from this text.
    WriteContent("resources/DefaultRemoteConfig.json", GetParam().defaults);
    Engine::GameObject::Create("Coordinator")->AddComponent<RemoteConfigCoordinator>();
    // Gives the coordinator frames to create and initialise its container. The map is loaded only
    // after that, since the host's flags are checked straight after loading with no frame in
    // between.
    StepFrames(3);
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    ASSERT_NE(coordinator, nullptr);
    ASSERT_TRUE(coordinator->Container()->IsInitialized());
    ASSERT_NE(coordinator->GetSystem<QuorVella::RemoteConfigSystem>(), nullptr);

    LoadMap("map01", MapScene({}, {}));
    const GameManager* const host = GameManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->IsDeviceUnlockingOnDayTime, GetParam().day);
    EXPECT_EQ(host->IsDeviceUnlockingOnNight, GetParam().night);
}

// "TRUE" and "tRuE" pass, and so does an unquoted JSON true. "yes", "1", the empty text and "
// true" with its leading space do not, so the value is neither trimmed nor read as a number. The
// last case names neither key, and both flags stay false.
INSTANTIATE_TEST_SUITE_P(
    Texts, GameManagerUnlockingTest,
    ::testing::Values(
        UnlockingCase{R"({"UnlockingDaytime": "TRUE", "UnlockingNightTime": "yes"})", true, false},
        UnlockingCase{R"({"UnlockingDaytime": "true", "UnlockingNightTime": "tRuE"})", true, true},
        UnlockingCase{R"({"UnlockingDaytime": true, "UnlockingNightTime": false})", true, false},
        UnlockingCase{R"({"UnlockingDaytime": "yes", "UnlockingNightTime": "1"})", false, false},
        UnlockingCase{R"({"UnlockingDaytime": " true", "UnlockingNightTime": ""})", false, false},
        UnlockingCase{R"({"StoreLink": "store"})", false, false}));

TEST_F(GameManagerTest, WithoutTheRemoteConfigurationTheFlagsStayFalseAndItIsLogged) {
    // No coordinator is created in this test, so the host finds no configuration while it wakes;
    // the capture has to be open before the load to see the warning.
    Engine::LogCapture log;
    LoadMap("map01", MapScene({}, {}));
    const GameManager* const host = GameManager::Instance();
    EXPECT_FALSE(host->IsDeviceUnlockingOnDayTime);
    EXPECT_FALSE(host->IsDeviceUnlockingOnNight);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "GameManager found no RemoteConfigSystem"));
}

// A run of pause requests and the count it should leave behind.
struct PauseCase {
    const char* requests;  // '+' a pause, '-' an unpause
    int32_t     count;
};

class GameManagerPauseTest : public GameManagerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(GameManagerPauseTest, PauseRequestsAreCountedAndNeverGoBelowZero) {
    LoadMap("map01", MapScene({}, {}));
    GameManager* const host = GameManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->IsGamePaused());
    // Walks the text up to its terminating null: '+' passes true and adds a request, any other
    // character passes false and takes one away.
    for (const char* at = GetParam().requests; *at != '\0'; ++at) {
        host->SetPauseCount(*at == '+');
    }
    EXPECT_EQ(host->PauseCount(), GetParam().count);
    EXPECT_EQ(host->IsGamePaused(), GetParam().count > 0);
}

// "--+" separates clamping from plain subtraction: both unpauses leave the count at 0 and the
// pause makes it 1, where an unclamped count would run -1, -2, -1. "++-" gives 2 - 1 = 1, still
// paused, so one unpause does not cancel two pauses.
INSTANTIATE_TEST_SUITE_P(Sequences, GameManagerPauseTest,
                         ::testing::Values(PauseCase{"-", 0}, PauseCase{"+", 1}, PauseCase{"++-", 1},
                                           PauseCase{"++--", 0}, PauseCase{"--+", 1}, PauseCase{"+--+", 1},
                                           PauseCase{"+++---", 0}));

// The joystick's state in the scene, the requests made, and the visibility and request count
// expected afterwards.
struct JoystickCase {
    bool        startsVisible;
    const char* requests;  // 's' a show request, 'h' a hide request
    bool        visible;
    int32_t     count;
};

class GameManagerJoystickTest : public GameManagerTest, public ::testing::WithParamInterface<JoystickCase> {};

TEST_P(GameManagerJoystickTest, RequestsEqualToTheCurrentStateAreIgnored) {
    // The starting state is set through the object's "active" flag, so some runs begin with a
    // hidden joystick that no request has hidden.
    const std::string joystick = std::string(R"({"name": "Joystick", "active": )") +
                                 (GetParam().startsVisible ? "true" : "false") +
                                 R"(, "components": [{"type": "RectTransform"}, {"type": "Joystick"}]})";
    LoadMap("map01",
            MapScene({}, {}, {joystick}, R"("joystick": {"ref": "Joystick", "component": "Joystick"})"));
    GameManager* const host = GameManager::Instance();
    ASSERT_NE(host, nullptr);
    Engine::Joystick* const stick = host->joystick.Get();
    ASSERT_NE(stick, nullptr);
    for (const char* at = GetParam().requests; *at != '\0'; ++at) {
        host->SetJoystick(*at == 's');
    }
    EXPECT_EQ(stick->gameObject()->activeSelf(), GetParam().visible);
    EXPECT_EQ(host->JoystickRequestCount(), GetParam().count);
}

// A hide that changes something adds 1, a show that changes something takes 1 away but not below
// 0, and a request for the present state does nothing. "hshh" from visible runs 1, 0, 1, 1 and
// ends hidden. From hidden, "s" shows the joystick and leaves the count at 0, while "h" is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Sequences, GameManagerJoystickTest,
    ::testing::Values(JoystickCase{true, "s", true, 0}, JoystickCase{true, "h", false, 1},
                      JoystickCase{true, "hh", false, 1}, JoystickCase{true, "hhs", true, 0},
                      JoystickCase{true, "hss", true, 0}, JoystickCase{true, "hshh", false, 1},
                      JoystickCase{false, "s", true, 0}, JoystickCase{false, "h", false, 0},
                      JoystickCase{false, "sh", false, 1}));

TEST_F(GameManagerTest, HidingTheJoystickZeroesItsInputAndNoJoystickIsWarnedAbout) {
    const std::string joystick =
        R"({"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]})";
    LoadMap("map01",
            MapScene({}, {}, {joystick}, R"("joystick": {"ref": "Joystick", "component": "Joystick"})"));
    GameManager* const      host = GameManager::Instance();
    Engine::Joystick* const stick = host->joystick.Get();
    ASSERT_NE(stick, nullptr);
    stick->SetInput(glm::vec2(1, 0));
    // Makes sure the input is not zero beforehand; without that, the zero after hiding would prove
    // nothing.
    ASSERT_EQ(stick->Direction(), glm::vec2(1, 0));
    host->SetJoystick(false);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));

    Engine::LogCapture log;
    // Empties the host's reference only. The object stays in the scene, so `stick` can still be
    // read below.
    host->joystick.Reset();
    host->SetJoystick(true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "GameManager has no joystick"));
    // The 1 comes from the earlier hide. A show request without a joystick warns and changes
    // neither the count nor the hidden object.
    EXPECT_EQ(host->JoystickRequestCount(), 1);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
}

TEST_F(GameManagerTest, TheSmallestRepairValueLeavesTheListAsItIsAndNeedsABrokenDevice) {
    LoadMap("map01", MapScene({}, {}));
    GameManager* const host = GameManager::Instance();
    EXPECT_THROW(host->GetSmallestRepairValue(), Engine::InvalidOperationException);
    // The smallest value appears twice and away from the front, so sorting the list in place or
    // taking the value out of it would show up in the comparison below.
    host->BrokenDevicesRepairCosts = {3.5f, 1.25f, 2.0f, 1.25f};
    EXPECT_FLOAT_EQ(host->GetSmallestRepairValue(), 1.25f);
    EXPECT_EQ(host->BrokenDevicesRepairCosts, (std::vector<float>{3.5f, 1.25f, 2.0f, 1.25f}));
}

TEST_F(GameManagerTest, GameAssetsReadsItsReferencesAndASecondRegistryGoesAway) {
    WriteContent("resources/GemSprite.json", R"({"type": "Sprite", "fields": {"rect": [0, 0, 32, 32]}})");
    // A reference without "component" is resolved by the type of the field: "cashResource" yields
    // the object's transform and "gamerRoadButton" the object itself. The sprite is named by its
    // resource, and the referenced objects come later in the scene than the registry.
    const std::string assets = R"({"name": "Assets", "components": [{"type": "GameAssets", "fields": {
        "cashResource": {"ref": "Hud/Cash"}, "gemSprite": "GemSprite",
        "MainCam": {"ref": "Camera", "component": "Camera"}, "gamerRoadButton": {"ref": "Hud/GamerRoad"},
        "serviceStatus": {"ref": "Hud", "component": "ServiceStatus"}}}]})";
    const std::string secondAssets = R"({"name": "Assets2", "components": [{"type": "GameAssets"}]})";
    const std::string hud = R"({"name": "Hud", "components": [{"type": "ServiceStatus"}],
        "children": [{"name": "Cash"}, {"name": "GamerRoad"}]})";
    const std::string camera = R"({"name": "Camera", "components": [{"type": "Camera"}]})";
    // "Assets" stands ahead of "Assets2", so it registers first and the second one is the one to
    // go.
    LoadMap("map01", MapScene({}, {}, {assets, secondAssets, hud, camera}));

    GameAssets* const registry = GameAssets::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->gameObject()->name(), "Assets");
    EXPECT_EQ(registry->cashResource.Get(), Engine::GameObject::Find("Hud/Cash")->transform());
    ASSERT_NE(registry->gemSprite, nullptr);
    EXPECT_EQ(registry->gemSprite->name(), "GemSprite");
    EXPECT_EQ(registry->MainCam.Get(), Engine::GameObject::Find("Camera")->GetComponent<Engine::Camera>());
    EXPECT_EQ(registry->gamerRoadButton.Get(), Engine::GameObject::Find("Hud/GamerRoad"));
    EXPECT_EQ(registry->ServiceStatus(),
              Engine::GameObject::Find("Hud")->GetComponent<QuorVella::ServiceStatus>());
    StepFrames(1);
    EXPECT_EQ(Engine::GameObject::Find("Assets2"), nullptr);
    EXPECT_EQ(GameAssets::Instance(), registry);

    // Destroying the registry has to clear the instance as well; otherwise "Assets3" would be
    // treated as a second registry below.
    Engine::Destroy(registry->gameObject());
    StepFrames(1);
    EXPECT_EQ(GameAssets::Instance(), nullptr);
    Engine::GameObject::Create("Assets3")->AddComponent<GameAssets>();
    // No frame is stepped after AddComponent, so a registry added to an active object registers at
    // once.
    ASSERT_NE(GameAssets::Instance(), nullptr);
    EXPECT_EQ(GameAssets::Instance()->gameObject()->name(), "Assets3");
}

}  // namespace
}  // namespace GameManagerTests

namespace GameManagerTests {
namespace {

// The application's focus and pause reach analytics through the map's host, with the time.
TEST_F(GameManagerTest, FocusAndPauseAreReportedWithTheirTime) {
    const auto                  logger = std::make_shared<MetaKit::MemoryLogger>();
    TestSupport::AnalyticsWorld analytics(logger);
    // The coordinator is started before the map is loaded, so analytics is already running when
    // the host begins to report.
    ASSERT_TRUE(analytics.StartCoordinator(logger));
    LoadMap("map01", MapScene({SystemRef("A")}, {SystemObject("A")}));
    StepFrames(1);  // the host starts
    Engine::WallClock::SetUtcNowMs(1767225600500);
    Engine::Runtime::SendApplicationFocus(false);
    Engine::Runtime::SendApplicationPause(true);
    // Moves the clock on by 60,000 ms, one minute, so the events for leaving and for returning
    // carry different times.
    Engine::WallClock::SetUtcNowMs(1767225660500);
    Engine::Runtime::SendApplicationPause(false);
    Engine::Runtime::SendApplicationFocus(true);
    // Steps until the events have arrived, by which time the clock shows the later value. The
    // earlier time in the first event of each kind therefore shows that it is taken when the
    // change happens, not on delivery.
    analytics.StepUntilArrived();

    using Properties = std::vector<std::pair<std::string, std::string>>;
    const auto focus = analytics.LiveOps("appFocus");
    ASSERT_EQ(focus.size(), 2u);
    // Flags arrive as the texts "False" and "True" with a capital, and the time as decimal
    // milliseconds. Focus and pause are opposites here: leaving the application is focus "False"
    // but background "True".
    EXPECT_EQ(focus[0].properties, (Properties{{"onAppFocus", "False"}, {"timeStamp", "1767225600500"}}));
    EXPECT_EQ(focus[1].properties, (Properties{{"onAppFocus", "True"}, {"timeStamp", "1767225660500"}}));
    const auto background = analytics.LiveOps("appBackground");
    ASSERT_EQ(background.size(), 2u);
    EXPECT_EQ(background[0].properties,
              (Properties{{"onAppBackground", "True"}, {"timeStamp", "1767225600500"}}));
    EXPECT_EQ(background[1].properties,
              (Properties{{"onAppBackground", "False"}, {"timeStamp", "1767225660500"}}));
}

}  // namespace
}  // namespace GameManagerTests

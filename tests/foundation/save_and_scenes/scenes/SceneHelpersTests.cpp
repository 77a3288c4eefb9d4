/*
 * Drives the scene helpers over three small scenes that the fixture writes as content: loading,
 * unloading, walking the loaded scenes, going back through history, merging, and the load and
 * unload events. A test begins with Hall loaded alone and active, so expected names, counts and
 * active scenes follow from that state. Asynchronous work needs frames to move on: a test starts a
 * task, steps or awaits it, then compares the engine's scene state with what the recording
 * callback collected in two vectors shared with it.
 */
#include "foundation/save_and_scenes/scenes/SceneHistoryManager.h"
#include "foundation/save_and_scenes/scenes/SceneLoader.h"
#include "foundation/save_and_scenes/scenes/SceneManagementExtensions.h"
#include "foundation/save_and_scenes/scenes/SceneManagerEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace SceneHelpersTests {
namespace {

using Engine::LoadSceneMode;
using Engine::Scene;
using Engine::SceneManager;
using QuorVella::Scripts::Scenes::SceneHistoryManager;
using QuorVella::Scripts::Scenes::SceneLoader;
using QuorVella::Scripts::Scenes::SceneManagementExtensions;
using QuorVella::Scripts::Scenes::SceneManagerEvents;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the lifecycle calls its object receives.
class SceneHelpersProbe final : public Engine::Behaviour {
    // The arcade's JSON asks for this component by the same text in its "type" entry, so the two
    // strings have to agree.
    ENGINE_COMPONENT("SceneHelpersProbe")

public:
    // Loading the arcade accounts for one enable. An object switched off and on while it changes
    // scene would raise both counters, which the merge test would notice.
    int  enables = 0;
    int  disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
ENGINE_REGISTER_COMPONENT(SceneHelpersProbe);

// Names are read when this runs, so a scene unloaded in the meantime has none to give. The input
// order is kept, because ElementsAre checks order too.
std::vector<std::string> Names(const std::vector<Scene>& scenes) {
    std::vector<std::string> names;
    for (const Scene& scene : scenes) {
        names.push_back(scene.name());
    }
    return names;
}

// Covers root objects alone: the arcade yields ArcadeRoot and not its child Cabinet.
std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        names.push_back(root->name());
    }
    return names;
}

// Three small scenes, "Hall", "Arcade" and "Vault", in that build order; each holds one root
// object named after it. The arcade's root has a child and sits away from the origin.
class SceneHelpersTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The order of this list fixes the build indices: Hall 0, Arcade 1, Vault 2. Indices 7 and
        // 9 used in the tests lie beyond it.
        WriteContent("scenes/build.json", R"({"scenes": ["Hall", "Arcade", "Vault"]})");
        WriteContent("scenes/Hall.json", R"({"objects": [{"name": "HallRoot"}]})");
        // Cabinet's position is relative to its parent, so its world position is (4, 0, -2) + (1,
        // 0, 0) = (5, 0, -2), the value the merge test expects before and after nothing but the
        // scene has changed.
        WriteContent("scenes/Arcade.json", R"({"objects": [
            {"name": "ArcadeRoot", "transform": {"position": [4, 0, -2]},
             "components": [{"type": "SceneHelpersProbe"}],
             "children": [{"name": "Cabinet", "transform": {"position": [1, 0, 0]}}]}]})");
        WriteContent("scenes/Vault.json", R"({"objects": [{"name": "VaultRoot"}]})");
        // Comes last because the build list and the scene files must exist before a scene can be
        // loaded from them.
        SceneManager::LoadSceneNow("Hall");
    }

    // Collects the scenes a load calls back with, and their names at that moment (a scene that
    // has been unloaded since has no name any more).
    SceneLoader::SceneCallback Record() {
        // The lambda copies the two shared pointers instead of capturing the fixture, so the
        // vectors live for as long as a pending load holds the callback.
        return [received = received, names = receivedNames](Scene scene) {
            received->push_back(scene);
            names->push_back(scene.name());
        };
    }

    std::shared_ptr<std::vector<Scene>>       received = std::make_shared<std::vector<Scene>>();
    std::shared_ptr<std::vector<std::string>> receivedNames = std::make_shared<std::vector<std::string>>();
};

TEST_F(SceneHelpersTest, LoadByNameCallsBackWithTheLoadedSceneThenCompletes) {
    Engine::Task<void> loading = SceneLoader::LoadSceneAsync("Arcade", LoadSceneMode::Single, Record());
    // No frame has been stepped yet, so the load must still be pending and the callback not yet
    // run.
    EXPECT_FALSE(loading.IsCompleted());
    EXPECT_THAT(*received, IsEmpty());

    TestSupport::Await(loading);
    // A fatal check, because front() on an empty vector in the lines below would be undefined
    // behaviour.
    ASSERT_EQ(received->size(), 1u);
    EXPECT_EQ(received->front().name(), "Arcade");
    EXPECT_TRUE(received->front().isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), received->front());
    // Single mode replaces what was loaded, so Hall has to be gone.
    EXPECT_FALSE(SceneLoader::IsSceneLoaded("Hall"));
}

TEST_F(SceneHelpersTest, LoadByBuildIndexAddsTheSceneAndAnswersQueriesByIndex) {
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(2));
    TestSupport::Await(SceneLoader::LoadSceneAsync(2, LoadSceneMode::Additive, Record()));
    ASSERT_EQ(received->size(), 1u);
    EXPECT_EQ(received->front().name(), "Vault");
    EXPECT_EQ(received->front().buildIndex(), 2);
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(2));
    // Hall at 0 survives an additive load, Arcade at 1 is in the build but not loaded, and 7 is
    // past the end of the list, which must answer false rather than throw.
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(0));
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(1));
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(7));
    // Adding a scene does not make it the active one.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hall");
}

TEST_F(SceneHelpersTest, LoadWithoutCallbackStillCompletes) {
    TestSupport::Await(SceneLoader::LoadSceneAsync("Vault", LoadSceneMode::Additive, nullptr));
    EXPECT_TRUE(SceneLoader::IsSceneLoaded("Vault"));
}

TEST_F(SceneHelpersTest, AFailedLoadFailsTheTaskWithoutCallingBack) {
    Engine::LogCapture              capture;
    std::vector<Engine::Task<void>> loads;
    // One load for each way of naming a scene: a name missing from the build list, and an index
    // past its end. Both calls must return a task rather than throw here.
    loads.push_back(SceneLoader::LoadSceneAsync("Attic", LoadSceneMode::Additive, Record()));
    loads.push_back(SceneLoader::LoadSceneAsync(9, LoadSceneMode::Additive, Record()));
    for (Engine::Task<void>& loading : loads) {
        // Steps to the end without asking for success, since the fault is what the next lines
        // check; Result() then rethrows the stored error.
        TestSupport::StepUntilDone(loading);
        ASSERT_TRUE(loading.IsFaulted());
        EXPECT_THROW(loading.Result(), Engine::InvalidOperationException);
    }
    EXPECT_THAT(*received, IsEmpty());
    // The two levels are added together, so the test fixes one report for each failed load, 2 in
    // all, but not the level used.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error) + capture.Count(Engine::LogLevel::Exception), 2u);
}

TEST_F(SceneHelpersTest, UnloadRemovesALoadedSceneAndCompletesAtOnceForAnUnknownOne) {
    SceneManager::LoadSceneNow("Vault", LoadSceneMode::Additive);
    Engine::Task<void> unloading = SceneLoader::UnloadSceneAsync("Vault");
    EXPECT_FALSE(unloading.IsCompleted());
    TestSupport::Await(unloading);
    EXPECT_FALSE(SceneLoader::IsSceneLoaded("Vault"));

    // No frame is stepped between this call and its check, so the returned task must already be
    // complete.
    Engine::Task<void> nothing = SceneLoader::UnloadSceneAsync("Attic");
    EXPECT_TRUE(nothing.IsCompletedSuccessfully());
}

TEST_F(SceneHelpersTest, ToTaskCompletesWithTheOperation) {
    std::shared_ptr<Engine::AsyncOperation> operation =
        SceneManager::LoadSceneAsync("Vault", LoadSceneMode::Additive);
    Engine::Task<void> waiting = SceneLoader::ToTask(operation);
    // The load needs two frames here: pending after the first, done after the second. The task
    // must finish in the same frame as the operation, not one later.
    StepFrames(1);
    EXPECT_FALSE(waiting.IsCompleted());
    StepFrames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    // An operation that is already done completes its task at once.
    EXPECT_TRUE(SceneLoader::ToTask(operation).IsCompletedSuccessfully());
    // A null operation is reported through the returned task, not thrown from the call.
    EXPECT_TRUE(SceneLoader::ToTask(nullptr).IsFaulted());
}

TEST_F(SceneHelpersTest, AllLoadedScenesAreWalkedLazily) {
    std::vector<Scene> walked;
    for (Scene scene : SceneLoader::GetAllLoadedScenes()) {
        walked.push_back(scene);
        // A scene loaded during the walk is reached, since the count is read at every step.
        if (walked.size() == 1) {
            // Loading at the first step alone keeps the walk finite; an additive load at each step
            // would keep extending the list being walked.
            SceneManager::LoadSceneNow("Vault", LoadSceneMode::Additive);
        }
    }
    // Vault was not loaded when the loop began, so a list copied at the start would have given
    // Hall alone.
    EXPECT_THAT(Names(walked), ElementsAre("Hall", "Vault"));
}

TEST_F(SceneHelpersTest, LoadAdditivelyLoadsOnlyWhatIsNotLoadedYet) {
    // Null means nothing was started. Callers have to check for it before ToTask, which turns null
    // into a faulted task.
    EXPECT_EQ(SceneLoader::LoadSceneAdditively("Hall"), nullptr);
    std::shared_ptr<Engine::AsyncOperation> operation = SceneLoader::LoadSceneAdditively("Arcade");
    ASSERT_NE(operation, nullptr);
    TestSupport::Await(SceneLoader::ToTask(operation));
    EXPECT_EQ(SceneLoader::LoadSceneAdditively("Arcade"), nullptr);
    // The extra frames give a load started by mistake time to appear in the count, which must stay
    // at Hall plus Arcade.
    StepFrames(3);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hall");
}

TEST_F(SceneHelpersTest, HistoryGoesBackThroughTheScenesVisitedAndStopsWhenEmpty) {
    Engine::GameObject* const keeper = Engine::GameObject::Create("SceneHistory");
    // The loads below replace the current scene, and the manager's object would be destroyed with
    // it, leaving the history pointer dangling.
    Engine::DontDestroyOnLoad(keeper);
    SceneHistoryManager* const history = keeper->AddComponent<SceneHistoryManager>();

    // Leaving Hall for Arcade and Arcade for Vault gives two steps back: first to Arcade, then to
    // Hall.
    TestSupport::Await(history->LoadSceneWithHistoryAsync("Arcade", Record()));
    TestSupport::Await(history->LoadSceneWithHistoryAsync("Vault", Record()));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Vault");

    TestSupport::Await(history->GoBackAsync(Record()));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arcade");
    TestSupport::Await(history->GoBackAsync(Record()));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hall");
    // The names saved at callback time are compared, because the earlier Scene handles refer to
    // scenes that have since been unloaded.
    EXPECT_THAT(*receivedNames, ElementsAre("Arcade", "Vault", "Arcade", "Hall"));

    // Steps back must not count as visits themselves, or this third one would find a scene to
    // return to. With nothing left it completes at once, loads nothing and leaves the callback
    // uncalled.
    Engine::Task<void> nowhere = history->GoBackAsync(Record());
    EXPECT_TRUE(nowhere.IsCompletedSuccessfully());
    StepFrames(3);
    EXPECT_EQ(received->size(), 4u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hall");
}

TEST_F(SceneHelpersTest, MergeMovesEveryObjectIntoTheMainSceneAsItIs) {
    const Scene               hall = SceneManager::GetActiveScene();
    const Scene               arcade = SceneManager::LoadSceneNow("Arcade", LoadSceneMode::Additive);
    // Both pointers are taken before the merge and used after it, so the merge has to move these
    // very objects and not copies of them.
    Engine::GameObject* const moved = arcade.GetRootGameObjects().front();
    auto* const               probe = moved->GetComponent<SceneHelpersProbe>();
    ASSERT_EQ(probe->enables, 1);

    SceneManagementExtensions::MergeScenes(hall, arcade);
    // The main scene's own roots come first and the moved ones are appended.
    EXPECT_THAT(RootNames(hall), ElementsAre("HallRoot", "ArcadeRoot"));
    EXPECT_EQ(moved->scene(), hall);
    EXPECT_EQ(moved->transform()->Find("Cabinet")->gameObject()->scene(), hall);
    EXPECT_EQ(moved->transform()->position(), glm::vec3(4, 0, -2));
    EXPECT_EQ(moved->transform()->Find("Cabinet")->position(), glm::vec3(5, 0, -2));
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(probe->disables, 0);
    // The emptied scene is unloaded as part of the merge, which brings the count back to one.
    EXPECT_FALSE(arcade.isLoaded());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), hall);
}

TEST_F(SceneHelpersTest, MergingTheActiveSceneAwayMakesTheMainSceneActive) {
    const Scene hall = SceneManager::GetActiveScene();
    const Scene vault = SceneManager::LoadSceneNow("Vault", LoadSceneMode::Additive);
    // The additive load left Hall active, so Vault has to be made active by hand before it is
    // merged away.
    SceneManager::SetActiveScene(vault);
    SceneManagementExtensions::MergeScenes(hall, vault);
    EXPECT_EQ(SceneManager::GetActiveScene(), hall);
    EXPECT_THAT(RootNames(hall), ElementsAre("HallRoot", "VaultRoot"));
}

TEST_F(SceneHelpersTest, MergeRefusesTheSameSceneAndScenesNotLoaded) {
    const Scene hall = SceneManager::GetActiveScene();
    EXPECT_THROW(SceneManagementExtensions::MergeScenes(hall, hall), Engine::ArgumentException);
    // A default-constructed Scene refers to no loaded scene; it is tried in both positions because
    // each argument needs its own check.
    EXPECT_THROW(SceneManagementExtensions::MergeScenes(hall, Scene()), Engine::ArgumentException);
    EXPECT_THROW(SceneManagementExtensions::MergeScenes(Scene(), hall), Engine::ArgumentException);
    // The refusals must come before any object is moved, so Hall still has its single root.
    EXPECT_THAT(RootNames(hall), ElementsAre("HallRoot"));
}

TEST_F(SceneHelpersTest, EventsCarryTheScenesLoadedAndUnloadedOnceEach) {
    SceneManagerEvents::Initialize();
    SceneManagerEvents::Initialize();  // a second tie would raise every event twice
    std::vector<std::string>             events;
    // The handlers hold a reference to the local events vector, while the signals belong to the
    // class and outlast the test. The scoped connections are declared after the vector, so they
    // are destroyed, and the handlers removed, before it is.
    const Engine::ScopedSignalConnection loaded = SceneManagerEvents::SceneLoaded.SubscribeScoped(
        [&events](Scene scene) { events.push_back("+" + scene.name()); });
    const Engine::ScopedSignalConnection unloaded = SceneManagerEvents::SceneUnloaded.SubscribeScoped(
        [&events](Scene scene) { events.push_back("-" + scene.name()); });

    TestSupport::Await(SceneLoader::LoadSceneAsync("Vault", LoadSceneMode::Additive, nullptr));
    TestSupport::Await(SceneLoader::UnloadSceneAsync("Vault"));
    // One entry for each event shows that the repeated Initialize added no second tie.
    EXPECT_THAT(events, ElementsAre("+Vault", "-Vault"));

    // Raising by hand reaches the subscribers as well.
    SceneManagerEvents::OnSceneLoaded(SceneManager::GetActiveScene(), LoadSceneMode::Single);
    // Hall was not loaded again; the signal simply passes on the scene it was given.
    EXPECT_THAT(events, ElementsAre("+Vault", "-Vault", "+Hall"));
}

}  // namespace
}  // namespace SceneHelpersTests

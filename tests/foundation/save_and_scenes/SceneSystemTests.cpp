#include "foundation/save_and_scenes/SceneSystem.h"

#include "foundation/save_and_scenes/CloudAnimation.h"
#include "foundation/save_and_scenes/CloudAnimationController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/startup/GameCoordinator.h"
#include "foundation/startup/GameLoadingSystem.h"
#include "platform/backend/StorageService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "progression/CenterLevelManager.h"
#include "tests/foundation/startup/StartupFixture.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using QuorVella::SceneSystem;
using Maps = SceneSystem::Maps;

std::string ReadContent(const std::string& relativePath) {
    std::ifstream      in(std::filesystem::path(ARCADE_CONTENT_DIR) / relativePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- the map table ----

TEST(SceneSystemMapTable, IdsNamesAndCashIdsFallBackToTheFirstMap) {
    struct IdCase {
        std::optional<std::string> id;
        Maps                       map;
    };
    const IdCase ids[] = {
        {"map01", Maps::Map1},
        {"map02", Maps::Map2},
        {"map05", Maps::Map5},
        {"map07", Maps::Map7},
        // Only the exact ids count: another letter case, no leading zero, past the last map.
        {"Map02", Maps::Map1},
        {"MAP03", Maps::Map1},
        {"map2", Maps::Map1},
        {"map08", Maps::Map1},
        {" map02", Maps::Map1},
        {"", Maps::Map1},
        {std::nullopt, Maps::Map1},
    };
    for (const IdCase& test : ids) {
        SCOPED_TRACE(test.id.value_or("(none)"));
        EXPECT_EQ(SceneSystem::GetMapEnumFromMapId(test.id), test.map);
    }

    struct MapCase {
        int32_t                    value;
        std::string                id;
        std::string                name;
        std::optional<std::string> cash;
    };
    const MapCase maps[] = {
        {1, "map01", "City Center", "cash_map01"},  {2, "map02", "Summer Center", "cash_map02"},
        {3, "map03", "Cyber Center", "cash_map03"}, {4, "map04", "Wild West Center", "cash_map04"},
        {5, "map05", "Candy Center", "cash_map05"}, {6, "map06", "Retro Center", "cash_map06"},
        {7, "map07", "Space Center", "cash_map07"}, {0, "map01", "City Center", std::nullopt},
        {8, "map01", "City Center", std::nullopt},  {-3, "map01", "City Center", std::nullopt},
    };
    const SceneSystem scenes;
    for (const MapCase& test : maps) {
        SCOPED_TRACE(test.value);
        const auto map = static_cast<Maps>(test.value);
        EXPECT_EQ(SceneSystem::GetMapIdFromMapsEnum(map), test.id);
        EXPECT_EQ(SceneSystem::GetSceneNameFromMapsEnum(map), test.name);
        EXPECT_EQ(scenes.GetCashNameFromMapEnum(map), test.cash);
    }
}

class SceneSystemInitializeTest : public TestSupport::EngineFixture {};

TEST_F(SceneSystemInitializeTest, ReadsTheLastActiveMapOnceWithTheFirstMapByDefault) {
    const auto fresh = std::make_shared<SceneSystem>();
    TestSupport::Await(fresh->InitializeAsync());
    EXPECT_TRUE(fresh->IsInitialized());
    EXPECT_EQ(fresh->CurrentMap(), Maps::Map1);

    Engine::PlayerPrefs::SetString(SceneSystem::LastActiveSceneKey, "map06");
    const auto scenes = std::make_shared<SceneSystem>();
    TestSupport::Await(scenes->InitializeAsync());
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map6);
    EXPECT_EQ(scenes->CurrentSceneId(), "map06");
    EXPECT_EQ(scenes->CurrentMapName(), "Retro Center");
    EXPECT_EQ(scenes->SceneCashName(), "cash_map06");

    Engine::PlayerPrefs::SetString(SceneSystem::LastActiveSceneKey, "map02");
    TestSupport::Await(scenes->InitializeAsync());
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map6) << "a second initialisation changes nothing";
}

// ---- map changes ----

// Device preferences over `inner` that note, as it happens, each write of "LastActiveScene" (with
// its value), each other write, and each read of a map document's mirror.
class RecordingStore final : public Engine::IPreferencesStore {
public:
    RecordingStore(std::function<void(std::string)> note, std::shared_ptr<Engine::IPreferencesStore> inner)
        : _note(std::move(note)), _inner(std::move(inner)) {}

    void Set(std::string_view key, Engine::PreferenceValue value) override {
        if (key == SceneSystem::LastActiveSceneKey) {
            _note("LastActiveScene=" + std::get<std::string>(value));
        } else {
            _note("set:" + std::string(key));
        }
        _inner->Set(key, std::move(value));
    }
    std::optional<Engine::PreferenceValue> Get(std::string_view key) const override {
        if (key.rfind(MapMirrorPrefix, 0) == 0) {
            _note("read:" + std::string(key));
        }
        return _inner->Get(key);
    }
    bool                     HasKey(std::string_view key) const override { return _inner->HasKey(key); }
    void                     DeleteKey(std::string_view key) override { _inner->DeleteKey(key); }
    void                     DeleteAll() override { _inner->DeleteAll(); }
    std::vector<std::string> Keys() const override { return _inner->Keys(); }

private:
    static constexpr std::string_view MapMirrorPrefix = "Map_Saved_Data";

    std::function<void(std::string)>           _note;
    std::shared_ptr<Engine::IPreferencesStore> _inner;
};

// Watches the boot scene's cloud transition once it has registered: notes "covered" each time a
// transition closed and "uncovered" each time one opened (by where one tracked cloud lands), and
// tells whether the clouds stand where an open transition leaves them.
class TransitionWatch {
public:
    static constexpr const char* Tracked = "CloudTransition/Clouds/CloudLeft";

    void Attach(std::function<void(std::string)> note) {
        const Engine::Transform* const tracked = Engine::GameObject::Find(Tracked)->transform();
        const glm::vec3                covering = tracked->position();
        tracked->gameObject()->GetComponent<QuorVella::CloudAnimation>()->OnAnimationComplete.Subscribe(
            [note, covering] {
                const glm::vec3 at = Engine::GameObject::Find(Tracked)->transform()->position();
                note(std::abs(at.x - covering.x) < 1e-3f && std::abs(at.y - covering.y) < 1e-3f
                         ? "covered"
                         : "uncovered");
            });
    }

    // Call once the transition is open.
    void RememberOpen(const QuorVella::CloudAnimationController& controller) {
        for (const auto& cloud : controller.StartAnimationList) {
            _openAt[cloud->gameObject()->name()] = cloud->transform()->position();
        }
    }

    // Every cloud stands where the first opening left it, and the background lets input through.
    void ExpectOpen(const QuorVella::CloudAnimationController& controller) const {
        ASSERT_EQ(controller.StartAnimationList.size(), _openAt.size());
        for (const auto& cloud : controller.StartAnimationList) {
            const std::string name = cloud->gameObject()->name();
            const glm::vec3   at = cloud->transform()->position();
            const glm::vec3   open = _openAt.at(name);
            EXPECT_NEAR(at.x, open.x, 1e-3f) << name;
            EXPECT_NEAR(at.y, open.y, 1e-3f) << name;
        }
        EXPECT_FALSE(Background()->raycastTarget());
    }

    // Whether the background catches input now (none when the transition is gone).
    static bool Covering() { return Background() != nullptr && Background()->raycastTarget(); }

    static Engine::Image* Background() {
        Engine::GameObject* const object = Engine::GameObject::Find("CloudTransition/Background");
        return object != nullptr ? object->GetComponent<Engine::Image>() : nullptr;
    }

private:
    std::map<std::string, glm::vec3> _openAt;  // by cloud
};

// Expects `expected` to appear in `journal` in this order, other entries between them allowed.
void ExpectInOrder(const std::vector<std::string>& journal, const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& entry : expected) {
        while (at < journal.size() && journal[at] != entry) {
            ++at;
        }
        ASSERT_LT(at, journal.size())
            << "\"" << entry << "\" is missing or out of order in: " << testing::PrintToString(journal);
        ++at;
    }
}

size_t CountOf(const std::vector<std::string>& journal, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [&](const std::string& entry) {
        return entry.rfind(prefix, 0) == 0;
    }));
}

// The engine creates coordinators with no arguments, so the fixture hands its container over here.
std::shared_ptr<MetaKit::SystemsContainer> g_container;

class TestCoordinator final : public MetaKit::MetaKitCoordinator {
protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        co_return g_container;
    }
};

// A world with the kit's registry holding a scene system (and no save system), the game's seven
// map scenes and the boot scene's cloud transition. The journal notes, in order: each write of
// "LastActiveScene", each scene load, and each time the transition has closed ("covered") or
// opened ("uncovered").
class SceneSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::PlayerPrefs::UseStore(std::make_shared<RecordingStore>(
            [this](std::string entry) { journal.push_back(std::move(entry)); },
            std::make_shared<Engine::MemoryPreferencesStore>()));
        // These tests switch scenes; the centres themselves (their maps and entities, which need
        // the backend) stand in as one object each.
        WriteContent("scenes/build.json", ReadContent("scenes/build.json"));
        for (int map = 1; map <= SceneSystem::MapCount; ++map) {
            WriteContent(fmt::format("scenes/map{:02}.json", map),
                         nlohmann::json{{"objects", {{{"name", fmt::format("Centre{:02}", map)}}}}}.dump());
        }
        // The boot scene's transition, on its own.
        const auto boot = nlohmann::json::parse(ReadContent("scenes/boot.json"));
        for (const auto& object : boot.at("objects")) {
            if (object.at("name") == "CloudTransition") {
                WriteContent("scenes/transition.json", nlohmann::json{{"objects", {object}}}.dump());
            }
        }
        _loads = Engine::SceneManager::sceneLoaded.SubscribeScoped(
            [this](Engine::Scene scene, Engine::LoadSceneMode) {
                journal.push_back("load:" + scene.name());
                loadTimes.push_back(Engine::Time::unscaledTime());
                coveredAtLoad.push_back(TransitionWatch::Covering());
            });
    }

    void TearDown() override {
        EngineFixture::TearDown();
        g_container.reset();
        analytics.reset();
    }

    // Builds the registry with the scene system on "LastActiveScene" = `lastActive` and the
    // transition, which registers itself; then opens the transition over the last active map, as
    // the loading screen does at start. The journal starts empty after that.
    // With `withAnalytics` the catalogue over the live-ops service joins the registry first and the
    // scene system reports to it.
    void Start(const std::string& lastActive = "map01", bool withAnalytics = false) {
        Engine::PlayerPrefs::SetString(SceneSystem::LastActiveSceneKey, lastActive);
        const auto logger = std::make_shared<MetaKit::MemoryLogger>();
        g_container = std::make_shared<MetaKit::SystemsContainer>("arcade-tests", nullptr, logger);
        if (withAnalytics) {
            analytics = std::make_unique<TestSupport::AnalyticsWorld>(logger);
            g_container->Add(analytics->liveOps);
            g_container->Add(analytics->catalogue);
        }
        scenes = std::make_shared<SceneSystem>(analytics != nullptr ? analytics->catalogue : nullptr);
        g_container->Add(scenes);
        Engine::GameObject::Create("Coordinator")->AddComponent<TestCoordinator>();
        Engine::SceneManager::LoadSceneNow("transition");
        StepFrames(2);
        for (int frame = 0; frame < 60 && !g_container->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        ASSERT_NE(scenes->cloudAnimationController.Get(), nullptr) << "the transition did not register";
        watch.Attach([this](std::string entry) { journal.push_back(std::move(entry)); });

        scenes->SceneLoadImmediate();
        RunChanges();
        watch.RememberOpen(*Controller());
        journal.clear();
        loadTimes.clear();
        coveredAtLoad.clear();
    }

    // Steps until no map change runs or waits.
    void RunChanges(int maxFrames = 1200) {
        for (int frame = 0; frame < maxFrames && scenes->IsChanging(); ++frame) {
            StepFrames(1);
        }
        ASSERT_FALSE(scenes->IsChanging()) << "the map changes did not end";
    }

    QuorVella::CloudAnimationController* Controller() const { return scenes->cloudAnimationController.Get(); }
    void                                 ExpectOpen() const { watch.ExpectOpen(*Controller()); }

    std::unique_ptr<TestSupport::AnalyticsWorld> analytics;  // none unless Start asks for it
    std::shared_ptr<SceneSystem>                 scenes;
    std::vector<std::string>                     journal;
    std::vector<float>                           loadTimes;
    std::vector<bool>                            coveredAtLoad;
    TransitionWatch                              watch;
    Engine::LogCapture                           log;
    Engine::ScopedSignalConnection               _loads;
};

TEST_F(SceneSystemTest, FirstLoadOpensTheTransitionOverTheLastActiveMap) {
    ASSERT_NO_FATAL_FAILURE(Start("map04"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map04");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().buildIndex(), 4);
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map4);
    EXPECT_FALSE(TransitionWatch::Covering());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

struct ByIdCase {
    const char*                name;
    std::string                from;
    std::optional<std::string> to;
    std::string                loaded;
};

void PrintTo(const ByIdCase& test, std::ostream* out) {
    *out << test.name;
}

class SceneLoadByIdTest : public SceneSystemTest, public ::testing::WithParamInterface<ByIdCase> {};

TEST_P(SceneLoadByIdTest, ClosesThenSwitchesTheMapLoadsItsSceneAndOpens) {
    const ByIdCase& test = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(test.from));

    Engine::Task<void> change = scenes->SceneLoad(test.to);
    TestSupport::StepUntilDone(change, 600);
    ASSERT_TRUE(change.IsCompleted());
    change.Result();
    // The caller's task ends once the new map is current, before its scene loads.
    EXPECT_EQ(journal, (std::vector<std::string>{"covered", "LastActiveScene=" + test.loaded}));
    RunChanges();

    EXPECT_EQ(journal, (std::vector<std::string>{"covered", "LastActiveScene=" + test.loaded,
                                                 "load:" + test.loaded, "uncovered"}));
    EXPECT_EQ(coveredAtLoad, std::vector<bool>{true});
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), test.loaded);
    EXPECT_EQ(scenes->CurrentSceneId(), test.loaded);
    EXPECT_EQ(scenes->SceneCashName(), "cash_" + test.loaded);
    EXPECT_EQ(scenes->LastMap(), test.from);
    ExpectOpen();
    // Without a save system the change goes on, and says so.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "holds no SaveSystem"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoadByIdTest,
    ::testing::Values(ByIdCase{"AnotherMap", "map01", "map03", "map03"},
                      ByIdCase{"NoneReloadsTheLastActiveMap", "map05", std::nullopt, "map05"},
                      ByIdCase{"UnknownIdIsTheFirstMap", "map06", "Map06", "map01"}),
    [](const ::testing::TestParamInfo<ByIdCase>& info) { return std::string(info.param.name); });

struct ByNumberCase {
    const char* name;
    std::string from;
    enum { Number, Next, Previous } how;
    int32_t     number;  // for Number
    std::string loaded;
};

void PrintTo(const ByNumberCase& test, std::ostream* out) {
    *out << test.name;
}

class SceneLoadByNumberTest : public SceneSystemTest, public ::testing::WithParamInterface<ByNumberCase> {};

TEST_P(SceneLoadByNumberTest, SwitchesTheMapFirstThenClosesLoadsAndOpens) {
    const ByNumberCase& test = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(test.from));
    switch (test.how) {
    case ByNumberCase::Number:
        scenes->SceneLoad(test.number);
        break;
    case ByNumberCase::Next:
        scenes->NextSceneLoad();
        break;
    case ByNumberCase::Previous:
        scenes->PreviousSceneLoad();
        break;
    }
    RunChanges();
    EXPECT_EQ(journal, (std::vector<std::string>{"LastActiveScene=" + test.loaded, "covered",
                                                 "load:" + test.loaded, "uncovered"}));
    EXPECT_EQ(coveredAtLoad, std::vector<bool>{true});
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), test.loaded);
    EXPECT_EQ(scenes->CurrentSceneId(), test.loaded);
    EXPECT_EQ(scenes->LastMap(), test.from);
    ExpectOpen();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoadByNumberTest,
    ::testing::Values(ByNumberCase{"Number", "map04", ByNumberCase::Number, 5, "map05"},
                      ByNumberCase{"PastTheLastIsTheFirst", "map02", ByNumberCase::Number, 8, "map01"},
                      ByNumberCase{"NextOnTheLastIsTheFirst", "map07", ByNumberCase::Next, 0, "map01"},
                      ByNumberCase{"NextOnAnother", "map03", ByNumberCase::Next, 0, "map04"},
                      ByNumberCase{"PreviousOnTheFirstStays", "map01", ByNumberCase::Previous, 0, "map01"},
                      ByNumberCase{"PreviousOnTheSecondIsTheFirst", "map02", ByNumberCase::Previous, 0,
                                   "map01"},
                      ByNumberCase{"PreviousOnAnother", "map05", ByNumberCase::Previous, 0, "map04"}),
    [](const ::testing::TestParamInfo<ByNumberCase>& info) { return std::string(info.param.name); });

TEST_F(SceneSystemTest, PrestigeChangeLoadsTheMapTwiceASecondApartUnderTheClosedTransition) {
    ASSERT_NO_FATAL_FAILURE(Start("map01"));
    scenes->SceneLoadPrestigeIncrease("map02", 3);
    RunChanges();
    EXPECT_EQ(journal, (std::vector<std::string>{"covered", "LastActiveScene=map02", "load:map02",
                                                 "load:map02", "uncovered"}));
    EXPECT_EQ(coveredAtLoad, (std::vector<bool>{true, true}));
    ASSERT_EQ(loadTimes.size(), 2u);
    EXPECT_GE(loadTimes[1] - loadTimes[0], 1.0f);
    EXPECT_EQ(scenes->LastMap(), "map01");
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map2);
    ExpectOpen();
}

// The map change by id reports the screen view (the map entered, the map left); every load that
// opens the transition (the loading screen's, by id, by number) sets the map's number as a user
// property first, and the prestige change does neither.
TEST_F(SceneSystemTest, OnlyTheChangeByIdReportsTheScreenAndThePrestigeChangeNoMapNumber) {
    ASSERT_NO_FATAL_FAILURE(Start("map01", true));
    const auto currentMap = [this] {
        analytics->StepUntilArrived();
        const auto properties = analytics->service->PropertiesOf(TestSupport::AnalyticsWorld::UserId);
        for (const auto& [key, value] :
             properties ? properties->Custom : Backend::LiveOpsService::Properties{}) {
            if (key == "currentMap") {
                return value;
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(currentMap(), "1");
    EXPECT_TRUE(analytics->LiveOps("screenViewed").empty()) << "the loading screen's load is no screen view";

    Engine::Task<void> change = scenes->SceneLoad(std::string("map02"));
    RunChanges();
    EXPECT_EQ(currentMap(), "2");
    auto viewed = analytics->LiveOps("screenViewed");
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0].properties, (std::vector<std::pair<std::string, std::string>>{
                                        {"screenName", "map02"}, {"screenBefore", "map01"}}));

    scenes->SceneLoad(3);
    RunChanges();
    EXPECT_EQ(currentMap(), "3");
    scenes->SceneLoadPrestigeIncrease("map04", 1);
    RunChanges();
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map4);
    EXPECT_EQ(currentMap(), "3");
    EXPECT_EQ(analytics->LiveOps("screenViewed").size(), 1u);
}

// This world has no save system, so the reset between the two loads fails.
TEST_F(SceneSystemTest, AFailedPrestigeResetIsLoggedAndTheMapStillLoadsAgainAndOpens) {
    ASSERT_NO_FATAL_FAILURE(Start("map01"));
    scenes->SceneLoadPrestigeIncrease("map02", 1);
    RunChanges();
    EXPECT_EQ(journal, (std::vector<std::string>{"covered", "LastActiveScene=map02", "load:map02",
                                                 "load:map02", "uncovered"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "prestige reset failed"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map02");
    ExpectOpen();
}

TEST_F(SceneSystemTest, ChangeAskedForWhileOneRunsWaitsForItToEnd) {
    ASSERT_NO_FATAL_FAILURE(Start("map01"));
    Engine::Task<void> first = scenes->SceneLoad(std::optional<std::string>("map03"));
    scenes->SceneLoad(5);
    Engine::Task<void> third = scenes->SceneLoad(std::optional<std::string>("map02"));
    EXPECT_TRUE(scenes->IsChanging());
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map1) << "the map change by number must wait for the running one";
    RunChanges();

    EXPECT_EQ(journal,
              (std::vector<std::string>{"covered", "LastActiveScene=map03", "load:map03", "uncovered",
                                        "LastActiveScene=map05", "covered", "load:map05", "uncovered",
                                        "covered", "LastActiveScene=map02", "load:map02", "uncovered"}));
    EXPECT_EQ(coveredAtLoad, (std::vector<bool>{true, true, true}));
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(third.IsCompleted());
    first.Result();
    third.Result();
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map2);
    EXPECT_EQ(scenes->LastMap(), "map05");
    ExpectOpen();
}

TEST_F(SceneSystemTest, ChangeWithoutATransitionGoesOnAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(Start("map01"));
    Engine::Destroy(Controller()->gameObject());
    StepFrames(1);
    Engine::Task<void> change = scenes->SceneLoad(std::optional<std::string>("map07"));
    TestSupport::Await(change);
    RunChanges();
    EXPECT_EQ(journal, (std::vector<std::string>{"LastActiveScene=map07", "load:map07"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no cloud transition"));
}

// ---- the save hooks, with the game's own systems ----

// The real start-up (the boot scene with its coordinator, over the embedded backend) and the
// save system it builds. The journal notes, as they happen: what reached the backend ("op:..."),
// the writes of "LastActiveScene", the reads of the map documents' mirrors ("read:..."), scene
// loads and the transition's closings and openings.
class SceneHooksTest : public StartupTests::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WriteContent("scenes/build.json", ReadContent("scenes/build.json"));
        for (int map = 1; map <= SceneSystem::MapCount; ++map) {
            const std::string file = fmt::format("scenes/map{:02}.json", map);
            WriteContent(file, ReadContent(file));
        }
        Engine::PlayerPrefs::UseStore(
            std::make_shared<RecordingStore>([this](std::string entry) { Note(std::move(entry)); }, _prefs));
        _loads = Engine::SceneManager::sceneLoaded.SubscribeScoped(
            [this](Engine::Scene scene, Engine::LoadSceneMode) { Note("load:" + scene.name()); });
    }

    // Boots, lets the saved map load and open under the transition, and marks the map document
    // as changed, so the next map change has something to save.
    void StartOnMap() {
        QuorVella::GameCoordinator* const coordinator = Boot();
        ASSERT_NE(coordinator, nullptr);
        scenes = coordinator->GetSystem<SceneSystem>();
        save = coordinator->GetSystem<QuorVella::SaveSystem>();
        ASSERT_NE(scenes, nullptr);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->IsInitialized());
        ASSERT_NE(scenes->cloudAnimationController.Get(), nullptr)
            << "the boot scene's transition did not register";
        watch.Attach([this](std::string entry) { Note(std::move(entry)); });
        // A loading screen that is switched on loads the saved map itself; otherwise the test does.
        for (int frame = 0;
             frame < 1200 && Engine::FindObjectOfType<QuorVella::GameLoadingSystem>() != nullptr &&
             !scenes->IsChanging();
             ++frame) {
            StepFrames(1);
        }
        if (!scenes->IsChanging() && Engine::SceneManager::GetActiveScene().name() == "boot") {
            scenes->SceneLoadImmediate();
        }
        RunChanges();
        ASSERT_EQ(Engine::SceneManager::GetActiveScene().name(), "map01");
        watch.RememberOpen(*scenes->cloudAnimationController.Get());
        user = UserOf(*coordinator);
        save->MapSavedData()->SetData("Marker", int32_t{11});
        journal.clear();
    }

    void RunChanges(int maxFrames = 1200) {
        for (int frame = 0; frame < maxFrames && scenes->IsChanging(); ++frame) {
            StepFrames(1);
        }
        ASSERT_FALSE(scenes->IsChanging()) << "the map changes did not end";
    }

    // Flushes what reached the backend since the last note, then notes `entry`.
    void Note(std::string entry) {
        const std::vector<std::string>& delivered = _transport->Delivered();
        for (; _seen < delivered.size(); ++_seen) {
            journal.push_back("op:" + delivered[_seen]);
        }
        journal.push_back(std::move(entry));
    }

    // The backend's copy of the map document `mapId`, as JSON text ("" when none is stored).
    std::string StoredMapDocument(const std::string& mapId) const {
        const auto stored = _server->Storage().Get(user, QuorVella::SaveSystem::MapCollection, mapId);
        return stored.has_value() ? stored->Value : std::string();
    }

    std::shared_ptr<SceneSystem>           scenes;
    std::shared_ptr<QuorVella::SaveSystem> save;
    std::string                            user;
    std::vector<std::string>               journal;
    TransitionWatch                        watch;
    size_t                                 _seen = 0;
    Engine::ScopedSignalConnection         _loads;
};

TEST_F(SceneHooksTest, ChangeByIdSavesTheMapLeftUnderTheClosedTransitionThenLoadsTheMapEntered) {
    ASSERT_NO_FATAL_FAILURE(StartOnMap());
    Engine::Task<void> change = scenes->SceneLoad(std::optional<std::string>("map03"));
    TestSupport::Await(change);
    RunChanges();

    ExpectInOrder(journal, {"covered", "op:storage_write", "LastActiveScene=map03",
                            "read:Map_Saved_Datamap03", "load:map03", "uncovered"});
    EXPECT_EQ(CountOf(journal, "LastActiveScene="), 1u);
    EXPECT_EQ(CountOf(journal, "load:"), 1u);
    // The save went to the map that was left, the load to the one entered.
    EXPECT_NE(StoredMapDocument("map01").find("\"Marker\":11"), std::string::npos)
        << StoredMapDocument("map01");
    std::optional<QuorVella::SaveValue> marker;
    EXPECT_FALSE(save->MapSavedData()->GetData("Marker", marker));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(SceneSystem::LastActiveSceneKey), "map03");
    EXPECT_EQ(scenes->LastMap(), "map01");
    EXPECT_FALSE(save->IsSceneLoading());
    watch.ExpectOpen(*scenes->cloudAnimationController.Get());
}

TEST_F(SceneHooksTest, ChangeByNumberSavesAndLoadsBeforeTheTransitionCloses) {
    ASSERT_NO_FATAL_FAILURE(StartOnMap());
    scenes->SceneLoad(5);
    RunChanges();

    ExpectInOrder(journal, {"op:storage_write", "LastActiveScene=map05", "read:Map_Saved_Datamap05",
                            "covered", "load:map05", "uncovered"});
    EXPECT_NE(StoredMapDocument("map01").find("\"Marker\":11"), std::string::npos)
        << StoredMapDocument("map01");
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map5);
    watch.ExpectOpen(*scenes->cloudAnimationController.Get());
}

TEST_F(SceneHooksTest, PrestigeChangeResetsTheMapBetweenItsTwoLoads) {
    ASSERT_NO_FATAL_FAILURE(StartOnMap());
    scenes->SceneLoadPrestigeIncrease("map01", 1);
    RunChanges();

    ExpectInOrder(journal, {"covered", "load:map01", "load:map01", "uncovered"});
    EXPECT_EQ(CountOf(journal, "load:"), 2u);
    EXPECT_EQ(save->MapSavedData()->GetInt("PrestigeLevel", -1), 1);
    // The second load built the centre with the new prestige level.
    const auto* const levels = General::GameManager::Instance()->GetSystem<QuorVella::CenterLevelManager>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->PrestigeLevel(), 1);
    watch.ExpectOpen(*scenes->cloudAnimationController.Get());
}

struct FailedSaveCase {
    const char* name;
    enum { ById, ByNumber, Prestige } how;
    std::vector<std::string> transition;  // what the transition did
};

void PrintTo(const FailedSaveCase& test, std::ostream* out) {
    *out << test.name;
}

class FailedSaveTest : public SceneHooksTest, public ::testing::WithParamInterface<FailedSaveCase> {};

// The backend cannot be reached, so the save of the map that is left fails.
TEST_P(FailedSaveTest, KeepsTheMapAndLeavesTheTransitionOpen) {
    const FailedSaveCase& test = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartOnMap());
    _transport->SetOffline(true);
    Engine::Task<void> byId;
    switch (test.how) {
    case FailedSaveCase::ById:
        byId = scenes->SceneLoad(std::optional<std::string>("map03"));
        break;
    case FailedSaveCase::ByNumber:
        scenes->SceneLoad(3);
        break;
    case FailedSaveCase::Prestige:
        scenes->SceneLoadPrestigeIncrease("map03", 2);
        break;
    }
    RunChanges();
    StepFrames(90);  // past the background's fade

    std::vector<std::string> transition;
    for (const std::string& entry : journal) {
        if (entry == "covered" || entry == "uncovered") {
            transition.push_back(entry);
        }
    }
    EXPECT_EQ(transition, test.transition);
    EXPECT_EQ(CountOf(journal, "load:"), 0u);
    EXPECT_EQ(CountOf(journal, "LastActiveScene="), 0u);
    EXPECT_EQ(scenes->CurrentMap(), Maps::Map1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map01");
    watch.ExpectOpen(*scenes->cloudAnimationController.Get());
    // The error reaches the caller of the change by id, the engine log otherwise.
    if (test.how == FailedSaveCase::ById) {
        ASSERT_TRUE(byId.IsCompleted());
        EXPECT_TRUE(byId.IsFaulted());
    } else {
        EXPECT_GT(_log.Count(Engine::LogLevel::Exception), 0u);
    }

    // Nothing is left locked: once the backend is back, the change goes through.
    _transport->SetOffline(false);
    journal.clear();
    Engine::Task<void> retry = scenes->SceneLoad(std::optional<std::string>("map03"));
    TestSupport::Await(retry);
    RunChanges();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map03");
    EXPECT_NE(StoredMapDocument("map01").find("\"Marker\":11"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSaveTest,
    ::testing::Values(FailedSaveCase{"ById", FailedSaveCase::ById, {"covered", "uncovered"}},
                      // This variant saves before it closes the transition.
                      FailedSaveCase{"ByNumber", FailedSaveCase::ByNumber, {}},
                      FailedSaveCase{"Prestige", FailedSaveCase::Prestige, {"covered", "uncovered"}}),
    [](const ::testing::TestParamInfo<FailedSaveCase>& info) { return std::string(info.param.name); });

}  // namespace

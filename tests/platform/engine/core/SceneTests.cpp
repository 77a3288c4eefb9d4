/*
 * Writes small scenes and prefabs as JSON into the fixture's content folder, loads or instantiates
 * them, and checks the resulting objects or the wording of the error. The components declared
 * first exist for this: their Reflect methods name the fields, and the same method serves reading
 * and writing. LoadSceneNow finishes inside the call, while asynchronous loads, unloads and
 * delayed destruction need StepFrames before their effect can be checked. Content that is refused
 * must leave no objects behind, so most of those tests count what remains. The clone tests hold
 * Instantiate to the same rules as the scene form.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A plain struct, not a component. Its own Reflect lets it be the element of a reflected list, and
// errors inside it carry the index, as in 'Settings.waves[1].count'.
struct Wave {
    int32_t     count = 0;
    std::string kind;
    void        Reflect(Fields& fields) {
               fields.Field("count", count);
               fields.Field("kind", kind);
    }
};

// Stored in scenes as its number, so "mood": 1 reads as Angry.
enum class Mood { Calm = 0, Angry = 1 };

// A component with one field of each serialised kind.
class Settings : public Behaviour {
    ENGINE_COMPONENT("Settings")
public:
    int32_t           speed = 1;
    // Wider than speed so that a scene can hold 9000000000, which does not fit 32 bits.
    int64_t           cash = 0;
    float             ratio = 0;
    bool              flag = false;
    std::string       title;
    glm::vec3         offset{0};
    Mood              mood = Mood::Calm;
    std::vector<Wave> waves;
    // The three references differ in what the path leads to: a transform, a component of this type
    // on another object, or the object itself. Being handles, they do not keep their targets
    // alive.
    Ref<Transform>    target;
    Ref<Settings>     peer;
    Ref<GameObject>   marker;
    // Not reflected, so it is not read from a scene; Awake sets it as evidence of the loading
    // order.
    bool              peerSeenInAwake = false;

    // Called for loading and for saving alike; which way the values flow depends on the Fields
    // object. A member left out here would be lost in scenes, dumps and clones.
    void Reflect(Fields& fields) override {
        fields.Field("speed", speed);
        fields.Field("cash", cash);
        fields.Field("ratio", ratio);
        fields.Field("flag", flag);
        fields.Field("title", title);
        fields.Field("offset", offset);
        fields.Field("mood", mood);
        fields.Field("waves", waves);
        fields.Field("target", target);
        fields.Field("peer", peer);
        fields.Field("marker", marker);
    }
    // True only if the reference had already been resolved when this component woke.
    void Awake() override { peerSeenInAwake = static_cast<bool>(peer); }
};
ENGINE_REGISTER_COMPONENT(Settings);

// Fields with domains: a radius, a count of steps and a mood.
class Ranged : public Behaviour {
    ENGINE_COMPONENT("Ranged")
public:
    float   radius = 1;
    int32_t steps = 1;
    Mood    mood = Mood::Calm;
    void    Reflect(Fields& fields) override {
        // The pair is the accepted range. An upper end at the type's maximum is left out of the
        // message, which then says "0 or more"; the mood's range has two real ends and reads "from
        // 0 to 1".
        fields.Field("radius", radius, {0.0f, FLT_MAX});
        fields.Field("steps", steps, {1, INT32_MAX});
        fields.Field("mood", mood, {Mood::Calm, Mood::Angry});
    }
};
ENGINE_REGISTER_COMPONENT(Ranged);

// Saves what it never loads, and one member twice: what a clone of it reads shows the scene form's
// rules for those (the later value kept, the unread member warned about).
class SavesMoreThanItLoads : public Behaviour {
    ENGINE_COMPONENT("SavesMoreThanItLoads")
public:
    int32_t level = 0;
    void    Reflect(Fields& fields) override {
        // Taken only while saving. It writes level as -1 and an extra member, and the common call
        // below then writes level a second time with the real value. A reader that kept the first
        // value would return -1.
        if (!fields.IsLoading()) {
               int32_t first = -1;
               int32_t extra = 4;
               fields.Field("level", first);
               fields.Field("extra", extra);
        }
        fields.Field("level", level);
    }
};
ENGINE_REGISTER_COMPONENT(SavesMoreThanItLoads);

// Instantiates its prefab as it wakes; given its own prefab, it would do so for ever.
class Spawner : public Behaviour {
    ENGINE_COMPONENT("Spawner")
public:
    std::shared_ptr<Prefab> prefab;
    // The field holds a prefab's name in the file and a loaded prefab in memory.
    void Reflect(Fields& fields) override { PrefabField(fields, "prefab", prefab, "Spawner"); }
    void Awake() override {
        // Without the field the pointer stays null and the component does nothing as it wakes.
        if (prefab) {
            // The new object wakes inside this call, so a prefab containing its own spawner nests
            // one instantiation in another.
            Instantiate(*prefab);
        }
    }
};
ENGINE_REGISTER_COMPONENT(Spawner);

// Throws as it starts.
class FailsToStart : public Behaviour {
    ENGINE_COMPONENT("FailsToStart")
public:
    // Start belongs to the first frame and not to loading, so the failure appears only once a
    // frame is stepped.
    void Start() override { throw InvalidOperationException("no target to follow"); }
};
ENGINE_REGISTER_COMPONENT(FailsToStart);

class SceneTest : public TestSupport::EngineFixture {};

// Root refers to Other, which comes later in the text, so references cannot be resolved while the
// objects are still being read in order. Other is inactive and its component disabled, which must
// not keep it from being a target.
const char* kScene = R"({
  "objects": [
    {"name": "Root", "tag": "Respawn", "layer": 3,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Settings", "fields": {
        "speed": 5, "cash": 9000000000, "ratio": 0.5, "flag": true, "title": "hello",
        "offset": [1, 0, -1], "mood": 1,
        "waves": [{"count": 3, "kind": "normal"}, {"count": 1, "kind": "rich"}],
        "target": {"ref": "Root/Child"},
        "peer": {"ref": "Other", "component": "Settings"},
        "marker": {"ref": "Other"}}}],
     "children": [{"name": "Child", "transform": {"position": [0, 0, 1]}}]},
    {"name": "Other", "active": false, "components": [{"type": "Settings", "enabled": false}]}
  ]
})";

TEST_F(SceneTest, LoadsObjectsFieldsAndReferencesBeforeAwake) {
    WriteContent("scenes/level.json", kScene);
    Scene scene = SceneManager::LoadSceneNow("level");
    ASSERT_TRUE(scene.isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);
    auto roots = scene.GetRootGameObjects();
    // Stops the test here if the count is wrong, since the code below indexes both roots.
    ASSERT_EQ(roots.size(), 2u);
    GameObject* root = roots[0];
    EXPECT_EQ(root->tag(), "Respawn");
    EXPECT_EQ(root->layer(), 3);
    auto* settings = root->GetComponent<Settings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->speed, 5);
    // Passes only if the number went through all 64 bits; cut to 32 bits it would come out
    // different.
    EXPECT_EQ(settings->cash, 9000000000LL);
    EXPECT_FLOAT_EQ(settings->ratio, 0.5f);
    EXPECT_TRUE(settings->flag);
    EXPECT_EQ(settings->title, "hello");
    EXPECT_EQ(settings->mood, Mood::Angry);
    ASSERT_EQ(settings->waves.size(), 2u);
    EXPECT_EQ(settings->waves[1].kind, "rich");
    EXPECT_EQ(settings->target.Get(), root->transform()->Find("Child"));
    EXPECT_EQ(settings->marker.Get(), roots[1]);
    // The peer sits on an inactive object further down the file, yet it was already bound when
    // Root's component woke.
    EXPECT_TRUE(settings->peerSeenInAwake);
    EXPECT_FALSE(roots[1]->GetComponent<Settings>()->enabled());
    // The child's world position follows the root's rotation: local +Z becomes world +X.
    glm::vec3 child = settings->target->position();
    // Turned by 90 degrees about Y, the local (0, 0, 1) becomes (1, 0, 0); adding the root's
    // position (1, 2, 3) gives (2, 2, 3). The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(child.x, 2, 1e-5);
    EXPECT_NEAR(child.y, 2, 1e-5);
    EXPECT_NEAR(child.z, 3, 1e-5);
}

// One row of the table below. The name becomes part of the generated test's name, so it has to be
// unique and made of letters, digits or underscores.
struct MalformedCase {
    const char* name;
    const char* scene;
    const char* expected;  // the message must contain this
};

// Takes the content folder and engine set-up from SceneTest and adds the parameter, so each row
// runs as a test of its own in a fresh fixture.
class MalformedSceneTest : public SceneTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSceneTest, FailsNamingFileObjectAndField) {
    WriteContent("scenes/bad.json", GetParam().scene);
    try {
        SceneManager::LoadSceneNow("bad");
        FAIL() << "expected a ContentException";
    } catch (const ContentException& error) {
        // Looks for a part of the message, so a row can leave out the beginning where only the
        // field and the reason matter.
        EXPECT_NE(std::string(error.what()).find(GetParam().expected), std::string::npos) << error.what();
    }
    // Nothing of the failed load is left behind.
    EXPECT_TRUE(AllGameObjects().empty());
}

// The numeric rows sit at different limits. 1e999 exceeds a double, so the parser itself rejects
// it; 1e308 is a valid double but too large for a float. 4294967296 is 2 to the 32nd, one more
// than 32 bits can hold, and 18446744073709551615 is 2 to the 64th less one, too large for a
// signed 64-bit field. An object whose name is not known yet appears as '?' in its path.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSceneTest,
    ::testing::Values(
        MalformedCase{
            "WrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"speed": "fast"}}]}]})",
            "bad.json: object 'A': field 'Settings.speed': expected a whole number"},
        MalformedCase{
            "UnknownComponent",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "bad.json: object 'A/B': field 'components[0]': unknown component type 'Nope'"},
        MalformedCase{
            "NestedListField",
            R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"waves": [{"count": 1}, {"count": true}]}}]}]})",
            "field 'Settings.waves[1].count': expected a whole number"},
        MalformedCase{
            "MissingReference",
            R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"target": {"ref": "A/Ghost"}}}]}]})",
            "object 'A': field 'Settings.target': no object at 'A/Ghost'"},
        MalformedCase{"NotJson", R"({"objects": [)", "bad.json: not valid JSON"},
        MalformedCase{
            "NumberBeyondADouble",
            R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"ratio": 1e999}}]}]})",
            "bad.json: not valid JSON"},
        MalformedCase{
            "WholeNumberBeyond64Bits",
            R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"cash": 18446744073709551615}}]}]})",
            "bad.json: object 'A': field 'Settings.cash': expected a whole number that fits 64 bits"},
        MalformedCase{
            "WholeNumberBeyond32Bits",
            R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"speed": 4294967296}}]}]})",
            "bad.json: object 'A': field 'Settings.speed': expected a whole number that fits 32 bits"},
        MalformedCase{"NoObjects", R"({"things": []})", "bad.json: a scene needs an \"objects\" list"},
        MalformedCase{
            "FloatBeyondAFloat",
            R"({"objects": [{"name": "A", "components": [{"type": "Ranged", "fields": {"radius": 1e308}}]}]})",
            "bad.json: object 'A': field 'Ranged.radius': expected a number that fits a float"},
        MalformedCase{
            "NegativeRadius",
            R"({"objects": [{"name": "A", "components": [{"type": "Ranged", "fields": {"radius": -0.5}}]}]})",
            "bad.json: object 'A': field 'Ranged.radius': expected a number of 0 or more"},
        MalformedCase{
            "CountBelowItsDomain",
            R"({"objects": [{"name": "A", "components": [{"type": "Ranged", "fields": {"steps": -1000000000}}]}]})",
            "bad.json: object 'A': field 'Ranged.steps': expected a whole number of 1 or more"},
        MalformedCase{
            "EnumeratorThatDoesNotExist",
            R"({"objects": [{"name": "A", "components": [{"type": "Ranged", "fields": {"mood": 7}}]}]})",
            "bad.json: object 'A': field 'Ranged.mood': expected a whole number from 0 to 1"},
        MalformedCase{"NameThatIsNoText", R"({"objects": [{"name": 5}]})",
                      "bad.json: object '/?': field 'name': expected a text"},
        MalformedCase{"MissingPrefab",
                      R"({"objects": [{"name": "A", "children": [{"prefab": "Systems/Nothing"}]}]})",
                      "bad.json: object 'A/?': field 'prefab': no prefab 'Systems/Nothing' in the content"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, ABuildListThatIsNotAListOfNamesIsLoggedNamingItsField) {
    // Three kinds of mistake: the list is no list, one entry is no name, and the outermost value
    // is no object. The second must report the index of the bad entry.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"scenes": 5})", "build.json: field 'scenes': expected a list of scene names, got '5'"},
        {R"({"scenes": ["one", 7]})", "build.json: field 'scenes[1]': expected a scene name, got '7'"},
        {R"(["one"])", "build.json: expected {\"scenes\": [scene names]}"},
    };
    for (const auto& [text, expected] : cases) {
        WriteContent("scenes/build.json", text);
        Application::SetContentPath("");  // the list is read again for the next folder
        SceneManager::sceneCountInBuildSettings();
        // Going back to the fixture's folder makes the next query read the file just written
        // instead of reusing the previous case's result.
        Application::SetContentPath(_content.string());
        // Begins only after the query under the other path, so the messages checked are those of
        // the query that follows.
        const LogCapture log;
        // One bad entry voids the whole list: in the second case "one" is a proper name, yet the
        // count is 0 and not 1.
        EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, expected)) << text;
    }
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsDontDestroyOnLoadObjects) {
    WriteContent("scenes/one.json", R"({"objects": [{"name": "InOne"}]})");
    WriteContent("scenes/two.json", R"({"objects": [{"name": "InTwo"}]})");
    // The order in this list gives the build indices: "one" is 0 and "two" is 1.
    WriteContent("scenes/build.json", R"({"scenes": ["one", "two"]})");
    std::vector<std::string> loaded;
    std::vector<std::string> unloaded;
    // The handlers write to local vectors, so both must be unsubscribed before the test returns.
    auto l = SceneManager::sceneLoaded.Subscribe([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    auto u = SceneManager::sceneUnloaded.Subscribe([&](Scene s) { unloaded.push_back(s.name()); });

    auto op = SceneManager::LoadSceneAsync(0);
    EXPECT_FALSE(op->isDone());
    StepFrames(1);
    // After the first frame the content is loaded but the scene is not active yet, which is
    // reported as 0.9. The second frame activates it.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    GameObject* keeper = GameObject::Create("Keeper");
    // Must come before the next single load, which would otherwise destroy the keeper together
    // with scene "one".
    DontDestroyOnLoad(keeper);
    Ref<GameObject> inOne(GameObject::Find("InOne"));
    SceneManager::LoadScene("two");
    // LoadScene takes two frames here, just like the asynchronous form above; nothing is replaced
    // inside the call.
    StepFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "two");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_FALSE(inOne);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"one", "two"}));
    // "Untitled" is the scene that existed before the first load. It counts as unloaded like any
    // other when "one" replaces it.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Untitled", "one"}));
    SceneManager::sceneLoaded.Unsubscribe(l);
    SceneManager::sceneUnloaded.Unsubscribe(u);
}

// A scene file loaded again is built from the parse kept the first time, unless its text changed
// in between; either way the objects are new ones built from what the file holds now.
TEST_F(SceneTest, ASceneLoadedAgainIsBuiltFromWhatItsFileHoldsNow) {
    WriteContent("scenes/again.json", R"({"objects": [{"name": "First", "children": [{"name": "Inner"}]}]})");
    const Scene     first = SceneManager::LoadSceneNow("again", LoadSceneMode::Single);
    // A handle to the first build's object. It has to go dead even though the second build makes
    // an object with the same path.
    Ref<GameObject> built(GameObject::Find("First/Inner"));
    ASSERT_TRUE(built);
    SceneManager::LoadSceneNow("again", LoadSceneMode::Single);
    StepFrames(1);
    EXPECT_FALSE(built);
    // Same path, new object: together with the dead handle above this shows that a kept parse
    // yields fresh objects and not the old ones.
    EXPECT_NE(GameObject::Find("First/Inner"), nullptr);
    WriteContent("scenes/again.json", R"({"objects": [{"name": "Second"}]})");
    SceneManager::LoadSceneNow("again", LoadSceneMode::Single);
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    // Two loads of the same name are still different scenes, so a Scene value from an earlier load
    // does not compare equal to the later one.
    EXPECT_NE(SceneManager::GetActiveScene(), first);
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
    WriteContent("scenes/extra.json", R"({"objects": [{"name": "Extra"}]})");
    const Scene first = SceneManager::GetActiveScene();
    auto        op = SceneManager::LoadSceneAsync("extra", LoadSceneMode::Additive);
    // Holds the load just before activation. Three frames are more than an unhindered load needs,
    // so not being done afterwards is due to this flag.
    op->allowSceneActivation = false;
    StepFrames(3);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    // The content was ready already, so a single frame is enough once activation is allowed.
    StepFrames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load leaves the active scene as it was; only the count goes up.
    EXPECT_EQ(SceneManager::GetActiveScene(), first);
    SceneManager::UnloadSceneAsync("extra");
    StepFrames(1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("Extra"), nullptr);
}

// Roots that leave (destroyed at once or at the frame's end, parented) make holes that are closed
// later; every walk of the roots sees the survivors in the order they became roots.
TEST_F(SceneTest, RootsKeepTheirOrderAsManyLeaveAndReturn) {
    enum class Fate { Stays, Destroyed, DestroyedLater, Parented, ParentedAndBack };
    // The first matching test decides. For instance 3 is destroyed, 4 is parented (4 % 6 is 4), 10
    // is parented and comes back (also divisible by 5), 7 is destroyed later and 1 stays. 28 would
    // match both the parenting and the multiple of 7, and the earlier test makes it parented.
    const auto fate = [](size_t i) {
        if (i == 0) {
            return Fate::Stays;  // the parent of the others
        }
        if (i % 3 == 0) {
            return Fate::Destroyed;
        }
        if (i % 6 == 4) {
            return i % 5 == 0 ? Fate::ParentedAndBack : Fate::Parented;
        }
        return i % 7 == 0 ? Fate::DestroyedLater : Fate::Stays;
    };
    const Scene              scene = SceneManager::GetActiveScene();
    // Begins with the roots the scene already has, so the expected order holds whatever the
    // fixture put there.
    std::vector<GameObject*> expected = scene.GetRootGameObjects();
    std::vector<GameObject*> made;
    for (int i = 0; i < 300; ++i) {
        made.push_back(GameObject::Create(fmt::format("Root{}", i)));
    }
    // Counts the roots that are gone at once. Objects under delayed destruction are not added,
    // because they stay roots until the frame ends.
    size_t leaving = 0;
    for (size_t i = 0; i < made.size(); ++i) {
        switch (fate(i)) {
        case Fate::Destroyed:
            DestroyImmediate(made[i]);
            ++leaving;
            break;
        case Fate::DestroyedLater:
            Destroy(made[i]);
            break;
        case Fate::Parented:
        case Fate::ParentedAndBack:
            // A child is no longer a root, so parenting leaves a hole in the list just as
            // destruction does. The first object always stays, as the others depend on it being
            // alive.
            made[i]->transform()->SetParent(made[0]->transform());
            ++leaving;
            break;
        case Fate::Stays:
            break;
        }
    }
    // Checked while the holes are fresh: the count must leave them out even if the list has not
    // been closed up yet.
    EXPECT_EQ(scene.rootCount(), static_cast<int>(expected.size() + made.size() - leaving));
    StepFrames(1);
    std::vector<GameObject*> returned;
    // Some pointers in the vector now belong to destroyed objects. The fate is worked out from the
    // index again, and only objects that are still alive are dereferenced.
    for (size_t i = 0; i < made.size(); ++i) {
        if (fate(i) == Fate::Stays) {
            expected.push_back(made[i]);
        } else if (fate(i) == Fate::ParentedAndBack) {
            made[i]->transform()->SetParent(nullptr);  // a root again, after the others
            // Kept apart because a returning root goes to the end and does not get its former
            // place back. They are appended below in the order they returned.
            returned.push_back(made[i]);
        }
    }
    // Guards the test itself: if the pattern of fates were changed so that none came back, the
    // order of returning roots would no longer be tested.
    ASSERT_FALSE(returned.empty());
    expected.insert(expected.end(), returned.begin(), returned.end());
    EXPECT_EQ(scene.GetRootGameObjects(), expected);
    EXPECT_EQ(scene.rootCount(), static_cast<int>(expected.size()));
    // A new root must go behind those that returned, which shows that the end of the list is still
    // right after the holes were closed.
    expected.push_back(GameObject::Create("Last"));
    EXPECT_EQ(scene.GetRootGameObjects(), expected);
}

TEST_F(SceneTest, RootsMoveBetweenScenesAndAMergeEmptiesAndUnloadsTheSource) {
    WriteContent("scenes/extra.json", R"({"objects": [{"name": "Extra", "children": [{"name": "Inner"}]},
        {"name": "Second", "active": false}]})");
    const Scene       main = SceneManager::GetActiveScene();
    // Taken before anything moves, so the final count can be stated as a difference.
    const size_t      mainRoots = main.GetRootGameObjects().size();
    const Scene       extra = SceneManager::LoadSceneNow("extra", LoadSceneMode::Additive);
    GameObject* const moved = GameObject::Find("Extra");
    ASSERT_NE(moved, nullptr);
    // A position other than the origin, so that a move which reset the transform would be noticed.
    moved->transform()->set_position(glm::vec3(1, 2, 3));

    SceneManager::MoveGameObjectToScene(moved, main);
    EXPECT_EQ(moved->scene(), main);
    // Only the root is passed to the move; its children have to change scene with it.
    EXPECT_EQ(moved->transform()->GetChild(0)->gameObject()->scene(), main);
    EXPECT_EQ(moved->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(extra.GetRootGameObjects().size(), 1u);
    // The object is a child, and only roots can be moved to another scene by themselves.
    EXPECT_THROW(SceneManager::MoveGameObjectToScene(moved->transform()->GetChild(0)->gameObject(), extra),
                 ArgumentException);
    EXPECT_THROW(SceneManager::MergeScenes(main, main), ArgumentException);

    // Makes the source of the merge the active scene, so the test covers the case where the active
    // scene disappears and the destination must take over.
    SceneManager::SetActiveScene(extra);
    SceneManager::MergeScenes(extra, main);
    EXPECT_FALSE(extra.isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), main);
    const std::vector<GameObject*> roots = main.GetRootGameObjects();
    // Two more than at the start: "Extra" was moved by hand and "Second" came with the merge,
    // which places it last.
    ASSERT_EQ(roots.size(), mainRoots + 2);
    EXPECT_EQ(roots.back()->name(), "Second");
    // The merge must not activate what it moves; the object was loaded inactive and stays so.
    EXPECT_FALSE(roots.back()->activeSelf());
    // The merge has unloaded this scene, so it can no longer be a destination.
    EXPECT_THROW(SceneManager::MoveGameObjectToScene(moved, extra), ArgumentException);
}

TEST_F(SceneTest, UnknownSceneFailsTheOperationWithALoggedError) {
    LogCapture capture;
    auto       op = SceneManager::LoadSceneAsync("missing");
    StepFrames(2);
    // A failed load is done as well, so code that waits on isDone alone ends its wait but must ask
    // failed() to learn the outcome.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(capture.Contains("Scene 'missing' couldn't be loaded"));
}

TEST_F(SceneTest, InstantiateClonesHierarchyAndRemapsInnerReferences) {
    GameObject* original = GameObject::Create("Machine");
    GameObject* child = GameObject::Create("Seat", original->transform());
    GameObject* outside = GameObject::Create("Outside");
    auto*       settings = original->AddComponent<Settings>();
    settings->speed = 7;
    // Points inside the hierarchy being cloned, so the copy has to point at its own child. The
    // marker below points outside and has to keep its target.
    settings->target = child->transform();
    settings->marker = outside;
    settings->waves = {{2, "x"}};
    original->transform()->set_position({5, 0, 0});

    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation. The position and rotation
    // given here replace the original's.
    GameObject* clone = Instantiate(original, glm::vec3(0, 0, 9), glm::quat(1, 0, 0, 0));
    auto*       copy = clone->GetComponent<Settings>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, settings);
    EXPECT_EQ(clone->name(), "Machine(Clone)");
    EXPECT_EQ(copy->speed, 7);
    EXPECT_EQ(copy->waves.size(), 1u);
    // Compared with the clone's child; the original's child would mean that the reference was
    // copied without being remapped.
    EXPECT_EQ(copy->target.Get(), clone->transform()->GetChild(0));
    EXPECT_EQ(copy->marker.Get(), outside);
    EXPECT_FLOAT_EQ(clone->transform()->position().z, 9);

    // Given a component, Instantiate clones the whole object that carries it and returns the
    // matching component of the copy, here placed under a parent.
    Settings* direct = Instantiate(settings, original->transform());
    EXPECT_EQ(direct->gameObject()->transform()->parent(), original->transform());
    // The copied local position stays 5 and is now relative to the new parent. It is not adjusted
    // to keep the world position.
    EXPECT_FLOAT_EQ(direct->gameObject()->transform()->localPosition().x, 5);
}

TEST_F(SceneTest, PrefabsInstantiateWithRelativeReferences) {
    WriteContent("prefabs/Token.json", R"({"name": "Token", "components": [{"type": "Settings",
        "fields": {"target": {"ref": "Glow"}, "marker": {"ref": ""}}}], "children": [{"name": "Glow"}]})");
    auto prefab = Prefab::Load("Token");
    ASSERT_NE(prefab, nullptr);
    GameObject* a = Instantiate(*prefab);
    // A second instance of the same prefab, so that a reference bound to the other instance, or to
    // the prefab's shared data, would show.
    GameObject* b = Instantiate(*prefab);
    EXPECT_EQ(a->GetComponent<Settings>()->target.Get(), a->transform()->GetChild(0));
    EXPECT_EQ(b->GetComponent<Settings>()->marker.Get(), b);
    EXPECT_EQ(Prefab::Load("NoSuchPrefab"), nullptr);
    // A name that climbs out of the prefab folder is an error in the argument, unlike a name that
    // is merely unknown, which gives null.
    EXPECT_THROW(Prefab::Load("../escape"), ArgumentException);
}

TEST_F(SceneTest, ASceneObjectCanBeAPrefabInstanceWithItsOwnNameAndPlace) {
    // References inside a prefab are read below each instance's root, whatever the instance is
    // called and wherever it sits in the scene.
    WriteContent("prefabs/Systems/Speeder.json", R"({"name": "Speeder", "active": false, "components": [
        {"type": "Settings", "fields": {"speed": 7, "peer": {"ref": "", "component": "Settings"},
         "target": {"ref": "Glow"}}}], "children": [{"name": "Glow"}]})");
    // The first entry overrides the prefab's name, active flag and position; the second gives
    // nothing but the prefab. Comparing the two shows which values come from where.
    WriteContent("scenes/hosted.json", R"({"objects": [{"name": "Host", "children": [
        {"prefab": "Systems/Speeder", "name": "Fast", "active": true, "transform": {"position": [1, 2, 3]}},
        {"prefab": "Systems/Speeder"}]}]})");
    SceneManager::LoadSceneNow("hosted");
    GameObject* const host = GameObject::Find("Host");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->transform()->childCount(), 2);
    GameObject* const fast = host->transform()->GetChild(0)->gameObject();
    GameObject* const plain = host->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(fast->name(), "Fast");
    EXPECT_TRUE(fast->activeSelf());
    EXPECT_EQ(fast->transform()->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(fast->GetComponent<Settings>()->speed, 7);
    // Each instance's component refers to itself. Were the path read from the scene's top, or by
    // the prefab's own name, the renamed instance could not resolve it.
    EXPECT_EQ(fast->GetComponent<Settings>()->peer.Get(), fast->GetComponent<Settings>());
    EXPECT_EQ(fast->GetComponent<Settings>()->target.Get(), fast->transform()->GetChild(0));
    EXPECT_EQ(plain->name(), "Speeder");
    // Nothing in the scene overrides the flag here, so the prefab's own "active": false applies.
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(plain->GetComponent<Settings>()->peer.Get(), plain->GetComponent<Settings>());
    EXPECT_EQ(plain->GetComponent<Settings>()->target.Get(), plain->transform()->GetChild(0));
}

TEST_F(SceneTest, APrefabThatIncludesItselfIsRefusedNamingTheFilesOfTheCycle) {
    WriteContent("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
    WriteContent("prefabs/Outer.json", R"({"name": "Outer", "children": [{"prefab": "Inner"}]})");
    WriteContent("prefabs/Inner.json", R"({"name": "Inner", "children": [{"name": "Deep", "children": [
        {"prefab": "Outer"}]}]})");
    WriteContent("scenes/cycle.json",
                 R"({"objects": [{"name": "Host", "children": [{"prefab": "Outer"}]}]})");
    // Returns the error's text, or "no error" when the build succeeds, so that a comparison
    // reports what happened in either case.
    const auto refusal = [](const std::function<void()>& build) {
        try {
            build();
        } catch (const ContentException& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // The shortest cycle: a file that names itself. The inner object's name is not known when it
    // is refused, hence 'Loop/?'.
    EXPECT_EQ(
        refusal([] { Instantiate(*Prefab::Load("Loop")); }),
        "Loop.json: object 'Loop/?': field 'prefab': the prefab includes itself: 'Loop.json' > 'Loop.json'");
    // The path runs through the objects built so far: Host, Outer, Inner, Deep. The list of files
    // starts where the cycle does, at 'Outer.json', so the scene file that led there is not part
    // of it.
    EXPECT_EQ(refusal([] { SceneManager::LoadSceneNow("cycle"); }),
              "cycle.json: object 'Host/Outer/Inner/Deep/?': field 'prefab': the prefab includes itself: "
              "'Outer.json' > 'Inner.json' > 'Outer.json'");
    EXPECT_TRUE(AllGameObjects().empty());
    // The same prefab twice side by side is no cycle.
    WriteContent("prefabs/Pair.json",
                 R"({"name": "Pair", "children": [{"prefab": "Inner2"}, {"prefab": "Inner2"}]})");
    WriteContent("prefabs/Inner2.json", R"({"name": "Inner2"})");
    // Including a file again is fine once its earlier use has ended; only a file that is still
    // being built further up counts as a cycle.
    EXPECT_EQ(Instantiate(*Prefab::Load("Pair"))->transform()->childCount(), 2);
}

TEST_F(SceneTest, ObjectsNestedPastTheBoundAreRefused) {
    // Each prefab nests the next, no file repeats, and each file is shallow.
    for (int i = 0; i < 200; ++i) {
        // Level0 includes Level1 and so on up to Level199, which includes Level200. The doubled
        // braces are fmt's way of writing a single one.
        WriteContent(fmt::format("prefabs/Level{}.json", i),
                     fmt::format(R"({{"name": "L{}", "children": [{{"prefab": "Level{}"}}]}})", i, i + 1));
    }
    // Ends the chain with an existing file, so the depth is the only reason for refusal. The chain
    // would be 201 objects deep, past the bound of 128.
    WriteContent("prefabs/Level200.json", R"({"name": "Bottom"})");
    try {
        Instantiate(*Prefab::Load("Level0"));
        FAIL() << "expected a ContentException";
    } catch (const ContentException& error) {
        EXPECT_NE(std::string(error.what()).find("objects nest deeper than 128"), std::string::npos)
            << std::string(error.what()).substr(0, 200);
    }
    // The levels built before the bound was reached have to be removed again.
    EXPECT_TRUE(AllGameObjects().empty());
}

TEST_F(SceneTest, AnObjectThatInstantiatesItselfAsItWakesStopsAtTheBoundAndFailsToStart) {
    WriteContent("prefabs/Spawn.json",
                 R"({"name": "Spawn", "components": [{"type": "Spawner", "fields": {"prefab": "Spawn"}}]})");
    // Throws nothing to this caller: the refusal occurs inside an Awake far down, where it is
    // caught and recorded as a start failure.
    Instantiate(*Prefab::Load("Spawn"));
    // Each waking object creates the next until 32 instantiations are nested; the next one is
    // refused. The objects made up to then are kept, unlike those of a failed load.
    EXPECT_EQ(AllGameObjects().size(), 32u);
    // One failure, not 32: only the innermost Awake throws, and the calls around it return
    // normally.
    ASSERT_EQ(Runtime::StartFailureCount(), 1u);
    EXPECT_NE(Runtime::StartFailures()[0].find(
                  "Spawner on 'Spawn(Clone)' (Awake): 'Spawn.json': instantiations nest "
                  "deeper than 32"),
              std::string::npos)
        << Runtime::StartFailures()[0];
}

TEST_F(SceneTest, AComponentThatThrowsAsItStartsIsRecordedWithItsObjectAndPhase) {
    WriteContent("scenes/start.json", R"({"objects": [{"name": "Root", "children": [
        {"name": "Follower", "components": [{"type": "FailsToStart"}]}]}]})");
    SceneManager::LoadSceneNow("start");
    // Loading has woken the objects, but Start waits for the first frame, so nothing has failed
    // yet.
    EXPECT_EQ(Runtime::StartFailureCount(), 0u);
    StepFrames(2);
    // Two frames have passed and there is one record, so a failed Start is not tried again in the
    // second frame.
    ASSERT_EQ(Runtime::StartFailureCount(), 1u);
    EXPECT_EQ(Runtime::StartFailures()[0], "FailsToStart on 'Root/Follower' (Start): no target to follow");
    // Clears the recorded failures along with the rest, so they do not leak into what runs next.
    Runtime::Reset();
    EXPECT_EQ(Runtime::StartFailureCount(), 0u);
}

TEST_F(SceneTest, DeepNestingAndLongValuesAreRefusedWithAShortMessage) {
    // Nesting past the readers' limit, and a long token the parser stops at: the message names
    // the file and quotes only the start of the token.
    const std::string deep =
        R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"title": )" +
        std::string(100000, '[') + std::string(100000, ']') + "}}]}]}";
    // Bare letters where a value is expected. The parser stops at a token of 5000 characters,
    // which a message quoting it in full would repeat.
    const std::string longToken = R"({"objects": [)" + std::string(5000, 'x') + "]}";
    for (const std::string& text : {deep, longToken}) {
        try {
            // Passes the text and a file name directly, with no file written; the name serves for
            // the messages.
            SceneLoader::LoadSceneText(text, "bad.json", SceneManager::GetActiveScene().handle());
            ADD_FAILURE() << "no error";
        } catch (const ContentException& error) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file's name and the reason.
            EXPECT_EQ(std::string(error.what()).rfind("bad.json: not valid JSON", 0), 0u) << error.what();
            EXPECT_LT(std::string(error.what()).size(), 300u) << error.what();
        }
    }
    EXPECT_TRUE(AllGameObjects().empty());
}

TEST_F(SceneTest, UnknownFieldsAreWarnedAboutNamingFileObjectAndField) {
    WriteContent("prefabs/Thing.json", R"({"name": "Thing", "colour": "red",
        "components": [{"type": "Settings", "fields": {"sped": 2, "waves": [{"count": 1, "knd": "x"}]}}]})");
    WriteContent("scenes/typos.json", R"({"objects": [
        {"name": "A", "childern": [], "transform": {"position": [0, 0, 0], "rotaton": [0, 0, 0]},
         "components": [{"type": "Settings", "enabeld": false,
                         "fields": {"speed": 3, "titel": "x", "target": {"ref": "A", "comp": "Transform"}}}]},
        {"prefab": "Thing", "name": "B", "tga": "x"}]})");
    // Opened before the load, since the warnings are given while the scene is being read.
    LogCapture log;
    SceneManager::LoadSceneNow("typos");
    std::vector<std::string> warnings;
    // Keeps the order in which the warnings were given, because the comparison below is for an
    // exact sequence and no extra warning may appear.
    for (const LogEntry& entry : log.Entries()) {
        if (entry.level == LogLevel::Warning) {
            warnings.push_back(entry.message);
        }
    }
    // Mistakes are reported object by object, the object's own keys first and then its components'
    // fields. Within a component, a nested value is reported as it is read and the component's own
    // leftovers follow, so 'target.comp' comes before 'titel'. Mistakes in the prefab carry the
    // scene's file name and the instance's name, 'B'.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "typos.json: object 'A': unknown field 'childern' is ignored",
                            "typos.json: object 'A': unknown field 'transform.rotaton' is ignored",
                            "typos.json: object 'A': unknown field 'components[0].enabeld' is ignored",
                            "typos.json: object 'A': unknown field 'Settings.target.comp' is ignored",
                            "typos.json: object 'A': unknown field 'Settings.titel' is ignored",
                            "typos.json: object 'B': unknown field 'tga' is ignored",
                            "typos.json: object 'B': unknown field 'colour' is ignored",
                            "typos.json: object 'B': unknown field 'Settings.waves[0].knd' is ignored",
                            "typos.json: object 'B': unknown field 'Settings.sped' is ignored",
                        }));
    // What was spelt right still reads.
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Settings>()->speed, 3);
}

// A clone is made from the original's objects without a text in between; what it holds must be what
// reading the original's scene form gives: the dump of the clone is the dump of the original.
TEST_F(SceneTest, ACloneHoldsWhatTheOriginalsSceneFormHolds) {
    WriteContent("scenes/level.json", kScene);
    const Scene scene = SceneManager::LoadSceneNow("level");
    const auto  roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    // Values chosen to reveal any loss: 0.1 has no exact binary form, and the others are very
    // small and very large. A passage through shortened decimals could change them.
    roots[0]->GetComponent<Settings>()->offset = {0.1f, -2.5e-8f, 3.0e7f};
    // A rotation is read back normalised, in both forms: this one is a unit quaternion exactly.
    roots[0]->transform()->set_localRotation(glm::quat(0, 0, 1, 0));
    for (GameObject* original : roots) {
        GameObject* const clone = Instantiate(original);
        std::string       dump = SceneLoader::Dump(clone);
        // Cloning adds "(Clone)", seven characters, to the name. The loop removes every occurrence
        // so that the two dumps can be equal in all other respects.
        for (size_t at = dump.find("(Clone)"); at != std::string::npos; at = dump.find("(Clone)")) {
            dump.erase(at, 7);
        }
        EXPECT_EQ(dump, SceneLoader::Dump(original));
        // Checked for the inactive root as well, whose clone must not come out active.
        EXPECT_EQ(clone->activeSelf(), original->activeSelf());
    }
    // The clones were added behind the two loaded roots in loop order: index 2 is the clone of
    // Root and index 3 that of Other.
    const GameObject* const clone = scene.GetRootGameObjects()[2];
    auto* const             copy = clone->GetComponent<Settings>();
    EXPECT_EQ(copy->target.Get(), clone->transform()->GetChild(0));   // inside: the clone's own child
    EXPECT_EQ(copy->peer.Get(), roots[1]->GetComponent<Settings>());  // outside: the same target
    EXPECT_EQ(copy->offset, glm::vec3(0.1f, -2.5e-8f, 3.0e7f));       // floats exactly
    EXPECT_FALSE(scene.GetRootGameObjects()[3]->GetComponent<Settings>()->enabled());
}

TEST_F(SceneTest, ACloneKeepsTheSceneFormsRulesForValuesItCannotHold) {
    GameObject* const original = GameObject::Create("Machine");
    auto* const       settings = original->AddComponent<Settings>();
    settings->ratio = NAN;  // a float that is not finite is left as the new component has it
    settings->speed = 3;
    Settings* copy = Instantiate(settings);
    // The value a new Settings begins with. Skipping the one field does not stop the rest, so
    // speed is still copied.
    EXPECT_EQ(copy->ratio, 0);
    EXPECT_EQ(copy->speed, 3);

    auto* const saver = GameObject::Create("Saver")->AddComponent<SavesMoreThanItLoads>();
    saver->level = 6;
    LogCapture log;
    // The saved form holds level twice, first -1 and then 6; the later value wins.
    EXPECT_EQ(Instantiate(saver)->level, 6);
    EXPECT_TRUE(log.Contains("clone of 'Saver': object 'Saver': unknown field 'SavesMoreThanItLoads.extra' "
                             "is ignored"));

    // Each row builds an object that can exist in memory but not be read back, and gives the
    // complete message expected. The path in it starts at the cloned object.
    const struct {
        std::function<GameObject*()> make;
        std::string                  expected;
    } refused[] = {
        {[] {
             auto* bad = GameObject::Create("Bad")->AddComponent<Settings>();
             // Inside a vector a value that is not finite makes the clone fail, whereas the lone
             // float above was merely left out.
             bad->offset.y = INFINITY;
             return bad->gameObject();
         },
         "clone of 'Bad': object 'Bad': field 'Settings.offset': expected a number"},
        {[] {
             GameObject* const root = GameObject::Create("Rack");
             auto* const       ranged = GameObject::Create("Slot", root->transform())->AddComponent<Ranged>();
             // Assigning the member directly bypasses the range given in Reflect; it is checked
             // when the clone reads the value.
             ranged->steps = 0;
             return root;
         },
         "clone of 'Rack': object 'Rack/Slot': field 'Ranged.steps': expected " +
             DescribeFieldRange(1, INT32_MAX, true)},
    };
    for (const auto& refusal : refused) {
        GameObject* const source = refusal.make();
        // Counted after the source has been made, so the source itself is included and any surplus
        // afterwards comes from the failed clone.
        const size_t      before = AllGameObjects().size();
        try {
            Instantiate(source);
            // Records the failure without leaving the test, so the remaining row and the count
            // below are still checked.
            ADD_FAILURE() << "expected a ContentException: " << refusal.expected;
        } catch (const ContentException& error) {
            EXPECT_EQ(std::string(error.what()), refusal.expected);
        }
        EXPECT_EQ(AllGameObjects().size(), before);  // nothing of the failed clone is left
    }
}

}  // namespace

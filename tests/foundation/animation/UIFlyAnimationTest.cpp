/*
 * Drives UIFlyAnimation inside a small engine scene and checks when icons launch, how far they
 * burst, where they land, and which sounds, vibrations and callbacks go with them. The fixture
 * writes clips, haptics and a scene as content, loads the scene, and the tests read results back
 * from the icon pool, the audio history and the haptics platform. A typical test notes the clock,
 * starts a flight, steps frames and compares what happened with offsets from that moment. The
 * expected times share one schedule: the first launch happens inside the call, later ones follow
 * every 50 ms, and an icon lands 1.25 s after its launch.
 */
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/FlyAnimationWorldData.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/HapticType.h"
#include "foundation/services/ObjectPooling.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/PoolType.h"
#include "foundation/services/ResourceUIPool.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/media/audio/AudioClip.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/sdk/haptics/HapticsPlatform.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace UIFlyAnimationTests {
namespace {

using Json = nlohmann::json;
using QuorVella::FlyAnimationUIData;
using QuorVella::FlyAnimationWorldData;
using QuorVella::UIFlyAnimation;
using QuorVella::Systems::Haptic::HapticSystem;
using QuorVella::Systems::Haptic::HapticType;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;
using Quorvella::Systems::Sound::SoundManager;
using Sdk::Haptics::HapticsPlatform;
using Strings = std::vector<std::string>;

// A hair over 10 ms: the engine's whole-millisecond clock then reads 50 at the fifth frame (with
// exactly 0.01f it reads 49 and every 50 ms wait slips a frame).
constexpr float Frame = 0.010001f;

const glm::vec3 UIStart(300, 400, 0);
const glm::vec3 Target(900, 1800, 0);
// Also the yardstick for leaks: an icon is either free or out, so after a flight the free count
// must be back at this number, and with 10 icons in the air it must read 20 - 10 = 10. One test
// uses up the whole pool, so its loop is bounded by this constant too.
constexpr int   PoolSize = 20;

// A map whose host holds the sound manager, the haptic system and a pool manager with one
// ResourceUIPool of cash icons, kept under an icons object at the gameplay canvas's lower-left
// corner; the main camera sits at the origin looking along +Z.
Json MapScene() {
    // An entry's name and its clip share one word because the tests search both by the same
    // UIFlyAnimation constant: BornSource compares the entry name, PlaysMs the clip recorded in
    // the audio history. Renaming one without the other breaks one of the two lookups.
    const Json sound = {{"name", "Sound"},
                        {"components",
                         {{{"type", "SoundManager"},
                           {"fields",
                            {{"soundList",
                              {Json{{"name", "UIObjectBorn"}, {"clip", "Clips/UIObjectBorn"}},
                               Json{{"name", "CollectResource"}, {"clip", "Clips/CollectResource"}}}}}}}}}};
    // These two paths must match the files that SetUp writes through WriteHaptic, since the haptic
    // system is given its presets by path.
    const Json haptic = {
        {"name", "Haptic"},
        {"components",
         {{{"type", "HapticSystem"}, {"fields", {{"hapticRefs", {"Haptics/Light", "Haptics/Rigid"}}}}}}}};
    // The template stays under the pool object while the icons made from it go under Canvas/Icons.
    // That separation lets IconsOut count children of the icons object without ever meeting the
    // template.
    const Json cashPool = {
        {"name", "Cash"},
        {"components",
         {{{"type", "ResourceUIPool"},
           {"fields",
            {{"poolObject", {{"ref", "Host/Pools/Cash/Template"}, {"component", "Transform"}}},
             {"parent", {{"ref", "Canvas/Icons"}, {"component", "Transform"}}},
             {"maxCount", PoolSize}}}}}},
        {"children",
         {{{"name", "Template"},
           {"active", false},
           {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}};
    // CashUI is the one type listed here, and the missing-pool test depends on that: it asks for
    // GemUI and expects the lookup to fail. Adding a GemUI entry would make that test launch icons
    // instead.
    const Json pools = {
        {"name", "Pools"},
        {"components",
         {{{"type", "PoolManager"},
           {"fields",
            {{"typeHolder",
              {Json{{"type", static_cast<int>(PoolType::CashUI)},
                    {"holder", {{"ref", "Host/Pools/Cash"}, {"component", "ResourceUIPool"}}}}}}}}}}},
        {"children", {cashPool}}};
    // The refs are paths from the scene root, so renaming a child means changing its ref as well.
    // Pool and BornSource reach the pool manager and the sound manager through this list, by way
    // of GetSystem on the GameManager.
    const Json host = {{"name", "Host"},
                       {"components",
                        {{{"type", "GameManager"},
                          {"fields",
                           {{"systemRefs",
                             {Json{{"ref", "Host/Sound"}, {"component", "SoundManager"}},
                              Json{{"ref", "Host/Haptic"}, {"component", "HapticSystem"}},
                              Json{{"ref", "Host/Pools"}, {"component", "PoolManager"}}}}}}}}},
                       {"children", {sound, haptic, pools}}};
    // With anchors, pivot and size all zero, an icon's local position is counted from the canvas's
    // lower-left corner. The world tests rely on it when they expect the middle of the 1080 x 1920
    // canvas to read (540, 960, 0).
    const Json icons = {
        {"name", "Icons"},
        {"components",
         {{{"type", "RectTransform"},
           {"fields",
            {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"sizeDelta", {0, 0}}}}}}}};
    const Json canvas = {{"name", "Canvas"},
                         {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                         {"children", {icons}}};
    // World flights need both references: the camera turns a world point into a viewport point,
    // and the canvas rectangle turns that into canvas units. The conversion test fetches the same
    // camera from here to change its projection.
    const Json assets = {{"name", "Assets"},
                         {"components",
                          {{{"type", "GameAssets"},
                            {"fields",
                             {{"MainCam", {{"ref", "Camera"}, {"component", "Camera"}}},
                              {"GameplayCanvas", {{"ref", "Canvas"}, {"component", "RectTransform"}}}}}}}}};
    const Json camera = {{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}};
    return {{"objects", {host, canvas, assets, camera}}};
}

// Loads the map scene for each test and offers lookups into it. The lookups are static and search
// again on every call, so they follow a scene reload; a pointer stored once would refer to a freed
// object after the unload test changes scenes.
class UIFlyAnimationTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // Some checks ask that at least one icon bursts further than 100 units or that a random
        // value comes close to its limit. Such results depend on the draws, so the fixed seed
        // keeps them repeatable from run to run.
        Engine::Random::InitState(17);
        // The tests that expect vibrations need the player's setting switched on. The unload test
        // sets it again after resetting the haptics platform.
        Engine::PlayerPrefs::SetInt(HapticSystem::VibrationPrefKey, 1);
        for (const char* clip : {"UIObjectBorn", "CollectResource"}) {
            // Shorter than the launch interval, so no sound is still playing when the next is asked.
            WriteContent(std::string("resources/Clips/") + clip + ".json",
                         Json{{"type", "AudioClip"}, {"fields", {{"length", 0.01}}}}.dump());
        }
        WriteHaptic("Light", HapticType::Light, 4);
        WriteHaptic("Rigid", HapticType::Rigid, 7);
        // The clips and haptic files above have to exist before the load below, because the scene
        // refers to them by path.
        WriteContent("scenes/map.json", MapScene().dump());
        WriteContent("scenes/other.json", R"({"objects": [{"name": "Elsewhere"}]})");
        Engine::SceneManager::LoadSceneNow("map");
        // A failed assertion in SetUp keeps the test body from running, so the bodies and helpers
        // may use Pool() and its inner pool without checking for null while the map scene is
        // loaded.
        ASSERT_NE(Pool(), nullptr);
        ASSERT_NE(Pool()->Pool, nullptr);
    }

    // Writes the resource under the name that MapScene lists in hapticRefs. The type is stored as
    // its integer value, so it follows the enum if the numbering changes.
    void WriteHaptic(const std::string& name, HapticType type, int preset) {
        WriteContent(
            "resources/Haptics/" + name + ".json",
            Json{{"type", "HapticObject"},
                 {"fields",
                  {{"HapticType", static_cast<int>(type)}, {"PresetType", preset}, {"IsPreset", true}}}}
                .dump());
    }

    // Gives null when there is no GameManager, when it holds no PoolManager, or when the item for
    // CashUI is not a ResourceUIPool. The unload test wraps the result in a Ref, which reads null
    // once the pool is destroyed.
    static ObjectPools::ResourceUIPool* Pool() {
        const General::GameManager* const host = General::GameManager::Instance();
        PoolManager* const manager = host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
        return manager != nullptr
                   ? dynamic_cast<ObjectPools::ResourceUIPool*>(manager->GetItem(PoolType::CashUI))
                   : nullptr;
    }
    static Engine::Transform* Icons() { return Engine::GameObject::Find("Canvas/Icons")->transform(); }
    // Casts to a reference, so a pool of another kind throws std::bad_cast and fails the test
    // instead of returning a misleading size.
    static size_t             FreeIcons() {
                    return dynamic_cast<QuorVella::Scripts::Optimization::ObjectPooling<Engine::Transform>&>(
                   *Pool()->Pool)
                        .Size();
    }

    // The icons handed out and not yet back, in the order they sit under the icons object.
    static std::vector<Engine::Transform*> IconsOut() {
        std::vector<Engine::Transform*> out;
        for (int i = 0; i < Icons()->childCount(); ++i) {
            // A returned icon stays under the same parent but is inactive, so the active flag
            // alone tells an icon in flight from one waiting in the pool.
            if (Engine::Transform* const icon = Icons()->GetChild(i); icon->gameObject()->activeSelf()) {
                out.push_back(icon);
            }
        }
        return out;
    }

    // The audio history stamps its records on this same clock, which is why PlaysMs can subtract a
    // value taken from here.
    static double Now() { return Engine::Time::unscaledTimeAsDouble(); }
    static void   RunSeconds(double seconds) {
          // Rounds to the nearest whole number of frames, so the end may lie slightly past the
          // request: 0.45 s gives 45 frames, or 0.450045 s. RunUntil is the one to use where
          // overshooting would matter.
          StepFrames(static_cast<int>(std::lround(seconds / Frame)), Frame);
    }
    // Steps whole frames up to `time` after the start of the run, never past it.
    static void RunUntil(double time) {
        // The small allowance absorbs rounding in the summed clock, so a frame that should end
        // exactly at the limit is still taken. From a start of 0, a limit of 0.49 takes 48 frames
        // and stops at 0.480048, since a 49th would end at 0.490049.
        while (Now() + Frame <= time + 1e-9) {
            StepFrames(1, Frame);
        }
    }

    // When each play of the clip started, in ms after `from`.
    static std::vector<double> PlaysMs(const std::string& clip, double from) {
        std::vector<double> times;
        // The history covers every clip played since it was last cleared. Tests that loop over
        // cases clear it each round, otherwise plays from an earlier round would show up here with
        // negative times.
        for (const Engine::AudioPlayRecord& record : Engine::AudioHistory::Entries()) {
            if (record.clip == clip) {
                times.push_back((record.time - from) * 1000.0);
            }
        }
        return times;
    }

    // Keeps the order in which the vibrations were made, so a test can check that launches come
    // before landings as well as how many there were.
    static Strings VibrationNames() {
        Strings names;
        for (const auto& vibration : HapticsPlatform::Vibrations()) {
            names.push_back(vibration.Name);
        }
        return names;
    }

    static Engine::AudioSource* BornSource() {
        // The entries are taken by reference, so the source handed back is the one the sound
        // manager itself plays through; the cooldown test changes its clip and position to steer
        // the manager's decision.
        for (SoundManager::Sound& entry :
             General::GameManager::Instance()->GetSystem<SoundManager>()->soundList) {
            if (entry.name == UIFlyAnimation::BornSound) {
                return entry.source.Get();
            }
        }
        return nullptr;
    }
};

// Compares each axis on its own with an absolute tolerance. The checks do not stop the test, so a
// wrong vector reports every axis that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(UIFlyAnimationTest, TenIconsFromTheInterfaceLaunchEvery50MsAndTheTaskEndsAfterTheLastLaunch) {
    std::vector<double> arrivals;
    const double        called = Now();
    UIFlyAnimation      fly;
    // The callback is kept by the flight and runs once for each landing, not once for the whole
    // call, which is why ten arrivals are expected below.
    Engine::Task<void>  task = fly.DisperseFromUICordinateWithScaleAsync(
         FlyAnimationUIData(UIStart, Target, PoolType::CashUI, 10, 1.5f, 2.0f, 1.2f)
             .SetOnComplete([&arrivals]() { arrivals.push_back(Now()); })
             .SetHaptics(HapticType::Light, HapticType::Rigid));

    // Stops at frame 48, about 480 ms in: the tenth launch at 450 ms is done, but the wait that
    // follows it is not. The next stop falls at frame 50, just after 500 ms, when that wait has
    // run out.
    RunUntil(called + 0.49);
    EXPECT_FALSE(task.IsCompleted()) << "the tenth launch is due at 450 ms, the end 50 ms later";
    RunUntil(called + 0.51);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(arrivals.empty()) << "the task ends long before the icons land";

    const std::vector<double> born = PlaysMs(UIFlyAnimation::BornSound, called);
    ASSERT_EQ(born.size(), 10u);
    for (size_t k = 0; k < born.size(); ++k) {
        EXPECT_NEAR(born[k], 50.0 * static_cast<double>(k), 1.0) << "launch " << k;
    }
    EXPECT_EQ(IconsOut().size(), 10u);
    EXPECT_EQ(FreeIcons(), static_cast<size_t>(PoolSize - 10));

    RunUntil(called + 2.0);
    ASSERT_EQ(arrivals.size(), 10u);
    for (size_t k = 0; k < arrivals.size(); ++k) {
        // The launch spacing carries over to the landings: icon 0 lands near 1.25 s and icon 9
        // near 0.45 + 1.25 = 1.70 s. The 20 ms margin leaves room for whole frames of 10 ms.
        EXPECT_NEAR(arrivals[k] - called, 0.05 * static_cast<double>(k) + 1.25, 0.02) << "arrival " << k;
    }
    const std::vector<double> collected = PlaysMs(UIFlyAnimation::CollectSound, called);
    ASSERT_EQ(collected.size(), 10u);
    EXPECT_NEAR(collected.back(), 1700.0, 20.0);
    // Every launch vibrates light and every arrival rigid; all launches come before the first landing.
    Strings expected(10, "LightImpact");
    expected.insert(expected.end(), 10, "RigidImpact");
    EXPECT_EQ(VibrationNames(), expected);
    EXPECT_TRUE(IconsOut().empty());
    EXPECT_EQ(FreeIcons(), static_cast<size_t>(PoolSize));
}

TEST_F(UIFlyAnimationTest, AnIconBurstsAroundItsStartToTheMidScaleThenLandsInItsPoolAtTheTargetScale) {
    const double       called = Now();
    UIFlyAnimation     fly;
    Engine::Task<void> task = fly.DisperseFromUICordinateWithScaleAsync(
        FlyAnimationUIData(UIStart, Target, PoolType::CashUI, 8, 1.5f, 2.0f, 1.2f));
    // No frame has been stepped yet, so this also fixes the starting state: the icon sits exactly
    // on the start point at the start scale of 1.5, before any burst movement.
    ASSERT_EQ(IconsOut().size(), 1u) << "the first icon is launched inside the call";
    Engine::Transform* const first = IconsOut().front();
    ExpectNear(first->position(), UIStart);
    ExpectNear(first->localScale(), glm::vec3(1.5f));

    // By now all eight icons are launched, the last at 350 ms, and none has begun to leave for the
    // target. The first has finished growing to the middle scale; later ones may still be growing,
    // so only the first is checked for it.
    RunUntil(called + 0.49);
    const std::vector<Engine::Transform*> out = IconsOut();
    ASSERT_EQ(out.size(), 8u);
    float widest = 0;
    for (const Engine::Transform* icon : out) {
        const glm::vec3 offset = icon->position() - UIStart;
        for (int axis = 0; axis < 3; ++axis) {
            // The limit applies to each axis separately, so an icon may be further from the start
            // than the burst range along a diagonal. The small addition covers float rounding at
            // positions in the hundreds.
            EXPECT_LE(std::abs(offset[axis]), UIFlyAnimation::UIBurstRange + 1e-3f);
            widest = std::max(widest, std::abs(offset[axis]));
        }
    }
    EXPECT_GT(widest, 100.0f) << "the burst spreads the icons in all three axes";
    ExpectNear(first->localScale(), glm::vec3(2.0f), 0.01f);

    // Refs are kept because the icons are looked at again after landing. If the pool destroyed one
    // instead of taking it back, its Ref would read null and the assertion below would catch it.
    std::vector<Engine::Ref<Engine::Transform>> flown(out.begin(), out.end());
    RunUntil(called + 2.0);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    for (const Engine::Ref<Engine::Transform>& icon : flown) {
        ASSERT_NE(icon.Get(), nullptr);
        EXPECT_FALSE(icon->gameObject()->activeSelf());
        EXPECT_EQ(icon->parent(), Icons()) << "back under the pool's parent";
        // Position and scale are read after the return to the pool, so this also shows that going
        // back does not reset either of them.
        ExpectNear(icon->position(), Target);
        ExpectNear(icon->localScale(), glm::vec3(1.2f));
    }
    EXPECT_EQ(FreeIcons(), static_cast<size_t>(PoolSize));
    EXPECT_TRUE(VibrationNames().empty()) << "no haptics were asked for";
}

TEST_F(UIFlyAnimationTest, TheInterfaceTaskEndsAfterCountLaunchesAndAtOnceForNone) {
    struct Case {
        int32_t count;
        double  endMs;  // after the call
    };
    // The end time is count times 50 ms, because the wait also follows the last launch: one icon
    // gives 50 ms and three give 150. Zero and negative counts both launch nothing and finish
    // inside the call.
    for (const Case& c : {Case{1, 50}, Case{3, 150}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.count);
        Engine::AudioHistory::Clear();
        const double       called = Now();
        int                arrived = 0;
        UIFlyAnimation     fly;
        Engine::Task<void> task = fly.DisperseFromUICordinateWithScaleAsync(
            FlyAnimationUIData(UIStart, Target, PoolType::CashUI, c.count, 1, 1, 1)
                .SetOnComplete([&arrived]() { ++arrived; }));
        if (c.endMs == 0) {
            EXPECT_TRUE(task.IsCompletedSuccessfully())
                << "nothing to launch: complete when the call returns";
        } else {
            // The two stops lie 5 ms either side of the due time, less than a frame apart from it,
            // so ending one frame early or late fails the case.
            RunUntil(called + c.endMs / 1000.0 - 0.005);
            EXPECT_FALSE(task.IsCompleted());
            RunUntil(called + c.endMs / 1000.0 + 0.005);
            EXPECT_TRUE(task.IsCompletedSuccessfully());
            EXPECT_EQ(arrived, 0) << "the icons are still bursting";
            EXPECT_EQ(IconsOut().size(), static_cast<size_t>(c.count));
        }
        // The last of three icons lands at 100 + 1250 = 1350 ms, so this leaves every case with a
        // full pool before the next one starts.
        RunUntil(called + 1.5);
        // The count may be negative, so it is raised to 0 before being compared, and before the
        // cast to an unsigned size just below, where -2 would turn into a huge number.
        EXPECT_EQ(arrived, std::max(c.count, 0));
        EXPECT_EQ(PlaysMs(UIFlyAnimation::BornSound, called).size(),
                  static_cast<size_t>(std::max(c.count, 0)));
        EXPECT_EQ(FreeIcons(), static_cast<size_t>(PoolSize));
    }
}

TEST_F(UIFlyAnimationTest, AWorldFlightLaunchesItsFirstIconInsideTheCallAndTheRestInTheBackground) {
    int             arrived = 0;
    const glm::vec3 worldTarget(700, 1500, 0);
    const double    called = Now();
    UIFlyAnimation  fly;
    // This call returns nothing to wait on, so what happens after it can only be followed through
    // the pool, the sounds, the vibrations and the callback.
    fly.DisperseFromWorldCordinateWithScale(
        FlyAnimationWorldData(glm::vec3(0, 0, 10), worldTarget, PoolType::CashUI, 3, 2.0f, 1.25f)
            .SetOnComplete([&arrived]() { ++arrived; })
            .SetHaptics(HapticType::Light, HapticType::Rigid));
    // The camera looks straight at the point: it shows at the middle of the 1080 x 1920 canvas.
    ASSERT_EQ(IconsOut().size(), 1u);
    ExpectNear(IconsOut().front()->localPosition(), glm::vec3(540, 960, 0));
    ExpectNear(IconsOut().front()->localScale(), glm::vec3(2.0f));
    EXPECT_EQ(VibrationNames(), Strings{"LightImpact"});

    std::vector<Engine::Ref<Engine::Transform>> flown;
    // All three icons are out at this moment, the last having launched at 100 ms, and none has
    // landed. Collecting them earlier would miss some of them.
    RunUntil(called + 0.2);
    for (Engine::Transform* icon : IconsOut()) {
        flown.emplace_back(icon);
    }
    ASSERT_EQ(flown.size(), 3u);
    const std::vector<double> born = PlaysMs(UIFlyAnimation::BornSound, called);
    ASSERT_EQ(born.size(), 3u);
    EXPECT_NEAR(born[1], 50.0, 1.0);
    EXPECT_NEAR(born[2], 100.0, 1.0);

    // Falls between the first landing at 1.25 s and the second at 1.30 s, so exactly one callback
    // and one rigid vibration may have happened.
    RunUntil(called + 1.27);
    EXPECT_EQ(arrived, 1) << "the first icon lands 1.25 s after its launch";
    EXPECT_EQ(VibrationNames(), (Strings{"LightImpact", "LightImpact", "LightImpact", "RigidImpact"}));
    RunUntil(called + 1.5);
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(PlaysMs(UIFlyAnimation::CollectSound, called).size(), 3u);
    for (const Engine::Ref<Engine::Transform>& icon : flown) {
        ASSERT_NE(icon.Get(), nullptr);
        EXPECT_FALSE(icon->gameObject()->activeSelf());
        ExpectNear(icon->position(), worldTarget);
        ExpectNear(icon->localScale(), glm::vec3(1.25f));
    }
    EXPECT_EQ(FreeIcons(), static_cast<size_t>(PoolSize));
}

// On a screen 1080 pixels wide the world burst reaches 154 canvas units each way (1080 / 7, the
// fraction dropped). Calls in one frame each launch their first icon at once.
TEST_F(UIFlyAnimationTest, WorldBurstsSpreadOverASquareOfOneSeventhOfTheScreenWidthEachWay) {
    UIFlyAnimation fly;
    // A flight of one icon launches it inside the call, so no frame passes in this loop and all
    // twenty icons start together. That gives forty offsets to judge the spread by, at the price
    // of emptying the pool.
    for (int i = 0; i < PoolSize; ++i) {
        fly.DisperseFromWorldCordinateWithScale(
            FlyAnimationWorldData(glm::vec3(0, 0, 10), Target, PoolType::CashUI, 1, 1, 1));
    }
    ASSERT_EQ(IconsOut().size(), static_cast<size_t>(PoolSize));

    // The icons must have spread out but not yet set off for the target. Any later, and the
    // offsets would measure the flight rather than the burst.
    RunSeconds(0.45);
    float widest = 0;
    for (const Engine::Transform* icon : IconsOut()) {
        const glm::vec3 offset = icon->localPosition() - glm::vec3(540, 960, 0);
        EXPECT_LE(std::abs(offset.x), 154.0f);
        EXPECT_LE(std::abs(offset.y), 154.0f);
        EXPECT_EQ(offset.z, 0.0f) << "the world burst stays in the canvas plane";
        widest = std::max({widest, std::abs(offset.x), std::abs(offset.y)});
    }
    EXPECT_GT(widest, 100.0f);
}

TEST_F(UIFlyAnimationTest, WithoutHapticsNothingVibratesAndTheSoundsStillPlay) {
    // Covers both entry points, each once with the haptics left unset and once with None given for
    // both ends; the two ways have to behave the same.
    const std::vector<std::function<void(UIFlyAnimation&)>> flights = {
        [](UIFlyAnimation& fly) {
            fly.DisperseFromWorldCordinateWithScale(
                FlyAnimationWorldData(glm::vec3(0, 0, 10), Target, PoolType::CashUI, 3, 1, 1));
        },
        [](UIFlyAnimation& fly) {
            fly.DisperseFromWorldCordinateWithScale(
                FlyAnimationWorldData(glm::vec3(0, 0, 10), Target, PoolType::CashUI, 3, 1, 1)
                    .SetHaptics(HapticType::None, HapticType::None));
        },
        [](UIFlyAnimation& fly) {
            fly.DisperseFromUICordinateWithScaleAsync(
                   FlyAnimationUIData(UIStart, Target, PoolType::CashUI, 3, 1, 1, 1))
                .Forget();
        },
        [](UIFlyAnimation& fly) {
            fly.DisperseFromUICordinateWithScaleAsync(
                   FlyAnimationUIData(UIStart, Target, PoolType::CashUI, 3, 1, 1, 1)
                       .SetHaptics(HapticType::None, HapticType::None))
                .Forget();
        },
    };
    for (size_t i = 0; i < flights.size(); ++i) {
        SCOPED_TRACE(i);
        Engine::AudioHistory::Clear();
        const double   called = Now();
        UIFlyAnimation fly;
        flights[i](fly);
        // The third icon lands at 1.35 s, so the flight is over well before the next one starts
        // and the sound counts of two rounds cannot mix.
        RunUntil(called + 1.6);
        EXPECT_TRUE(HapticsPlatform::Vibrations().empty());
        EXPECT_EQ(PlaysMs(UIFlyAnimation::BornSound, called).size(), 3u);
        EXPECT_EQ(PlaysMs(UIFlyAnimation::CollectSound, called).size(), 3u);
        EXPECT_EQ(FreeIcons(), static_cast<size_t>(PoolSize));
    }
}

// The sounds are asked with a 0.05 s cooldown: a born sound held within its first 0.05 s is not
// restarted, one held at 0.05 s is.
TEST_F(UIFlyAnimationTest, TheBornSoundIsAskedWithACooldownOf50Ms) {
    for (const auto& [heldAt, restarts] : {std::pair{0.049f, false}, std::pair{0.05f, true}}) {
        SCOPED_TRACE(heldAt);
        Engine::AudioSource* const born = BornSource();
        ASSERT_NE(born, nullptr);
        // Long enough to be held past 0.05 s (a position is clamped to the clip).
        born->set_clip(Engine::AudioClip::Create(UIFlyAnimation::BornSound, 1.0f));
        // Playing, pausing and then setting the position freezes the source at a chosen point of
        // the clip. Clearing the history afterwards removes this play, so only one asked for by
        // the flight is counted.
        born->Play();
        born->Pause();
        born->set_time(heldAt);
        Engine::AudioHistory::Clear();
        UIFlyAnimation     fly;
        Engine::Task<void> task = fly.DisperseFromUICordinateWithScaleAsync(
            FlyAnimationUIData(UIStart, Target, PoolType::CashUI, 1, 1, 1, 1));
        EXPECT_EQ(Engine::AudioHistory::Count(UIFlyAnimation::BornSound), restarts ? 1u : 0u);
        EXPECT_EQ(IconsOut().size(), 1u) << "the icon flies either way";
        born->Stop();
        // Lets the icon land, at 1.25 s, before the next round. Otherwise that round would find
        // two icons out where it expects one.
        RunSeconds(1.4);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
}

TEST_F(UIFlyAnimationTest, AMissingPoolIsALoggedErrorFromTheWorldAndAFaultedTaskFromTheInterface) {
    const std::string message = "Error: Missing Poolable item. Type is GemUI";
    {
        Engine::LogCapture log;
        UIFlyAnimation     fly;
        // The world call returns nothing that could carry a failure, so it logs the error and does
        // not throw. The interface call below makes the same failure part of its task, where the
        // caller can rethrow it.
        EXPECT_NO_THROW(fly.DisperseFromWorldCordinateWithScale(
            FlyAnimationWorldData(glm::vec3(0, 0, 10), Target, PoolType::GemUI, 5, 1, 1)));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, message));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not fly 5 GemUI icons"));
    }
    UIFlyAnimation     fly;
    Engine::Task<void> task = fly.DisperseFromUICordinateWithScaleAsync(
        FlyAnimationUIData(UIStart, Target, PoolType::GemUI, 5, 1, 1, 1));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_FALSE(task.IsCanceled());
    try {
        std::rethrow_exception(task.Exception());
    } catch (const Engine::ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
    // Long enough for a full flight, so a launch that started late in spite of the error would be
    // noticed by the checks that follow.
    RunSeconds(1.5);
    EXPECT_EQ(Engine::AudioHistory::TotalCount(), 0u) << "nothing was launched";
    EXPECT_TRUE(IconsOut().empty());
    EXPECT_EQ(FreeIcons(), static_cast<size_t>(PoolSize));
}

// The launch loop waits between icons; when the scene unloads meanwhile it stops instead of
// touching the scene's freed pool, sound manager and icons, and icons in the air go with it.
TEST_F(UIFlyAnimationTest, AFlightStopsWhenItsSceneUnloads) {
    for (const bool fromWorld : {true, false}) {
        SCOPED_TRACE(fromWorld ? "world" : "interface");
        // The previous round ends in the other scene, so the map has to be loaded anew before each
        // flight. The start time is taken after that.
        Engine::SceneManager::LoadSceneNow("map");
        Engine::AudioHistory::Clear();
        int                arrived = 0;
        const double       called = Now();
        UIFlyAnimation     fly;
        Engine::Task<void> task;
        const auto         onComplete = [&arrived]() { ++arrived; };
        if (fromWorld) {
            fly.DisperseFromWorldCordinateWithScale(
                FlyAnimationWorldData(glm::vec3(0, 0, 10), Target, PoolType::CashUI, 10, 1, 1)
                    .SetOnComplete(onComplete)
                    .SetHaptics(HapticType::Light, HapticType::Rigid));
        } else {
            task = fly.DisperseFromUICordinateWithScaleAsync(
                FlyAnimationUIData(UIStart, Target, PoolType::CashUI, 10, 1, 1, 1)
                    .SetOnComplete(onComplete)
                    .SetHaptics(HapticType::Light, HapticType::Rigid));
        }
        // Launches at 0, 50 and 100 ms have happened and the fourth, at 150 ms, has not, so the
        // loop is in the middle of a wait when the scene goes.
        RunUntil(called + 0.12);
        ASSERT_EQ(PlaysMs(UIFlyAnimation::BornSound, called).size(), 3u);
        const Engine::Ref<ObjectPools::ResourceUIPool> pool(Pool());

        Engine::SceneManager::LoadSceneNow("other");
        // Runs past the time at which all ten icons would have launched and landed, 1.7 s after
        // the call, so anything that survived the unload would show.
        RunSeconds(2.0);
        EXPECT_EQ(pool.Get(), nullptr);
        EXPECT_EQ(PlaysMs(UIFlyAnimation::BornSound, called).size(), 3u) << "no launch after the unload";
        EXPECT_EQ(arrived, 0);
        EXPECT_EQ(HapticsPlatform::Vibrations().size(), 3u);
        // The task is assigned only in the interface round; in the world round it is still the
        // empty one declared above.
        if (!fromWorld) {
            EXPECT_TRUE(task.IsCanceled()) << "the interface task ends with its scene";
        }
        // The vibrations are not cleared by a scene load. Without this the second round would
        // count 6 where it expects 3.
        HapticsPlatform::Reset();
        Engine::PlayerPrefs::SetInt(HapticSystem::VibrationPrefKey, 1);
    }
}

TEST_F(UIFlyAnimationTest, WorldToCanvasPointScalesTheMainCamerasViewportPointByTheCanvasRectangle) {
    Engine::Camera* const        camera = General::GameAssets::Instance()->MainCam.Get();
    Engine::RectTransform* const canvas =
        Engine::GameObject::Find("Canvas")->GetComponent<Engine::RectTransform>();
    Engine::GameObject* const    panelObject = Engine::GameObject::Create("Panel");
    Engine::RectTransform* const panel = panelObject->AddComponent<Engine::RectTransform>();
    panel->set_sizeDelta(glm::vec2(200, 100));
    struct Case {
        const char*            label;
        bool                   orthographic;
        Engine::RectTransform* canvas;
        glm::vec3              point;
        glm::vec3              expected;
    };
    // An orthographic size of 5 on a 1080 x 1920 screen shows 5.625 by 10 world units.
    const std::vector<Case> cases = {
        {"straight ahead", false, canvas, {0, 0, 10}, {540, 960, 0}},
        {"upper right quarter", true, canvas, {1.40625f, 2.5f, 10}, {810, 1440, 0}},
        {"lower left corner", true, canvas, {-2.8125f, -5, 3}, {0, 0, 0}},
        {"another rectangle", true, panel, {1.40625f, 2.5f, 10}, {150, 75, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        camera->set_orthographic(c.orthographic);
        ExpectNear(UIFlyAnimation::WorldToCanvasPoint(c.canvas, c.point), c.expected, 0.01f);
    }
    EXPECT_THROW(UIFlyAnimation::WorldToCanvasPoint(nullptr, glm::vec3(0)), Engine::ArgumentNullException);
}

TEST_F(UIFlyAnimationTest, GetRandomVecReachesFurtherDownThanSideways) {
    // Starting from zero hides nothing, since zero lies within the allowed range of both axes: x
    // runs from -100 to 100 and y from -325 to 0.
    glm::vec3 low(0), high(0);
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 v = UIFlyAnimation::GetRandomVec(100);
        low = glm::min(low, v);
        high = glm::max(high, v);
        ASSERT_EQ(v.z, 0.0f);
    }
    EXPECT_GE(low.x, -100.0f);
    EXPECT_LE(high.x, 100.0f);
    EXPECT_GE(low.y, -325.0f);
    EXPECT_LE(high.y, 0.0f);
    EXPECT_LT(low.y, -300.0f) << "y reaches 225 further down than the range";
    EXPECT_GT(high.x, 90.0f);
}

TEST(FlyAnimationDataTest, TheSettersChainOnAFreshRecordAndTheConstructorsLeaveThemEmpty) {
    // One callback adds 1 and the other 10, so the final 11 proves that each ran exactly once and
    // that neither record called the other's.
    int                         calls = 0;
    const FlyAnimationWorldData plain(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6), PoolType::StarUI, 7, 2, 1.25f);
    EXPECT_FALSE(plain.OnComplete);
    EXPECT_EQ(plain.StartHaptic, HapticType::None);
    EXPECT_EQ(plain.EndHaptic, HapticType::None);
    const FlyAnimationWorldData world =
        FlyAnimationWorldData(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6), PoolType::StarUI, 7, 2, 1.25f)
            .SetHaptics(HapticType::Soft, HapticType::None)
            .SetOnComplete([&calls]() { ++calls; });
    EXPECT_EQ(world.StartHaptic, HapticType::Soft);
    EXPECT_EQ(world.EndHaptic, HapticType::None);
    EXPECT_EQ(world.Count, 7);
    EXPECT_EQ(world.TargetScale, 1.25f);
    world.OnComplete();

    const FlyAnimationUIData ui =
        FlyAnimationUIData(glm::vec3(1), glm::vec3(2), PoolType::GemUI, 10, 1.5f, 2, 1.2f)
            .SetHaptics(HapticType::Light, HapticType::Rigid)
            .SetOnComplete([&calls]() { calls += 10; });
    EXPECT_EQ(ui.StartScale, 1.5f);
    EXPECT_EQ(ui.MidScale, 2.0f);
    EXPECT_EQ(ui.TargetScale, 1.2f);
    EXPECT_EQ(ui.EndHaptic, HapticType::Rigid);
    ui.OnComplete();
    EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace UIFlyAnimationTests

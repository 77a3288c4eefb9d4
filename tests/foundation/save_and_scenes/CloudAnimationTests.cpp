/*
 * Runs a cloud transition from a small JSON scene and checks where the clouds end up, in which
 * order they land, and how the background and icon change with them. A controller moves the clouds
 * out for an opening and back for a closing; each run turns the clouds and their order round, so a
 * run depends on the one before it. Tests step frames of a sixtieth of a second, so 30 frames are
 * half a second, and read the state in between. The later tests cover overlapping transitions,
 * objects destroyed during a run, scene loads, and registration with a scene system that arrives
 * late.
 */
#include "foundation/save_and_scenes/CloudAnimation.h"
#include "foundation/save_and_scenes/CloudAnimationController.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/tween/Ease.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace {

using QuorVella::CloudAnimation;
using QuorVella::CloudAnimationController;
using QuorVella::CloudMovePosition;

// Three clouds, each with its own direction, behind a background and an icon; the engine's
// screen is set to 800 x 600 by the fixture.
constexpr const char* TransitionScene = R"({"objects": [{
    "name": "Transition",
    "components": [{"type": "CloudAnimationController", "fields": {
        "StartAnimationList": [
            {"ref": "Transition/A", "component": "CloudAnimation"},
            {"ref": "Transition/B", "component": "CloudAnimation"},
            {"ref": "Transition/C", "component": "CloudAnimation"}],
        "_background": {"ref": "Transition/Background", "component": "Image"},
        "_gameIcon": {"ref": "Transition/Icon", "component": "Image"}}}],
    "children": [
        {"name": "Background", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]},
        {"name": "Icon", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]},
        {"name": "A", "transform": {"position": [100, 200, 0]},
         "components": [{"type": "CloudAnimation", "fields": {"_moveTo": 0}}]},
        {"name": "B", "transform": {"position": [0, 0, 0]},
         "components": [{"type": "CloudAnimation", "fields": {"_moveTo": 2, "ease": 1}}]},
        {"name": "C", "transform": {"position": [-50, 30, 0]},
         "components": [{"type": "CloudAnimation", "fields": {"_moveTo": 7, "duration": 0.25}}]}]}]})";

// Neighbouring floats near 1800 are about 0.0001 apart, so the tolerance absorbs rounding in the
// moves without hiding a wrong target.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class CloudAnimationTest : public TestSupport::EngineFixture {
protected:
    // The base fixture comes first, since the screen size and content are set on what it prepares.
    // The moves depend on this resolution: with another one, the expected offsets of 1800 and 1600
    // would not hold.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetResolution(800, 600);
        WriteContent("scenes/transition.json", TransitionScene);
        WriteContent("scenes/empty.json", R"({"objects": []})");
    }

    // Loads the transition scene and records the order in which the clouds land.
    CloudAnimationController* LoadTransition() {
        Engine::SceneManager::LoadSceneNow("transition");
        // Checked with EXPECT because the ASSERT macros need a function that returns void.
        CloudAnimationController* const controller = Engine::FindObjectOfType<CloudAnimationController>();
        EXPECT_NE(controller, nullptr);
        for (const char* name : {"A", "B", "C"}) {
            CloudAnimation* const cloud = Cloud(name);
            const std::string     label = name;
            // The label is captured by value because the callback outlives this loop pass. This is
            // also the one subscription a cloud should have left when no run is active.
            cloud->OnAnimationComplete.Subscribe([this, label] { landed.push_back(label); });
        }
        return controller;
    }

    // Looks the cloud up again on each call, so tests need not hold a raw pointer while clouds are
    // destroyed. The named cloud must exist.
    static CloudAnimation* Cloud(const std::string& name) {
        return Engine::GameObject::Find("Transition/" + name)->GetComponent<CloudAnimation>();
    }
    static Engine::Image* Background() {
        return Engine::GameObject::Find("Transition/Background")->GetComponent<Engine::Image>();
    }
    static Engine::Transform* Icon() { return Engine::GameObject::Find("Transition/Icon")->transform(); }

    // Steps until the transition is done; it must end well within `maxFrames`.
    static void Finish(Engine::Task<void>& task, int maxFrames = 180) {
        // The default of 180 frames is three seconds. Once the task is done, Result() rethrows a
        // failure or cancellation, so a run that ended badly is not mistaken for a finished one.
        TestSupport::StepUntilDone(task, maxFrames);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    // Filled by the subscriptions made in LoadTransition, in landing order. It keeps growing over
    // several runs unless a test clears it.
    std::vector<std::string> landed;
};

TEST_F(CloudAnimationTest, MoveTargetFollowsTheDirectionAndTheScreenSize) {
    struct Case {
        CloudMovePosition direction;
        // Relative to where the cloud stands, not a screen position. Left is -(800 + 1000) = -1800
        // and Top is 600 + 1000 = 1600.
        glm::vec3         offset;
    };
    // Straight moves clear the 800 x 600 screen by 1000; diagonal ones are 1500 on both axes.
    const Case cases[] = {
        {CloudMovePosition::Left, {-1800, 0, 0}},
        {CloudMovePosition::Right, {1800, 0, 0}},
        {CloudMovePosition::Top, {0, 1600, 0}},
        {CloudMovePosition::Bottom, {0, -1600, 0}},
        {CloudMovePosition::LeftTop, {-1500, 1500, 0}},
        {CloudMovePosition::LeftBottom, {-1500, -1500, 0}},
        {CloudMovePosition::RightTop, {1500, 1500, 0}},
        {CloudMovePosition::RightBottom, {1500, -1500, 0}},
        {static_cast<CloudMovePosition>(8), {-10, -20, -5}},
        {static_cast<CloudMovePosition>(42), {-10, -20, -5}},
    };
    CloudAnimation* const cloud = Engine::GameObject::Create("Cloud")->AddComponent<CloudAnimation>();
    // Not the origin, so a target that ignored the cloud's position would fail. Left gives (-1790,
    // 20, 5), while the return cases add (-10, -20, -5) and give (0, 0, 0).
    const glm::vec3       p(10, 20, 5);
    cloud->transform()->set_position(p);
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.direction));
        cloud->SetMoveTo(test.direction);
        // Any value outside the eight directions is the return position, at the origin so far.
        ExpectNear(cloud->_movePos(), p + test.offset);
    }
}

TEST_F(CloudAnimationTest, FirstOpeningMovesEachCloudOutAndTheNextClosingBringsThemBackInReverseOrder) {
    CloudAnimationController* const controller = LoadTransition();
    // These repeat the positions written in the scene text and must change together with them.
    const glm::vec3                 startA(100, 200, 0), startB(0, 0, 0), startC(-50, 30, 0);

    Engine::Task<void> opening = controller->StartAnimation();
    Finish(opening);
    EXPECT_EQ(landed, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(controller->CompletedAnimationCount(), 3);
    // A ends at x = 100 - 1800 = -1700. C moves diagonally, from (-50, 30) to (1450, -1470).
    ExpectNear(Cloud("A")->transform()->position(), startA + glm::vec3(-1800, 0, 0));
    ExpectNear(Cloud("B")->transform()->position(), startB + glm::vec3(0, 1600, 0));
    ExpectNear(Cloud("C")->transform()->position(), startC + glm::vec3(1500, -1500, 0));
    // Each cloud turned round: its next move goes back where this one started, with OutCubic.
    for (const auto& [name, start] : {std::pair{"A", startA}, {"B", startB}, {"C", startC}}) {
        SCOPED_TRACE(name);
        // 8 lies outside the eight named directions, so it selects the stored return position. B's
        // own ease from the scene has been replaced as well.
        EXPECT_EQ(static_cast<int>(Cloud(name)->MoveTo()), 8);
        EXPECT_EQ(Cloud(name)->ease, Tweening::Ease::OutCubic);
        ExpectNear(Cloud(name)->ReturnPos(), start);
    }

    // Cleared so that the next comparison holds only the closing's landings.
    landed.clear();
    Engine::Task<void> closing = controller->LoadAnimation();
    Finish(closing);
    EXPECT_EQ(landed, (std::vector<std::string>{"C", "B", "A"}));
    ExpectNear(Cloud("A")->transform()->position(), startA);
    ExpectNear(Cloud("B")->transform()->position(), startB);
    ExpectNear(Cloud("C")->transform()->position(), startC);

    // The list stays reversed: the next opening starts with the cloud that came back first.
    landed.clear();
    Engine::Task<void> reopening = controller->StartAnimation();
    Finish(reopening);
    EXPECT_EQ(landed, (std::vector<std::string>{"C", "B", "A"}));
    // The clouds leave for the same places as in the first opening, so coming back restored their
    // own directions.
    ExpectNear(Cloud("A")->transform()->position(), startA + glm::vec3(-1800, 0, 0));
    ExpectNear(Cloud("C")->transform()->position(), startC + glm::vec3(1500, -1500, 0));
    // Nothing stays subscribed to the clouds after a run.
    EXPECT_EQ(Cloud("A")->OnAnimationComplete.Count(), 1);
}

TEST_F(CloudAnimationTest, ClosingShowsBackgroundAndIconAndOpeningHidesThemAndStopsThePulse) {
    CloudAnimationController* const controller = LoadTransition();
    Engine::Image* const            background = Background();
    // Starts from a transparent background, so the alpha checks further down are measured from a
    // known value.
    background->set_color(Engine::Color(1, 1, 1, 0));

    // The icon pulses from enabling on: down to 0.95 in half a second, back up in the next.
    StepFrames(30);
    EXPECT_NEAR(Icon()->localScale().x, 0.95f, 0.01f);
    StepFrames(30);
    EXPECT_NEAR(Icon()->localScale().x, 1.0f, 0.01f);

    Engine::Task<void> opening = controller->StartAnimation();
    // Read before a frame is stepped: the opening blocks input from its first moment and lets it
    // through again only once it is over.
    EXPECT_TRUE(background->raycastTarget());
    Finish(opening);
    StepFrames(60);  // past the one-second fade and shrink
    EXPECT_FLOAT_EQ(background->color().a, 0.0f);
    EXPECT_FALSE(background->raycastTarget());
    EXPECT_FLOAT_EQ(Icon()->localScale().x, 0.0f);
    // The pulse moves between 1 and 0.95, so if it were still running it would lift the scale off
    // zero within these 40 frames.
    StepFrames(40);
    EXPECT_FLOAT_EQ(Icon()->localScale().x, 0.0f) << "the pulse must stop with the opening";

    Engine::Task<void> closing = controller->LoadAnimation();
    EXPECT_TRUE(background->raycastTarget()) << "the closing catches input from its start";
    StepFrames(24);  // 0.4 s: the fade waits half a second
    EXPECT_FLOAT_EQ(background->color().a, 0.0f);
    Finish(closing);
    // Adds 1.5 s, so the closing itself has to last at least half a second for the 2 s mark to be
    // passed here.
    StepFrames(90);  // the fade ends 2 s after the start, the icon's growth too
    EXPECT_FLOAT_EQ(background->color().a, 1.0f);
    EXPECT_TRUE(background->raycastTarget());
    EXPECT_NEAR(Icon()->localScale().x, 1.0f, 1e-4f);
}

// The cloud run of a transition ends before its background fade does, so the next transition
// (a queued map change) can start while that fade still runs.
TEST_F(CloudAnimationTest, TransitionStartedDuringTheLastOnesFadeEndsInItsOwnState) {
    for (const bool closingSecond : {true, false}) {
        SCOPED_TRACE(closingSecond ? "opening, then closing" : "closing, then opening");
        // The controller survives single scene loads, so without a reset the second pass could
        // find the one from the first.
        Engine::Runtime::Reset();
        CloudAnimationController* const controller = LoadTransition();
        Engine::Image* const            background = Background();

        Engine::Task<void> first = closingSecond ? controller->StartAnimation() : controller->LoadAnimation();
        Finish(first);
        // Starts with no frame stepped after the first run ended, so the first transition's fade
        // is still under way.
        Engine::Task<void> second =
            closingSecond ? controller->LoadAnimation() : controller->StartAnimation();
        Finish(second);
        // These 2.5 s outlast the longest fade, which ends 2 s after its start. A fade left over
        // from the first transition would have overwritten the alpha by now.
        StepFrames(150);  // every fade of both transitions is over
        EXPECT_FLOAT_EQ(background->color().a, closingSecond ? 1.0f : 0.0f);
        EXPECT_EQ(background->raycastTarget(), closingSecond);
    }
}

TEST_F(CloudAnimationTest, MissingOrDestroyedCloudDoesNotHoldTheRunOpen) {
    CloudAnimationController* const controller = LoadTransition();
    CloudAnimation* const           gone = Engine::GameObject::Create("Gone")->AddComponent<CloudAnimation>();
    // Made while the cloud is alive. After the destruction only this reference may be used,
    // because the raw pointer then points at a dead object.
    const Engine::Ref<CloudAnimation> goneRef(gone);
    Engine::DestroyImmediate(gone->gameObject());
    Engine::Task<void> run =
        controller->AnimationSequence({Engine::Ref(Cloud("A")), goneRef, Engine::Ref(Cloud("B"))});
    // A starts after half a second, B 25 ms later; at 0.6 s B is half-way through its move.
    StepFrames(36);
    // Makes sure B is destroyed in the middle of the run. If the run were already over, the rest
    // would prove nothing.
    ASSERT_FALSE(run.IsCompleted());
    Engine::DestroyImmediate(Cloud("B")->gameObject());
    Finish(run);
    EXPECT_EQ(landed, (std::vector<std::string>{"A"}));
    // The count covers clouds that landed, not the length of the list: one out of three here.
    EXPECT_EQ(controller->CompletedAnimationCount(), 1);
}

TEST_F(CloudAnimationTest, DestroyedControllerEndsItsTransitionWithACancellation) {
    CloudAnimationController* const controller = LoadTransition();
    Engine::Task<void>              opening = controller->StartAnimation();
    StepFrames(10);
    // The clouds are children of this object and go with it, so nothing is left that could finish
    // the transition. It has to end by cancellation instead of staying open.
    Engine::DestroyImmediate(controller->gameObject());
    StepFrames(60);
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(opening.IsCanceled());
}

TEST_F(CloudAnimationTest, TransitionIsKeptAcrossSingleSceneLoads) {
    CloudAnimationController* const             controller = LoadTransition();
    // A reference reports null once its object is destroyed, whereas the raw pointer could not
    // tell whether the load removed the controller.
    const Engine::Ref<CloudAnimationController> kept(controller);
    Engine::SceneManager::LoadSceneNow("empty");
    StepFrames(2);
    ASSERT_NE(kept.Get(), nullptr);
    // The list, the clouds and the background must survive together, since a kept controller with
    // dead references could not run a transition.
    EXPECT_EQ(kept->StartAnimationList.size(), 3u);
    for (const auto& cloud : kept->StartAnimationList) {
        EXPECT_NE(cloud.Get(), nullptr);
    }
    EXPECT_NE(kept->_background.Get(), nullptr);
}

// The engine creates coordinators with no arguments, so the test hands the container over here.
Engine::TaskCompletionSource<std::shared_ptr<MetaKit::SystemsContainer>>* g_creation = nullptr;

// A coordinator whose systems are ready only when the test says so, which opens a gap in which the
// controller exists but has nothing to register with.
class LateCoordinator final : public MetaKit::MetaKitCoordinator {
protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        return Wait(*g_creation);
    }

private:
    static Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>>
    Wait(Engine::TaskCompletionSource<std::shared_ptr<MetaKit::SystemsContainer>> creation) {
        // Suspends until the test sets the result. The source was copied into this coroutine, and
        // the copy shares its state with the test's original, so SetResult there resumes the wait
        // here.
        std::shared_ptr<MetaKit::SystemsContainer> container = co_await creation.Task();
        co_return container;
    }
};

TEST_F(CloudAnimationTest, RegistersWithTheSceneSystemOnceTheCoordinatorHasBuiltIt) {
    Engine::TaskCompletionSource<std::shared_ptr<MetaKit::SystemsContainer>> creation;
    // Must be set before the coordinator is added, because CreateSystemsAsync dereferences it.
    g_creation = &creation;
    Engine::GameObject::Create("Coordinator")->AddComponent<LateCoordinator>();
    CloudAnimationController* const controller = LoadTransition();
    StepFrames(5);
    EXPECT_FALSE(controller->IsRegistered()) << "the container holds no scene system yet";

    const auto container = std::make_shared<MetaKit::SystemsContainer>(
        "arcade-tests", nullptr, std::make_shared<MetaKit::MemoryLogger>());
    const auto scenes = std::make_shared<QuorVella::SceneSystem>();
    // Added before the result is set, so the scene system is already in the container when the
    // waiting side receives it.
    container->Add(scenes);
    creation.SetResult(container);
    StepFrames(2);
    EXPECT_TRUE(controller->IsRegistered());
    EXPECT_EQ(scenes->cloudAnimationController.Get(), controller);
    // The source is a local of this test, so the global pointer must not outlast it.
    g_creation = nullptr;
}

}  // namespace

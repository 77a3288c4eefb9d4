/*
 * Checks a queue of camera moves from outside, by loading a small JSON map into the engine,
 * stepping frames and reading the state left behind. The fixture writes and loads the map, then
 * keeps the host, the camera system, a journal of callbacks and the time already stepped, which
 * the tests share through its members. A typical test queues moves, steps to a moment inside a
 * known phase, and compares the journal, the active camera and the host's pause and joystick
 * requests. The times are worked out from a 0.5 s blend and the length of the moves, so a change
 * to either shifts the checkpoints. Loading a map must come before the other helpers, since it
 * fills the pointers they use.
 */
#include "foundation/animation/CamLoopAnimation.h"
#include "foundation/animation/CameraAnimation.h"
#include "foundation/animation/CameraSystem.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/VirtualCamera.h"
#include "platform/engine/input/Joystick.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CameraSystemTests {
namespace {

using General::GameManager;
using QuorVella::CameraAnimation;
using QuorVella::CameraSystem;
using QuorVella::CamLoopAnimation;

using Strings = std::vector<std::string>;

// The path is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
std::string CamRef(const std::string& path) {
    return R"({"ref": ")" + path + R"(", "component": "VirtualCamera"})";
}

// A map with the camera system as the host's only system, a main camera and two show cameras
// (hidden until used), a brain blending in 0.5 s, a visible joystick, the player and two targets.
// `mainCamera` is the main rig camera's object, by default one with no rotation and no offset.
std::string
MapScene(const std::string& mainCamera = R"({"name": "Main", "components": [{"type": "VirtualCamera"}]})") {
    // The references name their objects by path, so a replacement `mainCamera` must still be
    // called "Main" to be found as Rig/Main.
    const std::string camera = R"({"name": "Camera", "components": [{"type": "CameraSystem", "fields": {)"
                               R"("mainRigCamera": )" +
                               CamRef("Rig/Main") + R"(, "tempRigCameras": [)" + CamRef("Rig/Show1") + ", " +
                               CamRef("Rig/Show2") +
                               R"(], "rigBrain": {"ref": "Brain", "component": "CameraBrain"}}}]})";
    const std::string host =
        R"({"name": "Host", "components": [{"type": "GameManager", "fields": {"systemRefs": [)"
        R"({"ref": "Host/Camera", "component": "CameraSystem"}], "joystick": {"ref": "Joystick", "component": "Joystick"}}}],)"
        R"( "children": [)" +
        camera + "]}";
    const std::string rig =
        R"({"name": "Rig", "children": [)" + mainCamera +
        R"(, {"name": "Show1", "active": false, "components": [{"type": "VirtualCamera"}]},)"
        R"({"name": "Show2", "active": false, "components": [{"type": "VirtualCamera"}]}]})";
    // This 0.5 s is the blend that the tests' checkpoints are computed from; changing it means
    // recomputing them.
    const std::string brain =
        R"({"name": "Brain", "components": [{"type": "CameraBrain", "fields": {"defaultBlend": {"style": 1, "time": 0.5}}}]})";
    return R"({"objects": [)" + host + ", " + rig + ", " + brain +
           R"(, {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]}, {"name": "PlayerBody", "tag": "Player", "components": [{"type": "Player"}]},)"
           R"( {"name": "A"}, {"name": "B"}, {"name": "C"}]})";
}

// Blend 0.5 s; a move of duration d takes 0.5 + d, and the run ends 0.5 s after its last move.
class CameraSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        LoadMap();
    }

    // Can be called again within a test to start over on a new map: it fetches the host and system
    // afresh, because pointers into the previous scene must not be used after the load. The ASSERT
    // macros need a void function, and a failure leaves only this function, so a test body calling
    // it directly carries on.
    void LoadMap(const std::string& scene = MapScene()) {
        WriteContent("scenes/map.json", scene);
        Engine::SceneManager::LoadSceneNow("map");
        _host = GameManager::Instance();
        ASSERT_NE(_host, nullptr);
        _system = _host->GetSystem<CameraSystem>();
        ASSERT_NE(_system, nullptr);
        ASSERT_TRUE(_system->IsInitialized());
        // A new journal rather than a cleared one: moves recorded earlier keep writing to the
        // vector they captured, so late callbacks from an old map cannot mix with the new entries.
        _journal = std::make_shared<Strings>();
        _elapsed = 0;
    }

    // Steps frames until `seconds` after the test's start (checkpoints sit between due times).
    void StepTo(float seconds) {
        // Times are absolute since the last map load, so successive calls must not go backwards.
        // Rounding matters because float differences fall just short of whole frames: from 3.0 to
        // 3.1 gives about 5.99999, which must become 6 frames, where a plain cast would give 5.
        const int frames = static_cast<int>(std::lround((seconds - _elapsed) * 60.0f));
        StepFrames(frames);
        _elapsed = seconds;
    }

    // The result of the lookup is dereferenced at once, so the name must belong to an active
    // object in the loaded map.
    static Engine::Transform* Target(const std::string& name) {
        return Engine::GameObject::Find(name)->transform();
    }
    // Through the system's own references: a lookup by path skips inactive objects.
    Engine::VirtualCamera* Cam(const std::string& name) const {
        if (name == "Main") {
            return _system->mainRigCamera.Get();
        }
        // Any name other than "Main" or "Show1" ends up at the second show camera, so a misspelt
        // name is not reported.
        return _system->tempRigCameras.at(name == "Show1" ? 0 : 1).Get();
    }
    bool Active(const std::string& camName) const { return Cam(camName)->gameObject()->activeSelf(); }
    bool JoystickVisible() const { return _host->joystick.Get()->gameObject()->activeSelf(); }

    // A move on `target` that writes its actions into the journal.
    template <class Move = CameraAnimation>
    std::shared_ptr<Move> Recorded(const std::shared_ptr<Move>& move, const std::string& label) {
        // The callbacks capture a copy of the shared pointer, not the fixture, so they keep their
        // journal alive even after a map load has replaced `_journal`.
        const std::shared_ptr<Strings> journal = _journal;
        move->SetBeforeZoomIn([journal, label] { journal->push_back("before:" + label); })
            .SetWhenShowingTarget([journal, label] { journal->push_back("show:" + label); })
            .SetAfterShowingTarget([journal, label] { journal->push_back("after:" + label); });
        return move;
    }
    // With the default 1.5 s, a move takes 2 s including its blend: moves queued together start at
    // 0, 2 and 4 s.
    std::shared_ptr<CameraAnimation> Move(const std::string& target, float duration = 1.5f) {
        return Recorded(std::make_shared<CameraAnimation>(Target(target), duration, 8.0f), target);
    }

    GameManager*             _host = nullptr;
    CameraSystem*            _system = nullptr;
    std::shared_ptr<Strings> _journal;
    float                    _elapsed = 0;
};

// The base rotation reads as Euler angles in [0, 360): a yaw of -90 degrees is 270.
TEST_F(CameraSystemTest, TheDefaultRotationAndOffsetAreTheMainCamerasAtInitialisation) {
    EXPECT_EQ(_system->GetDefaultOffset(), glm::vec3(0, 0, 0));
    const glm::vec3 level = _system->GetDefaultRotation();
    EXPECT_NEAR(level.x, 0, 1e-3);
    EXPECT_NEAR(level.y, 0, 1e-3);
    EXPECT_NEAR(level.z, 0, 1e-3);

    // The base values are taken when the system initialises, so testing another main camera needs
    // a new start and a new map rather than a change to the running one.
    TestSupport::RestartProcess();
    LoadMap(MapScene(
        R"({"name": "Main", "transform": {"rotation": [45, -90, 0]}, "components": [)"
        R"({"type": "VirtualCamera", "fields": {"framing": {"trackedObjectOffset": [0, 2, -3]}}}]})"));
    const glm::vec3 turned = _system->GetDefaultRotation();
    EXPECT_NEAR(turned.x, 45, 1e-3);
    EXPECT_NEAR(turned.y, 270, 1e-3);
    EXPECT_NEAR(turned.z, 0, 1e-3);
    EXPECT_EQ(_system->GetDefaultOffset(), glm::vec3(0, 2, -3));
}

TEST_F(CameraSystemTest, InitialisationFollowsThePlayerAndIsIdle) {
    // The map gives the main camera no follow target, so this one can only have been set during
    // initialisation.
    EXPECT_EQ(Cam("Main")->Follow(), Engine::GameObject::Find("PlayerBody")->transform());
    EXPECT_TRUE(Active("Main"));
    EXPECT_EQ(_system->CurrentCam(), nullptr);
    EXPECT_FALSE(_system->IsAnimating());
    EXPECT_FALSE(_system->CheckTaskCount());
    EXPECT_EQ(_host->PauseCount(), 0);
}

TEST_F(CameraSystemTest, QueuedMovesPlayInOrderOnTheShowCamerasInTurnAndThePauseReturnsToWhereItWas) {
    _host->SetPauseCount(true);  // someone else's request, held throughout
    const std::shared_ptr<CameraAnimation> a = Move("A");
    a->SetRotation(25, 0, 0);
    _system->AddTarget(a);
    _system->AddTarget(Move("B"));
    _system->AddTarget(Move("C"));
    // One request from the other caller plus one for the whole run, not one for each of the three
    // moves.
    EXPECT_EQ(_host->PauseCount(), 2);
    EXPECT_FALSE(JoystickVisible());
    EXPECT_TRUE(_system->CheckTaskCount());

    StepTo(1.0f);  // A holds on Show1
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A"}));
    EXPECT_EQ(_system->CurrentCam(), Cam("Show1"));
    EXPECT_TRUE(Active("Show1"));
    EXPECT_FALSE(Active("Main"));
    EXPECT_EQ(Cam("Show1")->Follow(), Target("A"));
    EXPECT_FLOAT_EQ(Cam("Show1")->framing().cameraDistance, 8.0f);
    EXPECT_NEAR(Cam("Show1")->transform()->eulerAngles().x, 25.0f, 1e-3f);

    StepTo(3.0f);  // B holds on Show2
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A", "after:A", "before:B", "show:B"}));
    EXPECT_EQ(_system->CurrentCam(), Cam("Show2"));
    EXPECT_EQ(Cam("Show2")->Follow(), Target("B"));
    EXPECT_FALSE(Active("Show1"));

    StepTo(5.0f);  // with two show cameras, the third move uses the first again
    EXPECT_EQ(_system->CurrentCam(), Cam("Show1"));
    EXPECT_EQ(Cam("Show1")->Follow(), Target("C"));
    EXPECT_FALSE(Active("Show2"));
    EXPECT_EQ(_host->PauseCount(), 2);

    // C ends at 6 s and the blend back lasts until 6.5 s, so this falls in the middle of it.
    StepTo(6.25f);  // switching back to the player: the requests are still held
    EXPECT_TRUE(Active("Main"));
    EXPECT_FALSE(Active("Show1"));
    EXPECT_EQ(_system->CurrentCam(), nullptr);
    EXPECT_EQ(_host->PauseCount(), 2);
    EXPECT_TRUE(_system->IsAnimating());

    StepTo(7.0f);
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A", "after:A", "before:B", "show:B", "after:B",
                                  "before:C", "show:C", "after:C"}));
    EXPECT_EQ(_host->PauseCount(), 1);
    EXPECT_TRUE(JoystickVisible());
    EXPECT_FALSE(_system->IsAnimating());
}

TEST_F(CameraSystemTest, MovesAddedDuringAMoveOrDuringTheSwitchBackJoinTheRunningRun) {
    _system->AddTarget(Move("A"));
    StepTo(1.0f);
    _system->AddTarget(Move("B"));  // during A's hold
    EXPECT_EQ(_host->PauseCount(), 1);
    StepTo(3.0f);
    EXPECT_EQ(_system->CurrentCam(), Cam("Show2"));
    // A and B fill 0 to 4 s, so the switch back runs from 4 to 4.5 s; C then plays until 6.5 s and
    // the second switch back ends at 7 s.
    StepTo(4.25f);  // B is over; the run is switching back
    EXPECT_TRUE(Active("Main"));
    _system->AddTarget(Move("C"));
    EXPECT_EQ(_host->PauseCount(), 1);
    StepTo(5.5f);  // C plays once the switch back is done, without a second request
    EXPECT_EQ(_system->CurrentCam(), Cam("Show1"));
    EXPECT_EQ(Cam("Show1")->Follow(), Target("C"));
    EXPECT_EQ(_host->PauseCount(), 1);
    StepTo(7.25f);
    EXPECT_EQ(_journal->back(), "after:C");
    EXPECT_EQ(_host->PauseCount(), 0);
    EXPECT_TRUE(JoystickVisible());
    EXPECT_FALSE(_system->IsAnimating());
}

TEST_F(CameraSystemTest, AMoveCancelledBeforeItsTurnShowsNothingAndOneCancelledInItsHoldSkipsItsAfterAction) {
    const std::shared_ptr<CameraAnimation> a = Move("A");
    const std::shared_ptr<CameraAnimation> b = Move("B");
    _system->AddTarget(a);
    _system->AddTarget(b);
    StepTo(0.25f);
    // A is still blending in, so B is cancelled while waiting and must leave no journal entry and
    // no trace on Show2.
    b->CancelTask();
    StepTo(1.0f);
    a->CancelTask();  // in A's hold
    // Uncancelled, A would hold until 2 s; its early end moves the switch back to between 1 and
    // 1.5 s.
    StepTo(1.25f);    // A is over at once; the run switches back
    EXPECT_TRUE(Active("Main"));
    StepTo(1.75f);
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A"}));
    EXPECT_FALSE(Active("Show2"));
    EXPECT_EQ(Cam("Show2")->Follow(), nullptr);
    EXPECT_EQ(_host->PauseCount(), 0);
    EXPECT_FALSE(_system->IsAnimating());
}

TEST_F(CameraSystemTest, AFailingMoveEndsQuietlyAndTheNextMovePlays) {
    const std::shared_ptr<CameraAnimation> a = Move("A");
    // Replaces the recording callback set by Move, which is why "show:A" is missing from the
    // journal below; "after:A" is missing because the failure ends the move first.
    a->SetWhenShowingTarget([] { throw std::runtime_error("no customer"); });
    _system->AddTarget(a);
    _system->AddTarget(Move("B"));
    StepTo(1.0f);  // A failed after its cut; B is on its way
    EXPECT_EQ(*_journal, (Strings{"before:A", "before:B", "show:B"}));
    EXPECT_EQ(_system->CurrentCam(), Cam("Show2"));
    StepTo(3.0f);
    EXPECT_EQ(_journal->back(), "after:B");
    EXPECT_EQ(_host->PauseCount(), 0);
}

TEST_F(CameraSystemTest, ALoopMoveHoldsUntilEndedNoticedAtTheNextPollThenRunsItsAfterAction) {
    const auto loop = Recorded(std::make_shared<CamLoopAnimation>(Target("A"), 8.0f), "A");
    _system->AddTarget(loop);
    StepTo(3.0f);
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A"}));
    EXPECT_EQ(_system->CurrentCam(), Cam("Show1"));
    StepTo(3.1f);
    loop->EndTheAnimation();  // polled every 250 ms since 0.5 s: seen at 3.25 s
    StepTo(3.2f);
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A"}));
    StepTo(3.4f);
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A", "after:A"}));
    // The switch back that began at 3.25 s lasts until 3.75 s, so the run still holds its request
    // here.
    EXPECT_EQ(_host->PauseCount(), 1);
    StepTo(4.0f);
    EXPECT_TRUE(Active("Main"));
    EXPECT_EQ(_host->PauseCount(), 0);
}

TEST_F(CameraSystemTest, ACancelledLoopMoveStillRunsItsAfterAction) {
    const auto loop = Recorded(std::make_shared<CamLoopAnimation>(Target("A"), 8.0f), "A");
    _system->AddTarget(loop);
    StepTo(1.0f);
    loop->CancelTask();
    // Checked without stepping a frame: the after action has to run inside CancelTask itself,
    // unlike that of a plain move, which is skipped on cancelling.
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A", "after:A"}));
    StepTo(1.75f);
    EXPECT_EQ(_host->PauseCount(), 0);
}

TEST_F(CameraSystemTest, CancellingTheQueueMidRunGivesBackExactlyTheOneRequestTheRunTook) {
    _host->SetPauseCount(true);  // someone else's request
    _system->AddTarget(Move("A"));
    _system->AddTarget(Move("B"));
    _system->AddTarget(Move("C"));
    StepTo(1.0f);
    _system->CancelTask();
    // The queue must be empty as soon as the call returns, though the run itself still needs its
    // 0.5 s switch back.
    EXPECT_FALSE(_system->CheckTaskCount());
    StepTo(1.75f);
    EXPECT_EQ(*_journal, (Strings{"before:A", "show:A"}));
    EXPECT_TRUE(Active("Main"));
    EXPECT_EQ(_host->PauseCount(), 1);
    EXPECT_TRUE(JoystickVisible());
    EXPECT_FALSE(_system->IsAnimating());
}

TEST_F(CameraSystemTest, DestroyingTheSystemMidRunGivesBackExactlyWhatTheRunTook) {
    struct Case {
        const char* phase;
        float       at;
        Strings     journal;
    };
    const std::vector<Case> cases = {
        {"during the cut", 0.25f, {"before:A"}},
        {"during the hold", 1.0f, {"before:A", "show:A"}},
        {"during the switch back", 4.25f, {"before:A", "show:A", "after:A", "before:B", "show:B", "after:B"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.phase);
        // The previous round destroyed its system, so each case needs a fresh map, which also
        // resets the journal and the clock.
        LoadMap();
        _host->SetPauseCount(true);  // someone else's request
        const std::shared_ptr<CameraAnimation> a = Move("A");
        _system->AddTarget(a);
        _system->AddTarget(Move("B"));
        StepTo(each.at);
        EXPECT_EQ(_host->PauseCount(), 2);
        Engine::Destroy(_system);
        // Short enough that the run could not have finished by itself: in the last case 4.35 s is
        // still before the switch back's end at 4.5 s, so the release must come from the
        // destruction. From here on `_system` must not be used.
        StepTo(each.at + 0.1f);
        EXPECT_EQ(_host->PauseCount(), 1);
        EXPECT_TRUE(JoystickVisible());
        // Five more seconds outlast whatever the two moves had left, so a callback that still
        // fired would show up as an extra journal entry.
        StepTo(each.at + 5.0f);  // nothing resumes into the destroyed system
        EXPECT_EQ(*_journal, each.journal);
        EXPECT_EQ(_host->PauseCount(), 1);
        EXPECT_EQ(_host->JoystickRequestCount(), 0);
    }
}

TEST_F(CameraSystemTest, UnloadingTheMapMidRunEndsTheRunWithoutTouchingTheNextMap) {
    _system->AddTarget(Move("A"));
    _system->AddTarget(Move("B"));
    StepTo(1.0f);
    // Loading the next map replaces `_journal`, so the first one is kept here to prove that the
    // old run adds nothing to it.
    const std::shared_ptr<Strings> firstJournal = _journal;
    LoadMap();  // the next map's host and camera system
    // Uninterrupted, the old run would have needed 3.5 s more, so six seconds leave room for any
    // late effect on the new host to appear.
    StepTo(6.0f);
    EXPECT_EQ(*firstJournal, (Strings{"before:A", "show:A"}));
    EXPECT_EQ(_host->PauseCount(), 0);
    EXPECT_EQ(_host->JoystickRequestCount(), 0);
    EXPECT_FALSE(_system->IsAnimating());
    EXPECT_TRUE(Active("Main"));
}

TEST_F(CameraSystemTest, AJoystickAlreadyHiddenByAnotherCallerStaysHiddenAfterTheRun) {
    _host->SetJoystick(false);
    _system->AddTarget(Move("A"));
    StepTo(3.0f);
    EXPECT_FALSE(_system->IsAnimating());
    EXPECT_FALSE(JoystickVisible());
    // The run's own request is gone after its end at 2.5 s, and the one left is the other
    // caller's, which keeps the joystick hidden.
    EXPECT_EQ(_host->JoystickRequestCount(), 1);
    EXPECT_EQ(_host->PauseCount(), 0);
}

TEST_F(CameraSystemTest, AMoveWithoutACameraSystemInTheSceneIsRefused) {
    // The camera system sits on a child of the host, so it goes with it, while target A is a
    // separate root object and can still be found.
    Engine::Destroy(_host->gameObject());
    // Gives the destruction a frame to take effect before the move is constructed; the refusal is
    // expected from the constructor, before anything is queued.
    StepFrames(1);
    EXPECT_THROW(CameraAnimation(Target("A"), 1.5f, 8.0f), Engine::InvalidOperationException);
}

}  // namespace
}  // namespace CameraSystemTests

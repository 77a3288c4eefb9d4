/*
 * Runs an interaction area through simulated steps and checks when it serves the characters in its
 * trigger. Typically a test opens the area with a config and a device, moves characters in and out
 * by position and lets the clock run. The area calls the device and the interactor's own handlers,
 * and both append to one shared list, so that their order can be checked. The device also keeps
 * the time of its calls for the interval and dwell tests. The area must be initialised before an
 * entry is served, and a changed position is noticed in the next step.
 */
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/IInteractionLeaveHandler.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/arcade_components/FrameworkFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::IInteractionHandler;
using TembuPavro::Arcade::IInteractionLeaveHandler;
using TembuPavro::Arcade::InteractionArea;
using TembuPavro::Arcade::InteractionAreaConfig;
using TembuPavro::Arcade::Interactor;

// The area is opened with this type, and the characters register and subscribe under it. An
// interaction of another type would not reach the interactor's handlers.
constexpr const char* kType = "interaction.collect.resources.from.source";

// The device that owns an area: records the game-clock time of every interaction and every leave,
// and the order in which it and the interactors were called.
class RecordingDevice final : public Engine::Behaviour,
                              public IInteractionHandler,
                              public IInteractionLeaveHandler {
    ENGINE_COMPONENT("FrameworkTests.RecordingDevice")

public:
    void Interaction(Interactor* interactor, const std::string& interactionType) override {
        // Differences between two entries are simulated time, so they do not depend on how fast
        // the test itself runs.
        times.push_back(Engine::Time::time());
        // The list must be set before the first interaction arrives; SetUp does so before a test
        // can open the area.
        calls->push_back("device:" + interactor->gameObject()->name() + ":" + interactionType);
    }
    void OnInteractorLeave(Interactor* interactor) override {
        // Keeps the name as text and not the pointer, so that the record stays readable after the
        // interactor is destroyed.
        leaves.push_back(interactor->gameObject()->name());
    }

    std::vector<float>        times;
    std::vector<std::string>  leaves;
    std::vector<std::string>* calls = nullptr;  // kept by the test, which outlives the device
};
ENGINE_REGISTER_COMPONENT(RecordingDevice);

// Each test starts with an area that has its trigger but is not yet initialised, so that the test
// can choose the config and decide when the enable window begins.
class InteractionAreaTest : public FrameworkTests::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::GameObject* const object = Engine::GameObject::Create("Area");
        auto* const               trigger = object->AddComponent<Engine::BoxCollider>();
        // The box reaches 1 unit from its centre to each side. A character of radius 0.4 waiting
        // at x = 20 is therefore far outside, and one placed at the origin is fully inside in x
        // and z.
        trigger->set_size({2, 2, 2});
        trigger->set_isTrigger(true);
        area = object->AddComponent<InteractionArea>();
        // The device sits on its own object, so a test can destroy it while the area lives on.
        device = Engine::GameObject::Create("Device")->AddComponent<RecordingDevice>();
        device->calls = &calls;
    }

    // A character with an interactor, waiting well outside the area.
    Interactor* MakeCharacter(const std::string& name) {
        Engine::GameObject* const object = Engine::GameObject::Create(name);
        object->transform()->set_position({20, 0, 0});
        auto* const body = object->AddComponent<Engine::Rigidbody>();
        // A kinematic body is not moved by gravity or contacts. The character stays where a test
        // puts it, even when two of them stand on the same spot.
        body->set_isKinematic(true);
        object->AddComponent<Engine::SphereCollider>()->set_radius(0.4f);
        Interactor* const interactor = object->AddComponent<Interactor>();
        interactor->RegisterInteractionType(kType);
        // Writes to the same list as the device, which lets a test see which of the two was called
        // first.
        interactor->SubscribeToInteractions(
            [this, object](InteractionArea* from) {
                EXPECT_EQ(from, area);
                calls.push_back("interactor:" + object->name());
            },
            kType);
        return interactor;
    }

    // Opens the area with its own config changed by `edit`, then lets the enable window pass.
    template <class Edit>
    void Open(Edit edit) {
        InteractionAreaConfig config;
        edit(config);
        area->Initialize(&config, kType, device);
        // Runs for twice the 0.25 s in which an entry still counts as being inside at the opening,
        // so a character that enters afterwards is a normal visitor.
        StepFor(0.5f);
    }
    void Open() {
        Open([](InteractionAreaConfig&) {});
    }

    // Moves the character into the area; the trigger notices it in the next step. Returns the
    // game-clock time of that step.
    float Enter(Interactor* interactor) {
        interactor->transform()->set_position({0, 0, 0});
        Steps(1);
        return Engine::Time::time();
    }
    // Needs its step as much as Enter does: until the trigger has run, the area still holds the
    // character.
    void Leave(Interactor* interactor) {
        interactor->transform()->set_position({20, 0, 0});
        Steps(1);
    }

    InteractionArea*         area = nullptr;
    RecordingDevice*         device = nullptr;
    std::vector<std::string> calls;  // devices' and interactors' calls, in order
};

TEST_F(InteractionAreaTest, FiresAfterMoreThanTheIntervalThenEveryIntervalWhileTheInteractorStays) {
    Open();
    Interactor* const player = MakeCharacter("Player");
    int               entered = 0;
    player->OnEnter.Subscribe([&entered](InteractionArea*) { ++entered; });
    const float enteredAt = Enter(player);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(area->Interactors().Count(), 1);
    StepFor(1.2f);

    // With 0.27 s between them, interactions fall 0.27, 0.54, 0.81 and 1.08 s after the entry, so
    // 1.2 s has room for exactly four.
    ASSERT_GE(device->times.size(), 4u);
    // Tested once per step of 0.03 s: the first step past 0.25 s is 0.27 s after the entry.
    EXPECT_NEAR(device->times[0] - enteredAt, 0.27f, 1e-3f);
    // The interval starts anew at each interaction and the overshoot is not carried over. If it
    // were, the second one would be due at 0.50 s and come at 0.51 s, a gap of 0.24 s.
    for (size_t i = 1; i < device->times.size(); ++i) {
        EXPECT_NEAR(device->times[i] - device->times[i - 1], 0.27f, 1e-3f);
    }
    // Each interaction reaches the device first and then the interactor's own handlers.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::string("device:Player:") + kType);
    EXPECT_EQ(calls[1], "interactor:Player");

    // The next interaction would be due about 1.35 s after the entry, while the leaving step comes
    // at about 1.23 s. The count can therefore be taken before the character leaves.
    const size_t fired = device->times.size();
    int          ended = 0;
    area->InteractionEnd.Subscribe([&ended] { ++ended; });
    Leave(player);
    StepFor(1.0f);
    EXPECT_EQ(device->times.size(), fired);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(device->leaves, ::testing::ElementsAre("Player"));
    EXPECT_EQ(area->Interactors().Count(), 0);
}

TEST_F(InteractionAreaTest, RequiresStopWaitsForTheDwellAndReportsItsProgress) {
    Open([](InteractionAreaConfig& config) {
        config.RequiresStop = true;
        config.TimeToInteract = 0.3f;
    });
    Interactor* const  player = MakeCharacter("Player");
    std::vector<float> progress;
    area->InteractionProgressChanged.Subscribe([&progress](float percent) { progress.push_back(percent); });
    Enter(player);
    // Walking about inside: every step's movement starts the dwell again.
    for (int i = 0; i < 20; ++i) {
        // Stamps the time that the coming step will have, so that in this step no time has passed
        // since the last movement. Twenty such steps make 0.6 s, twice the dwell, and still
        // nothing may fire.
        player->LastMovementTime = Engine::Time::time() + FrameworkTests::FrameworkFixture::kStep;
        Steps(1);
    }
    EXPECT_TRUE(device->times.empty());
    ASSERT_FALSE(progress.empty());
    // The event reports a percentage from 0 to 100, so the limit here is below one percent.
    // CurrentInteractionProgress is a ratio in which 1 means the dwell is complete.
    for (const float percent : progress) {
        EXPECT_LT(percent, 1.0f);
    }
    EXPECT_EQ(area->CurrentInteractionProgress(), 0.0f);

    // Standing still: the progress climbs to 100, and then the interactions come.
    progress.clear();
    const float stoppedAt = player->LastMovementTime;
    StepFor(0.6f);
    ASSERT_FALSE(device->times.empty());
    // The dwell is counted from the last movement and not from the entry, which was 0.6 s earlier.
    // The small tolerance covers float rounding of the clock.
    EXPECT_GE(device->times[0] - stoppedAt, 0.3f - 1e-4f);
    // Equal neighbours pass as sorted, so the event may repeat 100 once the dwell is complete.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100.0f);
    // The progress ratio is not clamped.
    StepFor(0.6f);
    // By now about 1.2 s have passed since the stop, against a dwell of 0.3 s. The reported event
    // stops at 100 percent, but this ratio goes on past 1, so a progress bar fed from it has to
    // limit it itself.
    EXPECT_GT(area->CurrentInteractionProgress(), 1.0f);
}

TEST_F(InteractionAreaTest, AnInteractorInsideWhenTheAreaOpensWaitsUntilItEntersAgain) {
    Interactor* const player = MakeCharacter("Player");
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "ignored on enable" : "served on enable");
        device->times.clear();
        // In the second pass the character is still inside from the first one. It has to be out
        // before the area opens again, or moving it to the origin would be no new entry.
        Leave(player);
        InteractionAreaConfig config;
        config.IgnoreInteractorInsideTheAreaOnEnable = ignore;
        area->Initialize(&config, kType, device);
        Enter(player);  // within 0.25 s of the opening
        StepFor(1.0f);
        // One check serves both passes: with the flag set nothing may have fired in the 1 s, and
        // without it something must have. The progress below follows the same pattern and stays at
        // exactly 0 for an ignored character.
        EXPECT_EQ(device->times.empty(), ignore);
        EXPECT_EQ(area->CurrentInteractionProgress() == 0.0f, ignore);
    }
    // Leaving and coming back after the window is served as usual.
    Leave(player);
    StepFor(0.3f);
    InteractionAreaConfig config;
    area->Initialize(&config, kType, device);
    StepFor(0.5f);
    // The pass without the flag left its interactions here; they would satisfy the final check on
    // their own.
    device->times.clear();
    Enter(player);
    StepFor(0.5f);
    EXPECT_FALSE(device->times.empty());
}

TEST_F(InteractionAreaTest, ASecondInteractorIsNotRecordedButItsExitIsStillRaised) {
    Open();
    Interactor* const player = MakeCharacter("Player");
    Interactor* const worker = MakeCharacter("Worker");
    int               workerExits = 0;
    worker->OnExit.Subscribe([&workerExits](InteractionArea*) { ++workerExits; });
    int ended = 0;
    area->InteractionEnd.Subscribe([&ended] { ++ended; });
    Enter(player);
    Enter(worker);
    // Without MultiInteractors the area holds one record, and the first to enter keeps it. The
    // second character is inside the trigger but not served.
    EXPECT_EQ(area->Interactors().Count(), 1);
    StepFor(0.6f);
    for (const std::string& call : calls) {
        EXPECT_EQ(call.find("Worker"), std::string::npos) << call;
    }
    Leave(worker);
    EXPECT_EQ(workerExits, 1);
    // InteractionEnd comes with the worker's exit although the worker had no record and the player
    // is still inside. A listener cannot take it to mean that the area is empty.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(area->Interactors().Count(), 1);
}

TEST_F(InteractionAreaTest, AOneTimeInteractionFiresOncePerVisit) {
    Open([](InteractionAreaConfig& config) { config.OneTimeInteraction = true; });
    Interactor* const player = MakeCharacter("Player");
    Enter(player);
    StepFor(1.5f);
    EXPECT_EQ(device->times.size(), 1u);
    // The record goes as soon as the interaction has fired, while the character is still inside.
    // That is why 1.5 s, enough for five intervals, brings no second one, and why a new visit is
    // needed.
    EXPECT_EQ(area->Interactors().Count(), 0);
    Leave(player);
    Enter(player);
    StepFor(1.5f);
    EXPECT_EQ(device->times.size(), 2u);
}

TEST_F(InteractionAreaTest, ABusyInteractorIsSkippedUntilItIsFree) {
    Open([](InteractionAreaConfig& config) { config.RequiresStop = true; });
    Interactor* const player = MakeCharacter("Player");
    int               progressEvents = 0;
    area->InteractionProgressChanged.Subscribe([&progressEvents](float) { ++progressEvents; });
    player->IsBusy = true;
    Enter(player);
    StepFor(1.0f);
    EXPECT_TRUE(device->times.empty());
    // A busy character gets no progress events either, so nothing on display would start to fill.
    EXPECT_EQ(progressEvents, 0);
    // The character kept its record while it was busy, so it is served without leaving and
    // entering again.
    player->IsBusy = false;
    StepFor(0.5f);
    EXPECT_FALSE(device->times.empty());
    EXPECT_GT(progressEvents, 0);
}

TEST_F(InteractionAreaTest, DisablingRaisesExitForEveryRecordWhileClosingForgetsSilently) {
    Open([](InteractionAreaConfig& config) { config.MultiInteractors = true; });
    Interactor* const        player = MakeCharacter("Player");
    Interactor* const        worker = MakeCharacter("Worker");
    std::vector<std::string> exits;
    for (Interactor* const who : {player, worker}) {
        who->OnExit.Subscribe(
            [&exits, who](InteractionArea*) { exits.push_back(who->gameObject()->name()); });
    }
    Enter(player);
    Enter(worker);
    EXPECT_EQ(area->Interactors().Count(), 2);
    // Closing removes both records at once, without a step, and tells neither interactor. Code
    // that relies on OnExit to clean up hears nothing in this case.
    area->SetInteractability(false);
    EXPECT_EQ(area->Interactors().Count(), 0);
    EXPECT_TRUE(exits.empty());

    // A null config is accepted and the area keeps working with several interactors: both
    // characters are recorded again below, which a default config would not allow.
    area->Initialize(nullptr, kType, device);
    Leave(player);
    Leave(worker);
    // The check after the disabling must see only the exits it raises itself, so whatever the two
    // departures left here is removed.
    exits.clear();
    StepFor(0.5f);
    Enter(player);
    Enter(worker);
    area->set_enabled(false);
    // The exits come inside the call that disables the area, with no step between, and in the
    // order of entry.
    EXPECT_THAT(exits, ::testing::ElementsAre("Player", "Worker"));
    EXPECT_EQ(area->Interactors().Count(), 0);
}

TEST_F(InteractionAreaTest, DestroyedHandlersAndInteractorsAreDroppedAndNeverCalled) {
    Open([](InteractionAreaConfig& config) { config.MultiInteractors = true; });
    Interactor* const player = MakeCharacter("Player");
    Interactor* const worker = MakeCharacter("Worker");
    int               workerCalls = 0;
    worker->SubscribeToInteractions([&workerCalls](InteractionArea*) { ++workerCalls; }, kType);
    Enter(player);
    Enter(worker);
    StepFor(0.4f);
    ASSERT_FALSE(device->times.empty());

    Engine::Destroy(device->gameObject());
    Engine::Destroy(worker->gameObject());
    // Destroy takes effect later and not in the call itself; these steps let the objects go and
    // the area drop its handler and the worker's record.
    Steps(2);
    EXPECT_EQ(area->InteractionHandler(), nullptr);
    EXPECT_EQ(area->Interactors().Count(), 1);
    // Taken after the steps, so calls made before the worker was really gone do not count against
    // it.
    const int workerSoFar = workerCalls;

    // The player is still served through its own handlers.
    int playerCalls = 0;
    player->SubscribeToInteractions([&playerCalls](InteractionArea*) { ++playerCalls; }, kType);
    StepFor(0.6f);
    EXPECT_GT(playerCalls, 0);
    EXPECT_EQ(workerCalls, workerSoFar);
}

TEST_F(InteractionAreaTest, LogsEntriesAndExits) {
    // The level must let Info messages through before the entry and the exit are logged.
    Engine::Debug::SetLevel(Engine::LogLevel::Debug);
    Engine::LogCapture log;
    Open();
    Interactor* const player = MakeCharacter("Player");
    Enter(player);
    Leave(player);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Interactor Player entered interaction area Area"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Interactor Player exited interaction area Area"));
}

TEST_F(InteractionAreaTest, AnUnregisteredTypeReachesNoHandlerOfTheInteractor) {
    Engine::GameObject* const object = Engine::GameObject::Create("Bare");
    Interactor* const         interactor = object->AddComponent<Interactor>();
    int                       calls = 0;
    const Engine::SignalToken token =
        interactor->SubscribeToInteractions([&calls](InteractionArea*) { ++calls; }, "a");
    // Interact is called directly here, so the object needs no collider and the area is not
    // opened. A type without handlers is passed over without an error, and only the first call
    // with "a" is counted.
    interactor->Interact(area, "b");
    interactor->Interact(area, "a");
    interactor->UnSubscribeFromInteractions(token, "a");
    interactor->Interact(area, "a");
    EXPECT_EQ(calls, 1);
    // Subscribing alone has made the type known, with no RegisterInteractionType call, and
    // removing the last handler does not take it away again. Only UnRegisterInteractionType does.
    EXPECT_TRUE(interactor->HasInteractionType("a"));
    interactor->UnRegisterInteractionType("a");
    EXPECT_FALSE(interactor->HasInteractionType("a"));
}

}  // namespace

// The owners of the gameplay tutorial steps on the first centre, with elements of the tests' own:
// the devices announce their targets, the player, the token registry and the machines complete
// their steps, the HUD waits for the energy steps, and a map change leaves no element behind.
#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/ZoneOpener.h"
#include "centre/interaction_systems/FreeArea.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/tokens/MoneyTakeArea.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/tokens/TokenManager.h"
#include "centre/tokens/TokensBeginningOfMaps.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/Slider.h"
#include "progression/CellProducer.h"
#include "progression/EnergyBattery.h"
#include "progression/EnergySystemUIHandler.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "tests/tutorials/TutorialWorld.h"
#include "tutorials/TutorialSteps.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace TutorialTests;

// Gives null when the scene holds no such object, which the announcement test relies on for the
// energy devices: it tests the result and skips their checks when there is none.
template <class T>
T* Find() {
    return Engine::FindObjectOfType<T>(true);
}

// Walks the objects of the type and returns the first whose entity id matches. An unknown id gives
// null, so a caller asserts the result before using it where the map might lack the device.
template <class T>
T* DeviceOf(const std::string& entityId) {
    for (T* device : Engine::FindObjectsOfType<T>(true)) {
        if (device->GetEntityId() == entityId) {
            return device;
        }
    }
    return nullptr;
}

// Pushes the stick fully along its first axis or centres it again. The tests hold the input across
// the frames of a StepSeconds and pair Move(true) with a later Move(false), because a stick left
// pushed would count as movement in the steps that follow.
void Move(bool moving) {
    General::GameManager::Instance()->joystick->SetInput(moving ? glm::vec2(1, 0) : glm::vec2(0, 0));
}

// Checks which transform the announcing devices hand to the elements. An announcement goes over
// the event bus to whoever listens at that moment, so the elements are made in the callback given
// to the booted world and not after the boot, when the first frame's announcements could already
// be past.
TEST(TutorialCallerTest, TheDevicesAnnounceTheirTargetsOnTheirFirstFrame) {
    // Declared before the world because the callback fills it by reference. It also outlives the
    // world that way, and a Ref can tell that its object is gone where a plain pointer would
    // dangle.
    std::map<std::string, Engine::Ref<TestTutorial>> elements;
    TestSupport::BootedMap01                         world("map01", [&elements]() {
        for (const char* id :
             {"CashCollectTutorial", "TokenExchangeTutorial", "TokenCollectTutorial",
              "UnlockEnergyCellProducer", "UnlockCenterBattery", "ManuallyFillEnergyCells"}) {
            elements[id] = MakeElement(id, TargetVariant::Plain);
        }
        // These two use the Navigation variant. Like Plain it leaves the target visible when the
        // step is not shown, whereas a General element would hide the device it is given.
        for (const char* id : {"UnlockFirstMachineTutorial", "UnlockZoneTutorial"}) {
            elements[id] = MakeElement(id, TargetVariant::Navigation);
        }
    });
    // Covers the devices' first frame and the wait that an element's handler makes after an
    // announcement, which lasts longer than half a second and is over within one.
    StepSeconds(1.0f);

    EXPECT_EQ(elements["CashCollectTutorial"]->PointerParent(),
              Find<TokenAndMoneySystem::MoneyTakeArea>()->transform());
    EXPECT_EQ(elements["TokenExchangeTutorial"]->PointerParent(),
              Find<TokenAndMoneySystem::TokenExchange>()->transform());
    EXPECT_EQ(elements["TokenCollectTutorial"]->PointerParent(),
              Find<TokenAndMoneySystem::TokensBeginningOfMaps>()->transform());
    // The machine is looked up by entity id because the map can hold several. Its step points at
    // the interaction area and not at the machine's own transform; the zone below announces
    // itself.
    QuorVella::ArcadeMachines* const machine = DeviceOf<QuorVella::ArcadeMachines>("pc_map01_02");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(elements["UnlockFirstMachineTutorial"]->PointerParent(),
              machine->InteractionArea()->transform());
    QuorVella::ZoneOpener* const zone = DeviceOf<QuorVella::ZoneOpener>("zone_map01_01");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(elements["UnlockZoneTutorial"]->PointerParent(), zone->transform());
    // The energy devices are optional here: without a producer or a battery on the map the
    // expectations inside the branch do not run, and the test still passes.
    if (QuorVella::CellProducer* const producer = Find<QuorVella::CellProducer>()) {
        EXPECT_EQ(elements["UnlockEnergyCellProducer"]->PointerParent(), producer->FreeArea()->transform());
    }
    if (QuorVella::EnergyBattery* const battery = Find<QuorVella::EnergyBattery>()) {
        EXPECT_EQ(elements["ManuallyFillEnergyCells"]->PointerParent(), battery->transform());
        // Accepts whichever transform was announced for this step, while the filling step above
        // must point at the battery itself.
        EXPECT_NE(elements["UnlockCenterBattery"]->PointerParent(), nullptr);
    }
}

TEST(TutorialCallerTest, AMoveBeforeTheMovementStepShowsStillCompletesIt) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    // This test keeps the table the boot made instead of setting its own, so it first makes sure
    // that the movement step is still open in it.
    ASSERT_TRUE(system->UncompletedTutorials()->ContainsKey("MovementTutorial"));
    // Making the element registers it but shows nothing by itself. The step becomes active at the
    // next re-check, which is why the assertion below still finds no active tutorial.
    MakeElement("MovementTutorial");
    ASSERT_EQ(system->ActiveTutorial(), nullptr) << "no re-check has shown it yet";

    // The first test's completion is not recorded, but its re-check shows the step; the routine
    // goes on testing, and the next move records it.
    Move(true);
    // The stick has to stay pushed past the first attempt: that one leads to the step being shown,
    // and a later one, with the step now active, is recorded.
    StepSeconds(0.5f);
    Move(false);
    EXPECT_TRUE(system->IsTutorialCompleted("MovementTutorial"));
}

TEST(TutorialCallerTest, AMoveWhileAnotherStepIsShownWaitsForTheMovementStep) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    // The order of the rows is the priority. Both lists of conditions are empty, so both steps are
    // eligible and Urgent, being first, is the one shown.
    system->UncompletedTutorials() = Table({{"Urgent", {}}, {"MovementTutorial", {}}});
    TestTutorial* const urgent = MakeElement("Urgent");
    TestTutorial* const element = MakeElement("MovementTutorial");
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    ASSERT_EQ(system->ActiveTutorial(), urgent);

    Move(true);
    StepSeconds(0.5f);
    Move(false);
    // Gives the movement routine a little more time after the stick is centred, so that a
    // completion arriving late would be caught by the check below.
    StepSeconds(0.2f);
    EXPECT_FALSE(system->IsTutorialCompleted("MovementTutorial"));

    urgent->CompleteTutorial();
    // Completing Urgent takes it out of the way, and the awaited re-check then picks the movement
    // step, so the test does not depend on when a re-check would otherwise come.
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    ASSERT_EQ(system->ActiveTutorial(), element);
    // Half a second without input shows that the earlier move was not remembered: a move made
    // while Urgent was shown must not complete the step once its turn comes.
    StepSeconds(0.5f);
    EXPECT_FALSE(system->IsTutorialCompleted("MovementTutorial")) << "standing still";
    Move(true);
    // A shorter push than in the test before is enough, since the step is already shown and the
    // first move noticed can be recorded.
    StepSeconds(0.2f);
    Move(false);
    EXPECT_TRUE(system->IsTutorialCompleted("MovementTutorial"));
}

TEST(TutorialCallerTest, CollectingTheLastDroppedTokenCompletesTheTokenStep) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    // With a single row no other step can be the active one, so the token step is shown and its
    // completion can be recorded.
    system->UncompletedTutorials() = Table({{"TokenCollectTutorial", {}}});
    MakeElement("TokenCollectTutorial");
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    QuorVella::TokenManager* const registry = Find<QuorVella::TokenManager>();
    // At least two tokens are needed: with one the loop below would not run, and the check that an
    // unfinished collection leaves the step open would prove nothing.
    ASSERT_GT(registry->GetTokensCount(), 1) << "a new centre starts with tokens on the floor";

    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // Raises the collected event for a random token until one is left, without moving the player.
    // The loop ends because the registry drops a token when it hears the event; from three tokens
    // it runs twice, 3 to 2 to 1.
    while (registry->GetTokensCount() > 1) {
        bus->TriggerEvent(Collectables::Token::TokenCollectedEvent, registry->GetRandomToken());
    }
    EXPECT_FALSE(system->IsTutorialCompleted("TokenCollectTutorial"));
    // Takes the count from 1 to 0. No frame is stepped before the next check, so the registry has
    // to complete the step while it handles the event.
    bus->TriggerEvent(Collectables::Token::TokenCollectedEvent, registry->GetRandomToken());
    EXPECT_TRUE(system->IsTutorialCompleted("TokenCollectTutorial"));
}

TEST(TutorialCallerTest, ThePlayersEmptiedStackAtTheExchangeCompletesTheExchangeStep) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() = Table({{"TokenExchangeTutorial", {}}});
    MakeElement("TokenExchangeTutorial");
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    TokenAndMoneySystem::TokenCollector* player = nullptr;
    // The collector type is shared by the player and others, so the player's own is chosen by
    // IsPlayer and not by taking the first one found.
    for (TokenAndMoneySystem::TokenCollector* collector :
         Engine::FindObjectsOfType<TokenAndMoneySystem::TokenCollector>(true)) {
        if (collector->IsPlayer()) {
            player = collector;
        }
    }
    ASSERT_NE(player, nullptr);
    // The empty stack is the state that completes the step. It is asserted first so that the
    // refusal below can be put down to the NPC flag alone.
    ASSERT_FALSE(player->HasItem());

    // The same collector with the same empty stack is asked twice and just this flag differs. The
    // player is turned into an NPC for the first call and must be turned back before the second.
    player->isNPC = true;
    player->CheckTutorials();
    EXPECT_FALSE(system->IsTutorialCompleted("TokenExchangeTutorial"))
        << "a helper robot's stack does not count";
    player->isNPC = false;
    player->CheckTutorials();
    EXPECT_TRUE(system->IsTutorialCompleted("TokenExchangeTutorial"));
}

TEST(TutorialCallerTest, BuyingAndUpgradingAMachineCompleteItsSteps) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() =
        Table({{"UnlockFirstMachineTutorial", {}}, {"UpgradeFirstMachineTutorial", {}}});
    // Ties the upgrade step to one machine by entity id. It is the id looked up below, so the
    // levels bought there are those the step is about.
    system->UncompletedTutorials()->Find("UpgradeFirstMachineTutorial")->targetEntityId = "pc_map01_02";
    MakeElement("UnlockFirstMachineTutorial", TargetVariant::Navigation);
    MakeElement("UpgradeFirstMachineTutorial", TargetVariant::Navigation);
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    QuorVella::ArcadeMachines* const machine = DeviceOf<QuorVella::ArcadeMachines>("pc_map01_02");
    ASSERT_EQ(machine->CurrentLevel(), 0);
    // Granted before the purchases so that the price does not stop either Upgrade call. The level
    // is asserted after both, which tells a refused purchase apart from a step that was not
    // completed.
    QuorVella::CurrencyManager::Instance()->GrantCash(100000);

    // Buying is the same call as upgrading: from level 0 it unlocks the machine and completes the
    // first step, from level 1 it completes the upgrade step.
    machine->Upgrade();
    StepSeconds(0.1f);
    ASSERT_EQ(machine->CurrentLevel(), 1);
    EXPECT_TRUE(system->IsTutorialCompleted("UnlockFirstMachineTutorial"));
    EXPECT_EQ(system->ActiveTutorial(), system->FindElement("UpgradeFirstMachineTutorial"))
        << "the completer's re-check shows the next step";

    machine->Upgrade();
    // Stops halfway through the routine's wait of 0.1 s: the level is already 2 but the step must
    // still be open. The 0.2 s below bring the total to 0.25 s, well past the wait.
    StepSeconds(0.05f);
    ASSERT_EQ(machine->CurrentLevel(), 2);
    EXPECT_FALSE(system->IsTutorialCompleted("UpgradeFirstMachineTutorial"))
        << "the routine waits 0.1 s first";
    StepSeconds(0.2f);
    EXPECT_TRUE(system->IsTutorialCompleted("UpgradeFirstMachineTutorial"));
}

TEST(TutorialCallerTest, TheEnergyHudWaitsForTheEnergyStepsWhileTheyAreOpen) {
    TestSupport::BootedMap01                world;
    QuorVella::EnergySystemUIHandler* const bar = Find<QuorVella::EnergySystemUIHandler>();
    UI::Resources* const                    resources = Find<UI::Resources>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(resources, nullptr);
    // The slider's parent carries the whole bar, so its own active flag is read and not the
    // slider's.
    Engine::GameObject* const barObject = bar->energySlider->transform()->parent()->gameObject();
    Engine::GameObject* const cells = resources->energyCellResource->gameObject();
    EXPECT_FALSE(barObject->activeSelf());
    EXPECT_FALSE(cells->activeSelf());

    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // Raises the event without completing anything in the tutorial system, so the HUD is tested on
    // the announced id alone. The id is wrapped as std::string because std::any keeps the exact
    // type, and a bare literal would be stored as a const char pointer.
    bus->TriggerEvent(TutorialAbstract::TutorialCompletedEvent, std::string("UnlockEnergyCellProducer"));
    // The cells are checked after half a second of frames, whereas the bar further down is checked
    // straight after its event and so has to react within the handler.
    StepSeconds(0.5f);
    EXPECT_TRUE(cells->activeSelf());
    EXPECT_FALSE(barObject->activeSelf()) << "the bar waits for the battery";
    bus->TriggerEvent(TutorialAbstract::TutorialCompletedEvent, std::string("UnlockCenterBattery"));
    EXPECT_TRUE(barObject->activeSelf());
}

TEST(TutorialCallerTest, AStepWithoutItsElementWarnsOnceAndRecordsNothing) {
    TestSupport::BootedMap01 world;
    // Created after the boot, so warnings logged while the map was starting are not counted.
    Engine::LogCapture       log;
    EXPECT_FALSE(Quorvella::Tutorial::CompleteSpecificTutorial("CashCollectTutorial"));
    EXPECT_FALSE(Quorvella::Tutorial::CompleteSpecificTutorial("CashCollectTutorial"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "CashCollectTutorial"));
    EXPECT_FALSE(RunningSystem()->IsTutorialCompleted("CashCollectTutorial"));
}

TEST(TutorialCallerTest, NoElementOfAnUnloadedMapIsReachedAfterAMapChange) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() = Table({{"TokenCollectTutorial", {}}});
    MakeElement("TokenCollectTutorial");
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    // An active element must exist before the map change; otherwise finding none afterwards would
    // say nothing about the clean-up.
    ASSERT_NE(system->ActiveTutorial(), nullptr);

    TestSupport::Await(SystemOf<QuorVella::SceneSystem>()->SceneLoad(std::string("map02")), 3000);
    StepSeconds(2.0f);
    ASSERT_EQ(SystemOf<QuorVella::SceneSystem>()->CurrentSceneId(), "map02");
    // Starts after the load, so what it records comes from the lookups, the announcement and the
    // re-check below and not from the change of scene.
    Engine::LogCapture log;
    EXPECT_EQ(system->ActiveTutorial(), nullptr);
    EXPECT_EQ(system->FindElement("TokenCollectTutorial"), nullptr);
    // An element of the old map still on the bus would be called by this announcement of its id.
    // The null target is cast because std::any would otherwise store a nullptr_t and not a
    // Transform pointer.
    QuorVella::EventManager::Instance()->TriggerEvent(
        TutorialAbstract::SetTargetTutorialEvent,
        std::vector<std::any>{std::any(std::string("TokenCollectTutorial")),
                              std::any(static_cast<Engine::Transform*>(nullptr))});
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "destroyed without removing itself"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

}  // namespace

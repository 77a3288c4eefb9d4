// The scene side of a gameplay tutorial: what a target announcement does to an element, how its
// three variants end, and that an element that goes with its scene leaves nothing behind.
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "shop/NavigationController.h"
#include "tests/tutorials/TutorialWorld.h"

#include <any>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace TutorialTests;

// Sends the payload as it is, so a test can pass malformed announcements along the same way the
// devices use.
void Announce(const std::any& payload) {
    QuorVella::EventManager::Instance()->TriggerEvent(TutorialAbstract::SetTargetTutorialEvent, payload);
}

// Builds the two-item array of an announcement, the tutorial id first and the target second. Both
// are taken as std::any so that the cases can put a wrong type in either place.
std::any Payload(std::any first, std::any second) {
    return std::vector<std::any>{std::move(first), std::move(second)};
}

// Counts the HUD arrow requests raised on the bus.
class AlertCounter final : public QuorVella::IEventListener {
public:
    // Registers for both requests, raised and withdrawn. The counts start at zero with the object,
    // so a counter made after the boot leaves out what the boot raised.
    AlertCounter() {
        QuorVella::EventManager::Instance()->AddListener(
            QuorVella::NavigationController::NavigationAlertEvent, this);
        QuorVella::EventManager::Instance()->AddListener(
            QuorVella::NavigationController::CancelNavigationAlertEvent, this);
    }
    // The bus was given this object's address, so both registrations must go before the object
    // does. The variants test makes a new counter for each row, and a registration left behind
    // would call one that no longer exists.
    ~AlertCounter() override {
        QuorVella::EventManager::Instance()->RemoveListener(
            QuorVella::NavigationController::NavigationAlertEvent, this);
        QuorVella::EventManager::Instance()->RemoveListener(
            QuorVella::NavigationController::CancelNavigationAlertEvent, this);
    }
    // Whatever is not the alert event counts as a withdrawal. That holds because the constructor
    // listens to just these two; a third registration would need its own branch here.
    void OnEvent(std::string_view eventType, const std::any& /*eventData*/) override {
        (eventType == QuorVella::NavigationController::NavigationAlertEvent ? raised : withdrawn) += 1;
    }
    int raised = 0;
    int withdrawn = 0;
};

TEST(TutorialElementTest, OnlyAnAnnouncementOfItsOwnIdWithTwoItemsSetsTheAnchor) {
    TestSupport::BootedMap01 world;
    // A condition of type 0 does not hold, so the step stays unshown and the cases look at the
    // anchor alone.
    RunningSystem()->UncompletedTutorials() = Table({{"A", {Condition(0)}}});
    TestTutorial* const      element = MakeElement("A");
    Engine::Transform* const target = Engine::GameObject::Create("Target")->transform();
    Engine::Transform* const other = Engine::GameObject::Create("Other")->transform();

    struct Case {
        const char*        name;
        std::any           payload;
        Engine::Transform* anchor;  // what the element points at afterwards
    };
    // The order of the rows matters, since one element goes through all of them and keeps its
    // anchor. The first row sets the target, the next four are ignored and must leave it in place,
    // and the last has the right id and two items, so it is accepted and clears the anchor.
    const std::vector<Case> cases = {
        {"its own id", Payload(std::string("A"), target), target},
        {"another tutorial's id", Payload(std::string("B"), other), target},
        {"one item", std::vector<std::any>{std::any(std::string("A"))}, target},
        {"a first item that is no text", Payload(7, other), target},
        {"no array", std::any(std::string("A")), target},
        {"a target that is no transform", Payload(std::string("A"), std::string("Other")), nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The anchor is compared straight after the announcement without a frame in between: it is
        // set inside the handler, ahead of the wait that precedes showing the step.
        Announce(test.payload);
        EXPECT_EQ(element->PointerParent(), test.anchor);
    }
}

// One row pairs a variant with whether its step may be shown, and gives the state expected once
// the handler's wait is over. The alerts are the arrow requests raised in that row, not a running
// total.
struct VariantCase {
    const char*   name;
    TargetVariant variant;
    bool          eligible;
    bool          targetShown;  // after the wait
    int           alerts;
};

// The rows share one booted world, so a row must remove its element, its target and the pointer's
// link to that target before the next begins. A General element that is not shown is the one case
// in which the target ends up hidden.
TEST(TutorialElementTest, TheThreeVariantsEndAsTheirStepsSay) {
    const std::vector<VariantCase> cases = {
        {"general, not shown: the target waits hidden", TargetVariant::General, false, false, 0},
        {"navigation, not shown", TargetVariant::Navigation, false, true, 0},
        {"plain, not shown", TargetVariant::Plain, false, true, 0},
        {"general, shown", TargetVariant::General, true, true, 1},
        {"navigation, shown", TargetVariant::Navigation, true, true, 1},
        {"plain, shown", TargetVariant::Plain, true, true, 1},
    };
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    for (const VariantCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Eligibility is chosen through the condition type: 1 holds and 0 does not. The new table
        // also drops whatever the previous row left in the old one.
        system->UncompletedTutorials() = Table({{"V", {Condition(test.eligible ? 1 : 0)}}});
        TestTutorial* const      element = MakeElement("V", test.variant);
        Engine::Transform* const target = Engine::GameObject::Create("Target")->transform();
        AlertCounter             alerts;

        Announce(Payload(std::string("V"), target));
        StepSeconds(0.5f);
        EXPECT_EQ(system->ActiveTutorial(), nullptr) << "nothing happens during the wait";
        // Completes one second in two halves. The first proves that the step is not shown early,
        // the second carries the handler past its wait.
        StepSeconds(0.5f);

        EXPECT_EQ(target->gameObject()->activeSelf(), test.targetShown);
        EXPECT_EQ(system->ActiveTutorial() == element, test.eligible);
        EXPECT_EQ(alerts.raised, test.alerts);
        if (test.eligible) {
            Engine::Transform* const pointer = system->Pointer().GetPointerObject()->transform();
            EXPECT_EQ(pointer->parent(), target);
            EXPECT_EQ(pointer->localPosition(), glm::vec3(0.0f));
            EXPECT_EQ(pointer->localScale(), TutorialAbstract::PointerDefaultScale);
            EXPECT_TRUE(pointer->gameObject()->activeSelf());
            // Cancelling must send the withdrawal for the arrow raised above and clear the
            // element's navigation item, so one raised request is matched by one withdrawn.
            system->CancelActiveTutorial();
            EXPECT_EQ(alerts.withdrawn, 1);
            EXPECT_FALSE(element->HasNavigationItem());
            // The pointer is kept across scenes: it leaves the target before the target goes.
            pointer->SetParent(nullptr, true);
        }
        // The next row uses the id V again, so this element has to be gone by then. Destruction
        // takes effect with the frames stepped below and not in the call itself.
        Engine::Destroy(element->gameObject());
        Engine::Destroy(target->gameObject());
        StepSeconds(0.1f);
    }
}

TEST(TutorialElementTest, AnElementShownBeforeItsAnchorIsKnownIsPlacedWhenItArrives) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() = Table({{"M", {}}});
    TestTutorial* const element = MakeElement("M", TargetVariant::Navigation);
    AlertCounter        alerts;
    // The table's row has no conditions, so the re-check shows the element although no target was
    // announced. It becomes active but has nowhere to point, and therefore raises no arrow.
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    ASSERT_EQ(system->ActiveTutorial(), element);
    EXPECT_EQ(alerts.raised, 0) << "no anchor, no arrow";

    Engine::Transform* const target = Engine::GameObject::Create("PayArea")->transform();
    Announce(Payload(std::string("M"), target));
    // Lets the handler run to its end. By then the arrow has been asked for twice, and the count
    // of 1 shows that an element that already has its navigation item does not raise another.
    StepSeconds(1.0f);
    EXPECT_EQ(system->Pointer().GetPointerObject()->transform()->parent(), target);
    EXPECT_EQ(alerts.raised, 1) << "raised once, though both the re-check and the final step ask";
    system->Pointer().GetPointerObject()->transform()->SetParent(nullptr, true);
}

TEST(TutorialElementTest, AnElementThatGoesDuringItsWaitEndsSilentlyAndLeavesTheBus) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() = Table({{"A", {}}});
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // Taken before the element exists, because the booted map may have listeners of its own. The
    // count must rise by one with the element and be back at this number after it is destroyed.
    const size_t                   listeners = bus->ListenerCount(TutorialAbstract::SetTargetTutorialEvent);
    TestTutorial* const            element = MakeElement("A");
    EXPECT_EQ(bus->ListenerCount(TutorialAbstract::SetTargetTutorialEvent), listeners + 1);
    Engine::Transform* const target = Engine::GameObject::Create("Target")->transform();
    Engine::LogCapture       log;

    Announce(Payload(std::string("A"), target));
    // Falls inside the wait, which lasts more than half a second, so the element is destroyed
    // while its handler is still pending.
    StepSeconds(0.3f);
    Engine::Destroy(element->gameObject());
    // Runs past the moment at which the pending handler would have gone on. The second
    // announcement then checks that the destroyed element is no longer reached through the bus
    // either.
    StepSeconds(1.0f);
    Announce(Payload(std::string("A"), target));
    StepSeconds(1.0f);

    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(bus->ListenerCount(TutorialAbstract::SetTargetTutorialEvent), listeners);
    EXPECT_EQ(system->FindElement("A"), nullptr);
    EXPECT_TRUE(target->gameObject()->activeSelf()) << "the handler ended with its element";
}

TEST(TutorialElementTest, AnElementOfADoneTutorialDestroysItselfBeforeListening) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() = Table({{"A", {}}});
    TestTutorial* const first = MakeElement("A");
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    // The element is shown at this point, so its completion is recorded. It stops listening at
    // once although its object still exists, which is why it can be asked on the lines below.
    first->CompleteTutorial();
    ASSERT_TRUE(system->IsTutorialCompleted("A"));
    EXPECT_FALSE(first->IsListening());

    // Held by a Ref because this element is about to go. Its tutorial is already recorded as done,
    // so it neither listens nor registers with the system.
    const Engine::Ref<TestTutorial> second(MakeElement("A"));
    EXPECT_FALSE(second->IsListening());
    EXPECT_EQ(system->FindElement("A"), nullptr);
    // The object can still be used in the frame it was made, as the calls above do, and is gone
    // after the step, when the Ref tests false.
    StepSeconds(0.1f);
    EXPECT_FALSE(second);
}

}  // namespace

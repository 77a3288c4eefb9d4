/*
 * Runs pay areas and timed areas on a small loaded map, through two test components that override
 * the areas' hooks and record what reaches them. The spend tests choose a resource, fill the
 * wallet, enter the area with the player's collider, step frames until the process ends, and then
 * compare the recorded steps, texts and completions. Entry and exit are mostly called directly,
 * while one test moves the player so that the physics trigger does it. The wallet is shared
 * between test and area, so setup empties cash and gems first and a test's own grants decide what
 * can be paid.
 */
#include "centre/areas/LevelRequirement.h"
#include "centre/areas/SpendArea.h"
#include "centre/areas/TimerArea.h"
#include "centre/wallet/GameResource.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/centre/CentreFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {

using Quorvella::InteractionSystems::ResourceType;
using QuorVella::Scripts::Areas::TriggerHandler;

// A pay area over the wallet: it records each step, its completions, the texts it shows, and can
// give itself a new price on completion or fail a step.
class TestSpendArea final : public QuorVella::Scripts::Areas::SpendArea<TriggerHandler>,
                            public QuorVella::Scripts::Areas::Interfaces::IUIUpdate {
    // The map in SetUp names the component by this exact string, so the two must change together.
    ENGINE_COMPONENT("CentreTests.TestSpendArea")

public:
    void Awake() override {
        UIUpdate.Reset(this);
        SpendArea::Awake();
        // GetRemainingData only echoes _remainingCost, so it has no starting value of its own to
        // offer; this line makes the area begin by owing its whole cost.
        _remainingCost = cost;
    }
    Engine::Task<void> OnComplete() override {
        ++completions;
        // The price is used once: it is cleared here so that the next completion leaves the
        // remaining cost at zero and the process can end. With newPrice 5, the first completion
        // sets the cost to 5 and the second changes nothing.
        if (newPrice > 0) {
            _remainingCost = newPrice;
            cost = newPrice;
            newPrice = 0;
        }
        co_return;
    }
    void ResetData() override { ++resets; }
    void UpdateText(std::string text) override { texts.push_back(std::move(text)); }
    void UpdateSlider(float value, float maxValue) override {
        // The qualified name picks the area's own slider code; an unqualified call would come back
        // to this override and recurse without end.
        InteractableArea::UpdateSlider(value, maxValue);
    }
    Engine::Task<void> SpendResource(float amount) override {
        // The step is noted before the base class runs it, so a step that later throws, or is
        // still waiting when the area is destroyed, has already been counted.
        steps.push_back(amount);
        stepTimes.push_back(Engine::Time::unscaledTimeAsDouble());
        co_await Engine::Owned(this, SpendArea::SpendResource(amount));
    }

    float                    areaCost = 25;
    // Zero means that completion sets no new price.
    float                    newPrice = 0;
    // How many of the coming ledger writes throw; each failure counts it down by one.
    int                      failNextStep = 0;
    int                      completions = 0;
    int                      resets = 0;
    int                      popups = 0;
    std::vector<int>         recorded;
    std::vector<float>       steps;
    // Runs parallel to steps: entry i is the unscaled time in seconds at which steps[i] began.
    std::vector<double>      stepTimes;
    std::vector<std::string> texts;

protected:
    float GetCost() override { return areaCost; }
    // The value is the amount taken by this step, not what is left to pay: a 25 cost in ten steps
    // arrives as ten 2s, because 2.5 loses its fraction in the int.
    void  SetRemainingData(int value) override {
        // The throw comes before the record and the wallet debit, so a refused step leaves both
        // untouched.
        if (failNextStep > 0) {
             --failNextStep;
             throw Engine::InvalidOperationException("the ledger refused the step");
        }
        recorded.push_back(value);
        // As the pay area reserves each step, the wallet shows the balance without it.
        if (resourceType == ResourceType::Money) {
             QuorVella::CurrencyManager::Instance()->ConsumeCash(value);
        } else if (resourceType == ResourceType::Gem) {
             QuorVella::CurrencyManager::Instance()->ConsumeGem(value);
        }
    }
    float GetRemainingData() override { return _remainingCost; }
    void  SetSpendAreaPopUp() override { ++popups; }
};
ENGINE_REGISTER_COMPONENT(TestSpendArea);

// A timed area that restarts its timer when reset and counts its completions.
class TestTimerArea final : public QuorVella::Scripts::Areas::TimerArea<TriggerHandler>,
                            public QuorVella::Scripts::Areas::Interfaces::IUIUpdate {
    ENGINE_COMPONENT("CentreTests.TestTimerArea")

public:
    void Awake() override {
        UIUpdate.Reset(this);
        TimerArea::Awake();
    }
    Engine::Task<void> OnComplete() override {
        ++completions;
        // Uses the same unscaled clock as the tests, so they can subtract their own entry time
        // from it.
        completedAt = Engine::Time::unscaledTimeAsDouble();
        co_return;
    }
    // Refills the timer from the full cost, which is why leaving early brings the remaining time
    // back to 1.0.
    void ResetData() override { _remainingTime = cost; }
    void UpdateText(std::string) override {}
    void UpdateSlider(float value, float maxValue) override {
        InteractableArea::UpdateSlider(value, maxValue);
    }

    int    completions = 0;
    double completedAt = 0;

protected:
    // For a timed area the cost is a duration in seconds: 1.0 over an interactCount of 4 gives
    // steps of 0.25 s.
    float GetCost() override { return 1.0f; }
};
ENGINE_REGISTER_COMPONENT(TestTimerArea);

namespace {

class AreaTest : public CentreFixture {
protected:
    void SetUp() override {
        CentreFixture::SetUp();
        // The two trigger boxes are 2 units wide around x = 10 and x = -10, so the origin lies
        // outside both. Locked starts inactive and Unlocked active, which matches an area that is
        // open at the start.
        LoadMap(R"({"name": "Area", "transform": {"position": [10, 0, 10]}, "components": [
                      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                      {"type": "TriggerHandler"},
                      {"type": "CentreTests.TestSpendArea", "fields": {"interactCount": 10,
                        "costText": {"ref": "Area/Cost", "component": "TextLabel"},
                        "levelRequirement": {"ref": "Area/Sign", "component": "LevelRequirement"},
                        "lockedObjects": [{"ref": "Area/Locked"}], "unlockedObjects": [{"ref": "Area/Unlocked"}]}}],
                    "children": [{"name": "Cost", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
                                 {"name": "Sign", "active": false, "components": [{"type": "LevelRequirement",
                                    "fields": {"text": {"ref": "Area/Sign/Text", "component": "TextLabel"}}}],
                                  "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]},
                                 {"name": "Locked", "active": false}, {"name": "Unlocked"}]},
                   {"name": "Timer", "transform": {"position": [-10, 0, 10]}, "components": [
                      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                      {"type": "TriggerHandler"}, {"type": "AudioSource", "fields": {"clip": "Sound/SFX/CoinCollect", "playOnAwake": false}},
                      {"type": "CentreTests.TestTimerArea", "fields": {"interactCount": 4,
                        "soundDatas": {"SoundDelay": 0.1, "MaxPitch": 1.2, "DefaultPitch": 0.8, "PitchAmount": 0.02}}}]})");
        _area = Engine::GameObject::Find("Area")->GetComponent<TestSpendArea>();
        _timer = Engine::GameObject::Find("Timer")->GetComponent<TestTimerArea>();
        _collider = Player()->GetComponent<Engine::Collider>();
        ASSERT_NE(_area, nullptr);
        ASSERT_NE(_timer, nullptr);
        SetBalance("cash_map01", 0);
        SetBalance("gem", 0);
    }

    // Sets the type and a resource object built from that same type, so the two cannot disagree;
    // SetRemainingData chooses the balance to debit by resourceType. Call it before OnEnter.
    void Use(ResourceType type) {
        _area->resourceType = type;
        _area->Resource = std::make_shared<QuorVella::GameResource>(type);
    }
    // Steps until the area's process ends, at most `seconds`.
    void RunUntilIdle(double seconds = 5) {
        // An area that is already idle returns without stepping a frame. Reaching the limit is not
        // reported, so the caller's own expectations must catch a process that never ends.
        const double until = Engine::Time::unscaledTimeAsDouble() + seconds;
        while (_area->InProgress() && Engine::Time::unscaledTimeAsDouble() < until) {
            StepFrames(1);
        }
    }

    TestSpendArea*    _area = nullptr;
    TestTimerArea*    _timer = nullptr;
    Engine::Collider* _collider = nullptr;
};

TEST_F(AreaTest, ACostOf25InTenStepsTakesTenStepsOf2Point5AndCompletesOnce) {
    Use(ResourceType::Money);
    Wallet()->GrantCash(100);
    _area->OnEnter(_collider);
    RunUntilIdle();
    // 25 / 10 = 2.5 has an exact float form, so the steps can be compared without a tolerance.
    EXPECT_EQ(_area->steps, std::vector<float>(10, 2.5f));
    EXPECT_EQ(_area->recorded, std::vector<int>(10, 2));  // each step reaches the ledger truncated
    EXPECT_EQ(_area->completions, 1);
    // The remaining cost falls by the untruncated 2.5, so ten steps bring it to 0 although the
    // ledger received only 2 each time.
    EXPECT_FLOAT_EQ(_area->RemainingCost(), 0);
    EXPECT_EQ(_area->texts.front(), "23");  // 22.5 shown whole
    EXPECT_EQ(_area->texts.back(), "0");
    // Each cash step waits for its three bills: about 150 ms apart.
    EXPECT_NEAR(_area->stepTimes[1] - _area->stepTimes[0], 0.15, 2.0 / 60.0);
}

TEST_F(AreaTest, NoStepExceedsTheWalletOrTheRemainingCost) {
    Use(ResourceType::Gem);
    Wallet()->GrantGem(6);
    _area->OnEnter(_collider);
    RunUntilIdle();
    // Steps of 2.5 reach the wallet as 2: 6, 4, 2 gems are left before the steps, so the third
    // step is the 2 gems left, and then the wallet is empty.
    EXPECT_EQ(_area->steps, (std::vector<float>{2.5f, 2.5f, 2.0f}));
    EXPECT_EQ(_area->completions, 0);
    // The area subtracts the float steps: 25 - 2.5 - 2.5 - 2 = 18, while the wallet gave 2 + 2 + 2
    // = 6 gems.
    EXPECT_FLOAT_EQ(_area->RemainingCost(), 18);
    EXPECT_EQ(Wallet()->GetGemAmount(), 0);
}

TEST_F(AreaTest, NothingIsTakenWhileThePlayerMovesAndPaymentStartsWithin250msOfStopping) {
    Use(ResourceType::Gem);
    Wallet()->GrantGem(100);
    Stick()->SetInput(glm::vec2(1, 0));
    StepFrames(3);
    _area->OnEnter(_collider);
    // Sixty frames are about one second, four times the 250 ms limit, so a payment that ignored
    // the movement would show up here.
    StepFrames(60);
    EXPECT_TRUE(_area->steps.empty());
    Stick()->SetInput(glm::vec2(0, 0));
    StepFrames(1);
    const double stopped = Engine::Time::unscaledTimeAsDouble();
    RunUntilIdle();
    // Must stop the test on failure, since the next line indexes the first step time.
    ASSERT_EQ(_area->steps.size(), 10u);
    EXPECT_LE(_area->stepTimes[0] - stopped, 0.25 + 1e-6);
}

TEST_F(AreaTest, TheProcessEndsWhenThePlayerLeavesOrMayNotInteract) {
    Use(ResourceType::Money);
    Wallet()->GrantCash(100);
    _area->OnEnter(_collider);
    StepFrames(20);  // two or three steps
    _area->OnExit(_collider);
    // A step may still be under way after the exit, so the count is read only once the process has
    // ended.
    RunUntilIdle();
    const size_t paid = _area->steps.size();
    EXPECT_GT(paid, 0u);
    EXPECT_LT(paid, 10u);
    EXPECT_EQ(_area->PlayerProvider, nullptr);

    Player()->SetCanInteract(false);
    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_EQ(_area->steps.size(), paid);
}

TEST_F(AreaTest, AShortWalletShakesTheAreaFlashesItsTextAndKeepsTheCost) {
    Use(ResourceType::Money);
    Wallet()->GrantCash(0);
    std::vector<int> shortages;
    Wallet()->OnResourceNotEnough.Subscribe(
        [&shortages](UI::CurrencieType type) { shortages.push_back(static_cast<int>(type)); });
    // Read before entering, because the shake moves the local position.
    const glm::vec3 start = _area->transform()->localPosition();
    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_TRUE(_area->steps.empty());
    EXPECT_EQ(shortages, std::vector<int>{0});
    // Six frames, about 0.1 s, land in the middle of the effect: red stays high while green drops.
    StepFrames(6);
    const Engine::TextLabel* const text =
        Engine::GameObject::Find("Area/Cost")->GetComponent<Engine::TextLabel>();
    EXPECT_GT(text->color().r, 0.9f);
    EXPECT_LT(text->color().g, 0.9f);
    EXPECT_NE(_area->transform()->localPosition(), start);
    StepFrames(60);
    // Compared exactly, so the shake has to put back the starting position and may not leave a
    // small drift.
    EXPECT_EQ(_area->transform()->localPosition(), start);
    EXPECT_NEAR(text->color().g, 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(_area->RemainingCost(), 25);
}

TEST_F(AreaTest, AGemOrVideoAreaHandsTheChoiceToThePopupAndTakesNothing) {
    Use(ResourceType::GemAndAds);
    Wallet()->GrantGem(100);
    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_EQ(_area->popups, 1);
    EXPECT_TRUE(_area->steps.empty());
}

TEST_F(AreaTest, AFreeAreaPrintsFreeAndCompletesAtOnce) {
    Use(ResourceType::Money);
    Wallet()->GrantCash(1);  // a money area still needs 1 cash
    // The area woke with a cost of 25, so the value behind GetCost, the stored cost and the
    // remaining cost all have to be zeroed.
    _area->areaCost = 0;
    _area->cost = 0;
    _area->set_RemainingCost(0);
    _area->OnEnter(_collider);
    RunUntilIdle();
    // A free area still goes through one step, of amount 0, and completes on it instead of taking
    // ten.
    EXPECT_EQ(_area->steps, std::vector<float>{0.0f});
    EXPECT_EQ(_area->texts, std::vector<std::string>{"FREE"});
    EXPECT_EQ(_area->completions, 1);
}

TEST_F(AreaTest, ACompletionThatGivesANewPriceGoesOnPayingItInTheSameProcess) {
    Use(ResourceType::Gem);
    Wallet()->GrantGem(100);
    _area->newPrice = 5;
    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_EQ(_area->completions, 2);
    // Ten steps of 2.5, then ten of 0.5 (the new price of 5 over 10 steps).
    ASSERT_EQ(_area->steps.size(), 20u);
    EXPECT_EQ(_area->steps.back(), 0.5f);
    EXPECT_FLOAT_EQ(_area->RemainingCost(), 0);
}

TEST_F(AreaTest, AFailingStepDoesNotLeaveTheAreaDead) {
    Use(ResourceType::Gem);
    Wallet()->GrantGem(100);
    _area->failNextStep = 1;
    _area->OnEnter(_collider);
    RunUntilIdle();
    // The process must be marked as ended even after an exception, or the second entry below could
    // not start a new one.
    EXPECT_FALSE(_area->InProgress());
    EXPECT_TRUE(_area->recorded.empty());
    _area->OnExit(_collider);
    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_EQ(_area->completions, 1);
}

// A cash step waits for the player's flying bills; an area destroyed meanwhile (at once, or at the
// end of its frame) ends its process there and is never resumed once freed (the sanitizers see it).
TEST_F(AreaTest, AnAreaDestroyedWhileAStepWaitsForTheBillsEndsItsProcessQuietly) {
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        // Each pass destroys a copy, so the fixture's _area survives for the next pass and for the
        // last check.
        TestSpendArea* const area = Engine::Instantiate(_area->gameObject())->GetComponent<TestSpendArea>();
        ASSERT_NE(area, nullptr);
        area->resourceType = ResourceType::Money;
        area->Resource = std::make_shared<QuorVella::GameResource>(ResourceType::Money);
        // Refilled in each pass, because the pass before may have spent from the same wallet.
        SetBalance("cash_map01", 100);
        StepFrames(1);
        area->OnEnter(_collider);
        StepFrames(2);
        ASSERT_TRUE(area->InProgress());
        ASSERT_EQ(area->steps.size(), 1u);  // the first step is waiting for its bills
        if (immediate) {
            Engine::DestroyImmediate(area->gameObject());
        } else {
            Engine::Destroy(area->gameObject());
        }
        // About two seconds, well past the 0.15 s a cash step waits, so a late resume would happen
        // within the test.
        StepFrames(120);
    }
    EXPECT_EQ(_area->completions, 0);
}

TEST_F(AreaTest, ALockedAreaShowsItsSignTakesNothingAndUnlockingClosesIt) {
    Use(ResourceType::Gem);
    Wallet()->GrantGem(100);
    int locks = 0;
    int unlocks = 0;
    _area->OnLock().Subscribe([&locks]() { ++locks; });
    _area->OnUnlock().Subscribe([&unlocks]() { ++unlocks; });
    _area->LockArea();
    // The second call checks that locking a locked area raises no further event.
    _area->LockArea();
    EXPECT_EQ(locks, 1);
    EXPECT_TRUE(_area->lockedObjects.at(0)->activeSelf());
    EXPECT_FALSE(_area->unlockedObjects.at(0)->activeSelf());
    auto* const sign = _area->levelRequirement.Get();
    sign->SetRequirement(5);
    EXPECT_EQ(sign->text->text(), "REACH LEVEL 5");

    _area->OnEnter(_collider);
    // Half a second lets the sign finish opening, so its scale can be checked against 1.
    StepFrames(30);
    EXPECT_TRUE(sign->gameObject()->activeSelf());
    EXPECT_NEAR(sign->transform()->localScale().x, 1.0f, 1e-4);
    EXPECT_FALSE(_area->InInteract);
    EXPECT_TRUE(_area->steps.empty());
    _area->OnExit(_collider);
    StepFrames(30);
    EXPECT_FALSE(sign->gameObject()->activeSelf());

    _area->OnEnter(_collider);
    StepFrames(30);
    // Unlocked while the player still stands inside, so the sign has to close without an exit.
    _area->UnlockArea();
    _area->UnlockArea();
    StepFrames(30);
    EXPECT_EQ(unlocks, 1);
    EXPECT_FALSE(sign->gameObject()->activeSelf());
    EXPECT_FALSE(_area->lockedObjects.at(0)->activeSelf());
    EXPECT_TRUE(_area->unlockedObjects.at(0)->activeSelf());
}

TEST_F(AreaTest, ThePlayerWalkingOntoTheAreaIsSeenThroughItsTriggerRelay) {
    Use(ResourceType::Gem);
    Wallet()->GrantGem(100);
    // Placed inside the box by position, with no direct OnEnter call, so the entry has to arrive
    // through the collider and TriggerHandler.
    Player()->transform()->set_position(glm::vec3(10, 0.1f, 10));
    StepFrames(5);
    EXPECT_TRUE(_area->InInteract);
    Player()->transform()->set_position(glm::vec3(0, 0.1f, 0));
    StepFrames(5);
    EXPECT_FALSE(_area->InInteract);
    EXPECT_FALSE(_area->steps.empty());
}

TEST_F(AreaTest, LeavingATimedAreaRestartsItsTimer) {
    _timer->OnEnter(_collider);
    StepFrames(40);  // 0.67 s of 1 s
    EXPECT_LT(_timer->RemainingTime(), 1.0f);
    _timer->OnExit(_collider);
    // No frame is stepped after the exit, so the reset has to happen within OnExit itself.
    EXPECT_FLOAT_EQ(_timer->RemainingTime(), 1.0f);
    // Half a second outlasts a 0.25 s step, so the first process is over before the player
    // returns.
    StepFrames(30);
    const double back = Engine::Time::unscaledTimeAsDouble();
    _timer->OnEnter(_collider);
    // Stops at the first completion or after 180 frames, about three seconds, so a stuck timer
    // fails instead of hanging.
    for (int frame = 0; frame < 180 && _timer->completions == 0; ++frame) {
        StepFrames(1);
    }
    EXPECT_EQ(_timer->completions, 1);
    EXPECT_NEAR(_timer->completedAt - back, 1.0, 0.05);
    // Completion ends the interaction by itself, since OnExit was not called after the second
    // entry.
    EXPECT_FALSE(_timer->InInteract);
}

TEST_F(AreaTest, ATimedAreaRunsOneProcessAndItsFillCompletesOnce) {
    _timer->OnEnter(_collider);
    StepFrames(5);
    _timer->OnExit(_collider);  // inside the first step of 0.25 s
    _timer->OnEnter(_collider);
    _timer->OnEnter(_collider);  // a second entry while one runs starts none
    const double back = Engine::Time::unscaledTimeAsDouble();
    // 2.5 s leaves room for a second one-second fill, so a duplicate process or a restart would
    // raise the count above 1.
    StepFrames(150);
    EXPECT_EQ(_timer->completions, 1);
    // The step begun before the leave does not count: the whole second remains after the return.
    EXPECT_GE(_timer->completedAt - back, 1.0 - 0.05);
    EXPECT_FALSE(_timer->InProgress());
    EXPECT_FALSE(_timer->MakingSound());
}

}  // namespace
}  // namespace CentreTests

// The collections popup on the shipped map01: which panel it opens on, the HUD badge over its
// panels, the player's name, a failing refresh, and the player-coin counter it reveals.
#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/IAlertable.h"
#include "rewards/IRefreshable.h"
#include "rewards/abilities/AbilityUIController.h"
#include "rewards/collections/SkinAndAbilityAlertHandler.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "rewards/skins/SkinUI.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "tests/support/BootedMap01.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using Panel = SkinAndAbilityUIController::Panel;
using Quorvella::SkinSystem::SkinUI;

// An abilities panel for the host to hold: shown and hidden directly, with an alert the test sets
// and a refresh that can fail.
class TestAbilityPanel final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                               public IRefreshable,
                               public IAlertable {
    // The abstract members are filled with fixed answers; the behaviour the tests steer sits in
    // the refresh and the alert flag below.
    ENGINE_COMPONENT("RewardsTests.TestAbilityPanel")

public:
    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return "TestAbilityPanel"; }

    // The count goes up before the throw, so a failing refresh is counted like a good one.
    Engine::Task<void> RefreshAsync() override {
        ++refreshes;
        if (failRefresh) {
            throw Engine::InvalidOperationException("the test's panel cannot read its state");
        }
        // The co_return makes this function a coroutine, so a throw in its body goes to the task's
        // promise and not straight out of the call, as it would from a plain function.
        co_return;
    }
    bool HasAlert() const override { return hasAlert; }
    // Both setters write only the flag and tell nobody, so whoever depends on this panel's alert
    // has to ask for it again.
    void SetHasAlert(bool value) override { hasAlert = value; }
    void SetAlert(bool state) override { hasAlert = state; }

    bool hasAlert = false;
    bool failRefresh = false;
    int  refreshes = 0;
};

// Each test calls Boot() itself, since it may have to stop when the boot fails. A failed ASSERT in
// a helper leaves only that helper, which is why the tests wrap Boot(), Open() and Close() in
// ASSERT_NO_FATAL_FAILURE.
class CollectionsTest : public ::testing::Test {
protected:
    // GoogleTest runs this after a fatal failure too, so the world goes at the end of each test
    // however far that test got.
    void TearDown() override { _world.reset(); }
    // Two seconds of frames pass before the lookups, and the skins panel must have finished its
    // own initialisation by then, because the tests set its alert and open it at once.
    void Boot() {
        _world = std::make_unique<TestSupport::BootedMap01>("map01");
        Step(2);
        ASSERT_NE(Host(), nullptr);
        ASSERT_NE(Skins(), nullptr);
        ASSERT_TRUE(Skins()->IsInitialized());
    }
    // Seconds become frames at 60 a second. The added half rounds to the nearest frame: 0.2 s
    // gives 12.5, cut to 12, and a product just under a whole number loses no frame.
    static void Step(double seconds) { TestSupport::BootedMap01::Step(static_cast<int>(seconds * 60 + 0.5)); }
    static SkinAndAbilityUIController* Host() {
        return Engine::FindObjectOfType<SkinAndAbilityUIController>(true);
    }
    static SkinUI*               Skins() { return Engine::FindObjectOfType<SkinUI>(true); }
    static General::GameManager& Game() { return *General::GameManager::Instance(); }
    // An empty text stands both for no queue and for no popup on show; Close() compares against
    // it.
    static std::string           OnShow() {
                  const auto* const                    queue = Game().GetSystem<QuorVella::UIManager>();
                  const QuorVella::IDisplayItem* const shown = queue != nullptr ? queue->ActiveUI() : nullptr;
                  return shown != nullptr ? shown->PopupId() : std::string();
    }
    // An abilities panel under the host, which the host takes at its initialisation.
    static TestAbilityPanel* AddAbilityPanel() {
        // Needs a booted world, since the host is looked up here, and has to run before Open() for
        // the host to find the panel.
        Engine::GameObject* const object = Engine::GameObject::Create("TestAbilityPanel");
        object->transform()->SetParent(Host()->transform(), false);
        auto* const panel = object->AddComponent<TestAbilityPanel>();
        // The panel is its own popup root, so the object that is shown and hidden is the one
        // Shown() looks at.
        panel->popupRoot.Reset(object);
        // The object starts inactive, so the panel counts as hidden until the host shows it.
        object->SetActive(false);
        Host()->abilityPopupRef.Reset(object);
        return panel;
    }
    // Asks for activity in the hierarchy, so a panel under a hidden parent counts as not shown
    // even if its own flag is on. With null for abilities, the ability panel is reported as not
    // shown.
    static bool Shown(Panel panel, const TestAbilityPanel* abilities) {
        const Engine::GameObject* const object = panel == Panel::Skin   ? Skins()->gameObject()
                                                 : abilities != nullptr ? abilities->gameObject()
                                                                        : nullptr;
        return object != nullptr && object->activeInHierarchy();
    }
    // Opens the popup through the queue and waits out its refresh.
    static void Open() {
        // The call only asks for the popup; the second of frames after it lets the queue bring it
        // up and the refresh end before the check on its id.
        Host()->OpenPopup();
        Step(1);
        ASSERT_EQ(OnShow(), SkinAndAbilityUIController::Id);
    }
    static void Close() {
        Host()->CloseButton();
        Step(0.2);
        ASSERT_EQ(OnShow(), "");
    }

    // Empty until Boot() fills it; the objects the helpers find belong to this world and go with
    // it.
    std::unique_ptr<TestSupport::BootedMap01> _world;
};

// The loop covers the four alert pairs, each with an opening and a closing of its own; the part
// after it puts a manual choice against the alert rule.
TEST_F(CollectionsTest, ItOpensOnSkinsOnlyWhenThatPanelAloneHasAnAlertAndAManualChoiceLastsOneOpening) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    TestAbilityPanel* const abilities = AddAbilityPanel();
    struct Case {
        bool  skinAlert;
        bool  abilityAlert;
        Panel expected;
    };
    // Only the pair true, false leads to the skins. With both alerts, or with none, the abilities
    // panel wins.
    for (const Case& c : {Case{true, false, Panel::Skin}, Case{true, true, Panel::Ability},
                          Case{false, false, Panel::Ability}, Case{false, true, Panel::Ability}}) {
        SCOPED_TRACE(std::to_string(c.skinAlert) + std::to_string(c.abilityAlert));
        Skins()->SetHasAlert(c.skinAlert);
        abilities->hasAlert = c.abilityAlert;
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(Host()->LastDisplayedItem(), c.expected);
        EXPECT_TRUE(Shown(c.expected, abilities));
        // Checks the other panel as well, since two panels on show at once would pass the line
        // above.
        EXPECT_FALSE(Shown(c.expected == Panel::Skin ? Panel::Ability : Panel::Skin, abilities));
        ASSERT_NO_FATAL_FAILURE(Close());
        EXPECT_FALSE(Shown(Panel::Skin, abilities) || Shown(Panel::Ability, abilities));
    }
    EXPECT_TRUE(Host()->abilityTab.Get()->activeSelf()) << "with a panel behind it the tab shows";

    Skins()->SetHasAlert(false);
    abilities->hasAlert = false;
    // True picks the skins. Neither panel has an alert now, so the rule alone would open the
    // abilities, and only the manual choice can explain the skins below.
    Host()->SetLastDisplayedItem(true);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Shown(Panel::Skin, abilities)) << "the choice holds whatever the alerts";
    Host()->SwitchTab();
    EXPECT_TRUE(Shown(Panel::Ability, abilities));
    EXPECT_FALSE(Shown(Panel::Skin, abilities));
    ASSERT_NO_FATAL_FAILURE(Close());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Shown(Panel::Ability, abilities)) << "the next opening applies the alert rule again";
    // Four openings in the loop, one with the manual choice and one after it make 6; SwitchTab()
    // adds none.
    EXPECT_EQ(abilities->refreshes, 6) << "both panels refresh at every opening";
}

TEST_F(CollectionsTest, WithoutAnAbilitiesPanelItOpensOnSkinsWhateverWasChosen) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Host()->abilityPopupRef.Reset();  // a scene without the shipped abilities panel
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Shown(Panel::Skin, nullptr));
    EXPECT_TRUE(Host()->skinTab.Get()->activeSelf());
    EXPECT_FALSE(Host()->abilityTab.Get()->activeSelf()) << "no tab that opens nothing";
    Host()->SwitchTab();
    EXPECT_TRUE(Shown(Panel::Skin, nullptr)) << "the other tab falls back to the skins";
    ASSERT_NO_FATAL_FAILURE(Close());
    // False asks for the abilities panel. It is not there, so the popup falls back to the skins
    // and still uses the choice up.
    Host()->SetLastDisplayedItem(false);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Shown(Panel::Skin, nullptr));
    EXPECT_FALSE(Host()->ManuallySelected()) << "the choice is spent";
}

// The first half follows the alerts through the shipped objects to the real badge; the second
// builds a handler with its own mark to try each combination of two panels.
TEST_F(CollectionsTest, TheBadgeShowsWhileAnyPanelHasAnAlert) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The shipped wiring: the skins panel's alert reaches the HUD button's badge.
    const Engine::Transform* const button = General::GameAssets::Instance()->skinAndAbilityButton.Get();
    ASSERT_NE(button, nullptr) << "GameAssets points at the HUD button";
    ASSERT_EQ(button->gameObject()->name(), "SkinAndAbilityButton");
    const Engine::GameObject* const badge = button->Find("Alert")->gameObject();
    auto* const shippedAbilities = Engine::FindObjectOfType<PlayerAbilitySystem::AbilityUIController>(true);
    ASSERT_NE(shippedAbilities, nullptr);
    EXPECT_TRUE(badge->activeSelf()) << "a new player's first ability step is free";
    // The abilities' alert is cleared first, so from here the badge depends on the skins alone. No
    // frames are stepped between a SetAlert() and its check: the badge has to follow within the
    // call.
    shippedAbilities->SetAlert(false);
    EXPECT_FALSE(badge->activeSelf());
    Skins()->SetAlert(true);
    EXPECT_TRUE(badge->activeSelf());
    Skins()->SetAlert(false);
    EXPECT_FALSE(badge->activeSelf());

    // Over both panels.
    TestAbilityPanel* const   abilities = AddAbilityPanel();
    // A mark and a handler of the test's own keep the shipped badge out of this part.
    Engine::GameObject* const mark = Engine::GameObject::Create("Badge");
    auto* const handler = Engine::GameObject::Create("Handler")->AddComponent<SkinAndAbilityAlertHandler>();
    handler->alertOnMainButton.Reset(mark);
    handler->alertableRefs = {Engine::Ref<Engine::GameObject>(Skins()->gameObject()),
                              Engine::Ref<Engine::GameObject>(abilities->gameObject())};
    struct Case {
        bool skin;
        bool ability;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Skins()->SetHasAlert(c.skin);
        abilities->hasAlert = c.ability;
        // The flags above are set without any notice, so the handler has to be told to look again.
        handler->CheckAlerts();
        EXPECT_EQ(mark->activeSelf(), c.skin || c.ability) << c.skin << c.ability;
        EXPECT_EQ(handler->HasAlert(), c.skin || c.ability);
    }
}

TEST_F(CollectionsTest, TheHeaderShowsTheNameAndFollowsAChangeMadeWhileClosed) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    const auto backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Host()->usernameText.Get()->text(), backend->Username());
    // Two empty names would also be equal, so the name must hold something for the comparison
    // above to mean anything.
    EXPECT_FALSE(backend->Username().empty());
    ASSERT_NO_FATAL_FAILURE(Close());
    // The new name travels only in the event's payload; the test does not change the backend. The
    // payload is built as a std::string because std::any_cast matches the exact type, and a bare
    // literal would arrive as a const char pointer.
    QuorVella::EventManager::Instance()->TriggerEvent("usernameChanged", std::string("Ada"));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Host()->usernameText.Get()->text(), "Ada");
}

TEST_F(CollectionsTest, AFailingRefreshIsLoggedAndStillShowsAPanelThatCanBeClosed) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    TestAbilityPanel* const abilities = AddAbilityPanel();
    abilities->failRefresh = true;
    // The capture has to exist before the popup opens, as the error is logged during that opening.
    Engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the test's panel cannot read its state"));
    // The loading screen must go although the refresh threw, or it would stay over the panel.
    EXPECT_FALSE(Host()->loadingScreen.Get()->activeSelf());
    EXPECT_TRUE(Shown(Panel::Ability, abilities));
    EXPECT_TRUE(Game().IsGamePaused());
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_FALSE(Game().IsGamePaused()) << "the queue released its pause";
}

TEST_F(CollectionsTest, ClosingThePopupRevealsAHiddenPlayerCoinCounterOnce) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto* const bar = Engine::FindObjectOfType<UI::Resources>();
    ASSERT_NE(bar, nullptr);
    Engine::GameObject* const counter = bar->playerCoinResource.Get()->gameObject();
    // Hiding the counter through the bar is what sets it listening for a popup to close, as the
    // check two lines below confirms.
    bar->HidePlayerCoinCounter();
    ASSERT_FALSE(counter->activeSelf());
    ASSERT_TRUE(bar->ListensForPopups());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(counter->activeSelf()) << "opening reveals nothing";
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_TRUE(counter->activeSelf());
    EXPECT_FALSE(bar->ListensForPopups()) << "revealed once: the bar stops listening";
    // Hidden directly this time, past the bar, so the bar does not start listening again and the
    // next closing leaves the counter hidden.
    counter->SetActive(false);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_FALSE(counter->activeSelf());
}

}  // namespace
}  // namespace RewardsTests

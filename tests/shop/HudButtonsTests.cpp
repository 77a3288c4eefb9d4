// The HUD's buttons under popups (through the real popup queue), the world-space button and the
// two safe-area fitters.
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"
#include "shop/hud/AnalyticButton.h"
#include "shop/hud/ButtonsActiveness.h"
#include "shop/hud/CurrencyPlusAnimations.h"
#include "shop/hud/SafeArea.h"
#include "shop/hud/SafeAreaTop.h"
#include "shop/hud/WorldSpaceButton.h"
#include "tests/shop/TestPopup.h"
#include "tests/support/EngineFixture.h"

#include <any>
#include <string>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::EventManager;
using QuorVella::UIManager;

// A map scene with the bus, the joystick, the host with its popup queue, a currency "+" button and
// a HUD button with an alert, both in the queue's lists.
constexpr const char* QueueScene = R"({"objects": [
    {"name": "EventManager", "components": [{"type": "EventManager"}]},
    {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]},
    {"name": "Host", "components": [{"type": "GameManager", "fields": {
        "joystick": {"ref": "Joystick", "component": "Joystick"},
        "systemRefs": [{"ref": "Host/UI", "component": "UIManager"}]}}],
     "children": [{"name": "UI", "components": [{"type": "UIManager", "fields": {
        "currencyPlusAnimation": [{"ref": "Canvas/GemPlus", "component": "CurrencyPlusAnimations"}],
        "buttonsActivity": [{"ref": "Canvas/HudButton", "component": "ButtonsActiveness"}]}}]}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "GemPlus", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
         {"type": "CurrencyPlusAnimations", "fields": {
            "plusBackground": {"ref": "Canvas/GemPlus/Background", "component": "Image"},
            "plusButton": {"ref": "Canvas/GemPlus", "component": "Button"}}}],
       "children": [{"name": "Background", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "HudButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AnalyticButton"},
         {"type": "ButtonsActiveness", "fields": {"alertIcon": {"ref": "Canvas/HudButton/Alert", "component": "Image"}}}],
       "children": [{"name": "Alert", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})";

// Loads QueueScene and holds on to the four parts that dimming touches: two buttons that lose
// their interactivity and two images that fade. Tests show and hide popups by event, so the real
// queue decides when the HUD dims.
class DimmingTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The content is this file's small scene, stored under the name map01 and loaded by that
        // name.
        WriteContent("scenes/map01.json", QueueScene);
        Engine::SceneManager::LoadSceneNow("map01");
        StepFrames(1);
        ASSERT_TRUE(General::GameManager::Instance()->GetSystem<UIManager>()->IsInitialized());
        plus = Engine::GameObject::Find("Canvas/GemPlus")->GetComponent<Engine::Button>();
        background = Engine::GameObject::Find("Canvas/GemPlus/Background")->GetComponent<Engine::Image>();
        hudButton = Engine::GameObject::Find("Canvas/HudButton")->GetComponent<Engine::Button>();
        alert = Engine::GameObject::Find("Canvas/HudButton/Alert")->GetComponent<Engine::Image>();
    }

    static void Show(TestPopup* popup) {
        // The popup is passed as IDisplayItem*, the interface the queue works with, and not as its
        // concrete TestPopup type.
        EventManager::Instance()->TriggerEvent(UIManager::ShowPopup,
                                               static_cast<QuorVella::IDisplayItem*>(popup));
    }
    static void HideTop() { EventManager::Instance()->TriggerEvent(UIManager::HidePopup); }

    // Holds only once the fade has finished: the buttons lock at once, while the two alphas need
    // time to reach zero.
    void ExpectDimmed() const {
        EXPECT_FALSE(plus->interactable());
        EXPECT_FALSE(hudButton->interactable());
        EXPECT_FLOAT_EQ(background->color().a, 0.0f);
        EXPECT_FLOAT_EQ(alert->color().a, 0.0f);
    }
    void ExpectLit() const {
        EXPECT_TRUE(plus->interactable());
        EXPECT_TRUE(hudButton->interactable());
        EXPECT_FLOAT_EQ(background->color().a, 1.0f);
        EXPECT_FLOAT_EQ(alert->color().a, 1.0f);
    }

    // Looked up once in SetUp and owned by the scene, so they are valid only while that scene
    // stays loaded.
    Engine::Button* plus = nullptr;
    Engine::Image*  background = nullptr;
    Engine::Button* hudButton = nullptr;
    Engine::Image*  alert = nullptr;
};

TEST_F(DimmingTest, APopupThatHidesTheCurrencyButtonsDimsTheHudUntilItCloses) {
    // The last argument is the flag that asks for the currency buttons to be hidden; the number is
    // the popup's priority in the queue.
    TestPopup* const popup = TestPopup::Create("Offer", 0, true);
    Show(popup);
    EXPECT_FALSE(plus->interactable());  // at once
    EXPECT_FALSE(hudButton->interactable());
    // Fifteen frames end inside the half-second fade and the forty in total end beyond it, so the
    // first check catches a background that vanishes in one jump.
    StepFrames(15);
    EXPECT_GT(background->color().a, 0.0f);  // fading over half a second
    StepFrames(25);
    ExpectDimmed();

    HideTop();
    EXPECT_TRUE(hudButton->interactable());  // at once
    EXPECT_FALSE(plus->interactable());      // once its background is back
    StepFrames(15);
    // Still locked in mid-fade: the plus button waits for its background to return fully, unlike
    // the HUD button, which was usable straight after the hide.
    EXPECT_FALSE(plus->interactable());
    StepFrames(25);
    ExpectLit();
}

TEST_F(DimmingTest, APopupWithoutTheFlagLeavesTheHudUsable) {
    TestPopup* const popup = TestPopup::Create("Results", 0, false);
    Show(popup);
    EXPECT_TRUE(hudButton->interactable());
    // As long a wait as the dimming needs in the test above, so a fade started by mistake would be
    // visible by now.
    StepFrames(40);
    ExpectLit();
    HideTop();
    StepFrames(40);
    ExpectLit();
}

TEST_F(DimmingTest, ThePlusButtonStaysUnclickableUnderAFlaggedPopupShownAsAnotherCloses) {
    TestPopup* const flagged = TestPopup::Create("Offer", 0, true);
    // Priority 5 beats the flagged popup's 0, so the flagged one is queued behind it and its flag
    // has no effect while it waits.
    TestPopup* const results = TestPopup::Create("Results", 5, false);
    Show(results);
    Show(flagged);  // waits under the higher one
    StepFrames(40);
    ExpectLit();

    HideTop();  // brings the HUD back, then shows the flagged popup: dimmed again
    // The first close starts bringing the plus button back, and that ends by unlocking it. Sixty
    // frames run past that moment, so a leftover unlock arriving under the flagged popup would
    // fail the check below.
    StepFrames(60);
    EXPECT_TRUE(flagged->gameObject()->activeSelf());
    ExpectDimmed();
}

// A world-space button two units wide and one high, straight ahead of the main camera.
constexpr const char* WorldScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera"}]},
    {"name": "WorldButton", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [2, 1]}}, {"type": "BoxCollider"},
       {"type": "WorldSpaceButton"}]}]})";

// Adds nothing to the engine fixture; it gives the tests below a suite name of their own.
class WorldSpaceButtonTest : public TestSupport::EngineFixture {};

TEST_F(WorldSpaceButtonTest, ItClicksOnceOnAReleaseOverItsColliderAndNotOnOneOffIt) {
    WriteContent("scenes/world.json", WorldScene);
    Engine::SceneManager::LoadSceneNow("world");
    StepFrames(1);
    auto* const button = Engine::FindObjectOfType<QuorVella::WorldSpaceButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->Collider(), nullptr);
    EXPECT_TRUE(button->Collider()->isTrigger());
    // The scene sets no fields on the collider. Its width and height match the RectTransform's
    // sizeDelta of 2 by 1, and its depth is 1.
    EXPECT_EQ(button->Collider()->size(), glm::vec3(2, 1, 1));
    int clicks = 0;
    // The listener holds a reference to the local counter, so the button must not be clicked after
    // this test's scope ends.
    button->onClick().AddListener([&clicks] { ++clicks; });

    // The camera looks along z from x = 0, y = 0 and the button sits at the origin, so the middle
    // of the screen falls on its collider.
    const glm::vec2 centre(Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f);
    ASSERT_TRUE(Engine::Physics::SendPointerDown(centre));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(Engine::Physics::SendPointerUp(centre));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);

    ASSERT_TRUE(Engine::Physics::SendPointerDown(centre));
    EXPECT_TRUE(button->IsPressed());
    // The release is still handled, hence true, and it ends the press; what is withheld is the
    // click, so the count stays at 1.
    EXPECT_TRUE(Engine::Physics::SendPointerUp(glm::vec2(10, 10)));  // released off the collider
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);

    button->Click();  // from code: a plain click
    EXPECT_EQ(clicks, 2);
}

class SafeAreaTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        // The resolution and safe area are static state, which would otherwise carry over into the
        // next test.
        Engine::Screen::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(SafeAreaTest, TheSafeAreaKeepsTwoThirdsOfTheTopAndBottomInsetsAndTheTopCornerFollowsChanges) {
    // The screen is set up before the scene loads, because SafeArea takes its measurements when it
    // is created.
    Engine::Screen::SetResolution(1000, 2000);
    Engine::Screen::set_safeArea(Engine::Rect(0, 50, 1000, 1850));  // 100 at the top, 50 at the bottom
    WriteContent("scenes/safe.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Safe", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                                          {"type": "SafeArea"}]},
          {"name": "Corner", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [1, 1]}},
                                            {"type": "SafeAreaTop"}]}]}]})");
    Engine::SceneManager::LoadSceneNow("safe");
    StepFrames(1);

    auto* const safe = Engine::GameObject::Find("Canvas/Safe")->GetComponent<Engine::RectTransform>();
    // The factor is 0.66: the bottom inset of 50 keeps 33 pixels and the top inset of 100 keeps
    // 66. Anchors are fractions of the height, hence the multiplication by 2000.
    EXPECT_NEAR(safe->anchorMin().y * 2000, 33.0f, 1e-3);
    EXPECT_NEAR((1 - safe->anchorMax().y) * 2000, 66.0f, 1e-3);
    EXPECT_FLOAT_EQ(safe->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(safe->anchorMax().x, 1.0f);
    const auto* const fitter = safe->GetComponent<QuorVella::SafeArea>();
    // Both helpers scale the distance from their own edge: 0.5 x 0.66 = 0.33 from the bottom, and
    // 1 - 0.5 x 0.66 = 0.67 for the top.
    EXPECT_FLOAT_EQ(fitter->UpdateMin(0.5f), 0.33f);
    EXPECT_FLOAT_EQ(fitter->UpdateMax(0.5f), 0.67f);

    auto* const corner = Engine::GameObject::Find("Canvas/Corner")->GetComponent<Engine::RectTransform>();
    // The corner keeps the whole inset, without the two-thirds factor: (50 + 1850) / 2000 = 0.95.
    EXPECT_EQ(corner->anchorMax(), glm::vec2(1.0f, 0.95f));
    Engine::Screen::set_safeArea(Engine::Rect(0, 0, 900, 2000));  // turned: the notch at the side
    // One frame is enough for SafeAreaTop to notice the new area. The right edge becomes 900 /
    // 1000 = 0.9 and the top returns to 1, while anchorMin stays as the scene set it.
    StepFrames(1);
    EXPECT_EQ(corner->anchorMax(), glm::vec2(0.9f, 1.0f));
    EXPECT_EQ(corner->anchorMin(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(corner->GetComponent<QuorVella::SafeAreaTop>()->LastSafeArea, Engine::Rect(0, 0, 900, 2000));
    // SafeArea fits once, when created.
    EXPECT_NEAR((1 - safe->anchorMax().y) * 2000, 66.0f, 1e-3);
}

}  // namespace
}  // namespace ShopTests

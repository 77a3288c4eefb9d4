/*
 * Checks which clicks of a Button reach its listeners, in what order, and what removes a listener.
 * Click passes through the overridable OnPointerClick, whose base version runs the bindings from
 * the scene file first and the listeners added in code after them. Tests observe this through
 * counters, strings and the PressRecorder component, which can be reached both as a code listener
 * and as the target of a binding. The fixture supplies the canvas, the images and the scene
 * content.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Records what reaches it, from code (OnPress) and from scene bindings (OnUIEvent).
class PressRecorder : public Behaviour, public IUIEventReceiver {
    ENGINE_COMPONENT("PressRecorder")
public:
    // Both ways in append to this one list, so it also shows their order.
    std::vector<std::string> calls;
    void                     OnPress() { calls.push_back("OnPress"); }
    void                     OnUIEvent(std::string_view method, std::string_view argument) override {
        calls.push_back(std::string(method) + "(" + std::string(argument) + ")");
    }
};
// The scene file below names this type as a string, so it has to be registered for the loader to
// create it.
ENGINE_REGISTER_COMPONENT(PressRecorder);

// A button that only counts every second click, as a subclass overriding the click hook may.
class EverySecondClickButton : public Button {
    ENGINE_COMPONENT("EverySecondClickButton")
public:
    int  seen = 0;
    // Counts first, then tests: click 1 makes seen odd and is swallowed, click 2 makes it even and
    // goes on to the base class, without which no listener would run.
    void OnPointerClick(const PointerEventData& eventData) override {
        if (++seen % 2 == 0) {
            Button::OnPointerClick(eventData);
        }
    }
};
ENGINE_REGISTER_COMPONENT(EverySecondClickButton);

class ButtonTest : public TestSupport::UIFixture {
protected:
    // Each call makes a new canvas and places the button directly under it, so the button's parent
    // is the canvas object.
    Button* MakeButton(const std::string& name = "Button") {
        RectTransform* rect = MakeImage(name, MakeCanvas()->transform());
        return rect->gameObject()->AddComponent<Button>();
    }
};

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemovedByTokenOrByMethod) {
    Button*           button = MakeButton();
    PressRecorder*    recorder = button->gameObject()->AddComponent<PressRecorder>();
    std::string       order;
    // A lambda cannot be compared, so the token is kept to remove this listener later.
    const SignalToken first = button->onClick().AddListener([&] { order += "a"; });
    button->onClick().AddListener(recorder, &PressRecorder::OnPress);
    button->onClick().AddListener([&] { order += "c"; });

    button->Click();
    EXPECT_EQ(order, "ac");
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"OnPress"});

    EXPECT_TRUE(button->onClick().RemoveListener(first));
    EXPECT_TRUE(button->onClick().RemoveListener(recorder, &PressRecorder::OnPress));
    // The pair was removed a line earlier, so a second try reports false.
    EXPECT_FALSE(button->onClick().RemoveListener(recorder, &PressRecorder::OnPress));
    button->Click();
    // One letter more than before: "a" is gone and "c" still listens.
    EXPECT_EQ(order, "acc");
    EXPECT_EQ(recorder->calls.size(), 1u);

    button->onClick().RemoveAllListeners();
    EXPECT_EQ(button->onClick().listenerCount(), 0);
    button->Click();
    EXPECT_EQ(order, "acc");
}

TEST_F(ButtonTest, ClickDoesNothingWhileNotInteractableDisabledOrInactive) {
    Button* button = MakeButton();
    int     clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });

    // Each state is set back before the next is tried, so every blocked click has one cause.
    button->set_interactable(false);
    button->Click();
    button->set_interactable(true);
    button->set_enabled(false);
    button->Click();
    button->set_enabled(true);
    button->gameObject()->SetActive(false);
    button->Click();
    button->gameObject()->SetActive(true);
    EXPECT_EQ(clicks, 0);

    // A canvas group above that is not interactable counts too, unless a nearer group ignores it.
    auto* outer = button->transform()->parent()->gameObject()->AddComponent<CanvasGroup>();
    outer->set_interactable(false);
    button->Click();
    EXPECT_EQ(clicks, 0);
    // A group on the button itself that ignores its parents ends the search upwards before it
    // reaches the blocked one on the canvas.
    auto* own = button->gameObject()->AddComponent<CanvasGroup>();
    own->set_ignoreParentGroups(true);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenerOfADestroyedComponentIsDropped) {
    Button*        button = MakeButton();
    // The recorder sits on an object of its own, so it can die while the button lives on.
    GameObject*    holder = GameObject::Create("Holder");
    PressRecorder* recorder = holder->AddComponent<PressRecorder>();
    int            clicks = 0;
    button->onClick().AddListener(recorder, &PressRecorder::OnPress);
    button->onClick().AddListener([&] { ++clicks; });

    // Takes effect at once, before the click. The recorder pointer must not be used from here on.
    DestroyImmediate(holder);
    button->Click();
    EXPECT_EQ(clicks, 1);
    // The dead listener is removed from the list, not just skipped.
    EXPECT_EQ(button->onClick().listenerCount(), 1);
}

TEST_F(ButtonTest, OverriddenClickHookDecidesWhetherTheClickCounts) {
    RectTransform* rect = MakeImage("Special", MakeCanvas()->transform());
    auto*          button = rect->gameObject()->AddComponent<EverySecondClickButton>();
    int            clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    button->Click();
    button->Click();
    button->Click();
    EXPECT_EQ(button->seen, 3);
    // Of three clicks the second alone is passed on.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SceneBindingsRunBeforeCodeListenersAndSurviveRemoveAll) {
    // The binding names its target by object path and component type, and carries the method name
    // and argument that OnUIEvent receives.
    WriteContent("scenes/popup.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
         {"name": "Logic", "components": [{"type": "PressRecorder"}]},
         {"name": "Close", "components": [
           {"type": "RectTransform"}, {"type": "Image"},
           {"type": "Button", "fields": {"onClick": {"persistentCalls": [
             {"target": {"ref": "Canvas/Logic", "component": "PressRecorder"}, "method": "ButtonSoundPlay",
              "argument": "ButtonClick"}]}}}]}]}]})");
    SceneManager::LoadSceneNow("popup");
    auto* button = GameObject::Find("Canvas/Close")->GetComponent<Button>();
    auto* recorder = GameObject::Find("Canvas/Logic")->GetComponent<PressRecorder>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick().GetPersistentEventCount(), 1);

    // Writes into the recorder's own list, so that the order of binding and lambda can be read
    // from it.
    button->onClick().AddListener([recorder] { recorder->calls.push_back("code"); });
    button->Click();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"ButtonSoundPlay(ButtonClick)", "code"}));

    button->onClick().RemoveAllListeners();
    button->Click();
    // Had the lambda run again, "code" would be the last entry.
    EXPECT_EQ(recorder->calls.back(), "ButtonSoundPlay(ButtonClick)");

    // A clone's binding points at the clone's own target.
    GameObject* copy = Instantiate(GameObject::Find("Canvas"));
    // Searches from the copy's transform, because the path "Canvas/Close" fits the original as
    // well.
    auto*       copyButton = copy->transform()->Find("Close")->gameObject()->GetComponent<Button>();
    auto*       copyRecorder = copy->transform()->Find("Logic")->gameObject()->GetComponent<PressRecorder>();
    copyButton->Click();
    // The original's list had three entries when it was cloned. One entry here means the copy
    // started with an empty list and its own click reached it.
    EXPECT_EQ(copyRecorder->calls, std::vector<std::string>{"ButtonSoundPlay(ButtonClick)"});
}

}  // namespace

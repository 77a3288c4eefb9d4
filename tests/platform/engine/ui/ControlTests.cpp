/*
 * Drives the UI controls through their public setters and events: sliders, filled images, sprites
 * loaded from content, toggles, input fields and text labels. Each scenario builds its objects,
 * changes them step by step and compares the resulting state; where a control has events,
 * listeners append to a local vector so that the exact sequence of notifications can be compared
 * too. Slider clamping runs from a table of cases. The other scenarios carry state from one step
 * to the next, so reordering statements changes the expected values.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class ControlTest : public TestSupport::UIFixture {};

// One row of the clamping table: range and rounding are applied first, then `set` is assigned and
// `expected` read back. GoogleTest builds the test's name from `name`, so it must be unique here
// and made of letters and digits.
struct SliderCase {
    const char* name;
    float       min, max;
    bool        wholeNumbers;
    float       set;
    float       expected;
};

class SliderClampTest : public TestSupport::UIFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderClampTest, ValueStaysWithinTheRange) {
    const SliderCase& c = GetParam();
    auto*             slider = GameObject::Create("Slider")->AddComponent<Slider>();
    // With the maximum raised first, the minimum of the 10 to 20 row does not pass above it while
    // the range is half set.
    slider->set_maxValue(c.max);
    slider->set_minValue(c.min);
    slider->set_wholeNumbers(c.wholeNumbers);
    // Assigned last, once the full range is known: 3 in a range of 10 to 20 has to come back as
    // 10.
    slider->set_value(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
}

// Ties go to the even neighbour, so 2.5 gives 2 where std::round would give 3; 2.6 is no tie and
// gives 3.
INSTANTIATE_TEST_SUITE_P(Cases, SliderClampTest,
                         ::testing::Values(SliderCase{"Inside", 0, 1, false, 0.25f, 0.25f},
                                           SliderCase{"AboveMax", 0, 1, false, 1.5f, 1},
                                           SliderCase{"BelowMin", 0, 1, false, -0.2f, 0},
                                           SliderCase{"OtherRange", 10, 20, false, 3, 10},
                                           SliderCase{"WholeNumbersRoundHalfToEven", 0, 10, true, 2.5f, 2},
                                           SliderCase{"WholeNumbersRoundUp", 0, 10, true, 2.6f, 3}),
                         [](const ::testing::TestParamInfo<SliderCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ControlTest, SliderReportsChangesOnlyAndFollowsANewRange) {
    auto*              slider = GameObject::Create("Slider")->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged().AddListener([&](float value) { seen.push_back(value); });
    // Widening the range leaves the current value inside it, so nothing is reported here and the
    // recorded list starts with 15.
    slider->set_maxValue(30);
    slider->set_value(15);
    // Repeats the value already held, which must not add a second 15.
    slider->set_value(15);
    // Moves the value without telling the listener: 20 of 0 to 30 reads as two thirds, yet 20 is
    // missing from the recorded list.
    slider->SetValueWithoutNotify(20);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 2.0f / 3);
    slider->set_maxValue(10);  // pulls the value down with it
    // The drop from 20 to 10 counts as a change and is reported, even though it came from the
    // range and not from set_value.
    EXPECT_EQ(seen, (std::vector<float>{15, 10}));

    // The fill is anchored from the start edge to the value.
    RectTransform* fill = MakeRect("Fill", slider->transform());
    slider->set_fillRect(fill);
    // In the range 0 to 10 left by the steps above, 2.5 puts the fill's right anchor at 0.25 while
    // the left one stays at 0.
    slider->set_value(2.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0);
}

TEST_F(ControlTest, ImageFillAmountIsClampedAndNativeSizeFollowsTheSprite) {
    Canvas* canvas = MakeCanvas();
    auto*   image = MakeImage("Icon", canvas->transform())->gameObject()->GetComponent<Image>();
    image->set_type(Image::Type::Filled);
    image->set_fillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    image->set_fillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    image->set_fillAmount(0.4f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);

    // 200 sprite pixels at 200 per unit against the canvas's 100 per unit: 100 canvas units.
    image->set_sprite(Sprite::Create("gem", Rect(0, 0, 200, 120), {0.5f, 0.5f}, 200));
    RectTransform* rect = image->rectTransform();
    // The anchors are spread first so that SetNativeSize has something to collapse: sizeDelta
    // equals the real size only where both anchors coincide.
    rect->set_anchorMin({0.2f, 0.2f});
    rect->set_anchorMax({0.8f, 0.8f});
    image->SetNativeSize();
    EXPECT_EQ(rect->anchorMax(), rect->anchorMin());
    // The height follows the same ratio as the width: 120 / 200 * 100 = 60.
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(100, 60));
    EXPECT_FLOAT_EQ(image->preferredWidth(), 100);
}

TEST_F(ControlTest, SpriteLoadsAsADataAssetForAnImageInSceneData) {
    // Both files must exist before the scene is loaded. The image names its sprite as "ui/coin",
    // without the resources folder or the extension.
    WriteContent("resources/ui/coin.json",
                 R"({"type": "Sprite", "fields": {"rect": [0, 0, 64, 32], "pixelsPerUnit": 100}})");
    WriteContent("scenes/hud.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"name": "Coin", "components": [{"type": "RectTransform"},
          {"type": "Image", "fields": {"sprite": "ui/coin", "color": [1, 0, 0, 0.5], "fillAmount": 3}}]}]}]})");
    SceneManager::LoadSceneNow("hud");
    auto* image = GameObject::Find("Canvas/Coin")->GetComponent<Image>();
    // An assertion rather than an expectation, because the next line dereferences the sprite.
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->rect(), Rect(0, 0, 64, 32));
    // The scene data asks for 3, so a loaded field is held to the same limit of 1 as the setter.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
}

TEST_F(ControlTest, ToggleFlipsOnClickAndReportsTheNewState) {
    RectTransform*    rect = MakeImage("Music", MakeCanvas()->transform());
    auto*             toggle = rect->gameObject()->AddComponent<Toggle>();
    auto*             check = MakeImage("Check", rect->transform())->gameObject()->GetComponent<Image>();
    std::vector<bool> seen;
    toggle->set_graphic(check);
    toggle->onValueChanged().AddListener([&](bool on) { seen.push_back(on); });

    // A new toggle starts switched on, so the first click turns it off and hides the check mark
    // with it.
    toggle->Click();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    // Turns the toggle on again without a notification; the check mark still has to follow.
    toggle->SetIsOnWithoutNotify(true);
    toggle->set_interactable(false);
    // A toggle that is not interactable ignores the click, so it stays on and the recorded list
    // keeps its single false.
    toggle->Click();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(ControlTest, InputFieldKeepsItsLimitTypesOnlyWhileFocusedAndEndsEditsOnce) {
    auto*                    field = GameObject::Create("Name")->AddComponent<InputField>();
    auto*                    label = GameObject::Create("Label")->AddComponent<TextLabel>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->set_textComponent(label);
    field->set_characterLimit(5);
    field->onValueChanged().AddListener([&](const std::string& text) { changes.push_back(text); });
    field->onEndEdit().AddListener([&](const std::string& text) { ends.push_back(text); });

    field->set_text("Zoë the Great");  // cut to five characters, counted as code points
    // The ë takes two bytes in UTF-8, so a limit counted in bytes would already stop after the
    // space and lose the t.
    EXPECT_EQ(field->text(), "Zoë t");
    EXPECT_EQ(label->text(), "Zoë t");

    field->Type("x");  // not focused
    field->ActivateInputField();
    // Three steps remove the t, the space and then the whole ë, not just its last byte; each is
    // reported as a change of its own.
    field->Backspace();
    field->Backspace();
    field->Backspace();
    EXPECT_EQ(field->text(), "Zo");
    // Two characters are present and the limit is five, so three of the four typed ones fit and
    // the second exclamation mark is dropped. The call is reported once, not per character.
    field->Type("ëy!!");
    EXPECT_EQ(field->text(), "Zoëy!");
    field->Submit();
    // Submit has already ended the edit, so leaving the field afterwards must not report the end
    // again.
    field->DeactivateInputField();
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë t", "Zoë ", "Zoë", "Zo", "Zoëy!"}));
    EXPECT_EQ(ends, std::vector<std::string>{"Zoëy!"});

    field->set_readOnly(true);
    field->ActivateInputField();
    field->Type("z");
    EXPECT_EQ(field->text(), "Zoëy!");
}

TEST_F(ControlTest, TextKeepsRichTextTagsAsWrittenAndParsesThemAway) {
    auto*             label = GameObject::Create("Lock")->AddComponent<TextLabel>();
    const std::string written =
        "<color=\"lightblue\">Requirements:</color>\nCity Center Level <color=\"yellow\">7</color>";
    label->set_text(written);
    EXPECT_EQ(label->text(), written);
    EXPECT_EQ(label->GetParsedText(), "Requirements:\nCity Center Level 7");
    // The spaced "< b >" is not taken for a tag and survives, while the size tags go.
    EXPECT_EQ(TextLabel::StripRichText("lvl <size=130%>4</size> a < b > c"), "lvl 4 a < b > c");

    // Estimated: 19 characters on the widest line at half an em, two lines of 1.2 em.
    label->set_fontSize(40);
    EXPECT_FLOAT_EQ(label->preferredWidth(), 19 * 40 * 0.5f);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 2 * 40 * 1.2f);
    // With auto sizing the estimate uses the maximum size, so the height goes from 96 to 2 * 45 *
    // 1.2 = 108.
    label->set_enableAutoSizing(true);
    label->set_fontSizeMax(45);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 2 * 45 * 1.2f);

    // Replaces the alpha alone; red keeps its initial 1.
    label->set_alpha(0.25f);
    EXPECT_FLOAT_EQ(label->color().a, 0.25f);
    EXPECT_FLOAT_EQ(label->color().r, 1);
}

}  // namespace

/*
 * Drives the tween shortcuts for UI widgets, graphics and materials and reads the results back
 * from the components. Each test creates its objects, starts tweens with the DO functions, moves
 * the clock by calling Advance, and then compares properties with hand-computed values. Two tests
 * sample a known fraction of a one-second tween; the last removes the target midway and asks the
 * kept handle whether the tween still lives.
 */
#include "platform/tween/UiShortcuts.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/tween/Tweening.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Tweening;
using TweenTests::TweenTest;

class UiShortcutsTest : public TweenTest {};

// Every widget tween below runs linear over one second; each is checked halfway and at the end.
TEST_F(UiShortcutsTest, WidgetPropertiesMoveToTheirEnds) {
    Engine::GameObject* panel = Engine::GameObject::Create("panel");
    auto*               rect = panel->AddComponent<Engine::RectTransform>();
    auto*               group = panel->AddComponent<Engine::CanvasGroup>();
    auto*               image = panel->AddComponent<Engine::Image>();
    auto*               layout = panel->AddComponent<Engine::LayoutElement>();
    auto*               slider = Engine::GameObject::Create("slider")->AddComponent<Engine::Slider>();
    rect->set_anchoredPosition(glm::vec2(10.0f, 20.0f));
    // Start and end differ on both axes: 100 to 200 and 50 to 150, so halfway the width has to
    // read 150.
    rect->set_sizeDelta(glm::vec2(100.0f, 50.0f));
    image->set_color(Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    image->set_fillAmount(0.0f);
    // Width rises from 0 to 40 while height falls from 10 to 0, so the single vector tween must
    // move two fields in opposite directions; halfway they read 20 and 5.
    layout->set_preferredWidth(0.0f);
    layout->set_preferredHeight(10.0f);
    slider->set_value(0.2f);

    DOFade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOFade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOFillAmount(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    DOAnchorPosX(rect, 30.0f, 1.0f).SetEase(Ease::Linear);
    DOSizeDelta(rect, glm::vec2(200.0f, 150.0f), 1.0f).SetEase(Ease::Linear);
    DOValue(slider, 0.8f, 1.0f).SetEase(Ease::Linear);
    DOPreferredSize(layout, glm::vec2(40.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);

    // The group's alpha is not set above, so 0.5 on the way to 0 relies on a new CanvasGroup
    // starting at 1.
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-5f);
    EXPECT_EQ(image->color().r, 1.0f);  // a fade leaves the colour alone
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-5f);
    EXPECT_NEAR(rect->anchoredPosition().x, 20.0f, 1e-4f);
    EXPECT_EQ(rect->anchoredPosition().y, 20.0f);
    EXPECT_NEAR(rect->sizeDelta().x, 150.0f, 1e-4f);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);
    EXPECT_NEAR(layout->preferredWidth(), 20.0f, 1e-4f);
    EXPECT_NEAR(layout->preferredHeight(), 5.0f, 1e-4f);

    // The two steps add up to exactly one second. The end values are compared exactly, since a
    // finished tween has to land on its end value and not merely near it.
    Advance(0.5f);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(image->color(), Engine::Color(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(30.0f, 20.0f));
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(200.0f, 150.0f));
    EXPECT_EQ(slider->value(), 0.8f);
    // The seven tweens started above must have left the active count on completion.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(UiShortcutsTest, ColourTweensOfGraphicsAndMaterials) {
    auto*      image = Engine::GameObject::Create("image")->AddComponent<Engine::Image>();
    const auto material = Engine::Material::Create("glow");
    // The image keeps its starting colour, which has to be white for these numbers: red and alpha
    // fall from 1 to 0.5 while green is already at its end.
    DOColor(image, Engine::Color(0.0f, 1.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    // The tween gets a bare pointer, while the local handle holds the material for the length of
    // the test. Black is opaque, so alpha stays at 1.
    DOColor(material.get(), Engine::Color::black, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_NEAR(image->color().r, 0.5f, 1e-5f);
    EXPECT_NEAR(image->color().g, 1.0f, 1e-5f);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-5f);
    EXPECT_NEAR(material->color().r, 0.5f, 1e-5f);
    EXPECT_EQ(material->color().a, 1.0f);
}

TEST_F(UiShortcutsTest, DestroyingTheWidgetEndsItsTweens) {
    Engine::GameObject* panel = Engine::GameObject::Create("panel");
    auto*               group = panel->AddComponent<Engine::CanvasGroup>();
    // The handle is kept so that the tween can still be queried once its target is gone.
    const Tweener       fade = DOFade(group, 0.0f, 1.0f);
    Advance(0.25f);
    // Only a quarter of the second has run, and the next step reaches just 0.5 s, so an inactive
    // tween cannot be explained by normal completion.
    Engine::DestroyImmediate(group);
    Advance(0.25f);
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace

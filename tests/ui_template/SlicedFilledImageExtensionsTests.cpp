/*
 * Checks that DOFillAmount moves an image's fill to an end value clamped to 0..1, and that the
 * tween belongs to the image: it can be looked up and killed through the image, and it ends when
 * the image is destroyed.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/SlicedFilledImage.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"
#include "ui_template/utils/SlicedFilledImageExtensions.h"

#include <gtest/gtest.h>

namespace SlicedFilledImageExtensionsTests {
namespace {

using Lirra::Utils::SlicedFilledImageExtensions;
using SlicedFilledImageExtensionsTest = TestSupport::EngineFixture;

TEST_F(SlicedFilledImageExtensionsTest, TheFillRunsFromItsCurrentValueToTheClampedEnd) {
    auto* const bar = Engine::GameObject::Create("Bar")->AddComponent<Engine::SlicedFilledImage>();
    struct Case {
        float start;
        float end;
        float expected;
    };
    // One bar serves every case, since each 0.5 s fill is over after 1.1 s of stepping and before
    // the next begins. An end of 1.5 must stop at 1.0, and -0.2 at 0.0.
    for (const Case c : {Case{0.5f, 1.5f, 1.0f}, Case{0.5f, -0.2f, 0.0f}, Case{0.2f, 0.6f, 0.6f}}) {
        bar->set_fillAmount(c.start);
        SlicedFilledImageExtensions::DOFillAmount(bar, c.end, 0.5f);
        StepFrames(1, 0.1f);
        // Halfway there or on the way, never past the end.
        EXPECT_NE(bar->fillAmount(), c.start) << c.end;
        StepFrames(10, 0.1f);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.expected) << c.end;
    }
}

TEST_F(SlicedFilledImageExtensionsTest, TheImageIsTheTweensTarget) {
    auto* const bar = Engine::GameObject::Create("Bar")->AddComponent<Engine::SlicedFilledImage>();
    bar->set_fillAmount(0);
    SlicedFilledImageExtensions::DOFillAmount(bar, 1, 1);
    StepFrames(1, 0.1f);
    EXPECT_TRUE(Tweening::Tweens::IsTweening(bar));
    EXPECT_EQ(Tweening::DOKill(bar), 1);
    const float stopped = bar->fillAmount();
    // Two seconds is twice the tween's length, so a fill that survived the kill would show.
    StepFrames(20, 0.1f);
    EXPECT_EQ(bar->fillAmount(), stopped);
    // A tween whose image is destroyed ends with it.
    SlicedFilledImageExtensions::DOFillAmount(bar, 0, 1);
    Engine::Destroy(bar->gameObject());
    StepFrames(20, 0.1f);
    // The count is not tied to one image, so the tween killed above must be gone too.
    EXPECT_EQ(Tweening::Tweens::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace SlicedFilledImageExtensionsTests

/*
 * Drives a ScrollRect directly, through its setters and drag handlers, and checks where the
 * content rectangle ends up. SetUp builds a scene in which 1500 units of content sit behind a 500
 * unit view, so anchoredPosition().y runs from 0 at the top to 1000 at the bottom, and the
 * expected figures follow from that. Calls to the drag handlers take effect at once, while
 * inertia, spring-back and the value-changed event need StepFrames to run.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A vertical list: a 600 x 500 view and content 600 wide, anchored and pivoted at the view's top.
class ScrollRectTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        view = MakeImage("Scroll", MakeCanvas()->transform(), {0, 0}, {600, 500});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", view->transform(), {0, 0}, {600, 1500});
        // The anchors change what sizeDelta and anchoredPosition mean, so both are set again after
        // them. With x stretched from 0 to 1, a sizeDelta.x of 0 gives the view's full width of
        // 600; in y the anchors coincide, so 1500 is the height itself.
        content->set_anchorMin({0, 1});
        content->set_anchorMax({1, 1});
        content->set_pivot({0.5f, 1});
        content->set_sizeDelta({0, 1500});
        content->set_anchoredPosition({0, 0});
        scroll->set_content(content);
        scroll->set_horizontal(false);
    }

    // Builds an event with nothing but a position set, for handing straight to the drag handlers
    // without going through Input.
    PointerEventData At(glm::vec2 offset) const {
        PointerEventData data;
        data.position = ScreenCenter(offset);
        return data;
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect*    scroll = nullptr;
};

TEST_F(ScrollRectTest, VerticalNormalisedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top edges aligned

    // The hidden height is 1500 - 500 = 1000, and y = (1 - position) * 1000: position 0 gives 1000
    // and 0.25 gives 750.
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 1000, 1e-3f);
    scroll->set_verticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 750, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-5f);

    // Content shorter than the view rests where its pivot puts it: at the top.
    content->set_sizeDelta({0, 300});
    content->set_anchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ValueChangedFiresOnceInTheFrameAfterAMove) {
    std::vector<glm::vec2> seen;
    scroll->onValueChanged().AddListener([&](glm::vec2 position) { seen.push_back(position); });
    // Frames without a move come first, to show that building the scene raises no event by itself.
    StepFrames(2);
    EXPECT_TRUE(seen.empty());

    scroll->set_verticalNormalizedPosition(0.5f);
    // Two moves before the same frame yield one event, and it carries the later position.
    scroll->set_verticalNormalizedPosition(0.4f);
    EXPECT_TRUE(seen.empty());  // raised in LateUpdate, not by the setter
    StepFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 0.4f, 1e-5f);
    StepFrames(2);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentAndStopMovementHaltsIt) {
    scroll->set_velocity({0, 600});
    StepFrames(1);
    const float afterOne = content->anchoredPosition().y;
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(scroll->velocity().y, 600);  // decelerating
    scroll->StopMovement();
    // Had any velocity been left, these frames would carry the content beyond afterOne.
    StepFrames(3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, afterOne);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0));
}

TEST_F(ScrollRectTest, DragHandlersMoveTheContentAndClampedStopsAtTheEnds) {
    scroll->set_movementType(ScrollRect::MovementType::Clamped);
    scroll->set_inertia(false);
    scroll->OnInitializePotentialDrag(At({0, 0}));
    scroll->OnBeginDrag(At({0, 0}));
    scroll->OnDrag(At({50, 300}));
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 300));  // horizontal scrolling is off
    // Far beyond the end, so the content stops at the hidden height of 1000; the drag to -200 then
    // stops at 0 on the other side.
    scroll->OnDrag(At({0, 5000}));
    EXPECT_NEAR(content->anchoredPosition().y, 1000, 1e-3f);
    scroll->OnDrag(At({0, -200}));
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    scroll->OnEndDrag(At({0, -200}));
    EXPECT_FALSE(scroll->isDragging());

    // A disabled scroll view takes no drags.
    scroll->set_enabled(false);
    scroll->OnBeginDrag(At({0, 0}));
    scroll->OnDrag(At({0, 100}));
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastItsEndSpringsBack) {
    // Without inertia, the movement after release comes from the spring alone. The movement type
    // is left at its default, which must let the content pass its end.
    scroll->set_inertia(false);
    scroll->OnBeginDrag(At({0, 0}));
    scroll->OnDrag(At({0, -200}));
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // the rubber band gives less than the pointer moved
    scroll->OnEndDrag(At({0, -200}));
    StepFrames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

}  // namespace

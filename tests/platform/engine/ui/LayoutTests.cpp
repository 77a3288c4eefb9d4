/*
 * Checks where layout groups place their children and which sizes they report, for vertical,
 * horizontal and grid groups, a size fitter and the preferred-size queries. Most scenarios set up
 * a parent at the origin, force a rebuild and compare the children's centres, so expected
 * coordinates count from the parent's middle with y upwards. One scenario steps frames instead, to
 * show that ordinary changes are picked up by the frame loop. A child's starting position and size
 * matter only where the group does not control them.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/layout/ContentSizeFitter.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/layout/HorizontalLayoutGroup.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/engine/ui/layout/LayoutUtility.h"
#include "platform/engine/ui/layout/VerticalLayoutGroup.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class LayoutTest : public TestSupport::UIFixture {
protected:
    // The centre of a rectangle in world space (the parents here sit at the origin).
    static glm::vec2 Center(RectTransform* rect) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre whatever the
        // pivot is.
        const auto corners = rect->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }

    // The default of -1 gives the element no flexible width: A in the horizontal case keeps its
    // 200 while B and C share what is left.
    static LayoutElement* Element(RectTransform* rect, float preferredWidth, float flexibleWidth = -1) {
        auto* element = rect->gameObject()->AddComponent<LayoutElement>();
        element->set_preferredWidth(preferredWidth);
        element->set_flexibleWidth(flexibleWidth);
        return element;
    }
};

// The shop's vertical bars: sizes left to the children, children centred, room at the top for a
// label.
TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
    RectTransform* bar = MakeRect("Bar", nullptr, {0, 0}, {600, 1000});
    auto*          group = bar->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->set_childControlWidth(false);
    group->set_childControlHeight(false);
    group->set_childForceExpandWidth(true);
    group->set_childForceExpandHeight(false);
    group->set_childAlignment(TextAnchor::MiddleCenter);
    group->set_spacing(50);
    group->padding().top = 250;
    group->padding().bottom = 50;
    // The odd starting position must be overwritten by the group, whereas the size has to survive
    // because the group controls neither axis.
    RectTransform* first = MakeRect("First", bar->transform(), {123, 456}, {200, 100});
    RectTransform* second = MakeRect("Second", bar->transform(), {0, 0}, {300, 150});

    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);

    // 600 of the 1000 are needed (300 padding, 100 + 50 + 150); the rest is split above and below.
    EXPECT_EQ(Center(first), glm::vec2(0, 0));
    // Of the 400 spare, 200 go above, so the first child's top is 200 + 250 below the edge at 500,
    // at 50, and its centre at 0. The second starts 100 + 50 lower, at -100, and is 150 high,
    // which gives -175.
    EXPECT_EQ(Center(second), glm::vec2(0, -175));
    EXPECT_EQ(first->sizeDelta(), glm::vec2(200, 100));
    EXPECT_FLOAT_EQ(group->preferredHeight(), 600);
    // Axis 1 is the vertical one; the query on the rectangle must agree with the group's own
    // answer.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(bar, 1), 600);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleWidthAndSkipsIgnoredChildren) {
    RectTransform* row = MakeRect("Row", nullptr, {0, 0}, {1000, 100});
    auto*          group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->set_childForceExpandWidth(false);
    group->set_spacing(10);
    RectTransform* a = MakeRect("A", row->transform());
    RectTransform* b = MakeRect("B", row->transform());
    RectTransform* parked = MakeRect("Parked", row->transform(), {3000, 7});
    RectTransform* c = MakeRect("C", row->transform());
    Element(a, 200);
    Element(b, 100, 1);
    // An ignored child takes neither width nor spacing: 200 + 100 + 100 and two gaps of 10 make
    // 420. It also keeps the place it was given.
    Element(parked, 500)->set_ignoreLayout(true);
    Element(c, 100, 3);

    LayoutRebuilder::ForceRebuildLayoutImmediate(row);

    // 420 preferred of 1000: the 580 left go 1 : 3 to B and C.
    EXPECT_FLOAT_EQ(a->rect().width, 200);
    // B gets 100 + 580 / 4 = 245 and C gets 100 + 435 = 535.
    EXPECT_FLOAT_EQ(b->rect().width, 245);
    EXPECT_FLOAT_EQ(c->rect().width, 535);
    EXPECT_FLOAT_EQ(Center(a).x, -500 + 100);
    // Measured from the left edge at -500, B starts after A and one gap at 210, and C at 210 + 245
    // + 10 = 465, so C ends exactly at 1000.
    EXPECT_FLOAT_EQ(Center(b).x, -500 + 210 + 122.5f);
    EXPECT_FLOAT_EQ(Center(c).x, -500 + 465 + 267.5f);
    EXPECT_FLOAT_EQ(a->rect().height, 100);  // height controlled and force-expanded by default
    EXPECT_EQ(parked->anchoredPosition(), glm::vec2(3000, 7));
}

TEST_F(LayoutTest, FrameLoopLaysOutAfterChangesWithoutAForcedRebuild) {
    RectTransform* column = MakeRect("Column", nullptr, {0, 0}, {100, 1000});
    auto*          group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->set_childControlHeight(false);
    group->set_childForceExpandHeight(false);
    RectTransform* top = MakeRect("Top", column->transform(), {0, 0}, {100, 100});
    StepFrames(1);
    // The column's top edge is at 500 and the child is 100 high, so its centre is at 450.
    EXPECT_FLOAT_EQ(Center(top).y, 450);

    RectTransform* added = MakeRect("Added", column->transform(), {0, 0}, {100, 100});
    // Sibling order decides the stacking, so the child added later ends up on top.
    top->transform()->SetAsLastSibling();
    EXPECT_FLOAT_EQ(Center(added).y, 0);  // not laid out before the frame's pass
    StepFrames(1);
    EXPECT_FLOAT_EQ(Center(added).y, 450);
    EXPECT_FLOAT_EQ(Center(top).y, 350);

    // An inactive child gives up its slot; the remaining one, aligned to the bottom, has its
    // centre at -500 + 50.
    top->gameObject()->SetActive(false);
    group->set_childAlignment(TextAnchor::LowerCenter);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Center(added).y, -450);
}

// The shop's grid bars: a fixed column count, one cell size, centred, and a bar that grows with
// its rows.
TEST_F(LayoutTest, GridPlacesCellsRowByRowAndAFitterSizesTheBarToIt) {
    RectTransform* bar = MakeRect("Bar", nullptr, {0, 0}, {1000, 100});
    auto*          grid = bar->gameObject()->AddComponent<GridLayoutGroup>();
    grid->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_constraintCount(3);
    grid->set_cellSize({200, 300});
    grid->set_spacing({50, 50});
    grid->set_childAlignment(TextAnchor::MiddleCenter);
    grid->padding().top = 250;
    grid->padding().bottom = 50;
    auto* fitter = bar->gameObject()->AddComponent<ContentSizeFitter>();
    // The bar starts at a height of 100, which the fitter replaces with the height the grid asks
    // for.
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cards;
    // Five cards in three columns fill one row and leave two in the next. Their own size of 10 x
    // 10 gives way to the cell size.
    for (int i = 0; i < 5; ++i) {
        cards.push_back(MakeRect("Card" + std::to_string(i), bar->transform(), {0, 0}, {10, 10}));
    }

    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);

    EXPECT_FLOAT_EQ(bar->rect().height, 250 + 300 + 50 + 300 + 50);
    const float top = bar->rect().height / 2;
    EXPECT_EQ(cards[0]->sizeDelta(), glm::vec2(200, 300));
    // Three cells and two gaps are 700 wide, so they run from -350 and the first centre is at
    // -250. The first row's centre lies 250 + 150 below the top, the second's another 350 lower.
    EXPECT_EQ(Center(cards[0]), glm::vec2(-250, top - 400));
    EXPECT_EQ(Center(cards[2]), glm::vec2(250, top - 400));
    // The short second row keeps the columns of the full one: its second card sits in the middle
    // column at 0, not at the 125 that centring two cards would give.
    EXPECT_EQ(Center(cards[4]), glm::vec2(0, top - 750));
}

TEST_F(LayoutTest, PreferredSizesComeFromTheHighestPriorityElementWithAnOpinion) {
    RectTransform* rect = MakeRect("Label", nullptr);
    auto*          text = rect->gameObject()->AddComponent<TextLabel>();
    text->set_fontSize(20);
    text->set_text("12345");
    // The text estimate is half the font size per character: 5 * 20 * 0.5 = 50.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 50);

    LayoutElement* element = rect->gameObject()->AddComponent<LayoutElement>();
    element->set_preferredWidth(80);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 80);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rect), 24);  // no opinion: the text's
    element->set_minWidth(120);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 120);  // never below the minimum
    // A disabled element no longer takes part, minimum included, so the text's own 50 comes back.
    element->set_enabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 50);
}

}  // namespace

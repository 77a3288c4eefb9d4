/*
 * Checks when the canvas updater rebuilds layouts: not while nothing changes, after a change to
 * something a layout reads, and at once when forced. A counting component sits beside each of two
 * layout groups and registers with the updater, so comparing counts before and after some frames
 * shows which layout was rebuilt. The fixture builds both layouts and lets them settle, and the
 * baseline counts have to be taken after that. Row positions are checked as well, so that a
 * rebuild has to produce the right result and not merely happen.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasUpdater.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/layout/HorizontalLayoutGroup.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"
#include "platform/engine/ui/layout/VerticalLayoutGroup.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A controller of its own rectangle that only counts how often its layout is rebuilt.
class RebuildCounter final : public Behaviour, public ILayoutSelfController {
    ENGINE_COMPONENT("TestLayoutRebuildCounter")
public:
    int rebuilds = 0;

    // Counting one of the two axis calls makes a full pass add one, which the forced update relies
    // on when it expects exactly one more.
    void SetLayoutHorizontal() override { ++rebuilds; }
    void SetLayoutVertical() override {}

protected:
    // Registration follows the enabled state; without the matching call in OnDisable the updater
    // would go on holding a pointer to a disabled component.
    void OnEnable() override { CanvasUpdater::RegisterLayoutController(this); }
    void OnDisable() override { CanvasUpdater::UnregisterLayoutController(this); }
};
ENGINE_REGISTER_COMPONENT(RebuildCounter);

// Two layouts side by side on a canvas: a column of two rows and a line holding a label.
class LayoutPassTest : public TestSupport::UIFixture {
protected:
    // Runs before every test and is also called by hand for each row of the case table, so it has
    // to assign all the pointers anew.
    void SetUp() override {
        UIFixture::SetUp();
        Canvas* canvas = MakeCanvas();
        column = MakeRect("Column", canvas->transform(), {-200, 0}, {300, 600});
        columnGroup = column->gameObject()->AddComponent<VerticalLayoutGroup>();
        // Rows keep their own heights and are packed from the top, so with two rows of 100 and no
        // spacing the second one starts 100 below the column's top.
        columnGroup->set_childControlHeight(false);
        columnGroup->set_childForceExpandHeight(false);
        columnGroup->set_childAlignment(TextAnchor::UpperLeft);
        columnCounter = column->gameObject()->AddComponent<RebuildCounter>();
        first = MakeRect("First", column->transform(), {0, 0}, {300, 100});
        second = MakeRect("Second", column->transform(), {0, 0}, {300, 100});

        line = MakeRect("Line", canvas->transform(), {200, 0}, {300, 100});
        line->gameObject()->AddComponent<HorizontalLayoutGroup>();
        lineCounter = line->gameObject()->AddComponent<RebuildCounter>();
        RectTransform* labelRect = MakeRect("Label", line->transform());
        label = labelRect->gameObject()->AddComponent<TextLabel>();
        label->set_text("ab");
        // Lets the first layout passes finish, so that later counts show just what a test itself
        // caused.
        StepFrames(3);
    }

    // How far the second row's top edge lies below the column's.
    float SecondRowTop() const { return column->GetWorldCorners()[1].y - second->GetWorldCorners()[1].y; }

public:
    // Public because the case table's lambdas reach these through a LayoutPassTest&; from the
    // derived class that TEST_F generates, protected members would not be accessible that way.
    RectTransform*       column = nullptr;
    VerticalLayoutGroup* columnGroup = nullptr;
    RebuildCounter*      columnCounter = nullptr;
    RectTransform*       first = nullptr;
    RectTransform*       second = nullptr;
    RectTransform*       line = nullptr;
    RebuildCounter*      lineCounter = nullptr;
    TextLabel*           label = nullptr;
};

TEST_F(LayoutPassTest, AnUnchangedCanvasIsNotLaidOutAgain) {
    // These locals hide the fixture's pointers of the same names for the rest of the test.
    const int column = columnCounter->rebuilds;
    const int line = lineCounter->rebuilds;
    // Without this, a counter that was never called would pass the comparisons below with zero on
    // both sides.
    EXPECT_GT(column, 0);
    StepFrames(30);
    EXPECT_EQ(columnCounter->rebuilds, column);
    EXPECT_EQ(lineCounter->rebuilds, line);
    // Setting what is already there changes nothing either.
    first->set_sizeDelta(first->sizeDelta());
    label->set_text("ab");
    columnGroup->set_spacing(columnGroup->spacing());
    StepFrames(2);
    EXPECT_EQ(lineCounter->rebuilds, line);
}

// What a layout reads, changed, rebuilds that layout in the frame's pass (and, for a change of
// the object structure, every layout); the layout then settles and stays put.
TEST_F(LayoutPassTest, AChangeRebuildsTheLayoutItTouches) {
    // One change and its expected effect: which of the two layouts is rebuilt in the next frame,
    // and how far below the column's top the second row then starts.
    struct Case {
        const char*                          name;
        std::function<void(LayoutPassTest&)> change;
        bool                                 column;  // the column is rebuilt
        bool                                 line;    // the line is rebuilt
        float                                secondRowTop;
    };
    // The expected offsets add up what lies above the second row: 100 + 20 of spacing is 120, 30
    // of padding + 100 is 130, and with the first row switched off nothing is left, so 0.
    const Case cases[] = {
        {"a row's size",
         [](LayoutPassTest& t) {
             t.first->set_sizeDelta({300, 150});
         },
         true, false, 150},
        {"the group's spacing", [](LayoutPassTest& t) { t.columnGroup->set_spacing(20); }, true, false, 120},
        {"the group's padding", [](LayoutPassTest& t) { t.columnGroup->padding().top = 30; }, true, false,
         130},
        {"a row's preferred height",
         [](LayoutPassTest& t) {
             // The group takes a row's preferred height into account once it controls heights; the
             // first row then shrinks to 40. Adding the component changes the object structure,
             // which is why the line is rebuilt too.
             t.columnGroup->set_childControlHeight(true);
             t.first->gameObject()->AddComponent<LayoutElement>()->set_preferredHeight(40);
         },
         true, true, 40},
        {"a row switched off", [](LayoutPassTest& t) { t.first->gameObject()->SetActive(false); }, true, true,
         0},
        {"a row added in front",
         [](LayoutPassTest& t) {
             RectTransform* extra = MakeRect("Extra", t.column->transform(), {0, 0}, {300, 60});
             // A new child comes last and would leave the second row where it is; moved to the
             // front it pushes that row down to 60 + 100 = 160.
             extra->transform()->SetAsFirstSibling();
         },
         true, true, 160},
        {"the label's text", [](LayoutPassTest& t) { t.label->set_text("a longer text"); }, false, true, 100},
        {"the column's place",
         [](LayoutPassTest& t) {
             // The rows travel with the column, so the distance stays 100 although the column is
             // rebuilt.
             t.column->set_anchoredPosition({-250, 0});
         },
         true, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ResetGlobals();
        SetUp();
        // Read after SetUp, which has replaced both counters and run its settling frames.
        const int column = columnCounter->rebuilds;
        const int line = lineCounter->rebuilds;
        c.change(*this);
        StepFrames(1);
        // Compares whether the count grew, not by how much; a false in the table also demands that
        // the layout was left alone.
        EXPECT_EQ(columnCounter->rebuilds > column, c.column);
        EXPECT_EQ(lineCounter->rebuilds > line, c.line);
        EXPECT_FLOAT_EQ(SecondRowTop(), c.secondRowTop);
        StepFrames(3);
        // After a few frames for follow-up work, ten more must add nothing. A layout whose own
        // output marked it as changed would keep counting here.
        const int settled = columnCounter->rebuilds;
        StepFrames(10);
        EXPECT_EQ(columnCounter->rebuilds, settled) << "it settles";
    }
}

TEST_F(LayoutPassTest, ForcingTheUpdateRebuildsEveryLayout) {
    const int column = columnCounter->rebuilds;
    const int line = lineCounter->rebuilds;
    // Nothing has changed and no frame is stepped, so both increments come from this call alone.
    CanvasUpdater::ForceUpdateCanvases();
    EXPECT_EQ(columnCounter->rebuilds, column + 1);
    EXPECT_EQ(lineCounter->rebuilds, line + 1);
}

}  // namespace

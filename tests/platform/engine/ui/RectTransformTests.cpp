/*
 * Pins down the rectangle arithmetic of the UI: how anchors, pivot, anchored position and size
 * delta give a local rectangle and a place in the parent, and how moves made through the plain
 * Transform are read back. It also covers the root canvas, which follows the screen size, and the
 * scaler, which divides that size by a computed factor. Geometry and scaler cases are tables; the
 * rest are scenarios whose later checks depend on earlier steps. Results are mostly read right
 * after a setter without stepping a frame, so a change that postpones the recalculation would
 * break them.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class RectTransformTest : public TestSupport::UIFixture {};

// Compares with an absolute tolerance, since positions worked out through anchors and parents can
// carry float rounding that exact equality would reject.
void ExpectVec2(const glm::vec2& actual, const glm::vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(RectTest, EdgesCentreAndContainsExcludeTheMaximumEdges) {
    Rect rect(10, 20, 100, 50);
    ExpectVec2(rect.center(), {60, 45});
    ExpectVec2(rect.min(), {10, 20});
    ExpectVec2(rect.max(), {110, 70});
    // The minimum corner belongs to the rectangle but the right and top edges do not, so two
    // rectangles that share an edge never both claim a point on it.
    EXPECT_TRUE(rect.Contains({10, 20}));
    EXPECT_FALSE(rect.Contains({110, 30}));
    EXPECT_FALSE(rect.Contains({50, 70}));
    // Moving the left edge leaves the right one at 110, so the width grows from 100 to 110 instead
    // of the rectangle sliding.
    rect.set_xMin(0);
    EXPECT_FLOAT_EQ(rect.width, 110);
    EXPECT_FLOAT_EQ(rect.xMax(), 110);
    // Takes two corners rather than a size: 4 - 1 and 6 - 2 give a width of 3 and a height of 4.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

// One combination of layout inputs with the two results that follow from it. The rectangle is
// measured from the child's own pivot, so the pivot shifts its origin, while the local position
// says where that pivot lands in the parent.
struct GeometryCase {
    const char* name;
    glm::vec2   anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect        expectedRect;           // in the child's local space
    glm::vec2   expectedLocalPosition;  // relative to the parent's pivot
};

class RectGeometryTest : public TestSupport::UIFixture, public ::testing::WithParamInterface<GeometryCase> {};

// The parent is 400 x 200 with a centred pivot, so its rectangle runs from (-200, -100).
TEST_P(RectGeometryTest, SizeAndPlaceFollowAnchorsPivotAndOffsets) {
    const GeometryCase& c = GetParam();
    RectTransform*      parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform*      child = MakeRect("Child", parent->transform());
    child->set_anchorMin(c.anchorMin);
    child->set_anchorMax(c.anchorMax);
    child->set_pivot(c.pivot);
    child->set_sizeDelta(c.sizeDelta);
    child->set_anchoredPosition(c.anchoredPosition);

    const Rect rect = child->rect();
    EXPECT_NEAR(rect.x, c.expectedRect.x, 1e-3f);
    EXPECT_NEAR(rect.y, c.expectedRect.y, 1e-3f);
    EXPECT_NEAR(rect.width, c.expectedRect.width, 1e-3f);
    EXPECT_NEAR(rect.height, c.expectedRect.height, 1e-3f);
    ExpectVec2(glm::vec2(child->transform()->localPosition()), c.expectedLocalPosition);
    // Reading the anchored position back must return the input, so the way from anchors to local
    // position and back loses nothing.
    ExpectVec2(child->anchoredPosition(), c.anchoredPosition);
}

// In the corner case the anchor is the parent's corner (-200, 100), and adding (20, -30) gives
// (-180, 70). With spread anchors the size delta is added to the span: 400 - 40 = 360 and 200 - 20
// = 180. For the bottom half the span is 400 x 100 and the pivot is at the bottom centre, so the
// position starts from (0, -100) and rises by 10 to -90.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectGeometryTest,
    ::testing::Values(
        GeometryCase{"CentredPoint",
                     {0.5f, 0.5f},
                     {0.5f, 0.5f},
                     {0.5f, 0.5f},
                     {10, 5},
                     {100, 50},
                     Rect(-50, -25, 100, 50),
                     {10, 5}},
        GeometryCase{
            "TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, Rect(0, -50, 100, 50), {-180, 70}},
        GeometryCase{"StretchedWithInsets",
                     {0, 0},
                     {1, 1},
                     {0.5f, 0.5f},
                     {0, 0},
                     {-40, -20},
                     Rect(-180, -90, 360, 180),
                     {0, 0}},
        GeometryCase{"StretchedAcrossBottomHalf",
                     {0, 0},
                     {1, 0.5f},
                     {0.5f, 0},
                     {0, 10},
                     {0, 0},
                     Rect(-200, 0, 400, 100),
                     {0, -90}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent->transform());
    child->set_anchorMin({0, 0});
    child->set_anchorMax({1, 1});
    child->set_sizeDelta({0, 0});

    // Inset the top by 30 (what a "top inset" helper does).
    child->set_offsetMax({0, -30});
    // Lowering the top edge changes both the size and the pivot's place, yet the opposite offset
    // must still read zero; the height becomes 200 - 30 = 170.
    ExpectVec2(child->offsetMin(), {0, 0});
    ExpectVec2(child->offsetMax(), {0, -30});
    EXPECT_FLOAT_EQ(child->rect().height, 170);
    glm::vec3 corners[4];
    // Local corners are relative to the child's pivot, so the local position has to be added to
    // compare them with the parent's edges.
    child->GetLocalCorners(corners);
    // The bottom edge stays on the parent's bottom edge (-100 in the parent).
    EXPECT_NEAR(child->transform()->localPosition().y + corners[0].y, -100, 1e-3f);

    // Both insets now count: 400 - 10 = 390 wide and 200 - 30 - 20 = 150 high.
    child->set_offsetMin({10, 20});
    EXPECT_FLOAT_EQ(child->rect().width, 390);
    EXPECT_FLOAT_EQ(child->rect().height, 150);
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenAnchoredAndReplacesThem) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* corner = MakeRect("Corner", parent->transform(), {0, 0}, {50, 50});
    corner->set_anchorMin({1, 1});
    corner->set_anchorMax({1, 1});
    corner->set_anchoredPosition({-25, -25});
    RectTransform* grandchild = MakeRect("Grandchild", corner->transform(), {5, 5}, {10, 10});

    // The parent's upper right corner moves from (200, 100) to (300, 150). The anchored child
    // stays 25 inside it, at (275, 125), and the grandchild keeps its offset of 5 from there.
    parent->set_sizeDelta({600, 300});

    // The Transform was re-placed without anyone reading the child.
    ExpectVec2(glm::vec2(corner->transform()->localPosition()), {275, 125});
    ExpectVec2(corner->anchoredPosition(), {-25, -25});
    ExpectVec2(glm::vec2(grandchild->transform()->position()), {280, 130});
}

TEST_F(RectTransformTest, MovingTheTransformIsReadBackAsTheAnchoredPosition) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent->transform());
    child->set_anchorMin({0, 0});
    child->set_anchorMax({0, 0});
    child->set_anchoredPosition({50, 50});

    // As a position tween or a reparent keeping the world position would.
    child->transform()->set_localPosition({-100, 0, 7});
    ExpectVec2(child->anchoredPosition(), {100, 100});
    EXPECT_FLOAT_EQ(child->anchoredPosition3D().z, 7);

    Transform*      other = MakeRect("Other", nullptr, {300, 0}, {100, 100})->transform();
    const glm::vec3 before = child->transform()->position();
    // Passing true keeps the world position, so the local and the anchored position both have to
    // be worked out again for the new parent.
    child->transform()->SetParent(other, true);
    const glm::vec3 after = child->transform()->position();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    // (-400, 0) from the new parent's centre, whose lower-left corner (the anchor) is at (-50, -50).
    ExpectVec2(child->anchoredPosition(), {-350, 50});
}

TEST_F(RectTransformTest, CloneOfAnElementMovedThroughItsTransformKeepsItsPlace) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* icon = MakeRect("Icon", parent->transform(), {10, 10}, {50, 50});
    icon->transform()->set_localPosition({-120, 40, 0});  // a position tween's last step

    // The clone has to take the moved place; copying the anchored position as it was first set
    // would put it back at (10, 10).
    GameObject*    copy = Instantiate(icon->gameObject(), parent->transform());
    RectTransform* copyRect = copy->GetComponent<RectTransform>();
    ExpectVec2(copyRect->anchoredPosition(), {-120, 40});
    ExpectVec2(glm::vec2(copy->transform()->localPosition()), {-120, 40});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromAnEdge) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent->transform());
    child->set_anchorMin({0, 0});
    child->set_anchorMax({0.5f, 1});
    // The anchors span half of the parent's 400, so a width of 300 needs a size delta of 300 - 200
    // = 100.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(child->rect().width, 300);
    EXPECT_FLOAT_EQ(child->sizeDelta().x, 100);

    // The inset fixes the top edge at 100 - 20 = 80, and the size of 60 then puts the bottom edge
    // at 20.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 60);
    glm::vec3 corners[4];
    child->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 80, 1e-3f);  // 20 below the parent's top edge at 100
    EXPECT_NEAR(corners[0].y, 20, 1e-3f);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
    Canvas*        canvas = MakeCanvas();
    RectTransform* root = canvas->GetComponent<RectTransform>();
    // The rectangle is measured from the canvas's centred pivot, so a 1080 x 1920 screen starts at
    // minus half of each.
    EXPECT_EQ(root->rect(), Rect(-540, -960, 1080, 1920));

    RectTransform* topRight = MakeRect("TopRight", root->transform(), {-50, -50}, {100, 100});
    topRight->set_anchorMin({1, 1});
    topRight->set_anchorMax({1, 1});
    topRight->set_anchoredPosition({-50, -50});
    // World corners are in screen pixels with the origin at the lower left, so an element of 100 x
    // 100 centred 50 inside the upper right corner ends exactly at (1080, 1920).
    const auto corners = topRight->GetWorldCorners();
    ExpectVec2(glm::vec2(corners[0]), {980, 1820});
    ExpectVec2(glm::vec2(corners[2]), {1080, 1920});

    // A new screen size shows at once, children staying anchored.
    Screen::SetResolution(720, 1280);
    // No frame is stepped between the new resolution and this read, so the rectangle must not come
    // from an outdated copy.
    EXPECT_EQ(root->rect(), Rect(-360, -640, 720, 1280));
    const auto moved = topRight->GetWorldCorners();
    ExpectVec2(glm::vec2(moved[2]), {720, 1280});
    // The pixel rectangle starts at the screen's origin, unlike the root's own rectangle, which
    // lies around its pivot.
    EXPECT_EQ(canvas->pixelRect(), Rect(0, 0, 720, 1280));
}

TEST_F(RectTransformTest, WorldSpaceCanvasKeepsItsOwnRectangle) {
    Canvas* canvas = MakeCanvas("World");
    // In world space the screen no longer dictates the size, so the size delta set below is kept.
    // The canvas still counts as a root.
    canvas->set_renderMode(RenderMode::WorldSpace);
    RectTransform* rect = canvas->GetComponent<RectTransform>();
    rect->set_sizeDelta({4, 2});
    EXPECT_EQ(rect->rect(), Rect(-2, -1, 4, 2));
    EXPECT_TRUE(canvas->isRootCanvas());
}

// One scaler setup and the factor it must produce on a 1080 x 1920 screen. The match value runs
// from 0 for the width to 1 for the height.
struct ScalerCase {
    const char*                   name;
    CanvasScaler::ScaleMode       mode;
    CanvasScaler::ScreenMatchMode match;
    float                         matchWidthOrHeight;
    float                         expectedScale;
};

class CanvasScalerTest : public TestSupport::UIFixture, public ::testing::WithParamInterface<ScalerCase> {};

// A 1080 x 1920 screen against a 720 x 1280 reference is 1.5 both ways; against 1080 x 1080 it is
// 1 in width and 16/9 in height.
TEST_P(CanvasScalerTest, ScaledCanvasRectangleFollowsTheReferenceResolution) {
    const ScalerCase& c = GetParam();
    Canvas*           canvas = MakeCanvas();
    auto*             scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(c.mode);
    // The square reference makes the width and height ratios differ, 1 against 16/9; with equal
    // ratios every matching mode would give the same factor.
    scaler->set_referenceResolution({1080, 1080});
    scaler->set_screenMatchMode(c.match);
    scaler->set_matchWidthOrHeight(c.matchWidthOrHeight);
    // Set in every case, though it must decide the result just for the constant pixel size; the
    // screen-size modes have to ignore the 2.
    scaler->set_scaleFactor(2);

    EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
    const Rect rect = canvas->GetComponent<RectTransform>()->rect();
    // The rectangle shrinks by the factor that the local scale adds back, so the canvas still
    // covers the screen: at a factor of 2 it is 540 x 960.
    EXPECT_NEAR(rect.width, 1080 / c.expectedScale, 1e-2f);
    EXPECT_NEAR(rect.height, 1920 / c.expectedScale, 1e-2f);
    EXPECT_NEAR(canvas->transform()->localScale().x, c.expectedScale, 1e-4f);
}

// Halfway between 1 and 16/9 in log space is their geometric mean, the square root of 16/9, or
// 4/3; a plain average would give about 1.39. Expand takes the smaller of the two ratios and
// Shrink the larger.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerTest,
    ::testing::Values(ScalerCase{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize,
                                 CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
                      ScalerCase{"MatchWidth", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                                 CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1},
                      ScalerCase{"MatchHeight", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                                 CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1920.0f / 1080},
                      ScalerCase{"MatchHalfwayInLogSpace", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                                 CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.3333333f},
                      ScalerCase{"Expand", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                                 CanvasScaler::ScreenMatchMode::Expand, 0, 1},
                      ScalerCase{"Shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                                 CanvasScaler::ScreenMatchMode::Shrink, 0, 1920.0f / 1080}),
    [](const ::testing::TestParamInfo<ScalerCase>& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, FieldsLoadFromSceneDataAndPlaceTheObject) {
    // The transform position of 999 is a decoy: the rectangle's fields have to win over it when
    // the object is placed.
    WriteContent("scenes/ui.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"name": "Bar", "transform": {"position": [999, 999, 0]},
                     "components": [{"type": "RectTransform", "fields": {
                        "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "anchoredPosition": [0, 40], "sizeDelta": [-100, 80]}}]}]}]})");
    SceneManager::LoadSceneNow("ui");
    GameObject* bar = GameObject::Find("Canvas/Bar");
    // Stops here if the path finds nothing, since the next line dereferences the object.
    ASSERT_NE(bar, nullptr);
    const auto corners = bar->GetComponent<RectTransform>()->GetWorldCorners();
    // The anchors span the bottom edge of the 1080 wide canvas, and -100 leaves 980, centred from
    // 50 to 1030. The pivot is on the bottom edge, so the bar reaches from 40 up to 40 + 80 = 120.
    ExpectVec2(glm::vec2(corners[0]), {50, 40});
    ExpectVec2(glm::vec2(corners[2]), {1030, 120});
}

}  // namespace

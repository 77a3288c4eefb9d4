/*
 * Checks a scroll list that shows many records with a small pool of cells, rebinding cells that
 * leave one end to records entering at the other. The fixture builds the list by hand, loads a
 * source whose record ids equal their indices, moves the content and steps a frame so the list can
 * react. Since ids are indices, a cell's id tells which record it was last bound to. Further tests
 * cover grids, horizontal lists, the pinned row's copy and the routing of drags to a swipe view
 * above.
 */
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/support/EngineFixture.h"
#include "ui_template/recycling/HorizontalRecyclingSystem.h"
#include "ui_template/recycling/ICell.h"
#include "ui_template/recycling/IRecyclableScrollRectDataSource.h"
#include "ui_template/recycling/RecyclableScrollRect.h"
#include "ui_template/recycling/VerticalRecyclingSystem.h"
#include "ui_template/utils/ScrollSnapRect.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RecyclingListTests {
namespace {

using Lirra::UI::ICell;
using Lirra::UI::RecyclableScrollRect;
using Lirra::UI::VerticalRecyclingSystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The entry animations started, as "id@index", in order.
std::vector<std::string>& Animations() {
    // Shared by the whole test process, so the fixture empties it before and after each test.
    static std::vector<std::string> animations;
    return animations;
}

class TestCell final : public Engine::Behaviour, public ICell {
    ENGINE_COMPONENT("RecyclingListTests.TestCell")

public:
    std::string        Id() const override { return id; }
    Engine::Task<void> ShowInitialAnimation(int32_t index) override {
        Animations().push_back(id + "@" + std::to_string(index));
        co_return;
    }
    // Written by TestSource when the list binds the cell and read back through IdOf.
    std::string id;
};
ENGINE_REGISTER_COMPONENT(TestCell);

// Records whose ids are their indices; `pinned` names the pinned one.
class TestSource final : public Lirra::UI::IRecyclableScrollRectDataSource {
public:
    explicit TestSource(int32_t count, std::string pinnedId = {})
        : count(count), pinned(std::move(pinnedId)) {}

    std::string PinnedRecordId() const override { return pinned; }
    // Derived from the id, so a test that changes `pinned` on a live source changes both answers
    // together.
    bool        IsPinnedCellSet() const override { return !pinned.empty(); }
    int32_t     GetItemCount() const override { return count; }
    int32_t     GetIndexOfItemWithId(const std::string& id) const override {
        for (int32_t i = 0; i < count; ++i) {
                if (std::to_string(i) == id) {
                    return i;
            }
        }
        // Reached for an id outside the records, such as "no-such-row", or "12" in a source of 10.
        return -1;
    }
    void InitializeCellWithRecordAtIndex(ICell& cell, int32_t index) override {
        // The cast to a reference throws std::bad_cast if the list hands over another kind of
        // cell.
        dynamic_cast<TestCell&>(cell).id = std::to_string(index);
    }

    int32_t     count;
    std::string pinned;
};

Engine::RectTransform* Rect(Engine::GameObject* object) {
    return object->GetComponent<Engine::RectTransform>();
}

// A list object of the viewport's size, centred at the world origin, with a stretched viewport, a
// content of the list's width, and a prototype cell outside the list.
class RecyclingListTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Animations().clear();
    }
    void TearDown() override {
        Animations().clear();
        EngineFixture::TearDown();
    }

    // With `selfSource` the list initialises itself on its first frame with that source.
    RecyclableScrollRect* MakeList(glm::vec2 viewSize, glm::vec2 cellSize,
                                   Engine::Transform*          parent = nullptr,
                                   std::shared_ptr<TestSource> selfSource = nullptr) {
        Engine::GameObject* const root = Engine::GameObject::Create("List", parent);
        root->AddComponent<Engine::RectTransform>()->set_sizeDelta(viewSize);
        list = root->AddComponent<RecyclableScrollRect>();
        // Set before the first frame below, which is when a self-initialising list uses its
        // source.
        list->SelfInitialize = selfSource != nullptr;
        list->DataSource = selfSource;
        // Without inertia and with unrestricted movement, the content stays where a test puts it,
        // even far past its end, and only recycling moves it again.
        list->set_inertia(false);
        list->set_movementType(Engine::ScrollRect::MovementType::Unrestricted);
        Engine::GameObject* const viewObject = Engine::GameObject::Create("Viewport", root->transform());
        view = viewObject->AddComponent<Engine::RectTransform>();
        // Anchors at opposite corners with no extra size make the viewport exactly as large as the
        // list object.
        view->set_anchorMin({0, 0});
        view->set_anchorMax({1, 1});
        view->set_sizeDelta({0, 0});
        Engine::GameObject* const contentObject =
            Engine::GameObject::Create("Content", viewObject->transform());
        content = contentObject->AddComponent<Engine::RectTransform>();
        content->set_sizeDelta({viewSize.x, viewSize.y});
        list->set_viewport(view);
        list->set_content(content);
        Engine::GameObject* const prototype = Engine::GameObject::Create("Prototype");
        prototype->AddComponent<Engine::RectTransform>()->set_sizeDelta(cellSize);
        prototype->AddComponent<TestCell>();
        // The prototype has to be in place before the frame below, since a self-initialising list
        // needs it then.
        list->PrototypeCell.Reset(Rect(prototype));
        StepFrames(1);  // the list's first frame
        return list;
    }
    void Load(int32_t count, std::string pinned = {}) {
        // The fixture and the list share this source, so a test can edit it and then ask for a
        // reload.
        source = std::make_shared<TestSource>(count, std::move(pinned));
        list->Initialize(source);
        StepFrames(2);  // the pool is made one frame later
    }
    void ScrollTo(float y) {
        // `y` is an absolute content position, and larger values bring later records into view.
        // Recycling may move the content back within the same frame, so the position afterwards
        // can differ: ScrollTo(250) on rows of 100 ends at 150.
        content->set_anchoredPosition({content->anchoredPosition().x, y});
        StepFrames(1);
    }
    const std::vector<Engine::Ref<Engine::RectTransform>>& Pool() const {
        // In pool order, not screen order: a recycled cell keeps its index. After one row of a
        // ten-cell list has moved down, index 0 is the lowest cell. Needs a list whose
        // initialisation succeeded.
        return list->Recycling()->CellPool();
    }
    std::string IdOf(size_t poolIndex) const {
        return Pool()[poolIndex].Get()->gameObject()->GetComponent<TestCell>()->id;
    }
    // Corner 1 is the top left one, so its y is the cell's top edge.
    float WorldTop(size_t poolIndex) const { return Pool()[poolIndex].Get()->GetWorldCorners()[1].y; }
    VerticalRecyclingSystem* Vertical() const {
        // Null for a horizontal list, whose recycling system is of another type.
        return dynamic_cast<VerticalRecyclingSystem*>(list->Recycling());
    }

    RecyclableScrollRect*       list = nullptr;
    Engine::RectTransform*      view = nullptr;
    Engine::RectTransform*      content = nullptr;
    std::shared_ptr<TestSource> source;
};

struct PoolCase {
    int32_t records;
    float   viewHeight;
    size_t  cells;
};

TEST_F(RecyclingListTest, ThePoolCoversOneAndAHalfViewportsWithAtLeastTenCells) {
    // One and a half viewports of 600 are 900, or 9 cells of 100, raised to the minimum of 10. For
    // 1000 they are 1500, so 15 cells. With 4 or 0 records, the record count is the limit.
    const PoolCase cases[] = {{100, 600, 10}, {100, 1000, 15}, {4, 600, 4}, {0, 600, 0}};
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, viewport " << c.viewHeight);
        MakeList({400, c.viewHeight}, {400, 100});
        Load(c.records);
        ASSERT_EQ(Pool().size(), c.cells);
        for (size_t i = 0; i < Pool().size(); ++i) {
            EXPECT_EQ(IdOf(i), std::to_string(i));
            // Cells hang from the content's top edge, so lower rows have more negative y.
            EXPECT_EQ(Pool()[i].Get()->anchoredPosition(), glm::vec2(0, -100.0f * static_cast<float>(i)));
        }
        // The content is as tall as the pool, not as all records: 1000 for 100 records, not 10000.
        EXPECT_EQ(content->sizeDelta().y, 100.0f * static_cast<float>(c.cells));
        EXPECT_EQ(content->anchorMin(), glm::vec2(0.5f, 1.0f));
        EXPECT_EQ(content->pivot(), glm::vec2(0.5f, 1.0f));
        // Removed at once, so that the next case does not run beside this list.
        Engine::DestroyImmediate(list->gameObject());
    }
}

TEST_F(RecyclingListTest, CellsTakeTheContentWidthInThePrototypesProportions) {
    MakeList({400, 600}, {200, 100});
    Load(20);

    // The width doubles from 200 to 400, so the height doubles from 100 to 200. Five such cells
    // would cover 900, but the minimum of ten still applies, as the ten animations show.
    EXPECT_EQ(Vertical()->CellWidth(), 400.0f);
    EXPECT_EQ(Vertical()->CellHeight(), 200.0f);
    EXPECT_THAT(Animations(),
                ElementsAre("0@0", "1@1", "2@2", "3@3", "4@4", "5@5", "6@6", "7@7", "8@8", "9@9"));
}

TEST_F(RecyclingListTest, AScrollOfOneCellRebindsTheTopCellBelowAndShiftsCellsAndContentTogether) {
    MakeList({400, 600}, {400, 100});
    Load(100);
    const float secondTop = WorldTop(1);

    // The top cell's bottom edge passes the recycling bound 120 above the viewport at 220.
    ScrollTo(250);

    // At 250 the first row's bottom edge is 150 above the viewport, past the bound, while the
    // second row's is only 50 above. So exactly one cell moves, and it takes record 10, the first
    // one not yet bound.
    EXPECT_EQ(IdOf(0), "10");
    EXPECT_EQ(Vertical()->TopMostCellIndex(), 1);
    // The indices wrap around the pool: the cell at index 0 is now the lowest and index 1 the
    // highest.
    EXPECT_EQ(Vertical()->BottomMostCellIndex(), 0);
    // One past the last record bound, which makes it the next record to take when scrolling down.
    EXPECT_EQ(list->Recycling()->CurrentItemCount(), 11);
    // The content moved back by one cell, the cells up by one: nothing jumps on the screen.
    EXPECT_EQ(content->anchoredPosition().y, 150.0f);
    EXPECT_EQ(Pool()[1].Get()->anchoredPosition().y, 0.0f);
    EXPECT_EQ(Pool()[0].Get()->anchoredPosition().y, -900.0f);
    // On the screen the cell still moved the full 250: 150 from the content and 100 from its own
    // shift.
    EXPECT_FLOAT_EQ(WorldTop(1), secondTop + 250);
    EXPECT_EQ(content->sizeDelta().y, 1000.0f);

    // Back up: the bottom cell goes back to the top as record 0.
    ScrollTo(0);
    // At content position 0 the lowest cell's top edge is 300 below the viewport, past the bound
    // of 120, so it returns to the top. The next cell is past the bound too, but there is no
    // record before 0 to give it.
    EXPECT_EQ(IdOf(0), "0");
    EXPECT_EQ(Vertical()->TopMostCellIndex(), 0);
    EXPECT_EQ(list->Recycling()->CurrentItemCount(), 10);
    // Not 0: the row added on top pushed the other cells down by 100, and the content moved up by
    // the same amount to cancel it.
    EXPECT_EQ(content->anchoredPosition().y, 100.0f);
    EXPECT_EQ(Pool()[0].Get()->anchoredPosition().y, 0.0f);
    EXPECT_EQ(Pool()[1].Get()->anchoredPosition().y, -100.0f);
}

TEST_F(RecyclingListTest, ADragGoesOnSmoothlyAcrossARecycle) {
    MakeList({400, 600}, {400, 100});
    Load(100);
    Engine::PointerEventData data;
    data.position = {0, 0};
    // An upright delta keeps the drag with the list; a sideways one would be routed to a parent.
    data.delta = {0, 1};
    list->OnBeginDrag(data);
    data.position = {0, 250};
    list->OnDrag(data);
    StepFrames(1);
    // The pointer moved 250, and recycling one row then took 100 back.
    ASSERT_EQ(content->anchoredPosition().y, 150.0f);

    data.position = {0, 260};
    list->OnDrag(data);

    // The 10 units of new pointer travel are added to the shifted 150. If the drag still counted
    // from its old starting point, the content would jump to 260 here.
    EXPECT_EQ(content->anchoredPosition().y, 160.0f);
    list->OnEndDrag(data);
}

TEST_F(RecyclingListTest, RecyclingStopsAtTheLastRecord) {
    MakeList({400, 600}, {400, 100});
    Load(12);

    ScrollTo(5000);

    // The scroll puts the whole pool past the bound, but only records 10 and 11 are left, so two
    // cells move and the third keeps record 2.
    EXPECT_EQ(list->Recycling()->CurrentItemCount(), 12);
    EXPECT_THAT(std::vector<std::string>({IdOf(0), IdOf(1), IdOf(2)}), ElementsAre("10", "11", "2"));
}

// One record count and the state expected after scrolling to 250. The columns are those of the
// highest and lowest cells in the pool's order, and `first` and `second` are the ids of pool cells
// 0 and 1.
struct GridCase {
    int32_t     records;
    int32_t     topColumn;
    int32_t     bottomColumn;
    float       contentY;
    float       contentHeight;
    std::string first;
    std::string second;
};

TEST_F(RecyclingListTest, AGridMovesWholeRowsAndKeepsItsColumnBookkeeping) {
    // Two columns of 200 × 100 in a 400 wide content: 18 cells cover 900.
    const GridCase cases[] = {
        // A whole row moves: the content shifts back by one row.
        {100, 0, 1, 150, 900, "18", "19"},
        // Only one cell has a record left: a row is added below, nothing shifts.
        {19, 1, 0, 250, 1000, "18", "1"},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records");
        MakeList({400, 600}, {200, 100});
        // Set before loading, because the pool is laid out then.
        list->IsGrid = true;
        Load(c.records);
        ASSERT_EQ(Pool().size(), 18u);
        EXPECT_EQ(Vertical()->TopMostCellColoumn(), 0);
        EXPECT_EQ(Vertical()->BottomMostCellColoumn(), 1);
        // Cell 17 is in row 17 / 2 = 8 and column 17 % 2 = 1, hence x 200 and y -800.
        EXPECT_EQ(Pool()[17].Get()->anchoredPosition(), glm::vec2(200, -800));

        ScrollTo(250);

        // With 19 records only cell 0 moves, to column 0 of a tenth row. Cell 1 stays in column 1
        // as the highest cell, the height grows from 900 to 1000, and the content stays at 250
        // because the top row is still in use.
        EXPECT_EQ(Vertical()->TopMostCellColoumn(), c.topColumn);
        EXPECT_EQ(Vertical()->BottomMostCellColoumn(), c.bottomColumn);
        EXPECT_EQ(content->anchoredPosition().y, c.contentY);
        EXPECT_EQ(content->sizeDelta().y, c.contentHeight);
        EXPECT_EQ(IdOf(0), c.first);
        EXPECT_EQ(IdOf(1), c.second);
        Engine::DestroyImmediate(list->gameObject());
    }
}

TEST_F(RecyclingListTest, AGridScrolledBackPutsTheFirstRowOnTopAgain) {
    MakeList({400, 600}, {200, 100});
    list->IsGrid = true;
    Load(100);
    ScrollTo(250);
    // The former top row is now the lowest of nine, at -8 × 100.
    ASSERT_EQ(Pool()[0].Get()->anchoredPosition(), glm::vec2(0, -800));

    // The bottom row's top edge falls below the bound 120 under the viewport.
    ScrollTo(50);

    // With the content at 50, the lowest row's top edge is 750 below the viewport's top, past 600
    // + 120 = 720. Both its cells go back up with records 0 and 1, and the content shifts by one
    // row from 50 to 150.
    EXPECT_EQ(IdOf(0), "0");
    EXPECT_EQ(IdOf(1), "1");
    EXPECT_EQ(Pool()[0].Get()->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(Pool()[1].Get()->anchoredPosition(), glm::vec2(200, 0));
    EXPECT_EQ(Vertical()->TopMostCellColoumn(), 0);
    EXPECT_EQ(Vertical()->BottomMostCellColoumn(), 1);
    EXPECT_EQ(Vertical()->TopMostCellIndex(), 0);
    EXPECT_EQ(Vertical()->BottomMostCellIndex(), 17);
    EXPECT_EQ(content->anchoredPosition().y, 150.0f);
}

TEST_F(RecyclingListTest, AHorizontalListRecyclesAlongX) {
    MakeList({600, 400}, {100, 400});
    // Like the grid flag, the direction has to be chosen before loading; the checks below show the
    // scroll axes following it.
    list->Direction = RecyclableScrollRect::DirectionType::Horizontal;
    Load(100, "3");
    ASSERT_EQ(Pool().size(), 10u);
    EXPECT_TRUE(list->horizontal());
    EXPECT_FALSE(list->vertical());
    EXPECT_EQ(Pool()[1].Get()->anchoredPosition(), glm::vec2(100, 0));

    // Moving the content left brings later records into view, so the signs are opposite to those
    // of a vertical list: one recycled column brings -250 back to -150.
    content->set_anchoredPosition({-250, 0});
    StepFrames(1);

    EXPECT_EQ(IdOf(0), "10");
    EXPECT_EQ(Pool()[0].Get()->anchoredPosition(), glm::vec2(900, 0));
    EXPECT_EQ(content->anchoredPosition().x, -150.0f);
    // No pinned copy in a horizontal list.
    EXPECT_EQ(list->PinnedCell(), nullptr);
}

TEST_F(RecyclingListTest, AHorizontalGridMovesWholeColumnsBothWays) {
    // Two rows of 100 × 200 in a 400 high content: 18 cells cover 900.
    MakeList({600, 400}, {100, 200});
    list->Direction = RecyclableScrollRect::DirectionType::Horizontal;
    list->IsGrid = true;
    Load(100);
    auto* const grid = dynamic_cast<Lirra::UI::HorizontalRecyclingSystem*>(list->Recycling());
    ASSERT_EQ(Pool().size(), 18u);
    EXPECT_EQ(grid->RightMostCellRow(), 1);
    // A horizontal grid fills each column from top to bottom: cell 17 is in column 8, row 1.
    EXPECT_EQ(Pool()[17].Get()->anchoredPosition(), glm::vec2(800, -200));

    content->set_anchoredPosition({-250, 0});
    StepFrames(1);
    EXPECT_EQ(IdOf(0), "18");
    EXPECT_EQ(IdOf(1), "19");
    EXPECT_EQ(Pool()[0].Get()->anchoredPosition(), glm::vec2(800, 0));
    EXPECT_EQ(Pool()[1].Get()->anchoredPosition(), glm::vec2(800, -200));
    EXPECT_EQ(grid->LeftMostCellRow(), 0);
    EXPECT_EQ(grid->RightMostCellRow(), 1);
    EXPECT_EQ(content->anchoredPosition().x, -150.0f);

    // The last column's left edge is now at 800 - 50 = 750, beyond the bound at 600 + 120 = 720,
    // so the column returns to the left end and the content shifts from -50 to -150.
    content->set_anchoredPosition({-50, 0});
    StepFrames(1);
    EXPECT_EQ(IdOf(0), "0");
    EXPECT_EQ(IdOf(1), "1");
    EXPECT_EQ(Pool()[0].Get()->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(Pool()[1].Get()->anchoredPosition(), glm::vec2(0, -200));
    EXPECT_EQ(grid->LeftMostCellIndex(), 0);
    EXPECT_EQ(grid->RightMostCellIndex(), 17);
    EXPECT_EQ(content->anchoredPosition().x, -150.0f);
}

TEST_F(RecyclingListTest, AFlatPrototypeFailsTheInitialisation) {
    // One case for each side: without a width there is no ratio to scale by, and without a height
    // no number of rows to fill the viewport.
    const glm::vec2 sizes[] = {{0, 100}, {400, 0}};
    for (const glm::vec2 size : sizes) {
        MakeList({400, 600}, size);
        try {
            list->Initialize(std::make_shared<TestSource>(10));
            // Reached only if Initialize did not throw.
            ADD_FAILURE() << "initialised with a prototype of " << size.x << " x " << size.y;
        } catch (const Engine::InvalidOperationException& error) {
            EXPECT_THAT(error.what(), HasSubstr("has no size"));
        }
        // The failure leaves no recycling system behind, so Pool() must not be called here.
        EXPECT_EQ(list->Recycling(), nullptr);
        Engine::DestroyImmediate(list->gameObject());
    }
}

TEST_F(RecyclingListTest, TheSegmentsAreAtLeastTwo) {
    MakeList({400, 600}, {400, 100});
    list->set_Segments(1);
    EXPECT_EQ(list->Segments(), 2);
    list->set_Segments(3);
    EXPECT_EQ(list->Segments(), 3);
}

TEST_F(RecyclingListTest, APinnedRowInTheFirstScreenfulIsHiddenUntilItScrollsOutAbove) {
    MakeList({400, 600}, {400, 100});
    Load(100, "3");
    Engine::RectTransform* const pinned = list->PinnedCell();
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(list->PinnedCellId(), "3");
    // Record 3 is among the first ten, so the list has a cell of its own for it. The pinned copy
    // is a separate object.
    EXPECT_EQ(list->PinnedCellRef(), Pool()[3].Get());
    EXPECT_FALSE(pinned->gameObject()->activeSelf());
    // Being a child of the viewport and not of the content, the copy stays put while the rows
    // scroll.
    EXPECT_EQ(pinned->transform()->parent(), view->transform());
    EXPECT_EQ(pinned->sizeDelta(), glm::vec2(400, 100));

    ScrollTo(350);  // row 3's top edge is 50 above the viewport
    EXPECT_TRUE(pinned->gameObject()->activeSelf());
    EXPECT_EQ(pinned->anchorMin(), glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(pinned->anchoredPosition(), glm::vec2(0, 0));

    // Recycling two rows left the content at 150, so this moves the rows down by 50 and brings row
    // 3's top edge level with the viewport's.
    ScrollTo(100);  // back inside
    EXPECT_FALSE(pinned->gameObject()->activeSelf());
}

TEST_F(RecyclingListTest, APinnedRowFarDownWaitsAtTheBottomEdgeAndEntersAfterTheList) {
    MakeList({400, 600}, {400, 100});
    Load(100, "50");
    Engine::RectTransform* const pinned = list->PinnedCell();
    ASSERT_NE(pinned, nullptr);

    // Record 50 has no cell yet, so there is no row to refer to and the copy stands in for it.
    EXPECT_EQ(list->PinnedCellRef(), nullptr);
    EXPECT_TRUE(pinned->gameObject()->activeSelf());
    EXPECT_EQ(pinned->anchorMin(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(pinned->pivot(), glm::vec2(0.5f, 0.0f));
    // The ten list cells animate first with indices 0 to 9, and the copy follows with index 10.
    EXPECT_EQ(Animations().back(), "50@10");

    // Scrolled down until row 50 is a list cell inside the viewport, the copy hides.
    for (float y = 100; y <= 4900; y += 100) {
        // Steps from the current position, because recycling keeps pulling the content back; `y`
        // only counts the 49 steps. Together they scroll 4900, which leaves row 50, at 5000,
        // inside the visible 4900 to 5500.
        ScrollTo(content->anchoredPosition().y + 100);
    }
    ASSERT_NE(list->PinnedCellRef(), nullptr);
    EXPECT_FALSE(pinned->gameObject()->activeSelf());
}

TEST_F(RecyclingListTest, AReloadRemakesThePinnedCopyAndWithoutAPinLeavesNone) {
    MakeList({400, 600}, {400, 100});
    Load(100, "50");
    // A Ref and not a plain pointer, because the reload destroys this object and the Ref then
    // reads as null.
    const Engine::Ref<Engine::RectTransform> first(list->PinnedCell());

    // The list holds this same source, so the reload sees the new id.
    source->pinned = "60";
    list->ReloadData();
    StepFrames(2);
    EXPECT_EQ(first.Get(), nullptr);
    ASSERT_NE(list->PinnedCell(), nullptr);
    EXPECT_EQ(list->PinnedCellId(), "60");

    const Engine::Ref<Engine::RectTransform> second(list->PinnedCell());
    // A different source with no pinned id: the old copy has to go and no new one may appear.
    list->LoadData(std::make_shared<TestSource>(100));
    StepFrames(2);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(list->PinnedCell(), nullptr);
}

TEST_F(RecyclingListTest, APinnedIdTheRecordsDoNotHoldMakesNoCopy) {
    MakeList({400, 600}, {400, 100});
    Load(100, "no-such-row");

    EXPECT_EQ(list->PinnedCell(), nullptr);
    // The unknown id costs only the copy; the list itself loads as usual.
    EXPECT_EQ(Pool().size(), 10u);
}

TEST_F(RecyclingListTest, TheVisibleCellsAreListedTopFirst) {
    MakeList({400, 600}, {400, 100});
    Load(100);
    EXPECT_THAT(list->VisibleCellIds(), ElementsAre("0", "1", "2", "3", "4", "5"));

    ScrollTo(250);
    // Rows 2 and 8 each show only half and still count. Pool cell 0 now holds record 10, so the
    // order comes from the cells' places and not from the pool.
    EXPECT_THAT(list->VisibleCellIds(), ElementsAre("2", "3", "4", "5", "6", "7", "8"));
}

// A list inside a page of a horizontal swipe view.
TEST_F(RecyclingListTest, SidewaysDragsGoToTheSwipeViewAboveAndOthersStayWithTheList) {
    Engine::GameObject* const pages = Engine::GameObject::Create("Pages");
    pages->AddComponent<Engine::RectTransform>()->set_sizeDelta({1080, 1920});
    auto* const swipe = pages->AddComponent<Engine::ScrollRect>();
    // Leaves the swipe view only the horizontal axis, as the list inside scrolls vertically.
    swipe->set_vertical(false);
    Engine::GameObject* const swipeContent = Engine::GameObject::Create("Content", pages->transform());
    swipeContent->AddComponent<Engine::RectTransform>();
    swipe->set_content(Rect(swipeContent));
    pages->AddComponent<Lirra::Utils::ScrollSnapRect>();
    // The swipe view is complete before the list is made beneath it, so it is there to be found
    // from the list's first frame on.
    MakeList({400, 600}, {400, 100}, swipeContent->transform());
    Load(100);
    ASSERT_EQ(list->parentScrollRect.Get(), swipe);

    struct DragCase {
        glm::vec2 delta;
        bool      routed;
    };
    // The larger part of the delta decides, and a tie such as 20 by 20 stays with the list.
    const DragCase cases[] = {{{30, 5}, true}, {{5, 30}, false}, {{20, 20}, false}};
    for (const DragCase& c : cases) {
        Engine::PointerEventData data;
        data.delta = c.delta;
        list->OnBeginDrag(data);
        EXPECT_EQ(list->routeToParent, c.routed);
        EXPECT_EQ(swipe->isDragging(), c.routed);
        EXPECT_EQ(list->isDragging(), !c.routed);
        list->OnEndDrag(data);
        // Ending the drag resets the routing, so one case does not affect the next.
        EXPECT_FALSE(list->routeToParent);
        EXPECT_FALSE(swipe->isDragging());
    }
}

TEST_F(RecyclingListTest, WithoutASwipeViewTheListInitialisesItselfAndASidewaysDragGoesNowhere) {
    // No call to Load here: the source given to MakeList is what starts the list, and the two
    // frames let the pool be made.
    MakeList({400, 600}, {400, 100}, nullptr, std::make_shared<TestSource>(100));
    StepFrames(2);
    EXPECT_EQ(Pool().size(), 10u);
    EXPECT_EQ(list->parentScrollRect.Get(), nullptr);

    Engine::PointerEventData data;
    data.delta = {30, 5};
    list->OnBeginDrag(data);

    // The drag still counts as routed although there is no parent to take it, so the list does not
    // scroll sideways or start a drag of its own.
    EXPECT_TRUE(list->routeToParent);
    EXPECT_FALSE(list->isDragging());
    // Ending the drag has to cope with the missing parent as well.
    list->OnEndDrag(data);
}

}  // namespace
}  // namespace RecyclingListTests

/*
 * Checks a grid that stacks game objects into cells, last in and first out. The fill order turns
 * an item's index into coordinates, the cell there is made as a child of the grid on first use,
 * and the item is parented to it; a pop takes the last item off and leaves the cell for reuse.
 * `ItemsCount` goes up as soon as an insert begins, while a cell gets its occupant when the item
 * lands, so the two differ during an insert animation.
 */
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/grid/Grid3DCell.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "tests/arcade_components/FrameworkFixture.h"

#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using TembuPavro::Utils::Grid3D;
using TembuPavro::Utils::Grid3DCell;
using TembuPavro::Utils::Grid3DCoordinates;

class GridTest : public FrameworkTests::FrameworkFixture {
protected:
    // A grid of the scene defaults (5 x 5 x 5, cells of 1, padding 0.1), filled by layers.
    Grid3D* MakeGrid(bool fillUpwardsFirst = false, int width = 5, int length = 5, int height = 5) {
        Grid3D* const grid = Engine::GameObject::Create("Grid")->AddComponent<Grid3D>();
        grid->InitializeGrid(width, length, height, 1, 1, 1, 0.1f, fillUpwardsFirst);
        return grid;
    }
    static Engine::GameObject* Item(const std::string& name = "Item") {
        return Engine::GameObject::Create(name);
    }
};

// The second number of the coordinates is the height. By layers, the third number runs fastest,
// then the first, then the height; upwards first, the first runs fastest, then the height, then
// the third.
struct FillCase {
    int               index;
    Grid3DCoordinates byLayers;
    Grid3DCoordinates upwardsFirst;
};

TEST_F(GridTest, IndicesLandOnTheCellsOfBothFillOrders) {
    // Index 24 by layers: 24 % 5 = 4 is the third number, 24 / 5 = 4 the first and 24 / 25 = 0 the
    // height, giving {4, 0, 4}. Upwards first, the same values give {4, 4, 0}. Index 125 is one
    // past the last cell and still has coordinates.
    const std::vector<FillCase> cases = {
        {0, {0, 0, 0}, {0, 0, 0}},   {1, {0, 0, 1}, {1, 0, 0}},   {4, {0, 0, 4}, {4, 0, 0}},
        {5, {1, 0, 0}, {0, 1, 0}},   {24, {4, 0, 4}, {4, 4, 0}},  {25, {0, 1, 0}, {0, 0, 1}},
        {124, {4, 4, 4}, {4, 4, 4}}, {125, {0, 5, 0}, {0, 0, 5}},
    };
    Grid3D* const layers = MakeGrid(false);
    Grid3D* const upwards = MakeGrid(true);
    for (const FillCase& entry : cases) {
        EXPECT_EQ(layers->GetCellCoordinatesAtIndex(entry.index), entry.byLayers) << "index " << entry.index;
        EXPECT_EQ(upwards->GetCellCoordinatesAtIndex(entry.index), entry.upwardsFirst)
            << "index " << entry.index;
    }
    // 125 is accepted as the place after the last cell, 126 is not. The text is compared as well
    // as the type, because it carries the refused index and the cell count.
    try {
        layers->GetCellCoordinatesAtIndex(126);
        FAIL() << "an index above the cell count must be refused";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(),
                     "GetCellCoordinatesAtIndex(126): Grid Index Out of Range - CellCount = 125");
    }
}

TEST_F(GridTest, AFullGridRefusesTheNextItemAndPointsPastItself) {
    for (const bool upwards : {false, true}) {
        Grid3D* const grid = MakeGrid(upwards);
        for (int i = 0; i < 125; ++i) {
            grid->InsertItem(Item(), false);
        }
        EXPECT_TRUE(grid->IsFull());
        try {
            grid->InsertItem(Item(), false);
            FAIL() << "the 126th insert must fail";
        } catch (const Engine::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), "3D Grid is full, cannot add another item");
        }
        // The refused insert changes nothing in the grid: the count stays at 125 and, as checked
        // below, no further cell is added as a child.
        EXPECT_EQ(grid->ItemsCount, 125);
        const Grid3DCoordinates past = upwards ? Grid3DCoordinates{0, 0, 5} : Grid3DCoordinates{0, 5, 0};
        EXPECT_EQ(grid->NextCellCoordinates(), past);
        // The cell past the grid is not in the table.
        EXPECT_THROW(grid->GetCellAtIndex(125), Engine::IndexOutOfRangeException);
        EXPECT_EQ(grid->transform()->childCount(), 125);
    }
}

TEST_F(GridTest, PopsGiveBackTheLastItemDetachedAndTheCellIsReused) {
    Grid3D* const grid = MakeGrid();
    // Away from the origin, local and world positions differ, so a pop that kept the local
    // position on detaching would fail the position check below.
    grid->transform()->set_position({10, 0, 0});
    Engine::GameObject* const first = Item("first");
    Engine::GameObject* const second = Item("second");
    Engine::GameObject* const third = Item("third");
    grid->InsertItem(first, false);
    grid->InsertItem(second, false);
    grid->InsertItem(third, false);
    Grid3DCell* const thirdCell = grid->GetLastOccupiedCell();
    ASSERT_NE(thirdCell, nullptr);
    // A cell is named after its coordinates; the third item has index 2, which by layers is 0,0,2.
    EXPECT_EQ(thirdCell->gameObject()->name(), "0,0,2");
    EXPECT_EQ(third->transform()->parent(), thirdCell->transform());
    const glm::vec3 where = third->transform()->position();

    EXPECT_EQ(grid->PopItem(), third);
    EXPECT_EQ(third->transform()->parent(), nullptr);
    EXPECT_EQ(third->transform()->position(), where);
    EXPECT_EQ(thirdCell->OccupyingObject(), nullptr);
    EXPECT_EQ(grid->ItemsCount, 2);

    Engine::GameObject* const again = Item("again");
    grid->InsertItem(again, false);
    EXPECT_EQ(grid->GetLastOccupiedCell(), thirdCell);
    // Four inserts have needed three cells: the one emptied by the pop stayed a child of the grid
    // and was used again.
    EXPECT_EQ(grid->transform()->childCount(), 3);
    EXPECT_EQ(grid->PopItem(), again);
    EXPECT_EQ(grid->PopItem(), second);
    EXPECT_EQ(grid->PopItem(), first);
    EXPECT_TRUE(grid->IsEmpty());
    EXPECT_EQ(grid->GetLastOccupiedCell(), nullptr);
    try {
        grid->PopItem();
        FAIL() << "a pop from an empty grid must fail";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "3D Grid is empty, cannot remove ( pop ) an item");
    }
}

TEST_F(GridTest, CellsStandCentredOnTheGridAndMoveWithIt) {
    Grid3D* const grid = MakeGrid(false, 2, 2, 2);
    grid->transform()->set_position({10, 1, 0});
    for (int i = 0; i < 8; ++i) {
        grid->InsertItem(Item(), false);
    }
    // (1.1 * 2 - 0.1) / 2 = 1.05 off the centre, the bottom cells resting on the grid's level.
    const Grid3DCell* const low = grid->GetCellAtIndex(0);
    // A 2 x 2 x 2 grid has indices 0 to 7, so these two cells are opposite corners.
    const Grid3DCell* const high = grid->GetCellAtIndex(7);
    EXPECT_EQ(high->gameObject()->name(), "1,1,1");
    const glm::vec3 lowAt = low->transform()->position();
    const glm::vec3 highAt = high->transform()->position();
    // A cell's centre lies half a cell inside the edge: 1.05 - 0.5 = 0.55 from the middle. Height
    // is not centred: the bottom layer is at 1 + 0.5 = 1.5 and the next one 1.1 higher, at 2.6.
    EXPECT_NEAR(lowAt.x, 10 - 0.55f, 1e-4f);
    EXPECT_NEAR(lowAt.y, 1.5f, 1e-4f);
    EXPECT_NEAR(lowAt.z, -0.55f, 1e-4f);
    EXPECT_NEAR(highAt.x, 10 + 0.55f, 1e-4f);
    EXPECT_NEAR(highAt.y, 2.6f, 1e-4f);
    EXPECT_NEAR(highAt.z, 0.55f, 1e-4f);

    // The cells are children of the grid, so turning it after the inserts carries them along. The
    // high cell's local offset of 0.55 on x and z becomes 0.55 on world x and -0.55 on world z.
    grid->transform()->set_rotation(Engine::Quaternion::Euler(0, 90, 0));
    grid->transform()->set_position({0, 0, 0});
    // A quarter turn about y takes local x to world -z.
    const glm::vec3 turned = high->transform()->position();
    EXPECT_NEAR(turned.x, 0.55f, 1e-4f);
    EXPECT_NEAR(turned.z, -0.55f, 1e-4f);
}

TEST_F(GridTest, ItemScalingAccumulatesOverInserts) {
    // The scaling is set on the scene object, read before the grid lays itself out.
    const auto    prefab = Engine::Prefab::FromText("ScaledGrid", R"({"name": "ScaledGrid", "components": [
        {"type": "Grid3D", "fields": {"_scaleGridItems": true, "_gridItemsScale": [0.5, 0.5, 0.5]}}]})");
    // InitializeGrid is not called here; instantiating the prefab is enough for the grid to accept
    // items.
    Grid3D* const grid = Engine::Instantiate(*prefab)->GetComponent<Grid3D>();
    Engine::GameObject* const item = Item();
    grid->InsertItem(item, false);
    EXPECT_NEAR(item->transform()->localScale().x, 0.5f, 1e-6f);
    EXPECT_EQ(grid->PopItem(), item);
    grid->InsertItem(item, false);
    // The factor multiplies the scale the item has at that moment, and a pop does not undo it: 1 *
    // 0.5 = 0.5, then 0.5 * 0.5 = 0.25. An item sent through the grid repeatedly keeps shrinking.
    EXPECT_NEAR(item->transform()->localScale().x, 0.25f, 1e-6f);
    EXPECT_NEAR(item->transform()->localScale().z, 0.25f, 1e-6f);
}

TEST_F(GridTest, AGridWithAZeroDimensionIsFullFromTheStart) {
    struct Dimensions {
        int width, length, height;
    };
    for (const Dimensions& size : {Dimensions{5, 5, 0}, Dimensions{0, 5, 5}, Dimensions{5, 0, 5}}) {
        SCOPED_TRACE(fmt::format("{} x {} x {}", size.width, size.length, size.height));
        Grid3D* const grid = MakeGrid(false, size.width, size.length, size.height);
        EXPECT_EQ(grid->CellCount(), 0);
        // With a cell count of 0, no items at all already fill the grid, so it is full while
        // holding nothing and an insert is refused.
        EXPECT_TRUE(grid->IsFull());
        EXPECT_THROW(grid->InsertItem(Item(), false), Engine::InvalidOperationException);
        EXPECT_EQ(grid->GetLastOccupiedCell(), nullptr);
        EXPECT_EQ(grid->ItemsCount, 0);
        // A layer of no cells cannot be divided into: the index is refused instead.
        if (size.height != 0) {
            // With height 0 a layer still has 5 x 5 = 25 cells and the division works, so that
            // case is left out. A width or length of 0 leaves 0 cells in a layer.
            EXPECT_THROW(grid->NextCellCoordinates(), Engine::ArgumentException);
        }
    }
}

TEST_F(GridTest, APopDuringTheInsertAnimationLandsTheItemFirst) {
    Grid3D* const             grid = MakeGrid();
    Engine::GameObject* const item = Item("moving");
    item->transform()->set_position({0, 10, 0});
    grid->InsertItem(item, true);
    Grid3DCell* const cell = grid->GetCellAtIndex(0);
    EXPECT_EQ(grid->ItemsCount, 1);
    EXPECT_EQ(cell->OccupyingObject(), nullptr);  // still on its way
    Steps(5);

    EXPECT_EQ(grid->PopItem(), item);
    EXPECT_EQ(grid->ItemsCount, 0);
    EXPECT_EQ(item->transform()->parent(), nullptr);
    // The pop finishes the move at once: the item stands exactly at its cell, not at the point it
    // had reached on the way.
    EXPECT_EQ(item->transform()->position(), cell->transform()->position());
    // The ended animation does not park the item in the cell the count calls free.
    StepFor(1.5f);
    // 1.5 s is 50 steps, longer than the 1.2 s within which the insert below lands, so a landing
    // still pending from the popped item would have shown by now.
    EXPECT_EQ(cell->OccupyingObject(), nullptr);
    EXPECT_EQ(item->transform()->parent(), nullptr);

    // An animation left to finish places the item in its cell.
    Engine::GameObject* const next = Item("next");
    grid->InsertItem(next, true);
    StepFor(1.2f);
    EXPECT_EQ(cell->OccupyingObject(), next);
    EXPECT_EQ(next->transform()->parent(), cell->transform());
}

}  // namespace

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace TembuPavro::Utils {

class Grid3DCell;

// Integer coordinates of a grid cell: x along the grid's width, y upwards, z along its length.
struct Grid3DCoordinates {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    friend bool operator==(const Grid3DCoordinates&, const Grid3DCoordinates&) = default;
};

// Shows a count of items as a block of world objects. Each new item goes to the next free cell in
// a fixed fill order, a pop gives back the last one placed; the owner keeps the count it means and
// brings the grid in line by inserting and popping. Cells are child objects named "x,y,z", made the
// first time an item needs them and kept, empty, after a pop. No work per frame.
class Grid3D final : public Engine::Behaviour {
    ENGINE_COMPONENT("Grid3D")

public:
    // Starts the move of an item to its cell's world position and returns the tween.
    using GridAnimation = std::function<Tweening::Tweener(Engine::Transform* item, const glm::vec3& target)>;

    void Reflect(Engine::Fields& fields) override;
    // Lays the grid out from its own fields.
    void Awake() override;

    // Stores the layout and starts a new, empty cell table. The count and cell objects made
    // earlier stay as they are.
    void InitializeGrid(int32_t width, int32_t length, int32_t height, float cellWith, float cellHeight,
                        float cellLength, float padding, bool fillUpwardsFirst);
    // Places the item in the next cell. Throws InvalidOperationException when the grid is full.
    void InsertItem(Engine::GameObject* item, bool animate);
    // Takes the last placed item out of its cell and gives it to the caller. An item still moving
    // to its cell lands there first. Throws InvalidOperationException when the grid is empty.
    Engine::GameObject* PopItem();
    // The cell at a fill index, or nullptr when it was never made. Throws ArgumentException for an
    // index above CellCount and IndexOutOfRangeException for one the table does not hold.
    Grid3DCell* GetCellAtIndex(int32_t index) const;
    // Nullptr when the grid is empty.
    Grid3DCell* GetLastOccupiedCell() const;
    // The cell a fill index lands on; an index equal to CellCount gives the first cell of the
    // slice past the grid. Throws ArgumentException for an index above CellCount.
    Grid3DCoordinates GetCellCoordinatesAtIndex(int32_t index) const;
    // Makes the cell object at the coordinates, placed by the grid's pose at this moment.
    Grid3DCell* CreateCellAt(const Grid3DCoordinates& coordinates);
    // Replaces the insertion animation; an empty one places animated inserts at once.
    void SetInsertionTween(GridAnimation animationDelegate) {
        _insertionAnimation = std::move(animationDelegate);
    }
    // Moves the item to the target over one second with the default ease.
    static Tweening::Tweener DefaultAnimation(Engine::Transform* item, const glm::vec3& target);

    int32_t           ItemsCount = 0;
    int32_t           CellCount() const { return _height * _width * _length; }
    int32_t           Width() const { return _width; }
    int32_t           Height() const { return _height; }
    int32_t           Length() const { return _length; }
    float             Padding() const { return _padding; }
    bool              FillUpwardsFirst() const { return _fillUpwardsFirst; }
    bool              IsFull() const { return ItemsCount >= CellCount(); }
    bool              IsEmpty() const { return ItemsCount == 0; }
    Grid3DCoordinates NextCellCoordinates() const { return GetCellCoordinatesAtIndex(ItemsCount); }
    // The cell table, [x][y][z] flattened as ((x * height) + y) * length + z.
    const std::vector<Engine::Ref<Grid3DCell>>& Cells() const { return _cells; }

    // The centre of a cell in the grid's local space.
    glm::vec3 CellLocalPosition(const Grid3DCoordinates& coordinates) const;

private:
    // The table slot of the coordinates; throws IndexOutOfRangeException outside the table.
    size_t SlotOf(const Grid3DCoordinates& coordinates) const;
    // An item still moving to the cell lands there now.
    static void LandIncoming(Grid3DCell& cell);

    int32_t                              _width = 5;
    int32_t                              _length = 5;
    int32_t                              _height = 5;
    float                                _padding = 0.1f;
    float                                _cellWidth = 1;
    float                                _cellHeight = 1;
    float                                _cellLength = 1;
    bool                                 _fillUpwardsFirst = false;
    bool                                 _showPreview = true;  // an editor aid; a headless run draws nothing
    bool                                 _scaleGridItems = false;
    glm::vec3                            _gridItemsScale{1, 1, 1};
    Engine::Ref<Engine::GameObject>      _previewItem;  // an editor aid as well
    std::vector<Engine::Ref<Grid3DCell>> _cells;
    int32_t                              _sliceCapacity = 0;
    GridAnimation                        _insertionAnimation = &Grid3D::DefaultAnimation;
};

}  // namespace TembuPavro::Utils

/*
 * Stacks items into a block of cells and hands them back in reverse order. ItemsCount is both the
 * number of items and the fill index of the next cell, so an insertion runs from count to
 * coordinates to table slot to cell. The item is then parked at once, or travels there by tween
 * while the cell holds it as _incoming. PopItem settles such a traveller before taking it out.
 * InitializeGrid has to come before either, as it sizes the table and the slice that index
 * arithmetic divides by; Awake calls it with the grid's own fields.
 */
#include "arcade_components/grid/Grid3D.h"

#include "arcade_components/grid/Grid3DCell.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformShortcuts.h"

#include <fmt/format.h>

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(Grid3D);

void Grid3D::Reflect(Engine::Fields& fields) {
    fields.Field("ItemsCount", ItemsCount);
    fields.Field("_width", _width);
    fields.Field("_length", _length);
    fields.Field("_height", _height);
    fields.Field("_padding", _padding);
    fields.Field("_cellWidth", _cellWidth);
    fields.Field("_cellHeight", _cellHeight);
    fields.Field("_cellLength", _cellLength);
    fields.Field("_fillUpwardsFirst", _fillUpwardsFirst);
    fields.Field("_showPreview", _showPreview);
    fields.Field("_scaleGridItems", _scaleGridItems);
    fields.Field("_gridItemsScale", _gridItemsScale);
    fields.Field("_previewItem", _previewItem);
}

void Grid3D::Awake() {
    InitializeGrid(_width, _length, _height, _cellWidth, _cellHeight, _cellLength, _padding,
                   _fillUpwardsFirst);
}

void Grid3D::InitializeGrid(int32_t width, int32_t length, int32_t height, float cellWith, float cellHeight,
                            float cellLength, float padding, bool fillUpwardsFirst) {
    // Checked before any field is written, so a refused layout leaves the old one whole. A
    // dimension of 0 is accepted and gives a grid that counts as full from the start.
    if (width < 0 || length < 0 || height < 0) {
        throw Engine::ArgumentException(
            fmt::format("A grid needs dimensions of 0 or more, got {} x {} x {}", width, length, height));
    }
    _width = width;
    _length = length;
    _height = height;
    _cellWidth = cellWith;
    _cellHeight = cellHeight;
    _cellLength = cellLength;
    _padding = padding;
    _fillUpwardsFirst = fillUpwardsFirst;
    // The cells filled before the fill moves on by one slice: an upright wall (height x width) or
    // a floor (width x length). With width 5, length 4 and height 3 that is 15 or 20.
    _sliceCapacity = fillUpwardsFirst ? height * width : width * length;
    _cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(length),
                  Engine::Ref<Grid3DCell>());
}

Grid3DCoordinates Grid3D::GetCellCoordinatesAtIndex(int32_t index) const {
    // A grid with a zero dimension has no slice to divide by: every index lies outside it.
    if (CellCount() < index || _sliceCapacity == 0 || index < 0) {
        throw Engine::ArgumentException(fmt::format(
            "GetCellCoordinatesAtIndex({0}): Grid Index Out of Range - CellCount = {1}", index, CellCount()));
    }
    const int32_t slice = index / _sliceCapacity;
    const int32_t rest = index % _sliceCapacity;
    if (_fillUpwardsFirst) {
        // Runs along x, then up y, then on to the next z. In the 5 x 4 x 3 grid (width, length,
        // height), index 27 is slice 1, rest 12, which gives {2, 2, 1}.
        return {rest % _width, rest / _width, slice};
    }
    // Runs along z, then x, then up to the next floor. The same index 27 is slice 1, rest 7 here,
    // which gives {1, 1, 3}.
    return {rest / _length, slice, rest % _length};
}

size_t Grid3D::SlotOf(const Grid3DCoordinates& at) const {
    // Each axis is checked by itself because a bad coordinate could still yield a slot inside the
    // table: with length 4, {0, 0, 4} would land on slot 4, which belongs to {0, 1, 0}.
    if (at.x < 0 || at.x >= _width || at.y < 0 || at.y >= _height || at.z < 0 || at.z >= _length) {
        throw Engine::IndexOutOfRangeException(
            fmt::format("The cell {},{},{} lies outside the grid of {} x {} x {}", at.x, at.y, at.z, _width,
                        _height, _length));
    }
    return (static_cast<size_t>(at.x) * static_cast<size_t>(_height) + static_cast<size_t>(at.y)) *
               static_cast<size_t>(_length) +
           static_cast<size_t>(at.z);
}

Grid3DCell* Grid3D::GetCellAtIndex(int32_t index) const {
    return _cells[SlotOf(GetCellCoordinatesAtIndex(index))].Get();
}

Grid3DCell* Grid3D::GetLastOccupiedCell() const {
    if (ItemsCount <= 0) {
        return nullptr;
    }
    return GetCellAtIndex(ItemsCount - 1);
}

glm::vec3 Grid3D::CellLocalPosition(const Grid3DCoordinates& at) const {
    // The block is centred on the grid's origin in x and z, while y starts at the origin and grows
    // upwards. With width 5, cell size 1 and padding 0.1, x runs from -2.2 through 0 to 2.2, and
    // the two lowest y centres are 0.5 and 1.6.
    const float x = _cellWidth / 2 + (_cellWidth + _padding) * static_cast<float>(at.x) -
                    ((_cellWidth + _padding) * static_cast<float>(_width) - _padding) / 2;
    const float y = _cellHeight / 2 + (_cellHeight + _padding) * static_cast<float>(at.y);
    const float z = _cellLength / 2 + (_cellLength + _padding) * static_cast<float>(at.z) -
                    ((_cellLength + _padding) * static_cast<float>(_length) - _padding) / 2;
    return {x, y, z};
}

// Only makes the object. The caller has to store it in _cells, as InsertItem does, or the grid
// cannot find it again.
Grid3DCell* Grid3D::CreateCellAt(const Grid3DCoordinates& at) {
    Engine::GameObject* const object =
        Engine::GameObject::Create(fmt::format("{0},{1},{2}", at.x, at.y, at.z));
    Grid3DCell* const        cell = object->AddComponent<Grid3DCell>();
    Engine::Transform* const grid = transform();
    object->transform()->SetPositionAndRotation(grid->TransformPoint(CellLocalPosition(at)),
                                                grid->rotation());
    object->transform()->SetParent(grid, true);
    return cell;
}

void Grid3D::InsertItem(Engine::GameObject* item, bool animate) {
    // Both checks come before any change, so a refused item leaves the count and the table alone.
    if (ItemsCount >= CellCount()) {
        throw Engine::InvalidOperationException("3D Grid is full, cannot add another item");
    }
    if (item == nullptr) {
        throw Engine::ArgumentNullException("A grid takes an item to place, not none");
    }
    const Grid3DCoordinates  at = GetCellCoordinatesAtIndex(ItemsCount);
    // A reference, so that a cell made below lands in the table itself.
    Engine::Ref<Grid3DCell>& slot = _cells[SlotOf(at)];
    if (slot.Get() == nullptr) {
        slot.Reset(CreateCellAt(at));
    }
    Grid3DCell* const cell = slot.Get();
    // Counted before the item arrives, so an insertion during its flight already goes to the next
    // cell.
    ++ItemsCount;
    if (animate && _insertionAnimation) {
        const Engine::Ref<Grid3DCell>         target(cell);
        const Engine::Ref<Engine::GameObject> moving(item);
        cell->_incoming.Reset(item);
        cell->_incomingTween = _insertionAnimation(item->transform(), cell->transform()->position());
        cell->_incomingTween.OnComplete([target, moving]() {
            Grid3DCell* const landing = target.Get();
            // By landing time the cell may be gone, or may have been settled by LandIncoming; then
            // there is nothing left to park.
            if (landing == nullptr || landing->_incoming.Get() != moving.Get()) {
                return;
            }
            // Cleared before parking, which is how LandIncoming knows after Complete() that the
            // item has landed.
            landing->_incoming.Reset(nullptr);
            landing->SetObject(moving.Get());
        });
    } else {
        cell->SetObject(item);
    }
    if (_scaleGridItems) {
        Engine::Transform* const itemTransform = item->transform();
        // Multiplies the scale the item has now: a local scale of 2 with _gridItemsScale 0.5 ends
        // at 1.
        itemTransform->set_localScale(itemTransform->localScale() * _gridItemsScale);
    }
}

void Grid3D::LandIncoming(Grid3DCell& cell) {
    if (cell._incoming.Get() == nullptr) {
        cell._incoming.Reset(nullptr);
        return;
    }
    // Completing the tween runs its callback, which parks the item in the cell; a tween killed
    // by someone else never will, so the cell takes the item itself.
    if (cell._incomingTween.IsActive()) {
        cell._incomingTween.Complete();
    }
    // Still set only if the callback above did not park the item.
    if (Engine::GameObject* const stillMoving = cell._incoming.Get()) {
        cell._incoming.Reset(nullptr);
        cell.SetObject(stillMoving);
    }
}

Engine::GameObject* Grid3D::PopItem() {
    if (ItemsCount == 0) {
        throw Engine::InvalidOperationException("3D Grid is empty, cannot remove ( pop ) an item");
    }
    Grid3DCell* const cell = GetCellAtIndex(ItemsCount - 1);
    // Has to happen before the cell's object is read, because an item in flight is not yet the
    // occupying object.
    if (cell != nullptr) {
        LandIncoming(*cell);
    }
    // Read before RemoveObject empties the cell. A counted item whose cell was never made, as with
    // a count loaded through Reflect, pops as nullptr, and the count still falls.
    Engine::GameObject* const item = cell != nullptr ? cell->OccupyingObject() : nullptr;
    --ItemsCount;
    if (cell != nullptr) {
        cell->RemoveObject();
    }
    return item;
}

// Adds no completion callback, since InsertItem attaches its own to the returned tween. A
// replacement must likewise return the tween that moves the item, as LandIncoming may complete it
// early.
Tweening::Tweener Grid3D::DefaultAnimation(Engine::Transform* item, const glm::vec3& target) {
    return Tweening::DOMove(item, target, 1.0f, false);
}

}  // namespace TembuPavro::Utils

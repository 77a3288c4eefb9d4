/*
 * Shows a long row of records with a small ring of cells: a cell that scrolls out on one side is
 * moved to the other and bound to the next record there. InitCoroutine builds the pool; after that
 * OnValueChangedListener takes the content's movement and picks a recycling direction.
 * currentItemCount is one past the last bound record, so the cells hold records currentItemCount -
 * PoolSize() to currentItemCount - 1. Both recycling methods move cells and content by opposite
 * amounts, which keeps the picture still, and return the content's shift to the caller.
 */
#include "ui_template/recycling/HorizontalRecyclingSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "ui_template/recycling/IRecyclableScrollRectDataSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Lirra::UI {

namespace {
constexpr glm::vec2 LeftCentre{0.0f, 0.5f};
constexpr glm::vec2 TopLeft{0.0f, 1.0f};
}  // namespace

HorizontalRecyclingSystem::HorizontalRecyclingSystem(
    Engine::RectTransform* prototypeCell, Engine::RectTransform* viewport, Engine::RectTransform* content,
    std::shared_ptr<IRecyclableScrollRectDataSource> dataSource, bool isGrid, int32_t rows) {
    PrototypeCell.Reset(prototypeCell);
    Viewport.Reset(viewport);
    Content.Reset(content);
    DataSource = std::move(dataSource);
    IsGrid = isGrid;
    // At least one row, since the content's height is divided by _rows; a plain list is a single
    // row whatever was passed.
    _rows = isGrid ? std::max(rows, 1) : 1;
}

Engine::Routine HorizontalRecyclingSystem::InitCoroutine(InitializedAction onInitialized,
                                                         SetPinnedCellAction /*setPinnedCell*/) {
    if (Engine::RectTransform* const content = Content.Get()) {
        SetAnchorsAndPivot(content, LeftCentre);
        content->set_anchoredPosition(glm::vec2(0, 0));
    }
    // The content's new anchoring is laid out before the cells are measured against it.
    co_await Engine::WaitForNextFrame{};
    // The pool has to be built before the lines below, which read its size and the cell width it
    // sets.
    SetRecyclingBounds();
    CreateCellPool();
    currentItemCount = PoolSize();
    leftMostCellIndex = 0;
    // With no records this is -1; the listener returns early on an empty pool, before it uses the
    // index.
    rightMostCellIndex = PoolSize() - 1;
    Engine::RectTransform* const content = Content.Get();
    // A part-filled last column counts as a whole one: 7 cells in 3 rows give ceil(2.33) = 3
    // columns.
    const float columns = std::ceil(static_cast<float>(PoolSize()) / static_cast<float>(_rows));
    content->set_sizeDelta(glm::vec2(columns * _cellWidth, content->sizeDelta().y));
    SetAnchorsAndPivot(content, LeftCentre);
    if (onInitialized) {
        onInitialized();
    }
}

void HorizontalRecyclingSystem::SetRecyclingBounds() {
    glm::vec3 corners[4];
    Viewport.Get()->GetWorldCorners(corners);
    // The bounds reach past the viewport on both sides by a share of its width. With a share of
    // 0.2 and a viewport 1000 wide, that is 200 on each side.
    const float threshold = RecyclingThreshold * (corners[2].x - corners[0].x);
    _recyclableViewBounds.min = glm::vec3(corners[0].x - threshold, corners[0].y, 0);
    _recyclableViewBounds.max = glm::vec3(corners[2].x + threshold, corners[2].y, 0);
}

void HorizontalRecyclingSystem::CreateCellPool() {
    ClearPool();
    PreparePrototype(IsGrid ? TopLeft : LeftCentre);
    _leftMostCellRow = 0;
    _RightMostCellRow = 0;

    Engine::RectTransform* const prototype = PrototypeCell.Get();
    const Engine::Rect           prototypeRect = prototype->rect();
    // The negated comparison refuses a NaN size as well as zero; the height is a divisor below.
    if (!(prototypeRect.width > 0) || !(prototypeRect.height > 0)) {
        throw Engine::InvalidOperationException(
            "The prototype cell " + prototype->gameObject()->name() +
            " has no size: give it a width and a height, which set the cells' proportions.");
    }
    // The rows share the content's height evenly and the width keeps the prototype's proportions:
    // a 200 x 100 prototype in 3 rows of a content 450 high gives cells 150 high and 300 wide.
    _cellHeight = Content.Get()->rect().height / static_cast<float>(_rows);
    _cellWidth = prototypeRect.width / prototypeRect.height * _cellHeight;
    if (!(_cellWidth > 0) || !(_cellHeight > 0)) {
        throw Engine::InvalidOperationException(
            "The recycling list's content has no height, so its cells would have no size: give the "
            "content a height.");
    }

    const float     requiredCoverage = MinPoolCoverage * Viewport.Get()->rect().width;
    const int32_t   itemCount = ItemCount();
    const int32_t   minPoolSize = std::min(MinPoolSize, itemCount);
    float           coverage = 0;
    float           x = 0;
    const glm::vec2 size(_cellWidth, _cellHeight);
    // Goes on until both the minimum count and the required width are met, or the records run out.
    // In a grid the width grows only when a column is full, so the last column may stay
    // part-filled.
    for (int32_t i = 0; i < itemCount && (i < minPoolSize || coverage < requiredCoverage); ++i) {
        if (IsGrid) {
            MakeCell(i, size, glm::vec2(x, -_cellHeight * static_cast<float>(_RightMostCellRow)));
            ++_RightMostCellRow;
            if (_RightMostCellRow >= _rows) {
                _RightMostCellRow = 0;
                x += _cellWidth;
                coverage += _cellWidth;
            }
        } else {
            Engine::RectTransform* const cell = MakeCell(i, size, glm::vec2(x, 0));
            x = cell->anchoredPosition().x + cell->rect().width;
            coverage += cell->rect().width;
        }
    }
    if (IsGrid) {
        // The loop leaves the next free row here, so this steps back to the last filled one. With
        // 3 rows, 7 cells leave 1, which becomes 0, and 6 cells leave 0, which becomes 2.
        _RightMostCellRow = (_RightMostCellRow - 1 + _rows) % _rows;
    }
    HidePrototype();
}

glm::vec2 HorizontalRecyclingSystem::OnValueChangedListener(glm::vec2 direction) {
    // A call that arrives while _recycling is set gets a zero shift, so cells are not moved again
    // in the middle of a pass.
    if (_recycling || _cellPool.empty() || !PoolIsAlive() || Viewport.Get() == nullptr ||
        Content.Get() == nullptr || DataSource == nullptr) {
        return glm::vec2(0, 0);
    }
    SetRecyclingBounds();
    // Content moving left brings in records on the right, so recycling starts once the last cell's
    // left edge is inside the widened bounds.
    if (direction.x < 0 && MinX(Cell(rightMostCellIndex)) < _recyclableViewBounds.max.x) {
        return RecycleLeftToRight();
    }
    if (direction.x > 0 && MaxX(Cell(leftMostCellIndex)) > _recyclableViewBounds.min.x) {
        return RecycleRightToLeft();
    }
    return glm::vec2(0, 0);
}

glm::vec2 HorizontalRecyclingSystem::RecycleLeftToRight() {
    const RecyclingScope scope(_recycling);
    int32_t              n = 0;
    int32_t              additionalColumns = 0;
    float                x = IsGrid ? Cell(rightMostCellIndex)->anchoredPosition().x : 0;
    const int32_t        itemCount = ItemCount();
    // Ends when the first cell is no longer past the left bound or the last record is already
    // bound.
    while (MaxX(Cell(leftMostCellIndex)) < _recyclableViewBounds.min.x && currentItemCount < itemCount) {
        Engine::RectTransform* const left = Cell(leftMostCellIndex);
        if (IsGrid) {
            // Steps to the row after the last cell's; past the bottom row a new column opens.
            // additionalColumns counts columns opened less columns emptied.
            if (++_RightMostCellRow >= _rows) {
                ++n;
                _RightMostCellRow = 0;
                x = Cell(rightMostCellIndex)->anchoredPosition().x + _cellWidth;
                ++additionalColumns;
            }
            left->set_anchoredPosition(glm::vec2(x, -static_cast<float>(_RightMostCellRow) * _cellHeight));
            if (++_leftMostCellRow >= _rows) {
                _leftMostCellRow = 0;
                --additionalColumns;
            }
        } else {
            Engine::RectTransform* const right = Cell(rightMostCellIndex);
            left->set_anchoredPosition(
                glm::vec2(right->anchoredPosition().x + right->sizeDelta().x, left->anchoredPosition().y));
        }
        Rebind(static_cast<size_t>(leftMostCellIndex), currentItemCount, nullptr);
        // The ring turns by one: the moved cell becomes the last and its neighbour the first, with
        // no change to the pool's own order.
        rightMostCellIndex = leftMostCellIndex;
        leftMostCellIndex = (leftMostCellIndex + 1) % PoolSize();
        ++currentItemCount;
        if (!IsGrid) {
            ++n;
        }
    }
    if (IsGrid) {
        Engine::RectTransform* const content = Content.Get();
        content->set_sizeDelta(content->sizeDelta() +
                               glm::vec2(static_cast<float>(additionalColumns) * _cellWidth, 0));
        // A gained column widens the content instead of shifting it. One opened and none emptied
        // gives n = 1 - 1 = 0 and one more cell width; one opened and one emptied keeps n = 1 and
        // the width.
        if (additionalColumns > 0) {
            n -= additionalColumns;
        }
    }
    // In a list, 3 moved cells 200 wide give a shift of 600: the cells go back 600 and the content
    // forward 600, so cell positions do not keep growing as the list scrolls.
    const float shift = static_cast<float>(n) * Cell(leftMostCellIndex)->sizeDelta().x;
    ShiftCells(glm::vec2(-shift, 0));
    Engine::RectTransform* const content = Content.Get();
    content->set_anchoredPosition(content->anchoredPosition() + glm::vec2(shift, 0));
    return glm::vec2(shift, 0);
}

glm::vec2 HorizontalRecyclingSystem::RecycleRightToLeft() {
    const RecyclingScope scope(_recycling);
    int32_t              n = 0;
    int32_t              additionalColumns = 0;
    float                x = IsGrid ? Cell(leftMostCellIndex)->anchoredPosition().x : 0;
    // A count equal to PoolSize() means record 0 is already in the first cell, so nothing is left
    // to bring in.
    while (MinX(Cell(rightMostCellIndex)) > _recyclableViewBounds.max.x && currentItemCount > PoolSize()) {
        Engine::RectTransform* const right = Cell(rightMostCellIndex);
        if (IsGrid) {
            if (--_leftMostCellRow < 0) {
                ++n;
                _leftMostCellRow = _rows - 1;
                x = Cell(leftMostCellIndex)->anchoredPosition().x - _cellWidth;
                ++additionalColumns;
            }
            right->set_anchoredPosition(glm::vec2(x, -static_cast<float>(_leftMostCellRow) * _cellHeight));
            if (--_RightMostCellRow < 0) {
                _RightMostCellRow = _rows - 1;
                --additionalColumns;
            }
        } else {
            Engine::RectTransform* const left = Cell(leftMostCellIndex);
            right->set_anchoredPosition(
                glm::vec2(left->anchoredPosition().x - right->sizeDelta().x, right->anchoredPosition().y));
            ++n;
        }
        // Lowered before the binding: 10 cells with a count of 15 hold records 5 to 14; the count
        // becomes 14 and the moved cell gets record 14 - 10 = 4.
        --currentItemCount;
        Rebind(static_cast<size_t>(rightMostCellIndex), currentItemCount - PoolSize(), nullptr);
        leftMostCellIndex = rightMostCellIndex;
        rightMostCellIndex = (rightMostCellIndex - 1 + PoolSize()) % PoolSize();
    }
    if (IsGrid) {
        Engine::RectTransform* const content = Content.Get();
        content->set_sizeDelta(content->sizeDelta() +
                               glm::vec2(static_cast<float>(additionalColumns) * _cellWidth, 0));
        if (additionalColumns > 0) {
            n -= additionalColumns;
        }
    }
    const float shift = static_cast<float>(n) * Cell(leftMostCellIndex)->sizeDelta().x;
    ShiftCells(glm::vec2(shift, 0));
    Engine::RectTransform* const content = Content.Get();
    content->set_anchoredPosition(content->anchoredPosition() - glm::vec2(shift, 0));
    return glm::vec2(-shift, 0);
}

}  // namespace Lirra::UI

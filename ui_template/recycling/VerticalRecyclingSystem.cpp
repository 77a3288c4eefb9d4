/*
 * Runs a vertical list or grid on a fixed pool used as a ring. InitCoroutine builds the pool and
 * sizes the content to it; after that, OnValueChangedListener picks a recycling direction from the
 * content's movement, and the chosen method moves cells from one end to the other, rebinds them
 * and shifts cells and content by opposite amounts. Between steps the pool shows records
 * currentItemCount - PoolSize() to currentItemCount - 1, with topMostCellIndex and
 * bottomMostCellIndex marking the ring's ends. Both indices, the two column counters and
 * currentItemCount have to change together.
 */
#include "ui_template/recycling/VerticalRecyclingSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "ui_template/recycling/IRecyclableScrollRectDataSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Lirra::UI {

namespace {
// Both points lie on the top edge, so rows go down in negative y. List cells hang from the centre
// at x = 0; grid cells hang from the left, so column 2 of 200-wide cells sits at x = 400.
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 TopLeft{0.0f, 1.0f};
}  // namespace

VerticalRecyclingSystem::VerticalRecyclingSystem(Engine::RectTransform* prototypeCell,
                                                 Engine::RectTransform* viewport,
                                                 Engine::RectTransform* content,
                                                 std::shared_ptr<IRecyclableScrollRectDataSource> dataSource,
                                                 bool isGrid, int32_t coloumns) {
    PrototypeCell.Reset(prototypeCell);
    Viewport.Reset(viewport);
    Content.Reset(content);
    DataSource = std::move(dataSource);
    IsGrid = isGrid;
    // A list counts as one column, so the width and row formulas serve both modes; the lower limit
    // of 1 keeps their divisions away from zero.
    _coloumns = isGrid ? std::max(coloumns, 1) : 1;
}

Engine::Routine VerticalRecyclingSystem::InitCoroutine(InitializedAction   onInitialized,
                                                       SetPinnedCellAction setPinnedCell) {
    if (Engine::RectTransform* const content = Content.Get()) {
        SetAnchorsAndPivot(content, TopCentre);
        content->set_anchoredPosition(glm::vec2(0, 0));
    }
    // The content's new anchoring is laid out before the cells are measured against it.
    co_await Engine::WaitForNextFrame{};
    SetRecyclingBounds();
    CreateCellPool();
    currentItemCount = PoolSize();
    topMostCellIndex = 0;
    // This is -1 when there are no records; the scroll step returns on an empty pool before using
    // it as an index.
    bottomMostCellIndex = PoolSize() - 1;
    Engine::RectTransform* const content = Content.Get();
    // Rounded up so that a part-filled last row gets its full height: 10 cells in 3 columns take 4
    // rows.
    const float rows = std::ceil(static_cast<float>(PoolSize()) / static_cast<float>(_coloumns));
    content->set_sizeDelta(glm::vec2(content->sizeDelta().x, rows * _cellHeight));
    SetAnchorsAndPivot(content, TopCentre);
    if (onInitialized) {
        onInitialized();
    }
    ReportPool(setPinnedCell);
}

void VerticalRecyclingSystem::SetRecyclingBounds() {
    glm::vec3 corners[4];
    Viewport.Get()->GetWorldCorners(corners);
    // With a viewport 1000 high and a threshold of 0.2, cells recycle 200 beyond each edge, so a
    // viewport from 0 to 1000 gives bounds from -200 to 1200.
    const float threshold = RecyclingThreshold * (corners[2].y - corners[0].y);
    _recyclableViewBounds.min = glm::vec3(corners[0].x, corners[0].y - threshold, 0);
    _recyclableViewBounds.max = glm::vec3(corners[2].x, corners[2].y + threshold, 0);
}

void VerticalRecyclingSystem::CreateCellPool() {
    ClearPool();
    PreparePrototype(IsGrid ? TopLeft : TopCentre);
    _topMostCellColoumn = 0;
    _bottomMostCellColoumn = 0;

    Engine::RectTransform* const prototype = PrototypeCell.Get();
    const Engine::Rect           prototypeRect = prototype->rect();
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // the height formula below divides by this width.
    if (!(prototypeRect.width > 0) || !(prototypeRect.height > 0)) {
        throw Engine::InvalidOperationException(
            "The prototype cell " + prototype->gameObject()->name() +
            " has no size: give it a width and a height, which set the cells' proportions.");
    }
    // The columns share the content's width and the prototype gives only the proportions: a
    // 600-wide content with 3 columns and a 100 by 50 prototype makes cells 200 by 100.
    _cellWidth = Content.Get()->rect().width / static_cast<float>(_coloumns);
    _cellHeight = prototypeRect.height / prototypeRect.width * _cellWidth;
    if (!(_cellWidth > 0) || !(_cellHeight > 0)) {
        throw Engine::InvalidOperationException(
            "The recycling list's content has no width, so its cells would have no size: give the "
            "content a width.");
    }

    const float     requiredCoverage = MinPoolCoverage * Viewport.Get()->rect().height;
    const int32_t   itemCount = ItemCount();
    const int32_t   minPoolSize = std::min(MinPoolSize, itemCount);
    float           coverage = 0;
    float           y = 0;
    const glm::vec2 size(_cellWidth, _cellHeight);
    // Goes on until both the minimum count and the coverage are met, or the records run out. A
    // viewport of 1000 at coverage 1.5 needs 1500, so 100-high cells make a list of 15. A grid
    // counts only completed rows, so 3 columns would make 45.
    for (int32_t i = 0; i < itemCount && (i < minPoolSize || coverage < requiredCoverage); ++i) {
        if (IsGrid) {
            MakeCell(i, size, glm::vec2(_cellWidth * static_cast<float>(_bottomMostCellColoumn), y));
            ++_bottomMostCellColoumn;
            if (_bottomMostCellColoumn >= _coloumns) {
                _bottomMostCellColoumn = 0;
                y -= _cellHeight;
                coverage += _cellHeight;
            }
        } else {
            Engine::RectTransform* const cell = MakeCell(i, size, glm::vec2(0, y));
            y = cell->anchoredPosition().y - cell->rect().height;
            coverage += cell->rect().height;
        }
    }
    if (IsGrid) {
        // The loop leaves the next free column; this steps back to the last filled one. With 3
        // columns, 1 becomes 0, and 0 after a full row wraps to 2.
        _bottomMostCellColoumn = (_bottomMostCellColoumn - 1 + _coloumns) % _coloumns;
    }
    HidePrototype();
}

glm::vec2 VerticalRecyclingSystem::OnValueChangedListener(glm::vec2 direction) {
    // The _recycling test ignores a scroll change raised from inside a running step, which would
    // otherwise move the ring's ends under it.
    if (_recycling || _cellPool.empty() || !PoolIsAlive() || Viewport.Get() == nullptr ||
        Content.Get() == nullptr || DataSource == nullptr) {
        return glm::vec2(0, 0);
    }
    // Measured again at each step because the bounds are in world space and the viewport may have
    // moved or been resized.
    SetRecyclingBounds();
    if (direction.y > 0 && MaxY(Cell(bottomMostCellIndex)) > _recyclableViewBounds.min.y) {
        return RecycleTopToBottom();
    }
    if (direction.y < 0 && MinY(Cell(topMostCellIndex)) < _recyclableViewBounds.max.y) {
        return RecycleBottomToTop();
    }
    return glm::vec2(0, 0);
}

glm::vec2 VerticalRecyclingSystem::RecycleTopToBottom() {
    const RecyclingScope scope(_recycling);
    int32_t              n = 0;
    int32_t              additionalRows = 0;
    float                y = IsGrid ? Cell(bottomMostCellIndex)->anchoredPosition().y : 0;
    const int32_t        itemCount = ItemCount();
    // Starting with 15 cells at indices 0 to 14, cell 0 moves below cell 14 and takes record 15;
    // then the bottom is 0, the top is 1 and currentItemCount is 16. The loop also ends when no
    // later record is left.
    while (MinY(Cell(topMostCellIndex)) > _recyclableViewBounds.max.y && currentItemCount < itemCount) {
        Engine::RectTransform* const top = Cell(topMostCellIndex);
        if (IsGrid) {
            // The free places of the bottom row are filled first, at the same y; a new row starts
            // below only once the column counter wraps.
            if (++_bottomMostCellColoumn >= _coloumns) {
                ++n;
                _bottomMostCellColoumn = 0;
                y = Cell(bottomMostCellIndex)->anchoredPosition().y - _cellHeight;
                ++additionalRows;
            }
            top->set_anchoredPosition(glm::vec2(static_cast<float>(_bottomMostCellColoumn) * _cellWidth, y));
            if (++_topMostCellColoumn >= _coloumns) {
                _topMostCellColoumn = 0;
                --additionalRows;
            }
        } else {
            Engine::RectTransform* const bottom = Cell(bottomMostCellIndex);
            top->set_anchoredPosition(
                glm::vec2(top->anchoredPosition().x, bottom->anchoredPosition().y - bottom->sizeDelta().y));
        }
        Rebind(static_cast<size_t>(topMostCellIndex), currentItemCount, &OnRecycledTopToBottom);
        bottomMostCellIndex = topMostCellIndex;
        topMostCellIndex = (topMostCellIndex + 1) % PoolSize();
        ++currentItemCount;
        if (!IsGrid) {
            ++n;
        }
    }
    if (IsGrid) {
        Engine::RectTransform* const content = Content.Get();
        content->set_sizeDelta(content->sizeDelta() +
                               glm::vec2(0, static_cast<float>(additionalRows) * _cellHeight));
        // A row begun at the bottom while the top row still holds cells makes the content taller
        // instead of shifting it. If one record is left for a new row, n and additionalRows are
        // both 1, so the shift becomes 0.
        if (additionalRows > 0) {
            n -= additionalRows;
        }
    }
    const float shift = static_cast<float>(n) * Cell(topMostCellIndex)->sizeDelta().y;
    // Cells go up and the content down by the same amount, so nothing moves on screen. One
    // recycled list row of height 100 answers (0, -100).
    ShiftCells(glm::vec2(0, shift));
    Engine::RectTransform* const content = Content.Get();
    content->set_anchoredPosition(content->anchoredPosition() - glm::vec2(0, shift));
    return glm::vec2(0, -shift);
}

glm::vec2 VerticalRecyclingSystem::RecycleBottomToTop() {
    const RecyclingScope scope(_recycling);
    int32_t              n = 0;
    int32_t              additionalRows = 0;
    float                y = IsGrid ? Cell(topMostCellIndex)->anchoredPosition().y : 0;
    // When currentItemCount equals the pool size, the top cell already shows record 0 and nothing
    // is left above it.
    while (MaxY(Cell(bottomMostCellIndex)) < _recyclableViewBounds.min.y && currentItemCount > PoolSize()) {
        Engine::RectTransform* const bottom = Cell(bottomMostCellIndex);
        if (IsGrid) {
            if (--_topMostCellColoumn < 0) {
                ++n;
                _topMostCellColoumn = _coloumns - 1;
                y = Cell(topMostCellIndex)->anchoredPosition().y + _cellHeight;
                ++additionalRows;
            }
            bottom->set_anchoredPosition(glm::vec2(static_cast<float>(_topMostCellColoumn) * _cellWidth, y));
            if (--_bottomMostCellColoumn < 0) {
                _bottomMostCellColoumn = _coloumns - 1;
                --additionalRows;
            }
        } else {
            Engine::RectTransform* const top = Cell(topMostCellIndex);
            bottom->set_anchoredPosition(
                glm::vec2(bottom->anchoredPosition().x, top->anchoredPosition().y + top->sizeDelta().y));
            ++n;
        }
        --currentItemCount;
        // Uses the count already lowered: with 15 cells and a count of 16, the pool shows records
        // 1 to 15, the count drops to 15 and the cell takes record 0.
        Rebind(static_cast<size_t>(bottomMostCellIndex), currentItemCount - PoolSize(),
               &OnRecycledBottomToTop);
        topMostCellIndex = bottomMostCellIndex;
        // The pool size is added before the remainder so that index 0 wraps to the last cell and
        // not to -1.
        bottomMostCellIndex = (bottomMostCellIndex - 1 + PoolSize()) % PoolSize();
    }
    if (IsGrid) {
        Engine::RectTransform* const content = Content.Get();
        content->set_sizeDelta(content->sizeDelta() +
                               glm::vec2(0, static_cast<float>(additionalRows) * _cellHeight));
        if (additionalRows > 0) {
            n -= additionalRows;
        }
    }
    const float shift = static_cast<float>(n) * Cell(topMostCellIndex)->sizeDelta().y;
    ShiftCells(glm::vec2(0, -shift));
    Engine::RectTransform* const content = Content.Get();
    content->set_anchoredPosition(content->anchoredPosition() + glm::vec2(0, shift));
    return glm::vec2(0, shift);
}

}  // namespace Lirra::UI

/*
 * Sizes and places children in a grid of equal cells. The horizontal calculation has the base
 * class collect the children, and the later steps work on that list, so it has to come first. The
 * vertical calculation may read the rectangle's width to count rows, so that width must be settled
 * before it runs. SetCellsAlongAxis then does the work of both layout passes, and its vertical
 * pass writes the position on both axes.
 */
#include "platform/engine/ui/layout/GridLayoutGroup.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace Engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Reflect(Fields& fields) {
    LayoutGroup::Reflect(fields);
    fields.Field("startCorner", _startCorner);
    fields.Field("startAxis", _startAxis);
    fields.Field("cellSize", _cellSize);
    fields.Field("spacing", _spacing);
    fields.Field("constraint", _constraint);
    fields.Field("constraintCount", _constraintCount);
    // The count is a divisor in the size calculation and in SetCellsAlongAxis, so loaded data gets
    // the same lower bound of 1 that the setter applies.
    if (fields.IsLoading() && _constraintCount < 1) {
        _constraintCount = 1;
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // Refills rectChildren, so it must run before the count is taken.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int       minColumns = 0;
    int       preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        // The columns needed to hold all children in the fixed rows: 10 children in 3 rows give
        // 3.33, so 4. Taking off 0.001 keeps an exact quotient that rounds slightly high from
        // adding a column; 9 in 3 stays 3.
        minColumns = preferredColumns = Mathf::CeilToInt(float(count) / float(_constraintCount) - 0.001f);
    } else {
        // A flexible grid can shrink to one column and prefers a roughly square shape: 10 children
        // have a root of 3.16, so it asks for 4 columns.
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(float(count)));
    }
    const float horizontal = float(PaddingForLayout().horizontal());
    // Each column brings one spacing and the last one is taken off again, since n columns have n -
    // 1 gaps. Four columns of 100 with spacing 10 and no padding need 4 * 110 - 10 = 430.
    SetLayoutInputForAxis(horizontal + (_cellSize.x + _spacing.x) * float(minColumns) - _spacing.x,
                          horizontal + (_cellSize.x + _spacing.x) * float(preferredColumns) - _spacing.x, -1,
                          0);
}

// Minimum and preferred height are the same, because the row count is already fixed by the
// constraint or by the current width.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int       minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = Mathf::CeilToInt(float(count) / float(_constraintCount) - 0.001f);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // Counts the columns that fit the present width. One spacing is added because the last
        // column needs no gap after it: width 350, padding 20, cell 100 and spacing 10 give 340 /
        // 110, so 3 columns. The 0.001 absorbs rounding when the cells fit exactly.
        const float width = rectTransform()->rect().width;
        const int   cellCountX = std::max(
              1, Mathf::FloorToInt((width - float(PaddingForLayout().horizontal()) + _spacing.x + 0.001f) /
                                   (_cellSize.x + _spacing.x)));
        minRows = Mathf::CeilToInt(float(count) / float(cellCountX));
    }
    const float minSpace =
        float(PaddingForLayout().vertical()) + (_cellSize.y + _spacing.y) * float(minRows) - _spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

// Works out how many cells fit each way, reduces that to the cells in use, aligns this block in
// the rectangle, then maps each child index to a cell.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const std::vector<RectTransform*>& children = rectChildren();
    const int                          count = static_cast<int>(children.size());
    if (axis == 0) {
        // The horizontal pass only sizes the cells; the vertical pass places them.
        for (RectTransform* child : children) {
            child->set_anchorMin(glm::vec2(0, 1));
            child->set_anchorMax(glm::vec2(0, 1));
            child->set_sizeDelta(_cellSize);
        }
        return;
    }

    const glm::vec2 size = rectTransform()->rect().size();
    int             cellCountX = 1;
    int             cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        if (count > cellCountX) {
            // Integer division rounded up: 7 children in 3 columns give 2 full rows and 1 partial
            // one, so 3.
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        // A step of zero or less would make the division meaningless, so the number of cells on
        // the axis is treated as unlimited; the clamps below bring it back to what the children
        // need.
        cellCountX = _cellSize.x + _spacing.x <= 0
                         ? std::numeric_limits<int>::max()
                         : std::max(1, Mathf::FloorToInt((size.x - float(PaddingForLayout().horizontal()) +
                                                          _spacing.x + 0.001f) /
                                                         (_cellSize.x + _spacing.x)));
        cellCountY = _cellSize.y + _spacing.y <= 0
                         ? std::numeric_limits<int>::max()
                         : std::max(1, Mathf::FloorToInt((size.y - float(PaddingForLayout().vertical()) +
                                                          _spacing.y + 0.001f) /
                                                         (_cellSize.y + _spacing.y)));
    }

    // Splits the corner value into a right flag (remainder) and a lower flag (quotient): LowerLeft
    // is 2, so cornerX is 0 and cornerY is 1.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int       cellsPerMainAxis = 0;
    int       actualCellCountX = 0;
    int       actualCellCountY = 0;
    if (_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only occupied columns count towards alignment: 2 children in a grid of 4 fixed columns
        // make a block 2 wide. The inner max keeps the upper bound of the clamp from falling below
        // 1 when there are no children.
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, count));
        actualCellCountY =
            _constraint == Constraint::FixedRowCount
                ? std::min(cellCountY, count)
                : std::clamp(cellCountY, 1,
                             std::max(1, Mathf::CeilToInt(float(count) / float(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, count));
        actualCellCountX =
            _constraint == Constraint::FixedColumnCount
                ? std::min(cellCountX, count)
                : std::clamp(cellCountX, 1,
                             std::max(1, Mathf::CeilToInt(float(count) / float(cellsPerMainAxis))));
    }

    const glm::vec2 requiredSpace(
        float(actualCellCountX) * _cellSize.x + float(actualCellCountX - 1) * _spacing.x,
        float(actualCellCountY) * _cellSize.y + float(actualCellCountY - 1) * _spacing.y);
    const glm::vec2 startOffset(GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y));

    for (int i = 0; i < count; ++i) {
        // The remainder moves along the start axis and the quotient across it. With 3 cells per
        // row, child 3 lands in column 0 of row 1; a right-hand start corner then mirrors the
        // column to 3 - 1 - 0 = 2.
        int positionX = _startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int positionY = _startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        if (cornerX == 1) {
            positionX = actualCellCountX - 1 - positionX;
        }
        if (cornerY == 1) {
            positionY = actualCellCountY - 1 - positionY;
        }
        RectTransform* child = children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startOffset.x + (_cellSize.x + _spacing.x) * float(positionX),
                          _cellSize.x);
        SetChildAlongAxis(child, 1, startOffset.y + (_cellSize.y + _spacing.y) * float(positionY),
                          _cellSize.y);
    }
}

}  // namespace Engine

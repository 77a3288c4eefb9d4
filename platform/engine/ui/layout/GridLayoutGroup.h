/*
 * Holds the settings of a grid whose cell size comes from the group and not from its children.
 * Every setter stores its value and marks the layout for rebuilding, so several changes can be
 * made before the next pass applies them.
 */
#pragma once

#include "platform/engine/ui/layout/LayoutGroup.h"

#include <glm/vec2.hpp>

namespace Engine {

// Children in cells of one size, filled row by row (or column by column) from a start corner.
class GridLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT("GridLayoutGroup")

public:
    // The numeric values matter: the layout takes the value modulo 2 as right and divided by 2 as
    // lower, so reordering them would move the start corner.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    // The direction in which consecutive children advance before the next row or column begins.
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Flexible derives the columns and rows from the space available; the other two fix one of
    // them and derive the other from the number of children.
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    void Reflect(Fields& fields) override;

    Corner startCorner() const { return _startCorner; }
    void   set_startCorner(Corner value) {
          _startCorner = value;
          SetDirty();
    }
    Axis startAxis() const { return _startAxis; }
    void set_startAxis(Axis value) {
        _startAxis = value;
        SetDirty();
    }
    glm::vec2 cellSize() const { return _cellSize; }
    void      set_cellSize(const glm::vec2& value) {
             _cellSize = value;
             SetDirty();
    }
    glm::vec2 spacing() const { return _spacing; }
    void      set_spacing(const glm::vec2& value) {
             _spacing = value;
             SetDirty();
    }
    Constraint constraint() const { return _constraint; }
    void       set_constraint(Constraint value) {
              _constraint = value;
              SetDirty();
    }
    // At least 1.
    int  constraintCount() const { return _constraintCount; }
    void set_constraintCount(int value) {
        // Values below 1 become 1, because the layout divides by this count.
        _constraintCount = value < 1 ? 1 : value;
        SetDirty();
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // Axis 0 is horizontal and 1 is vertical.
    void SetCellsAlongAxis(int axis);

    Corner     _startCorner = Corner::UpperLeft;
    Axis       _startAxis = Axis::Horizontal;
    glm::vec2  _cellSize{100, 100};
    glm::vec2  _spacing{0, 0};
    Constraint _constraint = Constraint::Flexible;
    // Columns or rows depending on the constraint; not read while it is Flexible.
    int        _constraintCount = 2;
};

}  // namespace Engine

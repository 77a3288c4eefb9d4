#pragma once

#include "ui_template/recycling/RecyclingSystem.h"

#include <cstdint>

namespace Lirra::UI {

// Recycles the cells of a horizontal list, or of a grid of `_rows` rows filled column by column.
// The content is anchored at its left edge; the first record's cell sits at its left. It raises
// no recycle events and reports no pool for a pinned cell.
class HorizontalRecyclingSystem final : public RecyclingSystem {
public:
    HorizontalRecyclingSystem(Engine::RectTransform* prototypeCell, Engine::RectTransform* viewport,
                              Engine::RectTransform*                           content,
                              std::shared_ptr<IRecyclableScrollRectDataSource> dataSource, bool isGrid,
                              int32_t rows);

    Engine::Routine InitCoroutine(InitializedAction   onInitialized,
                                  SetPinnedCellAction setPinnedCell) override;
    glm::vec2       OnValueChangedListener(glm::vec2 direction) override;

    float   CellWidth() const { return _cellWidth; }
    float   CellHeight() const { return _cellHeight; }
    int32_t LeftMostCellIndex() const { return leftMostCellIndex; }
    int32_t RightMostCellIndex() const { return rightMostCellIndex; }
    int32_t LeftMostCellRow() const { return _leftMostCellRow; }
    int32_t RightMostCellRow() const { return _RightMostCellRow; }

private:
    void      SetRecyclingBounds();
    void      CreateCellPool();
    glm::vec2 RecycleLeftToRight();
    glm::vec2 RecycleRightToLeft();

    int32_t _rows = 1;
    float   _cellWidth = 0;
    float   _cellHeight = 0;
    int32_t leftMostCellIndex = 0;
    int32_t rightMostCellIndex = 0;
    int32_t _leftMostCellRow = 0;
    int32_t _RightMostCellRow = 0;
};

}  // namespace Lirra::UI

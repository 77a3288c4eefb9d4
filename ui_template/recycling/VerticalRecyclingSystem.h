#pragma once

#include "ui_template/recycling/RecyclingSystem.h"

#include <cstdint>

namespace Lirra::UI {

// Recycles the cells of a vertical list, or of a grid of `_coloumns` columns filled row by row.
// The content is anchored at its top centre; the first record's cell sits at its top.
class VerticalRecyclingSystem final : public RecyclingSystem {
public:
    VerticalRecyclingSystem(Engine::RectTransform* prototypeCell, Engine::RectTransform* viewport,
                            Engine::RectTransform*                           content,
                            std::shared_ptr<IRecyclableScrollRectDataSource> dataSource, bool isGrid,
                            int32_t coloumns);

    Engine::Routine InitCoroutine(InitializedAction   onInitialized,
                                  SetPinnedCellAction setPinnedCell) override;
    glm::vec2       OnValueChangedListener(glm::vec2 direction) override;

    float   CellWidth() const { return _cellWidth; }
    float   CellHeight() const { return _cellHeight; }
    int32_t TopMostCellIndex() const { return topMostCellIndex; }
    int32_t BottomMostCellIndex() const { return bottomMostCellIndex; }
    int32_t TopMostCellColoumn() const { return _topMostCellColoumn; }
    int32_t BottomMostCellColoumn() const { return _bottomMostCellColoumn; }

private:
    void      SetRecyclingBounds();
    void      CreateCellPool();
    glm::vec2 RecycleTopToBottom();
    glm::vec2 RecycleBottomToTop();

    int32_t _coloumns = 1;
    float   _cellWidth = 0;
    float   _cellHeight = 0;
    int32_t topMostCellIndex = 0;
    int32_t bottomMostCellIndex = 0;
    int32_t _topMostCellColoumn = 0;
    int32_t _bottomMostCellColoumn = 0;
};

}  // namespace Lirra::UI

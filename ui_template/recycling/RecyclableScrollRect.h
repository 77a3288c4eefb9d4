#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui_template/utils/NestedScrollRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {
class Prefab;
}
namespace Lirra::Utils {
class ScrollSnapRect;
}

namespace Lirra::UI {

class ICell;
class IRecyclableScrollRectDataSource;
class RecyclingSystem;

// A scroll view that makes only as many cells from its prototype as it needs to cover its
// viewport and rebinds them to other records as they scroll out of view, so a list of any length
// costs a fixed number of cells. It runs vertically or horizontally, as a list or as a grid of
// `Segments` columns (rows when horizontal).
//
// One record may be pinned (IsPinnedCellSet): while its cell is out of view above or below, a
// separate copy showing it sticks to the viewport's top or bottom edge. Vertical lists only.
//
// Inside a swipe page, a drag the list cannot scroll goes to the swipe view above it, as the
// nested scroll view does.
class RecyclableScrollRect final : public Utils::NestedScrollRect {
    ENGINE_COMPONENT("RecyclableScrollRect")

public:
    enum class DirectionType { Vertical = 0, Horizontal = 1 };

    void Reflect(Engine::Fields& fields) override;
    // Finds the swipe view above, then initialises itself when SelfInitialize is set.
    void Start() override;

    // Makes the recycling system and starts its initialisation (the cells are made one frame
    // later). Throws InvalidOperationException without a data source, a prototype cell of some
    // size, a content or a viewport.
    void Initialize();
    void Initialize(std::shared_ptr<IRecyclableScrollRectDataSource> dataSource);
    // Rebinds the list to `dataSource` and remakes its cells (and the pinned copy); does nothing
    // before the list was initialised.
    void LoadData(std::shared_ptr<IRecyclableScrollRectDataSource> dataSource);
    void ReloadData();

    // Makes the prototype from a cell prefab: an inactive copy of it under the list's own object,
    // made once per prefab and kept for later loads. Answers the new PrototypeCell.
    Engine::RectTransform* UsePrototypeCell(const std::shared_ptr<Engine::Prefab>& cellPrefab);

    int32_t Segments() const { return _segments; }
    void    set_Segments(int32_t value) { _segments = value < 2 ? 2 : value; }

    // The pinned copy: stuck to the bottom edge at 0, the top edge at 1.
    void AnchorPinnedCellToViewPort(float verticalAnchor);
    void InitializePinnedCell(const std::vector<ICell*>&                 cachedCells,
                              const std::vector<Engine::RectTransform*>& cachedCellObjects);
    void OnPinnedCellRecycledInteracted(Engine::RectTransform* cell, const std::string& prevCellId,
                                        const std::string& newCellId);
    // The list's reaction to every scroll change: recycling, then the pinned copy's edge.
    void OnValueChangedListener(glm::vec2 normalizedPos);

    // What the list is showing, for tests, the report and the screen that drives it.
    RecyclingSystem*       Recycling() const { return _recyclingSystem.get(); }
    Engine::RectTransform* PinnedCell() const { return _independentPinnedCell.Get(); }
    Engine::RectTransform* PinnedCellRef() const { return _pinnedCellRef.Get(); }
    const std::string&     PinnedCellId() const { return _independentPinnedCellId; }
    // The ids of the cells whose rectangles overlap the viewport, top (or left) first.
    std::vector<std::string> VisibleCellIds() const;

    std::shared_ptr<IRecyclableScrollRectDataSource> DataSource;
    bool                                             IsGrid = false;
    Engine::Ref<Engine::RectTransform>               PrototypeCell;
    bool                                             SelfInitialize = true;
    DirectionType                                    Direction = DirectionType::Vertical;

private:
    void StartInitialization();
    void StopListening();
    void DestroyPinnedCell();
    void ShowPinnedCell(bool visible) const;

    int32_t                            _segments = 2;
    Engine::Ref<Engine::RectTransform> _independentPinnedCell;
    std::string                        _independentPinnedCellId;
    Engine::Ref<Engine::RectTransform> _pinnedCellRef;
    glm::vec3                          _viewPortMin{0, 0, 0};  // the viewport's world box, z = 0
    glm::vec3                          _viewPortMax{0, 0, 0};
    std::unique_ptr<RecyclingSystem>   _recyclingSystem;
    glm::vec2                          _prevAnchoredPos{0, 0};
    Engine::Coroutine                  _initialization;
    Engine::SignalToken                _topToBottomToken;
    Engine::SignalToken                _bottomToTopToken;
    bool                               _listening = false;
    // Prototypes made from prefabs, by prefab.
    std::vector<std::pair<std::shared_ptr<Engine::Prefab>, Engine::Ref<Engine::RectTransform>>>
        _prefabPrototypes;
};

}  // namespace Lirra::UI

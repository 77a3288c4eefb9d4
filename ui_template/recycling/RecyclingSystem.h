#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/RectTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Lirra::UI {

class ICell;
class IRecyclableScrollRectDataSource;

// The engine of a recycling list: it makes a pool of cells from the prototype, enough to cover
// the viewport, and as the content scrolls it moves the cells that left the recycling bounds to
// the other end, binds them to the next records, and shifts the cells and the content back
// together so that the content stays as tall (or wide) as the pool.
class RecyclingSystem {
public:
    using InitializedAction = std::function<void()>;
    using SetPinnedCellAction = std::function<void(const std::vector<ICell*>&                 cells,
                                                   const std::vector<Engine::RectTransform*>& objects)>;
    // The recycled cell, the id it showed before it was rebound, and the id it shows now.
    using RecycledSignal = Engine::Signal<Engine::RectTransform*, const std::string&, const std::string&>;

    // A world-space box (z = 0).
    struct Bounds {
        glm::vec3 min{0, 0, 0};
        glm::vec3 max{0, 0, 0};
        glm::vec3 center() const { return (min + max) * 0.5f; }
        glm::vec3 extents() const { return (max - min) * 0.5f; }
    };

    virtual ~RecyclingSystem() = default;

    // Lays the content out, waits one frame for the layout, makes the pool and binds its cells,
    // then calls `onInitialized` and (vertical lists only) `setPinnedCell` with the pool.
    virtual Engine::Routine InitCoroutine(InitializedAction   onInitialized,
                                          SetPinnedCellAction setPinnedCell) = 0;
    // The recycling step for the content's movement since the last step; answers how far the
    // content was shifted back (zero when nothing was recycled).
    virtual glm::vec2 OnValueChangedListener(glm::vec2 direction) = 0;

    // The cells of the pool in creation order, and their cell components in the same order (a
    // cell component is valid while the pool entry at its index is alive).
    const std::vector<Engine::Ref<Engine::RectTransform>>& CellPool() const { return _cellPool; }
    const std::vector<ICell*>&                             CachedCells() const { return _cachedCells; }
    int32_t CurrentItemCount() const { return currentItemCount; }
    // Destroys the cells of the pool and empties both lists.
    void ClearPool();

    std::shared_ptr<IRecyclableScrollRectDataSource> DataSource;
    Engine::Ref<Engine::RectTransform>               Viewport;
    Engine::Ref<Engine::RectTransform>               Content;
    Engine::Ref<Engine::RectTransform>               PrototypeCell;
    bool                                             IsGrid = false;
    float   MinPoolCoverage = 1.5f;     // the pool covers this many viewport lengths
    int32_t MinPoolSize = 10;           // and at least this many cells (or every record)
    float   RecyclingThreshold = 0.2f;  // viewport lengths beyond each edge before a cell recycles

    RecycledSignal OnRecycledTopToBottom;
    RecycledSignal OnRecycledBottomToTop;

protected:
    // Marks a recycle as running until the scope ends, also when a binding throws, so that the
    // list keeps recycling after a failed step.
    class RecyclingScope {
    public:
        explicit RecyclingScope(bool& flag) : _flag(flag) { _flag = true; }
        ~RecyclingScope() { _flag = false; }
        RecyclingScope(const RecyclingScope&) = delete;
        RecyclingScope& operator=(const RecyclingScope&) = delete;

    private:
        bool& _flag;
    };

    // The world-space edges of a rectangle.
    static float MinX(Engine::RectTransform* rect);
    static float MaxX(Engine::RectTransform* rect);
    static float MinY(Engine::RectTransform* rect);
    static float MaxY(Engine::RectTransform* rect);
    // Puts the anchors and the pivot at `point` of the parent, keeping the rectangle's size.
    static void SetAnchorsAndPivot(Engine::RectTransform* rect, glm::vec2 point);

    // Checks what the pool is made from (naming what the scene should fix), then activates the
    // prototype and anchors it at `anchor`.
    void PreparePrototype(glm::vec2 anchor);
    // Copies the prototype into the content as a cell of `size` at `position`, appends it to the
    // pool, binds it to record `index` and starts its entry animation.
    Engine::RectTransform* MakeCell(int32_t index, glm::vec2 size, glm::vec2 position);
    // Deactivates the prototype once the pool is made, when it is an object of a loaded scene.
    void HidePrototype() const;
    // Binds a pool cell to record `index` and raises `recycled` with its ids before and after.
    void Rebind(size_t poolIndex, int32_t index, const RecycledSignal* recycled);
    // Every pool cell still exists (nobody else destroyed one).
    bool PoolIsAlive() const;
    // Moves every pool cell by `offset`.
    void ShiftCells(glm::vec2 offset) const;
    // Calls back with the pool as plain lists.
    void                   ReportPool(const SetPinnedCellAction& setPinnedCell) const;
    Engine::RectTransform* Cell(size_t poolIndex) const { return _cellPool[poolIndex].Get(); }
    int32_t                PoolSize() const { return static_cast<int32_t>(_cellPool.size()); }
    int32_t                ItemCount() const;

    std::vector<Engine::Ref<Engine::RectTransform>> _cellPool;
    std::vector<ICell*>                             _cachedCells;
    Bounds                                          _recyclableViewBounds;
    bool                                            _recycling = false;
    int32_t currentItemCount = 0;  // one past the highest record index bound to a cell
};

}  // namespace Lirra::UI

/*
 * Holds the direction-independent half of a recycling list: it checks and anchors the prototype,
 * copies it into cells, binds those cells to records and destroys them. The derived system drives
 * it, calling PreparePrototype, then MakeCell per cell, then HidePrototype, and later Rebind and
 * ShiftCells as the list scrolls. Both lists, _cellPool and _cachedCells, are parallel: one index
 * names the same cell in each, so they must grow and empty together.
 */
#include "ui_template/recycling/RecyclingSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "ui_template/recycling/ICell.h"
#include "ui_template/recycling/IRecyclableScrollRectDataSource.h"

namespace Lirra::UI {

namespace {
// The corners run clockwise from the bottom left: 0 is bottom left, 1 top left, 2 top right. The
// edge helpers below read one corner each, which gives the true edge only while the rectangle is
// not rotated.
void Corners(Engine::RectTransform* rect, glm::vec3 (&corners)[4]) {
    rect->GetWorldCorners(corners);
}
}  // namespace

float RecyclingSystem::MinX(Engine::RectTransform* rect) {
    glm::vec3 corners[4];
    Corners(rect, corners);
    return corners[0].x;
}

float RecyclingSystem::MaxX(Engine::RectTransform* rect) {
    glm::vec3 corners[4];
    Corners(rect, corners);
    return corners[2].x;
}

float RecyclingSystem::MinY(Engine::RectTransform* rect) {
    glm::vec3 corners[4];
    Corners(rect, corners);
    return corners[0].y;
}

float RecyclingSystem::MaxY(Engine::RectTransform* rect) {
    glm::vec3 corners[4];
    Corners(rect, corners);
    return corners[1].y;
}

void RecyclingSystem::SetAnchorsAndPivot(Engine::RectTransform* rect, glm::vec2 point) {
    // The size is read first because moving the anchors changes what sizeDelta is measured
    // against. With both anchors on one point, sizeDelta is the size itself, so writing the old
    // width and height back keeps it.
    const Engine::Rect before = rect->rect();
    rect->set_anchorMin(point);
    rect->set_anchorMax(point);
    rect->set_pivot(point);
    rect->set_sizeDelta(glm::vec2(before.width, before.height));
}

int32_t RecyclingSystem::ItemCount() const {
    return DataSource != nullptr ? DataSource->GetItemCount() : 0;
}

void RecyclingSystem::ClearPool() {
    for (const Engine::Ref<Engine::RectTransform>& cell : _cellPool) {
        if (Engine::RectTransform* const rect = cell.Get()) {
            Engine::Destroy(rect->gameObject());
        }
    }
    _cellPool.clear();
    _cachedCells.clear();
}

void RecyclingSystem::PreparePrototype(glm::vec2 anchor) {
    Engine::RectTransform* const prototype = PrototypeCell.Get();
    if (prototype == nullptr) {
        throw Engine::InvalidOperationException(
            "The recycling list has no prototype cell: set PrototypeCell to the rectangle its cells are "
            "copied from.");
    }
    if (Content.Get() == nullptr || Viewport.Get() == nullptr) {
        throw Engine::InvalidOperationException(
            "The recycling list needs its scroll view's content and viewport: set both on the list.");
    }
    if (DataSource == nullptr) {
        throw Engine::InvalidOperationException(
            "The recycling list has no data source: initialise it with the records it shows.");
    }
    if (prototype->gameObject()->GetComponent<ICell>() == nullptr) {
        throw Engine::InvalidOperationException("The prototype cell " + prototype->gameObject()->name() +
                                                " has no cell component (ICell) for the list to bind.");
    }
    // Reached only after every check above has passed, so a failed check leaves the prototype
    // untouched. Its active state and anchors carry over to the copies, so both are set before the
    // first MakeCell.
    prototype->gameObject()->SetActive(true);
    SetAnchorsAndPivot(prototype, anchor);
}

Engine::RectTransform* RecyclingSystem::MakeCell(int32_t index, glm::vec2 size, glm::vec2 position) {
    Engine::RectTransform* const prototype = PrototypeCell.Get();
    Engine::GameObject* const copy = Engine::Instantiate(prototype->gameObject(), Content.Get()->transform());
    copy->set_name("Cell");
    auto* const rect = copy->GetComponent<Engine::RectTransform>();
    rect->set_sizeDelta(size);
    // The copy joins the pool before it is bound, so if the binding throws, the next ClearPool
    // still destroys it.
    _cellPool.emplace_back(rect);
    rect->set_anchoredPosition(position);
    ICell* const cell = copy->GetComponent<ICell>();
    _cachedCells.push_back(cell);
    DataSource->InitializeCellWithRecordAtIndex(*cell, index);
    cell->ShowInitialAnimation(index).Forget();
    return rect;
}

void RecyclingSystem::HidePrototype() const {
    Engine::RectTransform* const prototype = PrototypeCell.Get();
    if (prototype != nullptr && prototype->gameObject()->scene().isLoaded()) {
        prototype->gameObject()->SetActive(false);
    }
}

void RecyclingSystem::Rebind(size_t poolIndex, int32_t index, const RecycledSignal* recycled) {
    ICell* const cell = _cachedCells[poolIndex];
    // The ids are copied only for listeners: a scroll rebinds cells every few frames.
    if (recycled == nullptr || recycled->Count() == 0) {
        DataSource->InitializeCellWithRecordAtIndex(*cell, index);
        return;
    }
    // Must be a copy taken before the binding, which can replace the cell's id.
    const std::string before = cell->Id();
    DataSource->InitializeCellWithRecordAtIndex(*cell, index);
    recycled->Invoke(Cell(poolIndex), before, cell->Id());
}

// Cached cell pointers dangle once their object is destroyed, so the scroll step asks this before
// it touches the pool. An empty pool answers true and needs its own check.
bool RecyclingSystem::PoolIsAlive() const {
    for (const Engine::Ref<Engine::RectTransform>& cell : _cellPool) {
        if (cell.Get() == nullptr) {
            return false;
        }
    }
    return true;
}

// Every cell must exist, as the references are not checked here.
void RecyclingSystem::ShiftCells(glm::vec2 offset) const {
    for (const Engine::Ref<Engine::RectTransform>& cell : _cellPool) {
        Engine::RectTransform* const rect = cell.Get();
        rect->set_anchoredPosition(rect->anchoredPosition() + offset);
    }
}

void RecyclingSystem::ReportPool(const SetPinnedCellAction& setPinnedCell) const {
    if (!setPinnedCell) {
        return;
    }
    std::vector<Engine::RectTransform*> objects;
    objects.reserve(_cellPool.size());
    for (const Engine::Ref<Engine::RectTransform>& cell : _cellPool) {
        objects.push_back(cell.Get());
    }
    setPinnedCell(_cachedCells, objects);
}

}  // namespace Lirra::UI

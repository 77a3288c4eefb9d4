/*
 * Runs a scrolling list whose few cells are reused for many records, and keeps a copy of the
 * pinned record's row at the viewport's edge while the real row is out of view. Initialize checks
 * the setup and builds a vertical or horizontal recycling system; LoadData restarts that system
 * with other records. Both start a coroutine, and scroll events are listened to only once it
 * reports that the pool is ready. Each scroll event then passes the content's movement to the
 * system, corrects the drag start by the returned shift and updates the pinned copy.
 */
#include "ui_template/recycling/RecyclableScrollRect.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "ui_template/recycling/HorizontalRecyclingSystem.h"
#include "ui_template/recycling/ICell.h"
#include "ui_template/recycling/IRecyclableScrollRectDataSource.h"
#include "ui_template/recycling/VerticalRecyclingSystem.h"
#include "ui_template/utils/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Lirra::UI {

ENGINE_REGISTER_COMPONENT(RecyclableScrollRect);

namespace {
struct WorldBox {
    float minX, minY, maxX, maxY;
};

// Takes corner 0 as the minimum and corner 2 as the maximum, which holds for a rectangle that is
// not rotated or mirrored.
WorldBox BoxOf(Engine::RectTransform* rect) {
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    return WorldBox{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}
}  // namespace

void RecyclableScrollRect::Reflect(Engine::Fields& fields) {
    ScrollRect::Reflect(fields);
    fields.Field("IsGrid", IsGrid);
    fields.Field("PrototypeCell", PrototypeCell);
    fields.Field("SelfInitialize", SelfInitialize);
    fields.Field("Direction", Direction);
    fields.Field("_segments", _segments);
    // Applied after the field is read, so a smaller value from the scene data is raised to 2.
    _segments = std::max(_segments, 2);
}

// The list starts as vertical; Initialize later sets both axes from Direction. With SelfInitialize
// on, a data source has to be in place by now, or Initialize throws.
void RecyclableScrollRect::Start() {
    set_vertical(true);
    set_horizontal(false);
    FindParentSwipe();
    if (SelfInitialize) {
        Initialize();
    }
}

// The source is stored first because the overload without arguments throws when there is none.
void RecyclableScrollRect::Initialize(std::shared_ptr<IRecyclableScrollRectDataSource> dataSource) {
    DataSource = std::move(dataSource);
    Initialize();
}

// The checks come before the running system is touched, so a throw leaves its cells, coroutine and
// listener in place.
void RecyclableScrollRect::Initialize() {
    const std::string& list = gameObject()->name();
    if (DataSource == nullptr) {
        throw Engine::InvalidOperationException(
            "The recycling list " + list + " has no data source: initialise it with the records it shows.");
    }
    Engine::RectTransform* const prototype = PrototypeCell.Get();
    if (prototype == nullptr) {
        throw Engine::InvalidOperationException("The recycling list " + list +
                                                " has no prototype cell: set PrototypeCell.");
    }
    // The cells take the prototype's proportions; a flat prototype would divide by zero.
    const Engine::Rect prototypeRect = prototype->rect();
    if (!(prototypeRect.width > 0) || !(prototypeRect.height > 0)) {
        throw Engine::InvalidOperationException(
            "The prototype cell " + prototype->gameObject()->name() + " of the recycling list " + list +
            " has no size: give it a width and a height, which set the cells' proportions.");
    }
    Engine::RectTransform* const view = viewport();
    Engine::RectTransform* const box = content();
    if (view == nullptr || box == nullptr) {
        throw Engine::InvalidOperationException("The recycling list " + list +
                                                " needs a viewport and a content: set both.");
    }

    StopListening();
    // The coroutine belongs to the system that is replaced below, so it has to stop before that
    // object is destroyed.
    if (_initialization) {
        StopCoroutine(_initialization);
        _initialization = {};
    }
    // The old cells go while the system that holds them still exists.
    if (_recyclingSystem != nullptr) {
        _recyclingSystem->ClearPool();
    }
    if (Direction == DirectionType::Vertical) {
        _recyclingSystem =
            std::make_unique<VerticalRecyclingSystem>(prototype, view, box, DataSource, IsGrid, _segments);
    } else {
        _recyclingSystem =
            std::make_unique<HorizontalRecyclingSystem>(prototype, view, box, DataSource, IsGrid, _segments);
        // A horizontal list has no pinned copy; one from an earlier vertical run goes.
        DestroyPinnedCell();
    }
    // These tokens came from the replaced system and mean nothing to the new one;
    // InitializePinnedCell subscribes afresh.
    _topToBottomToken = {};
    _bottomToTopToken = {};
    set_vertical(Direction == DirectionType::Vertical);
    set_horizontal(Direction == DirectionType::Horizontal);

    _prevAnchoredPos = box->anchoredPosition();
    StartInitialization();

    // World-space edges that OnValueChangedListener compares the pinned row with; LoadData does
    // not take them again.
    glm::vec3 corners[4];
    view->GetWorldCorners(corners);
    _viewPortMin = glm::vec3(corners[0].x, corners[0].y, 0);
    _viewPortMax = glm::vec3(corners[2].x, corners[2].y, 0);
}

// Does nothing before the first Initialize, and the given source is not kept then. Otherwise the
// same recycling system is used again, with its pool rebuilt by a new coroutine.
void RecyclableScrollRect::LoadData(std::shared_ptr<IRecyclableScrollRectDataSource> dataSource) {
    if (_recyclingSystem == nullptr) {
        return;
    }
    StopMovement();
    // Scroll events stay unheard until the new pool is ready, when StartInitialization's callback
    // adds the listener again.
    StopListening();
    DataSource = std::move(dataSource);
    _recyclingSystem->DataSource = DataSource;
    // A new source may bring its own cell.
    if (PrototypeCell.Get() != nullptr) {
        _recyclingSystem->PrototypeCell = PrototypeCell;
    }
    if (_initialization) {
        StopCoroutine(_initialization);
        _initialization = {};
    }
    StartInitialization();
    if (Engine::RectTransform* const box = content()) {
        _prevAnchoredPos = box->anchoredPosition();
    }
}

void RecyclableScrollRect::ReloadData() {
    // The source is passed by value, so the list keeps its records while LoadData assigns the
    // member.
    LoadData(DataSource);
}

void RecyclableScrollRect::StartInitialization() {
    _initialization = StartCoroutine(_recyclingSystem->InitCoroutine(
        [this] {
            if (Engine::RectTransform* const box = content()) {
                // Initialization may have moved the content; taking the position again keeps that
                // move out of the first scroll step.
                _prevAnchoredPos = box->anchoredPosition();
            }
            onValueChanged().AddListener(this, &RecyclableScrollRect::OnValueChangedListener);
            _listening = true;
        },
        [this](const std::vector<ICell*>& cells, const std::vector<Engine::RectTransform*>& objects) {
            InitializePinnedCell(cells, objects);
        }));
}

// The flag pairs each added listener with one removal, so this can be called at any point, even
// twice in a row.
void RecyclableScrollRect::StopListening() {
    if (_listening) {
        onValueChanged().RemoveListener(this, &RecyclableScrollRect::OnValueChangedListener);
        _listening = false;
    }
}

// Keeps one hidden instance for each prefab and makes it the current prototype. The recycling
// system picks it up at the next Initialize or LoadData.
Engine::RectTransform*
RecyclableScrollRect::UsePrototypeCell(const std::shared_ptr<Engine::Prefab>& cellPrefab) {
    if (cellPrefab == nullptr) {
        throw Engine::ArgumentNullException("cellPrefab");
    }
    for (const auto& [prefab, prototype] : _prefabPrototypes) {
        // An entry whose instance has been destroyed does not count, and a new instance is made
        // below.
        if (prefab == cellPrefab && prototype.Get() != nullptr) {
            PrototypeCell = prototype;
            return prototype.Get();
        }
    }
    Engine::GameObject* const object = Engine::Instantiate(*cellPrefab, transform());
    // Inactive, so that the prototype itself does not show as a row in the list.
    object->SetActive(false);
    auto* const rect = object->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        Engine::Destroy(object);
        throw Engine::ArgumentException("The cell prefab " + object->name() +
                                        " has no RectTransform: a list cell needs one on its root.");
    }
    // Removes a leftover entry for this prefab, so the list holds at most one per prefab.
    std::erase_if(_prefabPrototypes, [&](const auto& entry) { return entry.first == cellPrefab; });
    _prefabPrototypes.emplace_back(cellPrefab, Engine::Ref<Engine::RectTransform>(rect));
    PrototypeCell.Reset(rect);
    return rect;
}

// Removes the copy and all that follows it: its id, the link to the real row and both
// subscriptions. The real row belongs to the pool and is only forgotten, not destroyed. With no
// copy present the rest is still cleared.
void RecyclableScrollRect::DestroyPinnedCell() {
    if (Engine::RectTransform* const pinned = _independentPinnedCell.Get()) {
        Engine::Destroy(pinned->gameObject());
    }
    _independentPinnedCell.Reset(nullptr);
    _independentPinnedCellId.clear();
    _pinnedCellRef.Reset(nullptr);
    if (_recyclingSystem != nullptr) {
        // Has to come before the tokens are cleared below, as they identify the subscriptions.
        _recyclingSystem->OnRecycledTopToBottom.Unsubscribe(_topToBottomToken);
        _recyclingSystem->OnRecycledBottomToTop.Unsubscribe(_bottomToTopToken);
    }
    _topToBottomToken = {};
    _bottomToTopToken = {};
}

void RecyclableScrollRect::ShowPinnedCell(bool visible) const {
    if (Engine::RectTransform* const pinned = _independentPinnedCell.Get()) {
        if (pinned->gameObject()->activeSelf() != visible) {
            pinned->gameObject()->SetActive(visible);
        }
    }
}

// Pivot and both anchors share one point, so a zero position puts the copy's edge flush with the
// viewport's: 1 is the top edge, 0 the bottom.
void RecyclableScrollRect::AnchorPinnedCellToViewPort(float verticalAnchor) {
    Engine::RectTransform* const pinned = _independentPinnedCell.Get();
    if (pinned == nullptr) {
        return;
    }
    const glm::vec2 anchor(0.5f, verticalAnchor);
    pinned->set_pivot(anchor);
    pinned->set_anchorMin(anchor);
    pinned->set_anchorMax(anchor);
    pinned->set_anchoredPosition(glm::vec2(0, 0));
}

// Starts from a clean state on each load, so the early returns below leave the list without a
// copy.
void RecyclableScrollRect::InitializePinnedCell(
    const std::vector<ICell*>& cachedCells, const std::vector<Engine::RectTransform*>& cachedCellObjects) {
    DestroyPinnedCell();
    if (DataSource == nullptr || !DataSource->IsPinnedCellSet()) {
        return;
    }
    const std::string pinnedId = DataSource->PinnedRecordId();
    const int32_t     index = DataSource->GetIndexOfItemWithId(pinnedId);
    // A pinned id the records do not hold has nothing to show (the source has logged it).
    if (index < 0 || index >= DataSource->GetItemCount()) {
        return;
    }
    Engine::RectTransform* const prototype = PrototypeCell.Get();
    Engine::RectTransform* const view = viewport();
    if (prototype == nullptr || view == nullptr) {
        return;
    }
    // A child of the viewport and not of the content, so the copy stays still while the list
    // scrolls.
    Engine::GameObject* const copy = Engine::Instantiate(prototype->gameObject(), view->transform());
    copy->set_name("PinnedCell");
    auto* const  pinned = copy->GetComponent<Engine::RectTransform>();
    ICell* const cell = copy->GetComponent<ICell>();
    _independentPinnedCell.Reset(pinned);
    DataSource->InitializeCellWithRecordAtIndex(*cell, index);
    // Kept to recognise the record later, when recycle events report the ids of rebound cells.
    _independentPinnedCellId = cell->Id();

    // Looks for the pinned record among the first cells; a match becomes the row whose position
    // decides when the copy shows.
    bool inList = false;
    for (size_t i = 0; i < cachedCells.size() && i < cachedCellObjects.size(); ++i) {
        if (cachedCells[i]->Id() == pinnedId) {
            _pinnedCellRef.Reset(cachedCellObjects[i]);
            inList = true;
            break;
        }
    }
    if (!cachedCellObjects.empty()) {
        // The list sizes its cells itself, so the copy takes its size from one of them and not
        // from the prototype.
        pinned->set_sizeDelta(cachedCellObjects.front()->sizeDelta());
    }
    _topToBottomToken = _recyclingSystem->OnRecycledTopToBottom.Subscribe(
        [this](Engine::RectTransform* recycled, const std::string& before, const std::string& after) {
            OnPinnedCellRecycledInteracted(recycled, before, after);
        });
    _bottomToTopToken = _recyclingSystem->OnRecycledBottomToTop.Subscribe(
        [this](Engine::RectTransform* recycled, const std::string& before, const std::string& after) {
            OnPinnedCellRecycledInteracted(recycled, before, after);
        });
    // The real row is in the pool, so the copy stays hidden until a scroll event finds that row
    // past an edge.
    if (inList) {
        ShowPinnedCell(false);
        return;
    }
    // The record is further down than the first cells: the copy waits at the bottom edge and
    // enters after the list's cells.
    AnchorPinnedCellToViewPort(0);
    ShowPinnedCell(true);
    // With 12 cached cells the copy gets index 12, which a LeaderboardItem turns into a delay of
    // 0.6 s. The task is not waited for.
    cell->ShowInitialAnimation(static_cast<int32_t>(cachedCells.size())).Forget();
}

void RecyclableScrollRect::OnPinnedCellRecycledInteracted(Engine::RectTransform* cell,
                                                          const std::string&     prevCellId,
                                                          const std::string&     newCellId) {
    // The new id is tested first, so a cell rebound to the same pinned record stays linked. When
    // the pinned record leaves its cell the link is dropped, and the copy stays as it was last
    // shown.
    if (newCellId == _independentPinnedCellId) {
        _pinnedCellRef.Reset(cell);
    } else if (prevCellId == _independentPinnedCellId) {
        _pinnedCellRef.Reset(nullptr);
    }
}

void RecyclableScrollRect::OnValueChangedListener(glm::vec2 /*normalizedPos*/) {
    Engine::RectTransform* const box = content();
    if (_recyclingSystem == nullptr || box == nullptr) {
        return;
    }
    // The system works with the distance moved since the last event, not with the normalized
    // position. Its shift is added to the drag start, so a drag in progress does not jump when the
    // content is moved.
    const glm::vec2 shift =
        _recyclingSystem->OnValueChangedListener(box->anchoredPosition() - _prevAnchoredPos);
    set_contentStartPosition(contentStartPosition() + shift);
    // Read after recycling, which may have moved the content; otherwise that move would count as
    // scrolling in the next event.
    _prevAnchoredPos = box->anchoredPosition();

    Engine::RectTransform* const row = _pinnedCellRef.Get();
    // With no linked row the copy is left alone: it was placed at the edge the row went past and
    // stays there until a cell is bound to the record again.
    if (DataSource == nullptr || row == nullptr || !DataSource->IsPinnedCellSet()) {
        return;
    }
    const WorldBox edges = BoxOf(row);
    // A row only partly past an edge counts as out. With a viewport from 0 to 500, a row at 460 to
    // 540 shows the copy at the top, one at -20 to 60 at the bottom, and one at 200 to 280 hides
    // it.
    if (edges.maxY > _viewPortMax.y) {
        AnchorPinnedCellToViewPort(1);
        ShowPinnedCell(true);
    } else if (edges.minY < _viewPortMin.y) {
        AnchorPinnedCellToViewPort(0);
        ShowPinnedCell(true);
    } else {
        ShowPinnedCell(false);
    }
}

// Returns the ids in screen order, which the pool's order does not give, since recycled cells keep
// their pool index.
std::vector<std::string> RecyclableScrollRect::VisibleCellIds() const {
    std::vector<std::string>     ids;
    Engine::RectTransform* const view = viewport();
    if (_recyclingSystem == nullptr || view == nullptr) {
        return ids;
    }
    const WorldBox                        viewBox = BoxOf(view);
    std::vector<std::pair<float, ICell*>> shown;
    const auto&                           pool = _recyclingSystem->CellPool();
    const auto&                           cells = _recyclingSystem->CachedCells();
    const bool                            vertical = Direction == DirectionType::Vertical;
    // Both lists are read by the same index, up to the end of the shorter one.
    for (size_t i = 0; i < pool.size() && i < cells.size(); ++i) {
        Engine::RectTransform* const rect = pool[i].Get();
        if (rect == nullptr || !rect->gameObject()->activeInHierarchy()) {
            continue;
        }
        const WorldBox box = BoxOf(rect);
        // The comparisons are strict, so a cell that only touches the viewport's edge is not
        // visible.
        if (box.minX < viewBox.maxX && box.maxX > viewBox.minX && box.minY < viewBox.maxY &&
            box.maxY > viewBox.minY) {
            // Top first: higher y sorts earlier; left first: lower x.
            shown.emplace_back(vertical ? -box.maxY : box.minX, cells[i]);
        }
    }
    // Cells with equal keys, such as those level with each other in a vertical grid, keep their
    // pool order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, cell] : shown) {
        ids.push_back(cell->Id());
    }
    return ids;
}

}  // namespace Lirra::UI

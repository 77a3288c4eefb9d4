/*
 * Turns screen points into pointer events on UI objects. A raycast flattens the screen-space
 * canvases into drawing order and reverses the hits, so the front one is topmost. PointerDown
 * resolves the handlers once and stores them in a Press under the pointer id; PointerMove and
 * PointerUp work from that record and ignore an id without one. Click stores no press: it finds an
 * object by name, checks that a tap would reach it and sends the events directly.
 */
#include "platform/engine/ui/UIInput.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/IInitializePotentialDragHandler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/Selectable.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Engine {

namespace {

// One pointer's press, from down to up, as the engine's pointer event keeps it.
struct Press {
    PointerEventData data;
    // These are Refs because the objects may be destroyed while the pointer is held; Get() then
    // gives null and Execute does nothing.
    Ref<GameObject>  pressed;    // where pointer-up goes
    Ref<GameObject>  clickable;  // the click handler under the press
    Ref<GameObject>  dragged;    // the drag handler under the press
    // Cleared when a drag takes the press from another object. Dragging the pressed object itself
    // leaves it set, so that press can still end in a click.
    bool             eligibleForClick = true;
    // Stays set until release, so moving back inside the threshold does not end the drag.
    bool             dragging = false;
};

struct InputState {
    uint64_t             world = 0;  // the world the presses belong to
    std::map<int, Press> presses;    // by pointer id; ordered, so walks are deterministic
    float                dragThreshold = 10;
};

InputState& State() {
    static InputState state;
    const uint64_t    world = Runtime::WorldId();
    if (state.world != world) {
        // A new world replaces the whole state, so the drag threshold goes back to 10 as well. The
        // assignment is in place, so references to the state stay valid.
        state = InputState{};
        state.world = world;
    }
    return state;
}

struct Drawn {
    Graphic* graphic;
    Canvas*  canvas;
};

// Parents come before children and siblings keep their order, so a later entry is drawn over an
// earlier one. An inactive object cuts off its whole subtree. Graphics below a nested canvas are
// recorded with the root the walk started from.
void CollectDrawn(GameObject* object, Canvas* root, std::vector<Drawn>& out) {
    if (!object->activeInHierarchy()) {
        return;
    }
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        out.push_back(Drawn{graphic, root});
    }
    for (Transform* child : object->transform()->children()) {
        CollectDrawn(child->gameObject(), root, out);
    }
}

// Root screen-space canvases in drawing order: camera ones, then overlay ones; by sorting order
// within each; by the order they were enabled for equal orders.
std::vector<Canvas*> DrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::AllEnabled()) {
        if (canvas->renderMode() != RenderMode::WorldSpace && canvas->isActiveAndEnabled() &&
            canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool overlayA = a->renderMode() == RenderMode::ScreenSpaceOverlay;
        const bool overlayB = b->renderMode() == RenderMode::ScreenSpaceOverlay;
        if (overlayA != overlayB) {
            // Render mode outranks sorting order: a camera canvas with order 100 still comes
            // before an overlay with order 0, and so lies below it.
            return overlayB;
        }
        return a->sortingOrder() < b->sortingOrder();
    });
    return roots;
}

bool Hits(Graphic* graphic, const glm::vec2& point) {
    return graphic->IsRaycastable() &&
           RectTransformUtility::RectangleContainsScreenPoint(graphic->rectTransform(), point);
}

std::string Describe(const GameObject* object) {
    return object != nullptr ? object->HierarchyPath() : "nothing";
}

}  // namespace

bool UIInput::IsLiveHandler(const Component* component, const GameObject* object) {
    if (!component->IsAlive() || !object->activeInHierarchy()) {
        return false;
    }
    const auto* behaviour = detail::ComponentCast<const Behaviour>(component);
    // A component that is not a Behaviour has no enabled switch, so an active object is enough for
    // it.
    return behaviour == nullptr || behaviour->enabled();
}

std::vector<UIRaycastResult> UIInput::RaycastAll(const glm::vec2& screenPoint) {
    std::vector<UIRaycastResult> hits;
    for (Canvas* root : DrawOrder()) {
        std::vector<Drawn> drawn;
        CollectDrawn(root->gameObject(), root, drawn);
        for (const Drawn& each : drawn) {
            if (Hits(each.graphic, screenPoint)) {
                hits.push_back(UIRaycastResult{each.graphic->gameObject(), each.graphic, each.canvas});
            }
        }
    }
    // Hits were gathered bottom to top: panel, button, label becomes label, button, panel.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool UIInput::IsPointerOverUI(const glm::vec2& screenPoint) {
    return !RaycastAll(screenPoint).empty();
}

float UIInput::dragThreshold() {
    return State().dragThreshold;
}
void UIInput::set_dragThreshold(float pixels) {
    // Negative values become 0, since the threshold is squared when compared. At 0 the first move
    // starts a drag, even one of no distance.
    State().dragThreshold = pixels < 0 ? 0 : pixels;
}

bool UIInput::IsTracking(int pointerId) {
    return State().presses.count(pointerId) != 0;
}

bool UIInput::PointerDown(int pointerId, const glm::vec2& position) {
    InputState&                        state = State();
    const std::vector<UIRaycastResult> hits = RaycastAll(position);
    if (hits.empty()) {
        // A press that misses the UI also drops an old record for this id, so later moves and
        // releases are ignored.
        state.presses.erase(pointerId);
        return false;
    }
    GameObject* over = hits.front().gameObject;
    Press       press;
    press.data.position = position;
    press.data.pressPosition = position;
    press.data.pointerId = pointerId;

    // The press goes to the nearest down handler, or failing one to the nearest click handler.
    GameObject* pressed = GetEventHandler<IPointerDownHandler>(over);
    if (pressed == nullptr) {
        pressed = GetEventHandler<IPointerClickHandler>(over);
    }
    press.data.pointerPress = pressed;
    press.pressed.Reset(pressed);
    // Looked up apart from the pressed object, as the two can differ: with a down handler on a
    // child and a click handler on its parent, the child gets down and up, the parent the click.
    press.clickable.Reset(GetEventHandler<IPointerClickHandler>(over));
    press.dragged.Reset(GetEventHandler<IDragHandler>(over));
    // Stored before any handler runs, so IsTracking is already true inside OnPointerDown.
    state.presses[pointerId] = press;

    const PointerEventData data = press.data;
    Execute<IPointerDownHandler>(GetEventHandler<IPointerDownHandler>(over),
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Execute<IInitializePotentialDragHandler>(
        press.dragged.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    // A graphic with no handler at all still takes the press.
    return true;
}

void UIInput::PointerMove(int pointerId, const glm::vec2& position) {
    InputState& state = State();
    auto        it = state.presses.find(pointerId);
    if (it == state.presses.end()) {
        return;
    }
    Press& press = it->second;
    // Must be computed before the position is overwritten; it is the step since the last event,
    // not since the press.
    press.data.delta = position - press.data.position;
    press.data.position = position;
    GameObject* dragged = press.dragged.Get();
    if (dragged == nullptr) {
        return;
    }
    if (!press.dragging) {
        const glm::vec2 moved = press.data.position - press.data.pressPosition;
        // Squared lengths avoid a root. With threshold 10, a move of (6, 8) gives 100, which is
        // not below 100, and starts the drag; (6, 7) gives 85 and waits. Distance counts from the
        // press position, so small steps add up.
        if (moved.x * moved.x + moved.y * moved.y < state.dragThreshold * state.dragThreshold) {
            return;
        }
        press.dragging = true;
        const PointerEventData data = press.data;
        Execute<IBeginDragHandler>(dragged, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // The begin-drag handler may have changed the map, so the record is looked up again
        // instead of using the earlier reference.
        it = state.presses.find(pointerId);
        if (it == state.presses.end()) {
            return;  // a handler reset the input
        }
    }
    Press& current = it->second;
    // A drag takes the press from whatever else it went to; that press ends without a click.
    if (current.pressed.Get() != nullptr && current.pressed != current.dragged) {
        GameObject*            released = current.pressed.Get();
        const PointerEventData data = current.data;
        // Emptied before the handler is called, so the later PointerUp does not send this object a
        // second pointer-up.
        current.pressed.Reset();
        current.eligibleForClick = false;
        Execute<IPointerUpHandler>(released, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    const PointerEventData data = current.data;
    // The move that begins a drag also gets here, so OnBeginDrag is followed by OnDrag with the
    // same position.
    Execute<IDragHandler>(current.dragged.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void UIInput::PointerUp(int pointerId, const glm::vec2& position) {
    InputState& state = State();
    auto        it = state.presses.find(pointerId);
    if (it == state.presses.end()) {
        return;
    }
    // Copied out and erased before the handlers run, so one of them may start a new press with
    // this id without losing it here.
    Press press = it->second;
    state.presses.erase(it);
    press.data.delta = position - press.data.position;
    press.data.position = position;
    const PointerEventData data = press.data;

    Execute<IPointerUpHandler>(press.pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click counts when the release is over the same click handler the press found.
    const std::vector<UIRaycastResult> hits = RaycastAll(position);
    GameObject*                        over = hits.empty() ? nullptr : hits.front().gameObject;
    GameObject*                        clickable = press.clickable.Get();
    // The null test matters: a press without a click handler, released over nothing, would
    // otherwise compare null with null and match.
    if (press.eligibleForClick && clickable != nullptr &&
        GetEventHandler<IPointerClickHandler>(over) == clickable) {
        Execute<IPointerClickHandler>(clickable, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (press.dragging) {
        Execute<IEndDragHandler>(press.dragged.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

bool UIInput::Click(std::string_view nameOrPath, std::string* failure) {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    // The active objects so named, in creation order, found without building a path per object.
    std::vector<GameObject*> named;
    Runtime::ForEachObject([&](GameObject* object) {
        if ((isPath ? object->HasHierarchyPath(nameOrPath) : object->name() == nameOrPath) &&
            object->activeInHierarchy()) {
            named.push_back(object);
        }
        return true;
    });
    std::vector<std::string> refusals;
    // Candidates are tried in turn. If the first of two objects with the same name is not
    // interactable and the second can be tapped, the second is clicked and the failure text is
    // left untouched.
    for (GameObject* object : named) {
        const std::string path = object->HierarchyPath();
        Component*        handler = nullptr;
        for (const auto& component : object->components()) {
            if (detail::ComponentCast<IPointerClickHandler>(component.get()) != nullptr &&
                IsLiveHandler(component.get(), object)) {
                handler = component.get();
                break;
            }
        }
        if (handler == nullptr) {
            refusals.push_back(fmt::format("'{}' has no enabled click handler", path));
            continue;
        }
        // Only a Selectable has this switch; other click handlers go straight on to the graphic
        // test.
        if (const auto* selectable = dynamic_cast<const Selectable*>(handler);
            selectable != nullptr && !selectable->IsInteractable()) {
            refusals.push_back(fmt::format("'{}' is not interactable", path));
            continue;
        }
        // A graphic of its own (on it or below it, not belonging to a nearer control) to tap.
        Graphic* target = nullptr;
        for (Graphic* graphic : object->GetComponentsInChildren<Graphic>()) {
            if (graphic->IsRaycastable() &&
                GetEventHandler<IPointerClickHandler>(graphic->gameObject()) == object) {
                target = graphic;
                break;
            }
        }
        if (target == nullptr) {
            refusals.push_back(fmt::format("'{}' has no graphic a pointer can hit (raycast target off, a "
                                           "canvas group not blocking raycasts, "
                                           "or no enabled canvas)",
                                           path));
            continue;
        }
        PointerEventData data = RectTransformUtility::PointerAt(target->gameObject());
        data.pointerId = -1;
        // RaycastAll covers screen-space canvases only, so a world-space control would never be
        // found there and skips the cover test.
        if (target->canvas()->rootCanvas()->renderMode() != RenderMode::WorldSpace) {
            const std::vector<UIRaycastResult> hits = RaycastAll(data.position);
            GameObject*                        top = hits.empty() ? nullptr : hits.front().gameObject;
            // Handlers are compared, not graphics, so a button's own label lying over its
            // background does not count as covering it.
            if (GetEventHandler<IPointerClickHandler>(top) != object) {
                refusals.push_back(fmt::format("'{}' is covered by '{}'", path, Describe(top)));
                continue;
            }
        }
        GameObject* pressed = GetEventHandler<IPointerDownHandler>(target->gameObject());
        // With no down handler the clicked object stands in, and the down and up calls below do
        // nothing.
        data.pointerPress = pressed != nullptr ? pressed : object;
        Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        Execute<IPointerClickHandler>(object, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        return true;
    }
    // An empty list means that no active object matched; otherwise each candidate has left one
    // reason.
    if (failure != nullptr) {
        *failure = refusals.empty() ? fmt::format("no active object named '{}'", nameOrPath)
                                    : fmt::format("{}", fmt::join(refusals, "; "));
    }
    return false;
}

}  // namespace Engine

#pragma once

#include "platform/engine/PointerEvents.h"

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

class Canvas;
class Graphic;
class Component;
class GameObject;

// A graphic a screen point hit.
struct UIRaycastResult {
    GameObject* gameObject = nullptr;
    Graphic*    graphic = nullptr;
    Canvas*     canvas = nullptr;  // its root canvas
};

// The UI's event system: finds what a pointer hits and delivers pointer events to the handlers
// (PointerEvents.h) of the object hit or its nearest parent with one, as the engine's input
// module does. Only screen-space canvases are hit by screen points; overlay canvases lie above
// camera ones, then a higher sorting order above a lower, then later in the hierarchy above
// earlier. State (presses in progress) belongs to the world and is dropped by Runtime::Reset.
class UIInput {
public:
    // Every raycastable graphic under the point, the topmost first.
    static std::vector<UIRaycastResult> RaycastAll(const glm::vec2& screenPoint);
    static bool                         IsPointerOverUI(const glm::vec2& screenPoint);

    // Clicks the control with this object name (or "Parent/Child" path) as a tap would: the
    // first active object of that name with an enabled click handler (a button, a toggle, any
    // IPointerClickHandler) that is interactable (own switch and canvas groups), has a
    // raycastable graphic of its own (raycastTarget on, no canvas group above stopping
    // raycasts, under an enabled canvas) and, in a screen-space canvas, is not covered at that
    // graphic's centre by another graphic. The tap delivers pointer down, up and click there.
    // False when no such control exists; `failure` then says why each candidate was refused.
    static bool Click(std::string_view nameOrPath, std::string* failure = nullptr);

    // A press, a move and a release of one pointer, as touches feed them. PointerDown returns
    // false when the point hits no UI (the press is then not tracked, and a caller may send it
    // into the world). A press moved at least dragThreshold pixels starts a drag.
    static bool  PointerDown(int pointerId, const glm::vec2& position);
    static void  PointerMove(int pointerId, const glm::vec2& position);
    static void  PointerUp(int pointerId, const glm::vec2& position);
    static bool  IsTracking(int pointerId);
    static float dragThreshold();
    static void  set_dragThreshold(float pixels);

    // The nearest object from `object` upwards with an active, enabled component implementing
    // Handler, or nullptr.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* object);

    // Calls `call` on every active, enabled component of `object` implementing Handler; what
    // escapes a handler is logged. Returns whether there was one.
    template <class Handler, class Call>
    static bool Execute(GameObject* object, Call call);

private:
    static bool IsLiveHandler(const Component* component, const GameObject* object);
};

}  // namespace Engine

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace Engine {

template <class Handler>
GameObject* UIInput::GetEventHandler(GameObject* object) {
    for (Transform* at = object != nullptr ? object->transform() : nullptr; at != nullptr;
         at = at->parent()) {
        GameObject* candidate = at->gameObject();
        for (const auto& component : candidate->components()) {
            if (detail::ComponentCast<Handler>(component.get()) != nullptr &&
                IsLiveHandler(component.get(), candidate)) {
                return candidate;
            }
        }
    }
    return nullptr;
}

template <class Handler, class Call>
bool UIInput::Execute(GameObject* object, Call call) {
    if (object == nullptr) {
        return false;
    }
    // The handlers present when the event begins are called; one may destroy another.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->components()) {
        if (detail::ComponentCast<Handler>(component.get()) != nullptr &&
            IsLiveHandler(component.get(), object)) {
            handlers.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& entry : handlers) {
        Component* component = entry.Get();
        if (component == nullptr || !IsLiveHandler(component, object)) {
            continue;
        }
        Handler* handler = detail::ComponentCast<Handler>(component);
        Runtime::Guard([&] { call(*handler); });
    }
    return !handlers.empty();
}

}  // namespace Engine

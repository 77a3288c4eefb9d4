#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class GameObject;

// What a pointer (a touch or a click) hands to the components it reaches, whether it hit a UI
// control or a collider in the world.
struct PointerEventData {
    glm::vec2   position{0, 0};       // screen position, in pixels
    glm::vec2   pressPosition{0, 0};  // where the press began
    glm::vec2   delta{0, 0};          // movement since the last drag event
    int         pointerId = 0;
    GameObject* pointerPress = nullptr;  // the object the press went to, if any
    Collider*   collider = nullptr;      // the collider hit, for world pointers
    glm::vec3   worldPosition{0, 0, 0};  // the hit point, for world pointers
};

// Components implement the handlers they care about; the input system calls them on the object
// the pointer reached.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace Engine

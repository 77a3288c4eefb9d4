#pragma once

#include "platform/engine/PointerEvents.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Camera;
class GameObject;
class RectTransform;

// Conversions between screen points and UI rectangles. Under a screen-space canvas, world
// coordinates are screen pixels (see Canvas), so the camera arguments are accepted and not
// needed; world-space canvases are not projected.
class RectTransformUtility {
public:
    // The screen point in the rectangle's local space; false when there is no rectangle.
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
    // Inside the rectangle, its maximum edges excluded.
    static bool      RectangleContainsScreenPoint(RectTransform* rect, const glm::vec2& screenPoint,
                                                  const Camera* camera = nullptr);
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
    // The screen point at the centre of the rectangle.
    static glm::vec2 ScreenCenter(RectTransform* rect);
    // A pointer event at the centre of the object's rectangle (its position when it has none),
    // pressing that object.
    static PointerEventData PointerAt(GameObject* object);
};

}  // namespace Engine

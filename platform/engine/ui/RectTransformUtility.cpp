/*
 * Converts between screen points and a rectangle's local space by treating world x, y as the
 * screen point. The conversions first ask the rectangle for its world corners, which refreshes the
 * canvases above it and its own position, so the Transform read afterwards is current.
 */
#include "platform/engine/ui/RectTransformUtility.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform*   rect,
                                                              const glm::vec2& screenPoint,
                                                              const Camera* /*camera*/,
                                                              glm::vec2& localPoint) {
    if (rect == nullptr) {
        return false;
    }
    rect->GetWorldCorners();  // brings the canvas and the rectangle up to date
    // The point takes the rectangle's own world z before it is brought into local space; the local
    // z is then dropped.
    const glm::vec3 local =
        rect->transform()->InverseTransformPoint(glm::vec3(screenPoint, rect->transform()->position().z));
    localPoint = glm::vec2(local.x, local.y);
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform*   rect,
                                                              const glm::vec2& screenPoint,
                                                              const Camera* /*camera*/,
                                                              glm::vec3& worldPoint) {
    if (rect == nullptr) {
        return false;
    }
    // Called for the refresh it does; the corners are not used.
    rect->GetWorldCorners();
    worldPoint = glm::vec3(screenPoint, rect->transform()->position().z);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const glm::vec2& screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    // The order matters: the conversion turns down a null rectangle and fills `local` before
    // either is used.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect->rect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* /*camera*/, const glm::vec3& worldPoint) {
    return glm::vec2(worldPoint.x, worldPoint.y);
}

glm::vec2 RectTransformUtility::ScreenCenter(RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their average is the centre even when the rectangle is
    // rotated: (100, 50) and (300, 150) give (200, 100). The rectangle must not be null.
    return glm::vec2(corners[0].x + corners[2].x, corners[0].y + corners[2].y) * 0.5f;
}

PointerEventData RectTransformUtility::PointerAt(GameObject* object) {
    PointerEventData data;
    if (object != nullptr) {
        if (auto* rect = object->GetComponent<RectTransform>()) {
            data.position = ScreenCenter(rect);
        } else {
            const glm::vec3 position = object->transform()->position();
            data.position = glm::vec2(position.x, position.y);
        }
    }
    // Press and current position are equal, so the event describes a pointer that has not moved. A
    // null object keeps the default position.
    data.pressPosition = data.position;
    data.pointerPress = object;
    return data;
}

}  // namespace Engine

#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Rect.h"

#include <array>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Canvas;

// The rectangle of a UI element, a component beside the object's Transform. Its parent rectangle
// is the one of the direct parent's RectTransform (a root canvas's rectangle is the screen, see
// Canvas); without one the parent rectangle is empty at the parent's origin.
//
// The anchors and the pivot are fractions of the parent rectangle and of the own rectangle; the
// anchored position is the pivot's offset from the anchor reference point, and the size delta is
// what the size adds to the distance between the anchors. The Transform's local position is kept
// equal to anchor reference point + anchored position: changing the rectangle writes it, and a
// local position written through the Transform (a tween, SetParent keeping the world position)
// is read back into the anchored position. A change of size re-places the children, so their
// world positions never go stale.
class RectTransform final : public Component {
    ENGINE_COMPONENT("RectTransform")

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    void Reflect(Fields& fields) override;
    void Awake() override;

    glm::vec2 anchoredPosition();
    void      set_anchoredPosition(const glm::vec2& value);
    glm::vec3 anchoredPosition3D();
    void      set_anchoredPosition3D(const glm::vec3& value);
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    void      set_sizeDelta(const glm::vec2& value);
    glm::vec2 anchorMin() const { return _anchorMin; }
    void      set_anchorMin(const glm::vec2& value);
    glm::vec2 anchorMax() const { return _anchorMax; }
    void      set_anchorMax(const glm::vec2& value);
    glm::vec2 pivot() const { return _pivot; }
    void      set_pivot(const glm::vec2& value);
    // The lower-left and upper-right corners relative to the anchors.
    glm::vec2 offsetMin();
    void      set_offsetMin(const glm::vec2& value);
    glm::vec2 offsetMax();
    void      set_offsetMax(const glm::vec2& value);

    // The rectangle in local space: its corner is -pivot * size.
    Rect rect();
    // The parent's rectangle, as this element's anchors see it.
    Rect parentRect();

    // The local position, through the Transform (always in step with the anchored position).
    glm::vec3 localPosition();
    void      set_localPosition(const glm::vec3& value);

    // Makes the size along `axis` equal to `size` with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of the parent, `inset` away from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in local and in world space: bottom-left, top-left, top-right, bottom-right.
    void                     GetLocalCorners(glm::vec3 (&corners)[4]);
    void                     GetWorldCorners(glm::vec3 (&corners)[4]);
    std::array<glm::vec3, 4> GetWorldCorners();

    // Brings the Transform's local position in step (called before the Transform is read when
    // the rectangle may have changed behind it; every accessor here does it itself).
    void Sync();

private:
    friend class Canvas;
    friend class LayoutRebuilder;

    RectTransform* ParentRectTransform() const;
    Rect           ParentRectNoSync();
    glm::vec2      AnchorReference(const Rect& parent) const;
    // Reads an outside change of the local position into the anchored position.
    void Pull();
    // Writes the local position from the anchored position.
    void Push();
    void PullSubtree();
    // World positions under a root canvas follow its scale and place; brings them up to date.
    void RefreshCanvasesAbove();
    void PushSubtree();
    // Applies a change of the rectangle's own geometry, keeping the children's anchored
    // positions and re-placing them against the new rectangle.
    void ChangeGeometry(const std::function<void()>& change);

    glm::vec2   _anchoredPosition{0, 0};
    glm::vec2   _sizeDelta{100, 100};
    glm::vec2   _anchorMin{0.5f, 0.5f};
    glm::vec2   _anchorMax{0.5f, 0.5f};
    glm::vec2   _pivot{0.5f, 0.5f};
    glm::vec2   _writtenLocal{0, 0};  // the local x, y this component last wrote
    bool        _hasWritten = false;
    Ref<Canvas> _drivingCanvas;        // a root screen-space canvas sizing this rectangle
    bool        _layoutDirty = false;  // marked for the next layout pass (see LayoutRebuilder)
};

}  // namespace Engine

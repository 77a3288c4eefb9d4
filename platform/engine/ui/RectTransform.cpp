/*
 * Computes a UI rectangle from its anchors, pivot and size delta, and keeps the Transform's local
 * position matching it in both directions. Pull turns an outside move of the Transform into the
 * anchored position, and Push writes the anchored position back; Pull has to come first, or Push
 * would overwrite the outside move. Changes of anchors, size or pivot go through ChangeGeometry,
 * which does both for the subtree and then tells the layout system. Sizes are not cached: each
 * request works up the chain of parents.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include <glm/vec4.hpp>

namespace Engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(Fields& fields) {
    if (!fields.IsLoading() && gameObject() != nullptr) {
        Pull();  // a move made through the Transform is saved (and cloned) too
    }
    fields.Field("anchorMin", _anchorMin);
    fields.Field("anchorMax", _anchorMax);
    fields.Field("anchoredPosition", _anchoredPosition);
    fields.Field("sizeDelta", _sizeDelta);
    fields.Field("pivot", _pivot);
    if (fields.IsLoading()) {
        // Loaded (or cloned) values place the object the next time it is read.
        _hasWritten = false;
    }
}

void RectTransform::Awake() {
    Sync();
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = transform()->parent();
    return parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectNoSync() {
    // Recurses through rect() until it meets an object whose direct parent has no RectTransform,
    // or a rectangle sized by its canvas.
    RectTransform* parent = ParentRectTransform();
    return parent != nullptr ? parent->rect() : Rect();
}

Rect RectTransform::parentRect() {
    return ParentRectNoSync();
}

Rect RectTransform::rect() {
    glm::vec2 size;
    if (Canvas* canvas = _drivingCanvas.Get(); canvas != nullptr && canvas->DrivesItsRectangle()) {
        // Live, so a screen change shows at once, before the canvas re-applies it.
        size = canvas->ScreenSizeInCanvasUnits();
    } else {
        // With a parent 800 wide, anchors at 0 and 1 and a size delta of -20 give 780. With both
        // anchors at one point the first term is 0 and the size delta is the size itself.
        size = ParentRectNoSync().size() * (_anchorMax - _anchorMin) + _sizeDelta;
    }
    return Rect(-_pivot * size, size);
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // The result is in the parent's local space, because the parent's rectangle starts at -pivot *
    // size. A parent 800 wide with pivot 0.5 starts at -400; anchors 0.25 and 0.75 with an own
    // pivot of 0.5 give -400 + 800 * 0.5 = 0.
    return parent.position() + parent.size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::Pull() {
    // Before the first Push there is no written position to compare with, so the stored anchored
    // position wins over whatever the Transform holds.
    if (!_hasWritten) {
        return;
    }
    const glm::vec3& local = transform()->localPosition();
    // Any difference from the last written x, y means that something else moved the Transform. The
    // z is not tracked.
    if (local.x != _writtenLocal.x || local.y != _writtenLocal.y) {
        _anchoredPosition = glm::vec2(local.x, local.y) - AnchorReference(ParentRectNoSync());
        _writtenLocal = glm::vec2(local.x, local.y);
    }
}

void RectTransform::Push() {
    const glm::vec2 position = AnchorReference(ParentRectNoSync()) + _anchoredPosition;
    // Starts from the current local position so that z is kept.
    glm::vec3       local = transform()->localPosition();
    local.x = position.x;
    local.y = position.y;
    transform()->set_localPosition(local);
    _writtenLocal = position;
    _hasWritten = true;
}

void RectTransform::Sync() {
    if (Canvas* canvas = _drivingCanvas.Get()) {
        canvas->Refresh();
    }
    Pull();
    Push();
}

void RectTransform::PullSubtree() {
    for (Transform* child : transform()->children()) {
        // The walk stops at a child without a RectTransform: anything below it measures from an
        // empty parent rectangle, so this rectangle's size does not reach it.
        if (auto* rectChild = child->gameObject()->GetComponent<RectTransform>()) {
            rectChild->Pull();
            rectChild->PullSubtree();
        }
    }
}

void RectTransform::PushSubtree() {
    for (Transform* child : transform()->children()) {
        if (auto* rectChild = child->gameObject()->GetComponent<RectTransform>()) {
            rectChild->Push();
            rectChild->PushSubtree();
        }
    }
}

void RectTransform::ChangeGeometry(const std::function<void()>& change) {
    // Outside moves are read against the old rectangles before anything changes.
    Pull();
    // Descendants are read now as well. After the change their reference points differ, and an
    // outside move would be converted to the wrong anchored position.
    PullSubtree();
    const glm::vec2 anchorMin = _anchorMin;
    const glm::vec2 anchorMax = _anchorMax;
    const glm::vec2 sizeDelta = _sizeDelta;
    const glm::vec2 pivot = _pivot;
    const glm::vec2 position = _anchoredPosition;
    change();
    Push();
    PushSubtree();
    // Decides how much layout work to ask for. A change of anchors, size or pivot takes the first
    // branch even when the position changed too, and setting equal values marks nothing.
    if (anchorMin != _anchorMin || anchorMax != _anchorMax || sizeDelta != _sizeDelta || pivot != _pivot) {
        LayoutRebuilder::MarkGeometryChanged(this);
    } else if (position != _anchoredPosition) {
        LayoutRebuilder::MarkLayoutForRebuild(this);  // a group puts its children back in place
    }
}

glm::vec2 RectTransform::anchoredPosition() {
    Sync();
    return _anchoredPosition;
}

void RectTransform::set_anchoredPosition(const glm::vec2& value) {
    // Pulling first makes the comparison run against where the element really is, so setting the
    // old value after an outside move still counts as a move. The children need no Push: their
    // reference points depend on this rectangle's size and pivot, not on its position.
    Pull();
    const bool moved = value != _anchoredPosition;
    _anchoredPosition = value;
    Push();
    if (moved) {
        LayoutRebuilder::MarkLayoutForRebuild(this);  // a group puts its children back in place
    }
}

glm::vec3 RectTransform::anchoredPosition3D() {
    Sync();
    return glm::vec3(_anchoredPosition, transform()->localPosition().z);
}

void RectTransform::set_anchoredPosition3D(const glm::vec3& value) {
    Pull();
    if (glm::vec2(value.x, value.y) != _anchoredPosition) {
        LayoutRebuilder::MarkLayoutForRebuild(this);
    }
    _anchoredPosition = glm::vec2(value.x, value.y);
    glm::vec3 local = transform()->localPosition();
    local.z = value.z;
    // Written before Push, which reads the local position back and replaces only x and y, so the
    // new z survives.
    transform()->set_localPosition(local);
    Push();
}

void RectTransform::set_sizeDelta(const glm::vec2& value) {
    ChangeGeometry([&] { _sizeDelta = value; });
}

void RectTransform::set_anchorMin(const glm::vec2& value) {
    ChangeGeometry([&] { _anchorMin = value; });
}

void RectTransform::set_anchorMax(const glm::vec2& value) {
    ChangeGeometry([&] { _anchorMax = value; });
}

void RectTransform::set_pivot(const glm::vec2& value) {
    ChangeGeometry([&] { _pivot = value; });
}

glm::vec2 RectTransform::offsetMin() {
    Sync();
    return _anchoredPosition - _sizeDelta * _pivot;
}

void RectTransform::set_offsetMin(const glm::vec2& value) {
    ChangeGeometry([&] {
        // Moves the lower-left corner and leaves the upper-right one. With pivot 0.5, size delta
        // 100 and position 0, the minimum is -50; setting -30 gives offset 20, size delta 80 and
        // position 10, so the corners are at -30 and still 50.
        const glm::vec2 offset = value - (_anchoredPosition - _sizeDelta * _pivot);
        _sizeDelta -= offset;
        _anchoredPosition += offset * (glm::vec2(1, 1) - _pivot);
    });
}

glm::vec2 RectTransform::offsetMax() {
    Sync();
    return _anchoredPosition + _sizeDelta * (glm::vec2(1, 1) - _pivot);
}

void RectTransform::set_offsetMax(const glm::vec2& value) {
    ChangeGeometry([&] {
        // The mirror case, with the lower-left corner fixed. From the same start, setting 70 gives
        // offset 20, size delta 120 and position 10, so the corners are at -50 and 70.
        const glm::vec2 offset = value - (_anchoredPosition + _sizeDelta * (glm::vec2(1, 1) - _pivot));
        _sizeDelta += offset;
        _anchoredPosition += offset * _pivot;
    });
}

glm::vec3 RectTransform::localPosition() {
    Sync();
    return transform()->localPosition();
}

void RectTransform::set_localPosition(const glm::vec3& value) {
    transform()->set_localPosition(value);
    // Once this component has written a position, Sync sees the new x and y as an outside move and
    // turns them into the anchored position.
    Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int       i = static_cast<int>(axis);
    const glm::vec2 parentSize = ParentRectNoSync().size();
    glm::vec2       sizeDelta = _sizeDelta;
    // Solves the size formula of rect() for the size delta: for size 300 in a parent 800 wide with
    // anchors 0 and 1, it is 300 - 800 = -500.
    sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    set_sizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int   axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool  end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    ChangeGeometry([&] {
        _anchorMin[axis] = anchor;
        _anchorMax[axis] = anchor;
        _sizeDelta[axis] = size;
        // Both anchors lie on the edge, so this is the pivot's distance from it. For inset 10,
        // size 100 and pivot 0.5 the left edge gives 10 + 50 = 60, and the right edge gives -10 -
        // 50 = -60.
        _anchoredPosition[axis] = end ? -inset - size * (1 - _pivot[axis]) : inset + size * _pivot[axis];
    });
}

void RectTransform::GetLocalCorners(glm::vec3 (&corners)[4]) {
    const Rect r = rect();
    corners[0] = glm::vec3(r.xMin(), r.yMin(), 0);
    corners[1] = glm::vec3(r.xMin(), r.yMax(), 0);
    corners[2] = glm::vec3(r.xMax(), r.yMax(), 0);
    corners[3] = glm::vec3(r.xMax(), r.yMin(), 0);
}

void RectTransform::RefreshCanvasesAbove() {
    // Starts at this object and goes on to the root, passing over objects without a RectTransform,
    // since a canvas at any level affects the world points below it.
    for (Transform* at = transform(); at != nullptr; at = at->parent()) {
        if (auto* rectAbove = at->gameObject()->GetComponent<RectTransform>()) {
            if (Canvas* canvas = rectAbove->_drivingCanvas.Get()) {
                canvas->Refresh();
            }
        }
    }
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) {
    // Canvases come first, then the own position; TransformPoint below reads the Transforms both
    // may have changed.
    RefreshCanvasesAbove();
    Sync();
    GetLocalCorners(corners);
    for (glm::vec3& corner : corners) {
        corner = transform()->TransformPoint(corner);
    }
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    glm::vec3 corners[4];
    GetWorldCorners(corners);
    return {corners[0], corners[1], corners[2], corners[3]};
}

}  // namespace Engine

/*
 * Moves a content rectangle behind a view by dragging, inertia, elastic edges or a normalized
 * position. Drag events place the content directly, while LateUpdate carries on after release,
 * measures the drag speed and raises onValueChanged when something differs from the last snapshot.
 * Both work from bounds of view and content held in the view's local space, which have to be
 * refreshed by UpdateBounds after a move and before an offset is calculated. A view at rest skips
 * its frame work until a version or mark it recorded changes.
 */
#include "platform/engine/ui/ScrollRect.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include <cmath>
#include <limits>

namespace Engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {
// How far an elastic edge gives when pulled `overStretching` past it.
float RubberDelta(float overStretching, float viewSize) {
    // The result grows with the pull but stays below the view size. For a view of 100 pulled 100
    // past its edge: 1 - 1 / 1.55 = 0.355, so the edge gives about 35.5. The sign of the pull is
    // put back at the end.
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

void ScrollRect::Reflect(Fields& fields) {
    fields.Field("content", _content);
    fields.Field("viewport", _viewport);
    fields.Field("horizontal", _horizontal);
    fields.Field("vertical", _vertical);
    fields.Field("movementType", _movementType);
    fields.Field("elasticity", _elasticity);
    fields.Field("inertia", _inertia);
    fields.Field("decelerationRate", _decelerationRate);
    fields.Field("onValueChanged", _onValueChanged);
}

void ScrollRect::OnEnable() {
    // Forces the next LateUpdate to do its full work, beginning with a new layout pass.
    _settled = false;
    _hasRebuiltLayout = false;
}

void ScrollRect::OnDisable() {
    _hasRebuiltLayout = false;
    _dragging = false;
    // The speed is dropped with the drag, so the view does not glide on when it is enabled again.
    _velocity = glm::vec2(0, 0);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = _viewport.Get()) {
        return view;
    }
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* content = _content.Get();
    if (view == nullptr) {
        _viewBounds = Bounds2{};
        _contentBounds = Bounds2{};
        return;
    }
    const Rect viewLocal = view->rect();
    _viewBounds = Bounds2{viewLocal.min(), viewLocal.max()};
    if (content == nullptr) {
        _contentBounds = Bounds2{};
        return;
    }
    glm::vec3 corners[4];
    content->GetWorldCorners(corners);
    // Called to bring the view's Transform up to date before the corners are converted with it.
    view->GetWorldCorners();
    // Starting from the opposite extremes lets the first corner replace both values. Taking
    // minimum and maximum over the corners also gives an upright box for a rotated content.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const glm::vec3 local = view->transform()->InverseTransformPoint(corner);
        low = glm::min(low, glm::vec2(local));
        high = glm::max(high, glm::vec2(local));
    }
    // A content smaller than the view is treated as view-sized, grown around its pivot, so it
    // rests where its pivot puts it.
    glm::vec2       size = high - low;
    glm::vec2       center = (low + high) * 0.5f;
    const glm::vec2 excess = _viewBounds.size() - size;
    const glm::vec2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // In a view from 0 to 100, a content from 40 to 100 with pivot 1 has excess 40. Its
            // centre moves from 70 to 50 and its size becomes 100, so the bounds are 0 to 100 and
            // the edge at the pivot stays put.
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = _viewBounds.size()[axis];
        }
    }
    _contentBounds = Bounds2{center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that closes any gap between content and view edges if the content moved
// by `delta`; zero means no gap. With the view at 0 to 100 and the content at 0 to 300, a delta of
// 20 gives -20 and a delta of -250 gives 50. An axis that does not scroll gets no correction.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
    glm::vec2 offset(0, 0);
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    glm::vec2 min = _contentBounds.min + delta;
    glm::vec2 max = _contentBounds.max + delta;
    if (_horizontal) {
        const float maxOffset = _viewBounds.max.x - max.x;
        const float minOffset = _viewBounds.min.x - min.x;
        // Gaps up to 0.001 are ignored, so rounding does not keep a resting content moving.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (_vertical) {
        const float maxOffset = _viewBounds.max.y - max.y;
        const float minOffset = _viewBounds.min.y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const glm::vec2 current = content->anchoredPosition();
    // An axis that does not scroll keeps its present value, whatever the caller asked for.
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->set_anchoredPosition(position);
        // The bounds still describe the old place, and callers go on to compare them.
        UpdateBounds();
    }
}

// Takes the snapshot against which LateUpdate detects changes and measures the drag speed.
void ScrollRect::UpdatePrevData() {
    if (RectTransform* content = _content.Get()) {
        _prevPosition = content->anchoredPosition();
    } else {
        _prevPosition = glm::vec2(0, 0);
    }
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
}

void ScrollRect::EnsureLayoutHasRebuilt() {
    // The engine lays a newly enabled scroll view out before it first moves or reports, and takes
    // the result as the starting point, so enabling it raises no change by itself.
    if (_hasRebuiltLayout) {
        return;
    }
    // Set before the rebuild, so a call that comes back here meanwhile returns at once.
    _hasRebuiltLayout = true;
    if (RectTransform* content = _content.Get()) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(LayoutRebuilder::LayoutRootOf(content));
    }
    UpdateBounds();
    UpdatePrevData();
}

// Collects what can disturb a resting view: the structure version, the layout marks and the world
// versions of content and view. A missing rectangle counts as version 0.
ScrollRect::SettledKey ScrollRect::SettledNow() const {
    const RectTransform* const content = _content.Get();
    const RectTransform* const view = viewRect();
    return {Runtime::StructureVersion(), LayoutRebuilder::Marks(),
            content != nullptr ? content->transform()->WorldVersion() : 0u,
            view != nullptr ? view->transform()->WorldVersion() : 0u};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    if (_settled && !_dragging && _velocity == glm::vec2(0, 0) && SettledNow() == _settledAt) {
        return;
    }
    _settled = false;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float     deltaTime = Time::unscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0, 0));
    // Decided before this frame's movement, so a frame that still moves the content is not
    // recorded as settled; a later one is.
    const bool      resting = !_dragging && offset == glm::vec2(0, 0) && _velocity == glm::vec2(0, 0);
    if (!_dragging && (offset != glm::vec2(0, 0) || _velocity != glm::vec2(0, 0))) {
        const glm::vec2 current = content->anchoredPosition();
        glm::vec2       position = current;
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                // The target is the position with the gap closed. The speed is carried in
                // `_velocity` from frame to frame, so a glide runs smoothly into the spring;
                // infinity sets no top speed.
                position[axis] =
                    Mathf::SmoothDamp(current[axis], current[axis] + offset[axis], speed, _elasticity,
                                      std::numeric_limits<float>::infinity(), deltaTime);
                // Speeds below 1 unit per second become zero; otherwise the view would take long
                // to come to rest.
                if (std::abs(speed) < 1) {
                    speed = 0;
                }
                _velocity[axis] = speed;
            } else if (_inertia) {
                // The rate is what remains after one second, which makes the slowdown independent
                // of the frame rate: a rate of 0.25 leaves half the speed after 0.5 s, in one step
                // or in several.
                _velocity[axis] *= std::pow(_decelerationRate, deltaTime);
                if (std::abs(_velocity[axis]) < 1) {
                    _velocity[axis] = 0;
                }
                position[axis] += _velocity[axis] * deltaTime;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (_movementType == MovementType::Clamped) {
            // The bounds still belong to `current`, so the planned move is passed as the delta and
            // the result stops it at the edge.
            position += CalculateOffset(position - current);
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && deltaTime > 0) {
        // Must run before the snapshot below is renewed, or the difference would be zero. The
        // blend evens out jerky pointer input: 10 units in 0.02 s is a speed of 500, and a blend
        // of 0.2 lifts a speed of 0 to 100.
        const glm::vec2 newVelocity = (content->anchoredPosition() - _prevPosition) / deltaTime;
        _velocity = Vector2::Lerp(_velocity, newVelocity, deltaTime * 10);
    }
    if (_viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        content->anchoredPosition() != _prevPosition) {
        _onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    // Listeners ran just above and may have changed this component or its content, so both are
    // checked again before they are read.
    if (resting && IsAlive() && _content.Get() != nullptr) {
        _settledAt = SettledNow();
        _settled = true;
    }
}

glm::vec2 ScrollRect::normalizedPosition() {
    return glm::vec2(horizontalNormalizedPosition(), verticalNormalizedPosition());
}

void ScrollRect::set_normalizedPosition(const glm::vec2& value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = _contentBounds.size().x - _viewBounds.size().x;
    // With nothing hidden the division below has no meaning, so the result is just 0 or 1,
    // depending on which side the content lies.
    if (hidden <= 0 || Mathf::Approximately(_contentBounds.size().x, _viewBounds.size().x)) {
        return _viewBounds.min.x > _contentBounds.min.x ? 1.0f : 0.0f;
    }
    // With the view at 0 to 100 and the content at -50 to 250, 200 units are hidden and 50 of them
    // lie to the left, which gives 0.25.
    return (_viewBounds.min.x - _contentBounds.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = _contentBounds.size().y - _viewBounds.size().y;
    if (hidden <= 0 || Mathf::Approximately(_contentBounds.size().y, _viewBounds.size().y)) {
        return _viewBounds.min.y > _contentBounds.min.y ? 1.0f : 0.0f;
    }
    // Counted from the bottom: 0 shows the lower end of the content and 1 the upper end.
    return (_viewBounds.min.y - _contentBounds.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = _contentBounds.size()[axis] - _viewBounds.size()[axis];
    // The reverse of the getters. With the view minimum at 0 and 200 hidden, value 1 wants the
    // content minimum at -200; if it is at -50, the local position moves by -150. The value is not
    // clamped, and the axis is moved even when scrolling along it is switched off.
    const float contentMin = _viewBounds.min[axis] - value * hidden;
    glm::vec3   local = content->localPosition();
    const float target = local[axis] + contentMin - _contentBounds.min[axis];
    if (std::abs(local[axis] - target) > 0.01f) {
        local[axis] = target;
        content->set_localPosition(local);
        // An explicit position ends any glide on this axis, which would otherwise carry the
        // content away from it.
        _velocity[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& /*eventData*/) {
    // Pressing stops a gliding content, even if no drag follows.
    _velocity = glm::vec2(0, 0);
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    if (!isActiveAndEnabled()) {
        return;
    }
    UpdateBounds();
    _pointerStartLocalCursor = glm::vec2(0, 0);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, nullptr,
                                                             _pointerStartLocalCursor);
    if (RectTransform* content = _content.Get()) {
        // Cursor and content start are stored together, so OnDrag can work from the whole pointer
        // movement instead of adding up single steps.
        _contentStartPosition = content->anchoredPosition();
    }
    _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    if (!_dragging || !isActiveAndEnabled()) {
        return;
    }
    glm::vec2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, nullptr,
                                                                  localCursor)) {
        return;
    }
    UpdateBounds();
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const glm::vec2 pointerDelta = localCursor - _pointerStartLocalCursor;
    glm::vec2       position = _contentStartPosition + pointerDelta;
    // The bounds describe the content where it is now, so the delta is measured from there and not
    // from the start of the drag.
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) {
                // Adding the offset has put the content exactly at the edge; this lets it go past
                // by the damped amount. The offset points back towards the view, hence the
                // subtraction: pulled 100 past in a view of 100, the offset is -100 and the
                // content ends about 35.5 past.
                position[axis] -= RubberDelta(offset[axis], _viewBounds.size()[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*eventData*/) {
    // The velocity is kept, so LateUpdate can go on with the glide or spring back from an edge.
    _dragging = false;
}

}  // namespace Engine

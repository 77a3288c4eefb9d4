#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/IInitializePotentialDragHandler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIEvent.h"

#include <glm/vec2.hpp>

namespace Engine {

// A scroll view: a content rectangle moved inside a viewport (its own rectangle when it has no
// viewport) by drags, with inertia and elastic or clamped edges. Bounds are compared in the
// viewport's local space. A normalised position of 0 shows the content's left or bottom edge,
// 1 its right or top edge. Like the engine's, it moves the content and raises onValueChanged
// with the normalised position in LateUpdate, once in a frame in which the content or the
// bounds changed; velocity is in content units per second of real time.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT("ScrollRect")

public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using ScrollRectEvent = UIEvent<glm::vec2>;

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    RectTransform* content() const { return _content.Get(); }
    void           set_content(RectTransform* value) {
                  _content.Reset(value);
                  _settled = false;
    }
    RectTransform* viewport() const { return _viewport.Get(); }
    void           set_viewport(RectTransform* value) {
                  _viewport.Reset(value);
                  _settled = false;
    }
    // The viewport, or the scroll view's own rectangle.
    RectTransform* viewRect() const;
    bool           horizontal() const { return _horizontal; }
    void           set_horizontal(bool value) {
                  _horizontal = value;
                  _settled = false;
    }
    bool vertical() const { return _vertical; }
    void set_vertical(bool value) {
        _vertical = value;
        _settled = false;
    }
    MovementType movementType() const { return _movementType; }
    void         set_movementType(MovementType value) {
                _movementType = value;
                _settled = false;
    }
    float elasticity() const { return _elasticity; }
    void  set_elasticity(float value) { _elasticity = value; }
    bool  inertia() const { return _inertia; }
    void  set_inertia(bool value) { _inertia = value; }
    // The part of the velocity kept after one second.
    float     decelerationRate() const { return _decelerationRate; }
    void      set_decelerationRate(float value) { _decelerationRate = value; }
    glm::vec2 velocity() const { return _velocity; }
    void      set_velocity(const glm::vec2& value) { _velocity = value; }
    void      StopMovement() { _velocity = glm::vec2(0, 0); }
    bool      isDragging() const { return _dragging; }

    glm::vec2 normalizedPosition();
    void      set_normalizedPosition(const glm::vec2& value);
    float     horizontalNormalizedPosition();
    void      set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float     verticalNormalizedPosition();
    void      set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    ScrollRectEvent& onValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(const PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

protected:
    // Where the content was when the current drag began (a recycling list shifts it when it
    // moves its cells and the content together).
    glm::vec2 contentStartPosition() const { return _contentStartPosition; }
    void      set_contentStartPosition(const glm::vec2& value) { _contentStartPosition = value; }
    void      SetContentAnchoredPosition(glm::vec2 position);
    void      SetNormalizedPosition(float value, int axis);

private:
    struct Bounds2 {
        glm::vec2 min{0, 0};
        glm::vec2 max{0, 0};
        glm::vec2 size() const { return max - min; }
        bool      operator==(const Bounds2&) const = default;
    };

    void      UpdateBounds();
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;
    void      EnsureLayoutHasRebuilt();
    void      UpdatePrevData();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool               _horizontal = true;
    bool               _vertical = true;
    MovementType       _movementType = MovementType::Elastic;
    float              _elasticity = 0.1f;
    bool               _inertia = true;
    float              _decelerationRate = 0.135f;
    ScrollRectEvent    _onValueChanged;

    glm::vec2 _velocity{0, 0};
    bool      _dragging = false;
    glm::vec2 _pointerStartLocalCursor{0, 0};
    glm::vec2 _contentStartPosition{0, 0};
    Bounds2   _viewBounds;
    Bounds2   _contentBounds;
    Bounds2   _prevViewBounds;
    Bounds2   _prevContentBounds;
    glm::vec2 _prevPosition{0, 0};
    bool      _hasRebuiltLayout = false;  // laid out since it was enabled

    // What the bounds were computed from when a pass last ended with the content at rest (no
    // drag, no velocity, nothing to spring back): while it stays the same the pass has nothing
    // to do, so a still scroll view costs nothing.
    struct SettledKey {
        uint64_t structure = 0;  // Runtime::StructureVersion
        uint64_t marks = 0;      // LayoutRebuilder::Marks, which every rectangle change makes
        uint32_t content = 0;    // the content's and the view's Transform::WorldVersion
        uint32_t view = 0;
        bool     operator==(const SettledKey&) const = default;
    };
    SettledKey SettledNow() const;
    SettledKey _settledAt;
    bool       _settled = false;
};

}  // namespace Engine

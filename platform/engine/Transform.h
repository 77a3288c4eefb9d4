#pragma once

#include "platform/engine/Component.h"

#include <string_view>
#include <vector>

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

namespace detail {
class PhysicsWorld;
}  // namespace detail

// Placement in the hierarchy. The local values are stored; the world values (matrix, rotation,
// scale) are derived from the parent chain and kept until the transform or one of its parents
// changes, which marks it and everything below it stale, so they never go stale and a placement
// that did not change is not recomputed.
class Transform final : public Component {
    ENGINE_COMPONENT("Transform")

public:
    void Reflect(Fields& fields) override;

    // World placement.
    glm::vec3 position() const;
    void      set_position(const glm::vec3& value);
    glm::quat rotation() const;
    void      set_rotation(const glm::quat& value);
    // Euler angles in degrees, each read back in [0, 360).
    glm::vec3 eulerAngles() const;
    void      set_eulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void      SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // Local placement (relative to the parent).
    const glm::vec3& localPosition() const { return _localPosition; }
    void             set_localPosition(const glm::vec3& value);
    const glm::quat& localRotation() const { return _localRotation; }
    void             set_localRotation(const glm::quat& value);
    glm::vec3        localEulerAngles() const;
    void             set_localEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return _localScale; }
    void             set_localScale(const glm::vec3& value);
    // Puts the local placement back to the origin, no rotation and unit scale.
    void ResetLocal();

    glm::vec3 forward() const;
    void      set_forward(const glm::vec3& value);
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;

    void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform* target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& translation, bool relativeToSelf = true);
    void Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf = true);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void       set_parent(Transform* parent) { SetParent(parent, true); }
    // Moves under `parent` (nullptr: to the root of the object's scene). With
    // `worldPositionStays` the world placement is kept; otherwise the local one is.
    void       SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int        childCount() const { return static_cast<int>(_children.size()); }
    // Throws ArgumentOutOfRangeException for an index outside [0, childCount).
    Transform* GetChild(int index) const;
    int        GetSiblingIndex() const;
    void       SetSiblingIndex(int index);
    void       SetAsFirstSibling() { SetSiblingIndex(0); }
    void       SetAsLastSibling();
    // A child by name, or a path of names separated by '/'; nullptr when none.
    Transform*                     Find(std::string_view path) const;
    bool                           IsChildOf(const Transform* ancestor) const;
    const std::vector<Transform*>& children() const { return _children; }

    // Grows each time the world placement is recomputed after a change of this transform or of a
    // parent: a cache of something derived from the placement is valid while it stays the same.
    uint32_t WorldVersion() const {
        EnsureWorld();
        return _worldVersion;
    }

private:
    friend class GameObject;
    friend class Runtime;
    friend class detail::PhysicsWorld;
    const glm::mat4& LocalToWorld() const {
        EnsureWorld();
        return _localToWorld;
    }
    const glm::mat4& WorldToLocal() const;
    void             EnsureWorld() const;
    void             SetLocalRotationNormalized(const glm::quat& value);
    // Marks the world placement of this transform and all below it stale.
    void Moved() {
        if (!_worldDirty) {
            MarkStale();
        }
    }
    void MarkStale();

    // Counts transforms with `_watched` set going stale: the physics world watches those of its
    // static colliders, so a step in which none of them moved can skip them all.
    static inline uint64_t s_watchedMoves = 0;

    glm::vec3               _localPosition{0, 0, 0};
    glm::quat               _localRotation{1, 0, 0, 0};
    glm::vec3               _localScale{1, 1, 1};
    Transform*              _parent = nullptr;
    std::vector<Transform*> _children;

    // The world placement derived from the parent chain. A stale transform has only stale ones
    // below it (one becomes current only after its parent), so marking stops at a stale one.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    mutable glm::vec3 _lossyScale{1, 1, 1};
    mutable uint32_t  _worldVersion = 0;
    mutable bool      _worldDirty = true;
    mutable bool      _inverseCurrent = false;
    bool              _watched = false;
};

}  // namespace Engine

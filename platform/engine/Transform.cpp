/*
 * Stores placement relative to the parent and derives world matrices, rotation and scale when they
 * are asked for. Writes to local values are followed by Moved, and MarkStale passes the change
 * down to the children; EnsureWorld later climbs to the nearest current ancestor and rebuilds on
 * the way back. World-space setters convert through the parent and end in the local ones.
 * SetParent also keeps child lists, scene roots, scene handles and activation in agreement.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HierarchyVersion.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

namespace Engine {

void Transform::Reflect(Fields& fields) {
    fields.Field("position", _localPosition);
    fields.Field("rotation", _localRotation);
    fields.Field("scale", _localScale);
    Moved();  // loading writes the fields directly
}

// The same arithmetic, in the same order, as deriving each value afresh from the parent chain, so
// a kept value equals the one a fresh derivation would give.
void Transform::EnsureWorld() const {
    if (!_worldDirty) {
        return;
    }
    // Translation * rotation * scale, written out: the rotation's columns scaled, the position
    // last (the same entries the three matrices multiplied give, without their 128 products).
    glm::mat4 local = glm::mat4_cast(_localRotation);
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(_localPosition, 1.0f);
    if (_parent != nullptr) {
        // The parent's kept values are read directly below, so they must be current first. The
        // recursion stops at the first ancestor that is not dirty, or at the root.
        _parent->EnsureWorld();
        _localToWorld = _parent->_localToWorld * local;
        // Normalizing at each level keeps rounding errors from building up along a deep chain.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        // Scales multiply per axis without regard to rotation. Under a rotated child of an
        // unevenly scaled parent the matrix can hold skew that this vector cannot express.
        _lossyScale = _parent->_lossyScale * _localScale;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _worldDirty = false;
    // The inverse is merely flagged as outdated; WorldToLocal computes it on first use, so nodes
    // that need no inverse skip that cost.
    _inverseCurrent = false;
    ++_worldVersion;
}

const glm::mat4& Transform::WorldToLocal() const {
    EnsureWorld();
    if (!_inverseCurrent) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseCurrent = true;
    }
    return _worldToLocal;
}

void Transform::MarkStale() {
    _worldDirty = true;
    // The counter rises only for watched transforms, while children are notified either way
    // because their world placement depends on this one.
    if (_watched) {
        ++s_watchedMoves;
    }
    for (Transform* child : _children) {
        child->Moved();
    }
}

glm::vec3 Transform::position() const {
    // Uses the parent's matrix on the local position, so reading a position does not require this
    // node's own world matrix.
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

// Setting what is already there (a camera placed each frame where it stands) changes nothing,
// so the kept world placement below it stays current.
void Transform::set_position(const glm::vec3& value) {
    set_localPosition(_parent != nullptr ? _parent->InverseTransformPoint(value) : value);
}

void Transform::set_localPosition(const glm::vec3& value) {
    if (value != _localPosition) {
        _localPosition = value;
        Moved();
    }
}

void Transform::set_localScale(const glm::vec3& value) {
    if (value != _localScale) {
        _localScale = value;
        Moved();
    }
}

glm::quat Transform::rotation() const {
    EnsureWorld();
    return _worldRotation;
}

void Transform::set_rotation(const glm::quat& value) {
    // World rotation is parent times local, so local is the parent's inverse times the wanted
    // value: 90 degrees in the world under a parent turned 30 about the same axis gives a local
    // 60.
    SetLocalRotationNormalized(_parent != nullptr ? glm::normalize(glm::inverse(_parent->rotation()) * value)
                                                  : glm::normalize(value));
}

void Transform::set_localRotation(const glm::quat& value) {
    SetLocalRotationNormalized(glm::normalize(value));
}

// Expects a unit quaternion, because EnsureWorld turns it into a matrix without normalizing. The
// comparison is exact: q and -q are the same rotation but count as a change, which costs just a
// refresh.
void Transform::SetLocalRotationNormalized(const glm::quat& value) {
    if (value != _localRotation) {
        _localRotation = value;
        Moved();
    }
}

glm::vec3 Transform::eulerAngles() const {
    return Quaternion::eulerAngles(rotation());
}
void Transform::set_eulerAngles(const glm::vec3& degrees) {
    set_rotation(Quaternion::Euler(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return Quaternion::eulerAngles(_localRotation);
}
void Transform::set_localEulerAngles(const glm::vec3& degrees) {
    _localRotation = Quaternion::Euler(degrees);
    Moved();
}

glm::vec3 Transform::lossyScale() const {
    EnsureWorld();
    return _lossyScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // Both setters convert through the parent alone, so setting the rotation afterwards does not
    // shift the position just set.
    set_position(position);
    set_rotation(rotation);
}

void Transform::ResetLocal() {
    _localPosition = glm::vec3(0);
    // The glm constructor takes w first, so this is the identity rotation.
    _localRotation = glm::quat(1, 0, 0, 0);
    _localScale = glm::vec3(1);
    Moved();
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::set_forward(const glm::vec3& value) {
    set_rotation(Quaternion::LookRotation(value, glm::vec3(0, 1, 0)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // The w of 1 makes translation apply. For an unrotated root at (5, 0, 0) with scale 2, the
    // input (1, 0, 0) becomes (7, 0, 0) here, (2, 0, 0) in TransformVector, which uses w of 0, and
    // (1, 0, 0) in TransformDirection, which only rotates.
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(LocalToWorld() * glm::vec4(vector, 0.0f));
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPosition - position();
    // This is a squared length, so targets closer than about 1e-6 units are ignored: they give no
    // usable direction, and the current rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    set_rotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
    if (target != nullptr) {
        LookAt(target->position(), worldUp);
    }
}

void Transform::Translate(const glm::vec3& translation, bool relativeToSelf) {
    // A self-relative translation is rotated but not scaled, so its length is in world units in
    // both modes.
    set_position(position() + (relativeToSelf ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf) {
    const glm::quat delta = Quaternion::Euler(eulerDegrees);
    if (relativeToSelf) {
        // Multiplying the delta on the right turns about the object's own axes; on the left, as in
        // the other branch, it turns about the world axes.
        _localRotation = glm::normalize(_localRotation * delta);
        Moved();
    } else {
        set_rotation(delta * rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat delta = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot, then the object itself by the same amount. Half a turn
    // about y around the origin takes (1, 0, 0) to (-1, 0, 0) and leaves the object facing the
    // opposite way.
    set_position(point + delta * (position() - point));
    set_rotation(delta * rotation());
}

Transform* Transform::root() const {
    const Transform* at = this;
    while (at->_parent != nullptr) {
        at = at->_parent;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw ArgumentOutOfRangeException(
            fmt::format("Transform child out of bounds: {} of {}", index, childCount()));
    }
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = nullptr;
    std::vector<Transform*>        roots;
    if (_parent != nullptr) {
        siblings = &_parent->_children;
    } else {
        // An object without a parent is ranked among its scene's root objects. The list is rebuilt
        // on each call, so this branch costs more than the one for children.
        for (GameObject* object : gameObject()->scene().GetRootGameObjects()) {
            roots.push_back(object->transform());
        }
        siblings = &roots;
    }
    auto it = std::find(siblings->begin(), siblings->end(), this);
    return it == siblings->end() ? 0 : static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    // Removal comes first, so the index refers to the list without this child: moving A to 1 in
    // [A, B, C] gives [B, A, C]. Clamping then sends negative indices to the front and large ones
    // to the end. Roots return earlier and keep their order.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const auto clamped = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::SetAsLastSibling() {
    if (_parent != nullptr) {
        // The count still includes this child, so the value is one past the last slot after
        // removal, and the clamp brings it back to the end.
        SetSiblingIndex(static_cast<int>(_parent->_children.size()));
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t           slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform*       next = nullptr;
        // Takes the first child with a matching name and does not backtrack: with two children
        // named "A", "A/B" is searched in the first one only.
        for (Transform* child : at->_children) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still being at the start means the path was empty, which yields null rather than this
    // transform.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself. SetParent relies on
    // that to refuse making an object its own parent as well as a descendant's child.
    for (const Transform* at = this; at != nullptr; at = at->_parent) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError(fmt::format("Cannot make '{}' a child of its own descendant '{}'.",
                                    gameObject()->name(), parent->gameObject()->name()));
        return;
    }
    GameObject*     self = gameObject();
    const bool      wasActive = self->activeInHierarchy();
    // World placement and the active flag must be captured before the links change, because they
    // are derived through the old parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    // A transform is listed either among its parent's children or among its scene's roots, so it
    // leaves the old list here before joining the new one below.
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        SceneManager::RemoveRoot(self->_sceneHandle, self);
    }
    _parent = parent;
    Moved();
    Runtime::StructureChanged();
    detail::HierarchyChanged();
    // Detaching keeps the current scene, while attaching takes over the parent's.
    int sceneHandle = self->_sceneHandle;
    if (parent != nullptr) {
        parent->_children.push_back(this);
        sceneHandle = parent->gameObject()->_sceneHandle;
    } else {
        SceneManager::AddRoot(sceneHandle, self);
    }
    if (sceneHandle != self->_sceneHandle) {
        // The whole subtree moves with its top, so each descendant gets the new handle too. An
        // explicit stack avoids deep recursion.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* at = stack.back();
            stack.pop_back();
            at->gameObject()->_sceneHandle = sceneHandle;
            for (Transform* child : at->_children) {
                stack.push_back(child);
            }
        }
    }
    if (worldPositionStays) {
        // These setters now convert through the new parent. Without this block the local values
        // stay as they were and the object shifts with its new parent.
        set_position(worldPosition);
        set_rotation(worldRotation);
        const glm::vec3 parentScale = parent != nullptr ? parent->lossyScale() : glm::vec3(1);
        // Divides out the parent's scale: a world scale of 2 under a parent of 4 becomes 0.5.
        // Where the parent's scale is 0 the world value is kept, avoiding a division by zero.
        _localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        Moved();
    }
    // Compared last, when links, scene handles and placement are settled, so activation runs
    // against the finished hierarchy. If the effective state did not change, neither call is made.
    const bool isActive = self->activeInHierarchy();
    if (wasActive && !isActive) {
        Runtime::Deactivate(self);
    } else if (!wasActive && isActive) {
        Runtime::Activate(self);
    }
}

}  // namespace Engine

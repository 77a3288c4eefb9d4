/*
 * Walks an agent along planned corners and writes the result to its transform. _floorPosition is
 * the agent's own place, while _written is the object position it last set or saw; a difference
 * between the transform and _written means that something else moved the object. SetDestination
 * and Update both check this first, so planning and walking start from a current place. Corner 0
 * follows _floorPosition as the agent walks, which lets distance and steering be read straight
 * from the corners.
 */
#include "platform/engine/navigation/NavMeshAgent.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/geometric.hpp>

namespace Engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

namespace {
// Distances up to this count as none, both for arrival and for legs too short to give a direction.
constexpr float kArrived = 1e-5f;
}

void NavMeshAgent::Reflect(Fields& fields) {
    fields.Field("speed", _speed);
    fields.Field("acceleration", _acceleration);
    fields.Field("angularSpeed", _angularSpeed);
    fields.Field("stoppingDistance", _stoppingDistance);
    fields.Field("autoBraking", _autoBraking);
    fields.Field("radius", _radius, {0.0f, FLT_MAX});
    fields.Field("height", _height);
    fields.Field("baseOffset", _baseOffset);
    fields.Field("updatePosition", _updatePosition);
    fields.Field("updateRotation", _updateRotation);
    fields.Field("areaMask", _areaMask);
}

bool NavMeshAgent::PlaceNear(const glm::vec3& floorPoint) const {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(floorPoint, hit, _height, _areaMask)) {
        _placed = false;
        return false;
    }
    _placed = true;
    _floorPosition = hit.position;
    // Without a path the destination follows the agent; with one it must stay, because
    // FollowOutsideMove re-plans towards it.
    if (!_hasPath) {
        _destination = hit.position;
    }
    return true;
}

bool NavMeshAgent::TryPlace() const {
    if (_placed) {
        return true;
    }
    const glm::vec3 objectPosition = transform()->position();
    // Recorded before placing, so that FollowOutsideMove does not mistake the first placement for
    // an outside move.
    _written = objectPosition;
    return PlaceNear(objectPosition - glm::vec3(0, _baseOffset, 0));
}

bool NavMeshAgent::FollowOutsideMove() {
    if (!TryPlace()) {
        return false;
    }
    const glm::vec3 objectPosition = transform()->position();
    if (objectPosition == _written) {
        return true;
    }
    _written = objectPosition;
    if (!PlaceNear(objectPosition - glm::vec3(0, _baseOffset, 0))) {
        ClearPath();
        _velocity = glm::vec3(0);
        return false;
    }
    // The old corners start at the previous place, so the route is planned again or dropped.
    if (_hasPath && !Plan(_destination)) {
        ClearPath();
    }
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && TryPlace();
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!isActiveAndEnabled() || !FollowOutsideMove()) {
        Debug::LogError(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(target, hit, _height, _areaMask)) {
        return false;
    }
    return Plan(hit.position);
}

bool NavMeshAgent::Plan(const glm::vec3& floorTarget) {
    // Searching into a local list leaves the current path intact when no route is found.
    std::vector<glm::vec3> corners;
    if (!detail::NavMeshWorld::FindPath(_floorPosition, floorTarget, _areaMask, corners)) {
        return false;
    }
    _path._corners = std::move(corners);
    _path._status = NavMeshPathStatus::PathComplete;
    _destination = floorTarget;
    _hasPath = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!_hasPath) {
        return 0;
    }
    const auto& corners = _path._corners;
    float       length = 0;
    // Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    return _hasPath && _path._corners.size() > 1 ? _path._corners[1] : _floorPosition;
}

void NavMeshAgent::set_isStopped(bool value) {
    _isStopped = value;
    if (value) {
        _velocity = glm::vec3(0);
    }
}

void NavMeshAgent::ClearPath() {
    _hasPath = false;
    _path.ClearCorners();
}

void NavMeshAgent::ResetPath() {
    ClearPath();
    _velocity = glm::vec3(0);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!isActiveAndEnabled()) {
        return false;
    }
    // The path goes first, so PlaceNear also resets the destination, and a failed warp still ends
    // the old route.
    ClearPath();
    _velocity = glm::vec3(0);
    if (!PlaceNear(position)) {
        return false;
    }
    _destination = _floorPosition;
    WriteTransform(0);
    return true;
}

void NavMeshAgent::WriteTransform(float deltaTime) {
    Transform* placement = transform();
    if (_updatePosition) {
        placement->set_position(_floorPosition + glm::vec3(0, _baseOffset, 0));
    }
    // Read back from the transform, so the exact comparison in FollowOutsideMove holds even when
    // updatePosition is off.
    _written = placement->position();
    const glm::vec3 heading(_velocity.x, 0, _velocity.z);
    // The heading is flat, so slopes do not tilt the object. The limit is on the squared length:
    // speeds up to 0.0001 cause no turn.
    if (_updateRotation && Vector3::SqrMagnitude(heading) > 1e-8f) {
        const glm::quat facing = Quaternion::LookRotation(heading);
        placement->set_rotation(
            Quaternion::RotateTowards(placement->rotation(), facing, _angularSpeed * deltaTime));
    }
}

void NavMeshAgent::Update() {
    if (!FollowOutsideMove()) {
        return;
    }
    const float deltaTime = Time::deltaTime();
    // An idle agent still writes its transform, so a changed base offset takes effect.
    if (!_hasPath || _isStopped) {
        _velocity = glm::vec3(0);
        WriteTransform(deltaTime);
        return;
    }
    const float toStop = remainingDistance() - _stoppingDistance;
    if (toStop <= kArrived) {
        _velocity = glm::vec3(0);
        WriteTransform(deltaTime);
        return;
    }
    if (deltaTime <= 0) {
        return;
    }
    float desired = _speed;
    if (_autoBraking) {
        // The highest speed that can still brake to zero over the distance left, from v² = 2ad.
        // With acceleration 8 and 0.25 units left it is sqrt(4) = 2, below the default speed of
        // 3.5.
        desired = std::min(desired, std::sqrt(2.0f * std::max(_acceleration, 0.0f) * toStop));
    }
    const float current = glm::length(_velocity);
    const float speedNow = Mathf::MoveTowards(current, desired, _acceleration * deltaTime);
    // The cap keeps a long frame from carrying the agent past its stopping point.
    float       travel = std::min(speedNow * deltaTime, toStop);

    auto&     corners = _path._corners;
    glm::vec3 at = corners[0];
    glm::vec3 heading(0);
    // One step may pass several corners: a travel of 1.5 over legs of 1 and 2 reaches the first
    // corner, removes it and goes 0.5 into the next leg.
    while (travel > 0 && corners.size() > 1) {
        const glm::vec3 leg = corners[1] - at;
        const float     length = glm::length(leg);
        if (length <= kArrived) {
            at = corners[1];
            corners.erase(corners.begin() + 1);
            continue;
        }
        heading = leg / length;
        if (travel >= length) {
            at = corners[1];
            travel -= length;
            corners.erase(corners.begin() + 1);
        } else {
            at += heading * travel;
            travel = 0;
        }
    }
    corners[0] = at;
    _floorPosition = at;
    // The velocity points along the last leg walked, which is also the direction WriteTransform
    // turns towards.
    _velocity = heading * speedNow;
    WriteTransform(deltaTime);
}

void NavMeshAgent::OnEnable() {
    _placed = false;
    ClearPath();
    _velocity = glm::vec3(0);
    // Failure is fine here, since each Update tries again until floor is found.
    TryPlace();
}

void NavMeshAgent::OnDisable() {
    ClearPath();
    _velocity = glm::vec3(0);
    _placed = false;
}

}  // namespace Engine

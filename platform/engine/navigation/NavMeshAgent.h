#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshPath.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {

// Walks its object over the walkable floor (NavMeshSurface) to a destination. Every Update, in
// game time, it speeds up by `acceleration` towards `speed`, brakes so as to stop `stoppingDistance`
// short of the destination (with `autoBraking`), follows its path's corners and turns to face where
// it goes at `angularSpeed`. Agents do not avoid each other or obstacles.
//
// An enabled agent takes its place on the floor nearest its object (within `height`) as soon as
// there is floor there; until then `isOnNavMesh` is false and it does nothing. Moving the object
// while the agent is enabled re-places it (and re-plans its path). The path is planned at once, so
// `pathPending` is always false; the path and destination stay after arrival until ResetPath, a new
// destination, a Warp or disabling the agent.
class NavMeshAgent final : public Behaviour {
    ENGINE_COMPONENT("NavMeshAgent")

public:
    void Reflect(Fields& fields) override;

    // Plans a path to the floor point nearest `target` (within `height` of it). Returns false, and
    // keeps the current path, when the target is off the floor or cannot be reached; an agent that
    // is disabled or not on the floor also logs an error.
    bool SetDestination(const glm::vec3& target);
    // The destination on the floor (the last one set; the agent's position before any).
    glm::vec3 destination() const { return _destination; }
    void      set_destination(const glm::vec3& target) { SetDestination(target); }
    // The length of the rest of the path; 0 without one.
    float remainingDistance() const;
    bool  pathPending() const { return false; }
    bool  hasPath() const { return _hasPath; }
    // Corner 0 is the agent's current place, the last the destination.
    const NavMeshPath& path() const { return _path; }
    // The next corner the agent heads for (its own place without a path).
    glm::vec3 steeringTarget() const;
    glm::vec3 velocity() const { return _velocity; }
    glm::vec3 nextPosition() const { return _floorPosition + glm::vec3(0, _baseOffset, 0); }
    bool      isStopped() const { return _isStopped; }
    // Stopping halts the agent at once; the path is kept.
    void set_isStopped(bool value);
    void ResetPath();
    // Moves the agent to the floor point nearest `position` (within `height`), dropping its path.
    bool Warp(const glm::vec3& position);
    bool isOnNavMesh() const;

    float speed() const { return _speed; }
    void  set_speed(float value) { _speed = value; }
    float acceleration() const { return _acceleration; }
    void  set_acceleration(float value) { _acceleration = value; }
    // Degrees per second.
    float angularSpeed() const { return _angularSpeed; }
    void  set_angularSpeed(float value) { _angularSpeed = value; }
    float stoppingDistance() const { return _stoppingDistance; }
    void  set_stoppingDistance(float value) { _stoppingDistance = value; }
    bool  autoBraking() const { return _autoBraking; }
    void  set_autoBraking(bool value) { _autoBraking = value; }
    float radius() const { return _radius; }
    void  set_radius(float value) { _radius = value; }
    float height() const { return _height; }
    void  set_height(float value) { _height = value; }
    // How far above the floor the object stands.
    float   baseOffset() const { return _baseOffset; }
    void    set_baseOffset(float value) { _baseOffset = value; }
    bool    updatePosition() const { return _updatePosition; }
    void    set_updatePosition(bool value) { _updatePosition = value; }
    bool    updateRotation() const { return _updateRotation; }
    void    set_updateRotation(bool value) { _updateRotation = value; }
    int32_t areaMask() const { return _areaMask; }
    void    set_areaMask(int32_t value) { _areaMask = value; }

    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Takes a place on the floor if the agent has none yet; true when it has one.
    bool TryPlace() const;
    bool PlaceNear(const glm::vec3& floorPoint) const;
    // Notices an object moved by someone else: re-places the agent there and re-plans its path.
    bool FollowOutsideMove();
    void WriteTransform(float deltaTime);
    void ClearPath();
    bool Plan(const glm::vec3& floorTarget);

    float   _speed = 3.5f;
    float   _acceleration = 8;
    float   _angularSpeed = 120;
    float   _stoppingDistance = 0;
    bool    _autoBraking = true;
    float   _radius = 0.5f;
    float   _height = 2;
    float   _baseOffset = 0;
    bool    _updatePosition = true;
    bool    _updateRotation = true;
    int32_t _areaMask = NavMesh::AllAreas;

    // Placement is worked out lazily (the floor may be baked after the agent wakes), hence mutable.
    mutable bool      _placed = false;
    mutable glm::vec3 _floorPosition{0, 0, 0};
    mutable glm::vec3 _written{0, 0, 0};  // the object position the agent last set or saw
    mutable glm::vec3 _destination{0, 0, 0};
    bool              _hasPath = false;
    bool              _isStopped = false;
    NavMeshPath       _path;
    glm::vec3         _velocity{0, 0, 0};
};

}  // namespace Engine

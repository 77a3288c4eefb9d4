#pragma once

#include "platform/engine/MathUtil.h"
#include "platform/engine/physics/Ray.h"
#include "platform/engine/physics/RaycastHit.h"

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Collider;

// The physics facade: world queries, the fixed-step simulation and pointer presses on colliders.
// Queries see the enabled colliders of active objects, triggers included, in the order they were
// enabled; a layer mask selects by the colliders' object layers.
class Physics {
public:
    static constexpr int32_t AllLayers = -1;
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // (0, -9.81, 0) until set.
    static glm::vec3 gravity();
    static void      set_gravity(const glm::vec3& value);

    // The nearest collider the ray enters within maxDistance. A ray that starts inside a collider
    // does not hit that collider.
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers);

    // Writes up to `size` colliders touching the sphere into `results` and returns how many it
    // wrote; colliders beyond the buffer are not reported. Nothing is allocated. (With a plain array
    // pass its size: the call reads the fourth argument as the size.)
    static int OverlapSphereNonAlloc(const glm::vec3& position, float radius, Collider** results, int size,
                                     int32_t layerMask = AllLayers);
    static int OverlapSphereNonAlloc(const glm::vec3& position, float radius, std::span<Collider*> results,
                                     int32_t layerMask = AllLayers);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius,
                                                int32_t layerMask = AllLayers);
    static bool CheckSphere(const glm::vec3& position, float radius, int32_t layerMask = AllLayers);

    // One step of the simulation: bodies move, stay out of solid colliders, and triggers report.
    // The frame loop runs it once per fixed step; tools and benchmarks may call it directly.
    static void Simulate(float step);

    // A pointer pressed at a screen point (pixels, origin bottom-left): a ray from the main camera
    // picks the nearest collider, and the first object from the collider's object up through its
    // parents with an enabled IPointerDownHandler receives OnPointerDown on each such component
    // (an object with only a click handler takes the press too). Returns whether anything took it.
    static bool SendPointerDown(const glm::vec2& screenPoint, int pointerId = 0);
    // The release: OnPointerUp goes to the object that took the press, and OnPointerClick follows
    // when the release is over the same click handler as the press. Returns whether anything got it.
    static bool SendPointerUp(const glm::vec2& screenPoint, int pointerId = 0);
};

}  // namespace Engine

/*
 * Does the arithmetic of an axis-aligned box stored as centre and half size. Growing works on the
 * two corners and goes through SetMinMax, while the queries derive the corners anew each time. The
 * setters take absolute values or clamp, because a negative extent would put min above max and
 * break every test here.
 */
#include "platform/engine/physics/Bounds.h"

#include "platform/engine/physics/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

Bounds::Bounds(const glm::vec3& center, const glm::vec3& size)
    : center(center), extents(glm::abs(size) * 0.5f) {}

void Bounds::set_size(const glm::vec3& value) {
    extents = glm::abs(value) * 0.5f;
}

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    // Corners swapped on an axis give the same box: 1 and 5 yield centre 3 and extent 2 in either
    // order.
    extents = glm::abs(max - min) * 0.5f;
    center = (min + max) * 0.5f;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    // A default box is the single point at the origin, so growing from one keeps the origin
    // inside.
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

void Bounds::Expand(float amount) {
    // The amount is added to the full size, half on each side. A negative one shrinks the box but
    // stops at zero: extent 1 with amount -3 gives 0.
    extents = glm::max(extents + glm::vec3(amount * 0.5f), glm::vec3(0));
}

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 lo = min();
    const glm::vec3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const glm::vec3 a = min();
    const glm::vec3 b = max();
    const glm::vec3 c = other.min();
    const glm::vec3 d = other.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const {
    return glm::clamp(point, min(), max());
}

float Bounds::SqrDistance(const glm::vec3& point) const {
    const glm::vec3 delta = point - ClosestPoint(point);
    return delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float ignored = 0;
    return IntersectRay(ray, ignored);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const glm::vec3 lo = min();
    const glm::vec3 hi = max();
    // Starting at 0 rejects boxes behind the origin, whose leave value is negative.
    float           enter = 0;
    float           leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // Parallel to this pair of faces, the ray can only hit if it already lies between them.
        if (std::fabs(direction) < 1e-12f) {
            if (origin < lo[axis] || origin > hi[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - origin) / direction;
        float t1 = (hi[axis] - origin) / direction;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is inside the box only while it is between all three pairs of faces, hence the
        // latest entry and the earliest exit.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    distance = enter;
    return true;
}

}  // namespace Engine

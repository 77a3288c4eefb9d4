/*
 * Offers stateless helpers on glm vectors: component arithmetic, random offsets, nearest and
 * farthest searches, and spreading one number over all components. The single-range and
 * vector-range random overloads forward to the one taking separate ranges, so the drawing itself
 * is written once per dimension.
 */
#include "foundation/animation/VectorExtensions.h"

#include "platform/engine/Random.h"

#include <cstddef>

#include <glm/geometric.hpp>

namespace QuorVella::Extensions {

// Component by component, neither dot nor cross product: (1, 2, 3) and (4, 5, 6) give (4, 10, 18).
glm::vec3 VectorExtensions::Multiply(const glm::vec3& a, const glm::vec3& b) {
    return a * b;
}
glm::vec2 VectorExtensions::Multiply(const glm::vec2& a, const glm::vec2& b) {
    return a * b;
}
// There is no check for zero: a zero component in b gives infinity or NaN in that component, so
// callers must rule it out.
glm::vec3 VectorExtensions::Divide(const glm::vec3& a, const glm::vec3& b) {
    return a / b;
}
glm::vec2 VectorExtensions::Divide(const glm::vec2& a, const glm::vec2& b) {
    return a / b;
}

glm::vec2 VectorExtensions::GetRandomVector2(float range) {
    return GetRandomVector2(range, range);
}

glm::vec2 VectorExtensions::GetRandomVector2(float rangeX, float rangeY) {
    // Separate statements keep the draw order x, then y.
    const float x = Engine::Random::Range(-rangeX, rangeX);
    const float y = Engine::Random::Range(-rangeY, rangeY);
    return {x, y};
}

glm::vec2 VectorExtensions::GetRandomVector2(const glm::vec2& range) {
    return GetRandomVector2(range.x, range.y);
}

glm::vec3 VectorExtensions::GetRandomVector3(float range) {
    return GetRandomVector3(range, range, range);
}

glm::vec3 VectorExtensions::GetRandomVector3(float rangeX, float rangeY, float rangeZ) {
    // A range of 0 still makes its draw, so a call takes three draws whatever the ranges.
    const float x = Engine::Random::Range(-rangeX, rangeX);
    const float y = Engine::Random::Range(-rangeY, rangeY);
    const float z = Engine::Random::Range(-rangeZ, rangeZ);
    return {x, y, z};
}

glm::vec3 VectorExtensions::GetRandomVector3(const glm::vec3& range) {
    return GetRandomVector3(range.x, range.y, range.z);
}

glm::vec3 VectorExtensions::GetClosest(const std::vector<glm::vec3>& vectors, const glm::vec3& target) {
    // front() on an empty vector is undefined, so this test must come first. The zero result looks
    // like a real point at the origin; callers who care must check for emptiness themselves.
    if (vectors.empty()) {
        return glm::vec3(0);
    }
    glm::vec3 best = vectors.front();
    float     bestDistance = glm::distance(best, target);
    for (std::size_t i = 1; i < vectors.size(); ++i) {
        const float distance = glm::distance(vectors[i], target);
        if (distance < bestDistance) {
            best = vectors[i];
            bestDistance = distance;
        }
    }
    return best;
}

glm::vec3 VectorExtensions::GetFarthest(const std::vector<glm::vec3>& vectors, const glm::vec3& target) {
    if (vectors.empty()) {
        return glm::vec3(0);
    }
    glm::vec3 best = vectors.front();
    float     bestDistance = 0;
    // Unlike GetClosest, this starts at the first element, because bestDistance is still 0 and not
    // that element's distance. With distances 5 and 2, skipping it would let the 2 win.
    for (const glm::vec3& each : vectors) {
        const float distance = glm::distance(each, target);
        if (distance > bestDistance) {
            best = each;
            bestDistance = distance;
        }
    }
    return best;
}

glm::vec3 VectorExtensions::ToVector3(float value) {
    return glm::vec3(value);
}
glm::vec3 VectorExtensions::ToVector3(int value) {
    return glm::vec3(static_cast<float>(value));
}
// Returns a float vector despite the name. Integers beyond 2^24 may be rounded: 16777217 becomes
// 16777216.
glm::vec3 VectorExtensions::ToVector3Int(int value) {
    return glm::vec3(static_cast<float>(value));
}
glm::vec2 VectorExtensions::ToVector2(float value) {
    return glm::vec2(value);
}
glm::vec2 VectorExtensions::ToVector2(int value) {
    return glm::vec2(static_cast<float>(value));
}
glm::vec2 VectorExtensions::ToVector2Int(int value) {
    return glm::vec2(static_cast<float>(value));
}

}  // namespace QuorVella::Extensions

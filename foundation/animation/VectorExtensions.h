#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace QuorVella::Extensions {

// Per-component arithmetic, random vectors from the engine's generator, and nearest / farthest
// picks among points.
class VectorExtensions {
public:
    static glm::vec3 Multiply(const glm::vec3& a, const glm::vec3& b);
    static glm::vec2 Multiply(const glm::vec2& a, const glm::vec2& b);
    static glm::vec3 Divide(const glm::vec3& a, const glm::vec3& b);
    static glm::vec2 Divide(const glm::vec2& a, const glm::vec2& b);

    // Each component uniform in [-r, r] of its own range (both ends included), drawn x, y, z.
    static glm::vec2 GetRandomVector2(float range);
    static glm::vec2 GetRandomVector2(float rangeX, float rangeY);
    static glm::vec2 GetRandomVector2(const glm::vec2& range);
    static glm::vec3 GetRandomVector3(float range);
    static glm::vec3 GetRandomVector3(float rangeX, float rangeY, float rangeZ);
    static glm::vec3 GetRandomVector3(const glm::vec3& range);

    // The vector nearest to target; of equal distances the earliest wins.
    // An empty list gives (0, 0, 0).
    static glm::vec3 GetClosest(const std::vector<glm::vec3>& vectors, const glm::vec3& target);
    // The vector farthest from target; of equal distances the earliest wins, and when every element
    // sits on target the first is returned. An empty list gives (0, 0, 0).
    static glm::vec3 GetFarthest(const std::vector<glm::vec3>& vectors, const glm::vec3& target);

    static glm::vec3 ToVector3(float value);
    static glm::vec3 ToVector3(int value);
    static glm::vec3 ToVector3Int(int value);
    static glm::vec2 ToVector2(float value);
    static glm::vec2 ToVector2(int value);
    static glm::vec2 ToVector2Int(int value);
};

}  // namespace QuorVella::Extensions

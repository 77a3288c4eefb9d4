#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine::detail {

// One walkable rectangle in world space.
struct WalkableRect {
    float   minX = 0;
    float   minZ = 0;
    float   maxX = 0;
    float   maxZ = 0;
    float   height = 0;
    int32_t areaBit = 1;  // 1 << area

    bool Contains(const glm::vec2& point, float slack) const {
        return point.x >= minX - slack && point.x <= maxX + slack && point.y >= minZ - slack &&
               point.y <= maxZ + slack;
    }
};

// The baked floor of every enabled surface, and the route planner over it. A route that lies wholly
// on the floor is a straight line; otherwise it bends at the floor's inner corners, which a
// visibility graph with A* search finds. The graph of a mask is built on first use and dropped when
// the floor changes.
class NavMeshWorld {
public:
    // Adds one surface's rectangles; the handle removes them again.
    static int  Add(std::vector<WalkableRect> rects);
    static void Remove(int handle);
    static bool Empty();
    // Counts changes to the floor, so an agent can tell when to look again.
    static uint64_t Version();

    static bool Sample(const glm::vec3& source, float maxDistance, int32_t areaMask, glm::vec3& found,
                       int32_t& areaBit);
    // The floor height at a point (of the first rectangle holding it, else the nearest one).
    static float HeightAt(const glm::vec2& point, int32_t areaMask);
    // Corners from `from` to `to` (both on the floor), both ends included.
    static bool FindPath(const glm::vec3& from, const glm::vec3& to, int32_t areaMask,
                         std::vector<glm::vec3>& corners);
    static bool SegmentOnFloor(const glm::vec2& a, const glm::vec2& b, int32_t areaMask);

    struct Graph;

private:
    static Graph& GraphFor(int32_t areaMask);
    static bool   SegmentOnFloor(const glm::vec2& a, const glm::vec2& b,
                                 const std::vector<WalkableRect>& rects);
};

}  // namespace Engine::detail

#include "platform/engine/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using Engine::detail::ShapeKind;
using Engine::detail::ShapeMath;
using Engine::detail::WorldShape;

namespace {

WorldShape Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    WorldShape box;
    box.kind = ShapeKind::Box;
    box.center = center;
    box.halfExtents = halfExtents;
    box.rotation = rotation;
    return box;
}

float PointBoxDistanceSq(const WorldShape& box, const glm::vec3& point) {
    const glm::vec3 local = glm::conjugate(box.rotation) * (point - box.center);
    const glm::vec3 outside = glm::max(glm::abs(local) - box.halfExtents, glm::vec3(0));
    return glm::dot(outside, outside);
}

// The search the closed form replaced: the distance is convex along the segment, so a ternary
// search over it converges on the nearest approach, rotating every probe into the box's frame.
float SearchedSegmentBoxDistanceSq(const WorldShape& box, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 direction = b - a;
    float           lo = 0;
    float           hi = 1;
    for (int i = 0; i < 48; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f;
        const float m2 = hi - (hi - lo) / 3.0f;
        if (PointBoxDistanceSq(box, a + direction * m1) <= PointBoxDistanceSq(box, a + direction * m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    const float middle = PointBoxDistanceSq(box, a + direction * ((lo + hi) * 0.5f));
    return std::min({middle, PointBoxDistanceSq(box, a), PointBoxDistanceSq(box, b)});
}

TEST(SegmentBoxDistanceTest, KnownPlacements) {
    const WorldShape box = Box({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0));
    struct Case {
        const char* name;
        glm::vec3   a;
        glm::vec3   b;
        float       distanceSq;
    };
    const Case cases[] = {
        {"through the box", {-3, 0, 0}, {3, 0, 0}, 0.0f},
        {"inside", {0.2f, 0.1f, 0}, {-0.3f, 0, 0.5f}, 0.0f},
        {"parallel to a face", {-3, 2, 0}, {3, 2, 0}, 1.0f},
        {"passing an edge", {2, 3, 0}, {3, 2, 0}, 4.5f},  // nearest at (2.5, 2.5), corner (1, 1)
        {"pointing away", {2, 0, 0}, {5, 0, 0}, 1.0f},
        {"a point", {0, 0, 4}, {0, 0, 4}, 9.0f},
        {"crossing a corner's reach", {3, -1, 3}, {-1, 3, 3}, 4.0f + 0.0f},
        {"touching a face", {1, -2, 0}, {1, 2, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ShapeMath::SegmentBoxDistanceSq(box, c.a, c.b), c.distanceSq, 1e-5f);
        EXPECT_NEAR(ShapeMath::SegmentBoxDistanceSq(box, c.b, c.a), c.distanceSq, 1e-5f);
    }
}

// Random boxes turned every way and segments of every length near and far: the closed form gives
// what the search gives, within the float noise of the two.
TEST(SegmentBoxDistanceTest, MatchesTheSearchOnRandomCases) {
    std::mt19937                          random(84);
    std::uniform_real_distribution<float> place(-4.0f, 4.0f);
    std::uniform_real_distribution<float> size(0.05f, 3.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int                                   touching = 0;
    for (int i = 0; i < 20000; ++i) {
        const glm::quat turn =
            glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)));
        const WorldShape box = Box({place(random), place(random), place(random)},
                                   {size(random), size(random), size(random)}, turn);
        glm::vec3        a(place(random), place(random), place(random));
        glm::vec3        b(place(random), place(random), place(random));
        if (i % 10 == 0) {
            b = a + 1e-3f * (b - a);  // a very short segment
        }
        if (i % 10 == 1) {
            b.y = a.y;  // parallel to the world's floor, often to a face too
            b.z = a.z;
        }
        const float expected = SearchedSegmentBoxDistanceSq(box, a, b);
        const float closed = ShapeMath::SegmentBoxDistanceSq(box, a, b);
        ASSERT_NEAR(closed, expected, 1e-4f + 1e-4f * expected) << "case " << i;
        ASSERT_GE(closed, 0.0f);
        touching += expected == 0.0f ? 1 : 0;
    }
    // Both meeting and missing cases were drawn.
    EXPECT_GT(touching, 1000);
    EXPECT_LT(touching, 19000);
}

}  // namespace

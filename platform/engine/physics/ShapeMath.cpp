/*
 * Answers geometric questions about spheres, oriented boxes and capsules in world space: bounds,
 * nearest points, overlap and ray entry. Two ideas carry most of it. Box work is done in the box's
 * own frame, where the faces line up with the axes, and results are turned back to world space
 * when needed. Spheres and capsules are treated as a point or a segment grown by a radius, so
 * their tests come down to distances between cores. Distances are compared squared, and no state
 * is kept between calls.
 */
#include "platform/engine/physics/ShapeMath.h"

#include "platform/engine/physics/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace Engine::detail {
namespace {

float LengthSq(const glm::vec3& v) {
    return glm::dot(v, v);
}

// The conjugate undoes the rotation just because the quaternion has unit length, which box shapes
// must therefore keep.
glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& point) {
    return glm::conjugate(box.rotation) * (point - box.center);
}

// Clamping leaves a coordinate within its half extent alone and pulls the others to the nearest
// face.
glm::vec3 ClosestPointOnBox(const WorldShape& box, const glm::vec3& point) {
    const glm::vec3 local = glm::clamp(ToBoxLocal(box, point), -box.halfExtents, box.halfExtents);
    return box.center + box.rotation * local;
}

float PointBoxDistanceSq(const WorldShape& box, const glm::vec3& point) {
    const glm::vec3 local = ToBoxLocal(box, point);
    // Axes within the box contribute zero: half extents (1, 1, 1) and local point (3, 2, 0) leave
    // (2, 1, 0), so the squared distance is 5.
    const glm::vec3 outside = glm::max(glm::abs(local) - box.halfExtents, glm::vec3(0));
    return LengthSq(outside);
}

// Squared distance from a point given in the box's own frame to the box.
float LocalPointBoxDistanceSq(const glm::vec3& local, const glm::vec3& halfExtents) {
    const glm::vec3 outside = glm::max(glm::abs(local) - halfExtents, glm::vec3(0));
    return LengthSq(outside);
}

}  // namespace

// The segment is taken into the box's frame once. There the squared distance is a sum over the
// axes of how far the point lies outside the slab of each, which along the segment is a quadratic
// between the parameters where the point crosses a face plane (at most six of them). Each piece's
// minimum is found in closed form, and the smallest of them is the answer.
float ShapeMath::SegmentBoxDistanceSq(const WorldShape& box, const glm::vec3& a, const glm::vec3& b) {
    const glm::quat  inverse = glm::conjugate(box.rotation);
    const glm::vec3  start = inverse * (a - box.center);
    const glm::vec3  direction = inverse * (b - a);
    const glm::vec3& h = box.halfExtents;

    // Room for the two ends plus two faces on each of three axes, so the array cannot overflow.
    float cuts[8] = {0.0f, 1.0f};
    int   count = 2;
    for (int axis = 0; axis < 3; ++axis) {
        // The segment runs parallel to these faces and never crosses them; skipping also avoids
        // dividing by zero.
        if (direction[axis] == 0.0f) {
            continue;
        }
        for (const float face : {-h[axis], h[axis]}) {
            const float t = (face - start[axis]) / direction[axis];
            if (t > 0.0f && t < 1.0f) {
                cuts[count++] = t;
            }
        }
    }
    // Neighbouring cuts bound one piece each in the loop below, so they must be in ascending
    // order.
    std::sort(cuts, cuts + count);

    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i + 1 < count; ++i) {
        const float from = cuts[i];
        const float to = cuts[i + 1];
        // The ends of a piece may lie exactly on a face plane; the middle tells clearly which side
        // the piece is on.
        const float middle = 0.5f * (from + to);
        // On this piece each axis is either inside its slab or outside one face of it throughout.
        float quadratic = 0;  // the piece's distance is quadratic * t^2 + linear * t + constant
        float linear = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float at = start[axis] + direction[axis] * middle;
            if (at > h[axis] || at < -h[axis]) {
                const float offset = start[axis] - (at > h[axis] ? h[axis] : -h[axis]);
                quadratic += direction[axis] * direction[axis];
                linear += 2.0f * offset * direction[axis];
            }
        }
        // The parabola is lowest at -linear / (2 * quadratic), held within the piece; without a
        // quadratic part the distance is constant and either end will do. For half extents 1 and a
        // segment from (-3, 2, 0) to (3, 2, 0), the cuts are 0, 1/3, 2/3 and 1, and the middle
        // piece gives t = 1/3 and squared distance 1.
        const float t = quadratic > 0.0f ? std::clamp(-linear / (2.0f * quadratic), from, to) : from;
        // Measured at the point itself, which keeps the precision the expanded quadratic would lose.
        best = std::min(best, LocalPointBoxDistanceSq(start + direction * t, h));
    }
    return best;
}

namespace {

// Separating-axis test of two oriented boxes (the fifteen axes of the two frames and their
// cross products); a small epsilon keeps near-parallel edges from producing false separations.
bool BoxesOverlap(const WorldShape& first, const WorldShape& second) {
    const glm::mat3 axesA = glm::mat3_cast(first.rotation);
    const glm::mat3 axesB = glm::mat3_cast(second.rotation);
    const glm::vec3 a = first.halfExtents;
    const glm::vec3 b = second.halfExtents;
    float           rotation[3][3];
    float           absRotation[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotation[i][j] = glm::dot(axesA[i], axesB[j]);
            absRotation[i][j] = std::fabs(rotation[i][j]) + 1e-6f;
        }
    }
    const glm::vec3 offset = second.center - first.center;
    const float t[3] = {glm::dot(offset, axesA[0]), glm::dot(offset, axesA[1]), glm::dot(offset, axesA[2])};
    // Axes of the first box: its reach is one half extent, the second's is its extents projected
    // onto that axis. Aligned boxes of half extent 1 with centres 2.5 apart in x are separate, as
    // 2.5 exceeds about 2.
    for (int i = 0; i < 3; ++i) {
        const float ra = a[i];
        const float rb = b[0] * absRotation[i][0] + b[1] * absRotation[i][1] + b[2] * absRotation[i][2];
        if (std::fabs(t[i]) > ra + rb) {
            return false;
        }
    }
    // Axes of the second box. The offset is held in the first box's frame, so the rotation matrix
    // projects it.
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * absRotation[0][j] + a[1] * absRotation[1][j] + a[2] * absRotation[2][j];
        const float rb = b[j];
        const float projected = t[0] * rotation[0][j] + t[1] * rotation[1][j] + t[2] * rotation[2][j];
        if (std::fabs(projected) > ra + rb) {
            return false;
        }
    }
    // Edge against edge: the axis is the cross product of axis i of the first box and axis j of
    // the second. It is perpendicular to both, so just the two other axes of each box add to the
    // reaches.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int   j1 = (j + 1) % 3;
            const int   j2 = (j + 2) % 3;
            const float ra = a[i1] * absRotation[i2][j] + a[i2] * absRotation[i1][j];
            const float rb = b[j1] * absRotation[i][j2] + b[j2] * absRotation[i][j1];
            const float projected = t[i2] * rotation[i1][j] - t[i1] * rotation[i2][j];
            if (std::fabs(projected) > ra + rb) {
                return false;
            }
        }
    }
    // No candidate axis separates them, which for two convex boxes means they meet.
    return true;
}

// Solves t^2 + 2bt + c = 0, which holds for a unit direction. From (0, 0, -5) along +z towards a
// sphere of radius 1 at the origin, b is -5, c is 24, the discriminant is 1 and the distance 4.
bool RaySphere(const glm::vec3& center, float radius, const Ray& ray, float& distance) {
    const glm::vec3 m = ray.origin - center;
    const float     b = glm::dot(m, ray.direction);
    const float     c = glm::dot(m, m) - radius * radius;
    if (c < 0 || (c > 0 && b > 0)) {
        return false;  // starts inside, or outside and pointing away
    }
    const float discriminant = b * b - c;
    if (discriminant < 0) {
        return false;
    }
    // The smaller root is the entry. An origin on the surface facing outwards would make it
    // negative, so it is held at zero.
    distance = std::max(-b - std::sqrt(discriminant), 0.0f);
    return true;
}

// Slab method: the ray is inside the box between its latest entry and its earliest exit over the
// three axes. With half extents 1, origin (-3, 0, 0) and direction +x, entry is 2 and exit 4,
// giving distance 2 and normal (-1, 0, 0).
bool RayBox(const WorldShape& box, const Ray& ray, float& distance, glm::vec3& normal) {
    const glm::quat inverse = glm::conjugate(box.rotation);
    const glm::vec3 origin = inverse * (ray.origin - box.center);
    const glm::vec3 direction = inverse * ray.direction;
    const glm::vec3 h = box.halfExtents;
    // Strict comparisons: an origin exactly on a face does not count as inside and can still hit
    // at distance zero.
    if (std::fabs(origin.x) < h.x && std::fabs(origin.y) < h.y && std::fabs(origin.z) < h.z) {
        return false;
    }
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int   enterAxis = 0;
    float enterSign = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Nearly parallel to these faces: the ray either misses outright or this axis sets no
        // limit.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < -h[axis] || origin[axis] > h[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (-h[axis] - origin[axis]) / direction[axis];
        float t1 = (h[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            // The entered face looks back against the ray, hence the sign opposite to the
            // direction.
            enterSign = direction[axis] > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    if (leave < 0 || enter < 0) {
        return false;
    }
    distance = enter;
    glm::vec3 local(0);
    local[enterAxis] = enterSign;
    normal = box.rotation * local;
    return true;
}

bool RayCapsule(const WorldShape& capsule, const Ray& ray, float& distance) {
    const float radiusSq = capsule.radius * capsule.radius;
    // Must come before the part tests: an origin inside the side cylinder can be outside both end
    // spheres and would otherwise report hitting one from within.
    if (LengthSq(ray.origin - ShapeMath::ClosestPointOnSegment(capsule.a, capsule.b, ray.origin)) <
        radiusSq) {
        return false;
    }
    // The capsule is the union of its two end spheres and its side cylinder; the ray enters the
    // union where it enters the first of them.
    float best = std::numeric_limits<float>::infinity();
    float candidate = 0;
    if (RaySphere(capsule.a, capsule.radius, ray, candidate)) {
        best = std::min(best, candidate);
    }
    if (RaySphere(capsule.b, capsule.radius, ray, candidate)) {
        best = std::min(best, candidate);
    }
    const glm::vec3 d = capsule.b - capsule.a;
    const glm::vec3 m = ray.origin - capsule.a;
    const glm::vec3 n = ray.direction;
    const float     dd = glm::dot(d, d);
    const float     md = glm::dot(m, d);
    const float     nd = glm::dot(n, d);
    // This is dd times the squared length of the direction's part across the axis. Near zero the
    // ray runs along the axis, so it can enter just through an end sphere, and the division below
    // must be skipped.
    const float     a = dd - nd * nd;
    if (dd > 1e-12f && std::fabs(a) > 1e-12f) {
        const float b = dd * glm::dot(m, n) - nd * md;
        const float c = dd * (glm::dot(m, m) - radiusSq) - md * md;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            // Position along the axis scaled by dd, so the core segment spans 0 to dd. Outside
            // that range the endless cylinder was hit beyond the capsule's side, and the end
            // spheres decide.
            const float along = md + t * nd;
            if (t >= 0 && along >= 0 && along <= dd) {
                best = std::min(best, t);
            }
        }
    }
    if (!std::isfinite(best)) {
        return false;
    }
    distance = best;
    return true;
}

}  // namespace

// Both segment ends sit on the centre, so the shape also reads as a capsule of zero length.
WorldShape ShapeMath::Sphere(const glm::vec3& center, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = center;
    shape.a = center;
    shape.b = center;
    shape.radius = radius;
    return shape;
}

Bounds ShapeMath::BoundsOf(const WorldShape& shape) {
    Bounds bounds;
    switch (shape.kind) {
    case ShapeKind::Sphere:
        bounds.center = shape.center;
        bounds.extents = glm::vec3(shape.radius);
        break;
    case ShapeKind::Box: {
        const glm::mat3 axes = glm::mat3_cast(shape.rotation);
        bounds.center = shape.center;
        // Each world extent sums what the three box axes reach in that direction: half extents 1
        // turned 45 degrees about z give about 1.414 in x and y, and 1 in z.
        bounds.extents = glm::abs(axes[0]) * shape.halfExtents.x + glm::abs(axes[1]) * shape.halfExtents.y +
                         glm::abs(axes[2]) * shape.halfExtents.z;
        break;
    }
    case ShapeKind::Capsule:
        bounds.SetMinMax(glm::min(shape.a, shape.b) - glm::vec3(shape.radius),
                         glm::max(shape.a, shape.b) + glm::vec3(shape.radius));
        break;
    }
    return bounds;
}

glm::vec3 ShapeMath::ClosestPoint(const WorldShape& shape, const glm::vec3& point) {
    if (shape.kind == ShapeKind::Box) {
        return ClosestPointOnBox(shape, point);
    }
    const glm::vec3 core =
        shape.kind == ShapeKind::Sphere ? shape.center : ClosestPointOnSegment(shape.a, shape.b, point);
    const glm::vec3 offset = point - core;
    const float     lengthSq = LengthSq(offset);
    // Also catches a point lying on the core itself, so the division below never meets a zero
    // length.
    if (lengthSq <= shape.radius * shape.radius) {
        return point;
    }
    return core + offset * (shape.radius / std::sqrt(lengthSq));
}

bool ShapeMath::Overlap(const WorldShape& first, const WorldShape& second) {
    const WorldShape* x = &first;
    const WorldShape* y = &second;
    // Order the pair as sphere < box < capsule so each combination has one case below.
    if (static_cast<int>(x->kind) > static_cast<int>(y->kind)) {
        std::swap(x, y);
    }
    // Used where both shapes have a radius: they meet when their cores are no farther apart than
    // this sum. Pairs with a box use the other shape's radius alone.
    const float reach = x->radius + y->radius;
    switch (x->kind) {
    case ShapeKind::Sphere:
        switch (y->kind) {
        case ShapeKind::Sphere:
            return LengthSq(x->center - y->center) <= reach * reach;
        case ShapeKind::Box:
            return PointBoxDistanceSq(*y, x->center) <= x->radius * x->radius;
        case ShapeKind::Capsule:
            return LengthSq(x->center - ClosestPointOnSegment(y->a, y->b, x->center)) <= reach * reach;
        }
        break;
    case ShapeKind::Box:
        if (y->kind == ShapeKind::Box) {
            return BoxesOverlap(*x, *y);
        }
        return SegmentBoxDistanceSq(*x, y->a, y->b) <= y->radius * y->radius;
    case ShapeKind::Capsule:
        return SegmentSegmentDistanceSq(x->a, x->b, y->a, y->b) <= reach * reach;
    }
    return false;
}

// Read the outputs only after true: distance is left alone on a miss, but a box beyond maxDistance
// has already written normal.
bool ShapeMath::Raycast(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance,
                        glm::vec3& normal) {
    float hit = 0;
    bool  found = false;
    switch (shape.kind) {
    case ShapeKind::Sphere:
        found = RaySphere(shape.center, shape.radius, ray, hit);
        break;
    case ShapeKind::Box:
        found = RayBox(shape, ray, hit, normal);
        break;
    case ShapeKind::Capsule:
        found = RayCapsule(shape, ray, hit);
        break;
    }
    if (!found || hit > maxDistance) {
        return false;
    }
    distance = hit;
    if (shape.kind != ShapeKind::Box) {
        const glm::vec3 point = ray.GetPoint(hit);
        const glm::vec3 core =
            shape.kind == ShapeKind::Sphere ? shape.center : ClosestPointOnSegment(shape.a, shape.b, point);
        const glm::vec3 outward = point - core;
        // A hit on the core itself, as a zero radius can give, has no outward direction, so the
        // normal faces back along the ray.
        normal = LengthSq(outward) > 0 ? glm::normalize(outward) : -ray.direction;
    }
    return true;
}

glm::vec3 ShapeMath::ClosestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& point) {
    const glm::vec3 ab = b - a;
    const float     lengthSq = LengthSq(ab);
    if (lengthSq <= 1e-12f) {
        return a;
    }
    // The projection as a fraction, 0 at a and 1 at b: for (0, 0, 0) to (4, 0, 0), point (1, 2, 0)
    // gives 0.25, hence (1, 0, 0).
    const float t = std::clamp(glm::dot(point - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Finds the fractions s and t of the nearest points on the two segments, then measures between
// them. Segments shorter than the tolerance are treated as points, which keeps a and e from being
// divided by when near zero.
float ShapeMath::SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                          const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float     a = LengthSq(d1);
    const float     e = LengthSq(d2);
    const float     f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float           s = 0;
    float           t = 0;
    if (a <= kTiny && e <= kTiny) {
        return LengthSq(r);
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // Near-parallel segments have no single nearest pair, so s starts at 0 and t follows
            // from it.
            s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is pinned to that end, and s must be found again for
            // the end point or the pair would not be the nearest.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return LengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

}  // namespace Engine::detail

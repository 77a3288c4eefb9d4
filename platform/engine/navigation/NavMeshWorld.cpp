/*
 * Keeps the baked floor as layers of axis-aligned rectangles and answers sampling, height,
 * straight-line and route queries on it. Adding or removing a layer flattens the layers into one
 * list, drops the cached route graphs and raises the version. Route queries fetch the graph of
 * their area mask, try the straight line first and search the graph's corners only when that
 * fails. Planning is done in x and z alone; heights are put back on the finished corners. The
 * state, scratch buffer included, is one static object used without locking, so calls must not
 * overlap.
 */
#include "platform/engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <utility>

#include <glm/geometric.hpp>

namespace Engine::detail {
namespace {

// Segments along a rectangle's edge, or from one touching rectangle into the next, count as on the
// floor: rectangles are widened by this much for the coverage test.
constexpr float kEdgeSlack = 1e-4f;
// How far from a candidate corner the four quadrants around it are probed.
constexpr float kProbe = 1e-3f;

// One bake of one surface; the handle is what Remove matches on.
struct Layer {
    int                       handle = 0;
    std::vector<WalkableRect> rects;
};

bool OnFloor(const std::vector<WalkableRect>& rects, const glm::vec2& point, float slack) {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const WalkableRect& rect) { return rect.Contains(point, slack); });
}

// Clips the segment a + t (b - a), t in [0, 1], to one axis' slab; false when nothing is left.
bool ClipAxis(float origin, float delta, float lo, float hi, float& t0, float& t1) {
    // The segment runs parallel to this slab, so dividing would blow up: it is either inside for
    // its whole length or outside altogether.
    if (std::fabs(delta) < 1e-12f) {
        return origin >= lo && origin <= hi;
    }
    float enter = (lo - origin) / delta;
    float leave = (hi - origin) / delta;
    if (enter > leave) {
        std::swap(enter, leave);
    }
    // t0 and t1 only ever narrow, so calling this for x and then z with the same pair leaves the
    // stretch inside both slabs.
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    return t0 <= t1;
}

}  // namespace

// The route graph of one area mask: that mask's rectangles, the corners routes may bend at, and
// which pairs of corners see each other (worked out when first asked).
struct NavMeshWorld::Graph {
    std::vector<WalkableRect> rects;
    std::vector<glm::vec2>    nodes;
    std::vector<int8_t>       visibility;  // nodes x nodes: -1 not yet known, 0 blocked, 1 clear

    // Sight is symmetric, so each answer is stored for both orders and a pair is tested against
    // the floor once in the life of the graph.
    bool Visible(size_t i, size_t j) {
        int8_t& known = visibility[i * nodes.size() + j];
        if (known < 0) {
            known = NavMeshWorld::SegmentOnFloor(nodes[i], nodes[j], rects) ? 1 : 0;
            visibility[j * nodes.size() + i] = known;
        }
        return known == 1;
    }
};

namespace {

struct WorldData {
    std::vector<Layer>                                      layers;  // in the order surfaces were baked
    std::vector<WalkableRect>                               all;
    std::map<int32_t, std::unique_ptr<NavMeshWorld::Graph>> graphs;     // looked up by mask, never walked
    std::vector<std::pair<float, float>>                    intervals;  // scratch for the coverage test
    int                                                     nextHandle = 1;
    uint64_t                                                version = 0;
};

WorldData& Data() {
    static WorldData data;
    return data;
}

// Must run after every change to the layers: the flat list and the graphs are derived from them,
// and the version tells agents that earlier routes may be stale. Clearing the graphs also ends the
// life of references handed out by GraphFor.
void Rebuild(WorldData& data) {
    data.all.clear();
    for (const Layer& layer : data.layers) {
        data.all.insert(data.all.end(), layer.rects.begin(), layer.rects.end());
    }
    data.graphs.clear();
    ++data.version;
}

// The corners a shortest route can bend at: points of the floor's outline where three of the four
// quadrants around are floor (inner corners), or where two rectangles meet only at a corner.
std::vector<glm::vec2> RouteCorners(const std::vector<WalkableRect>& rects) {
    std::vector<glm::vec2> candidates;
    for (const WalkableRect& rect : rects) {
        candidates.emplace_back(rect.minX, rect.minZ);
        candidates.emplace_back(rect.maxX, rect.minZ);
        candidates.emplace_back(rect.minX, rect.maxZ);
        candidates.emplace_back(rect.maxX, rect.maxZ);
    }
    // Inner corners of a union also arise where one rectangle's edge crosses another's.
    for (const WalkableRect& across : rects) {
        for (const WalkableRect& upright : rects) {
            // Take one rectangle over x 0 to 4, z 0 to 2 and another over x 0 to 2, z 0 to 4.
            // Their inner corner (2, 2) is a corner of neither; it is found here as the first
            // one's maxZ crossing the second one's maxX.
            for (const float z : {across.minZ, across.maxZ}) {
                for (const float x : {upright.minX, upright.maxX}) {
                    if (x > across.minX && x < across.maxX && z > upright.minZ && z < upright.maxZ) {
                        candidates.emplace_back(x, z);
                    }
                }
            }
        }
    }
    // Sorting puts equal points side by side, as std::unique needs, and gives the nodes a fixed
    // order, on which the tie-breaking in FindPath rests.
    std::sort(candidates.begin(), candidates.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<glm::vec2> corners;
    for (const glm::vec2& point : candidates) {
        // The probes go round the point in order, so 0 and 2 are diagonal opposites. At (2, 2) in
        // the L shape above only quadrant 0 is off the floor, which gives 3 and keeps the point.
        // An outer corner gives 1 and a point along a straight edge gives two neighbouring
        // quadrants; neither can bend a shortest route.
        const bool quadrant[4] = {
            OnFloor(rects, point + glm::vec2(kProbe, kProbe), 0),
            OnFloor(rects, point + glm::vec2(-kProbe, kProbe), 0),
            OnFloor(rects, point + glm::vec2(-kProbe, -kProbe), 0),
            OnFloor(rects, point + glm::vec2(kProbe, -kProbe), 0),
        };
        const int floorCount = quadrant[0] + quadrant[1] + quadrant[2] + quadrant[3];
        if (floorCount == 3 || (floorCount == 2 && quadrant[0] == quadrant[2])) {
            corners.push_back(point);
        }
    }
    return corners;
}

}  // namespace

int NavMeshWorld::Add(std::vector<WalkableRect> rects) {
    WorldData& data = Data();
    // Handles start at 1 and are not reused, so 0 is free to mean no layer.
    const int  handle = data.nextHandle++;
    data.layers.push_back({handle, std::move(rects)});
    Rebuild(data);
    return handle;
}

void NavMeshWorld::Remove(int handle) {
    WorldData& data = Data();
    const auto before = data.layers.size();
    std::erase_if(data.layers, [handle](const Layer& layer) { return layer.handle == handle; });
    // An unknown handle removes nothing, and then the graphs and the version are left as they are.
    if (data.layers.size() != before) {
        Rebuild(data);
    }
}

bool NavMeshWorld::Empty() {
    return Data().all.empty();
}

uint64_t NavMeshWorld::Version() {
    return Data().version;
}

// Builds the mask's graph on first use. The returned reference holds only until the next Add, or a
// Remove that takes a layer away.
NavMeshWorld::Graph& NavMeshWorld::GraphFor(int32_t areaMask) {
    WorldData& data = Data();
    auto&      slot = data.graphs[areaMask];
    if (!slot) {
        slot = std::make_unique<Graph>();
        for (const WalkableRect& rect : data.all) {
            if ((rect.areaBit & areaMask) != 0) {
                slot->rects.push_back(rect);
            }
        }
        slot->nodes = RouteCorners(slot->rects);
        // Every pair starts as unknown, so only the memory, the square of the node count in bytes,
        // is paid up front; sight tests wait until a search asks.
        slot->visibility.assign(slot->nodes.size() * slot->nodes.size(), -1);
    }
    return *slot;
}

// Clamps the source into each matching rectangle and keeps the nearest result in three dimensions,
// so height counts towards the distance. From (5, 3, 0) to a floor at height 0 ending at x = 4 the
// squared distance is 1 + 9 = 10: a maxDistance of 3.2 accepts it, 3 does not. The outputs may be
// written even when the result is false, so use them only on true.
bool NavMeshWorld::Sample(const glm::vec3& source, float maxDistance, int32_t areaMask, glm::vec3& found,
                          int32_t& areaBit) {
    float bestSq = std::numeric_limits<float>::infinity();
    for (const WalkableRect& rect : Data().all) {
        if ((rect.areaBit & areaMask) == 0) {
            continue;
        }
        const glm::vec3 point(std::clamp(source.x, rect.minX, rect.maxX), rect.height,
                              std::clamp(source.z, rect.minZ, rect.maxZ));
        const glm::vec3 offset = point - source;
        const float     distanceSq = glm::dot(offset, offset);
        // The strict comparison lets the earlier baked rectangle win a tie.
        if (distanceSq < bestSq) {
            bestSq = distanceSq;
            found = point;
            areaBit = rect.areaBit;
        }
    }
    // The finite check covers the case of no matching rectangle, where an infinite maxDistance
    // would otherwise pass.
    return std::isfinite(bestSq) && bestSq <= maxDistance * maxDistance;
}

// Only x and z are given, so where floors overlap at different heights the earliest baked one
// answers. With no rectangle for the mask the result is 0.
float NavMeshWorld::HeightAt(const glm::vec2& point, int32_t areaMask) {
    float nearestSq = std::numeric_limits<float>::infinity();
    float height = 0;
    for (const WalkableRect& rect : Data().all) {
        if ((rect.areaBit & areaMask) == 0) {
            continue;
        }
        if (rect.Contains(point, kEdgeSlack)) {
            return rect.height;
        }
        const glm::vec2 closest(std::clamp(point.x, rect.minX, rect.maxX),
                                std::clamp(point.y, rect.minZ, rect.maxZ));
        const float     distanceSq = glm::dot(closest - point, closest - point);
        if (distanceSq < nearestSq) {
            nearestSq = distanceSq;
            height = rect.height;
        }
    }
    return height;
}

bool NavMeshWorld::SegmentOnFloor(const glm::vec2& a, const glm::vec2& b, int32_t areaMask) {
    return SegmentOnFloor(a, b, GraphFor(areaMask).rects);
}

bool NavMeshWorld::SegmentOnFloor(const glm::vec2& a, const glm::vec2& b,
                                  const std::vector<WalkableRect>& rects) {
    const glm::vec2 delta = b - a;
    // Shorter than 1e-7, the segment is treated as a single point.
    if (glm::dot(delta, delta) < 1e-14f) {
        return OnFloor(rects, a, kEdgeSlack);
    }
    // The segment is on the floor when the stretches of it inside each rectangle cover it whole.
    auto&           intervals = Data().intervals;
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    intervals.clear();
    for (const WalkableRect& rect : rects) {
        // Cheap rejection of rectangles whose widened box misses the box around the segment.
        if (rect.maxX + kEdgeSlack < lo.x || rect.minX - kEdgeSlack > hi.x || rect.maxZ + kEdgeSlack < lo.y ||
            rect.minZ - kEdgeSlack > hi.y) {
            continue;
        }
        float t0 = 0;
        float t1 = 1;
        // The slack makes rectangles that merely touch overlap slightly, so rounding cannot open a
        // gap at their shared edge.
        if (ClipAxis(a.x, delta.x, rect.minX - kEdgeSlack, rect.maxX + kEdgeSlack, t0, t1) &&
            ClipAxis(a.y, delta.y, rect.minZ - kEdgeSlack, rect.maxZ + kEdgeSlack, t0, t1)) {
            intervals.emplace_back(t0, t1);
        }
    }
    std::sort(intervals.begin(), intervals.end());
    float covered = 0;
    for (const auto& [start, end] : intervals) {
        // Sorted by start, the stretches need one sweep: a start beyond what is covered so far
        // leaves a hole nothing later can fill. Along x from 0 to 10, floors 0 to 4 and 4 to 10
        // give stretches ending at 0.40001 and starting at 0.39999, which join; a second floor
        // starting at 5 begins at 0.49999 and fails.
        if (start > covered + 1e-6f) {
            return false;
        }
        // A stretch may end inside an earlier, longer one, so coverage must not move back.
        covered = std::max(covered, end);
        if (covered >= 1 - 1e-6f) {
            return true;
        }
    }
    return covered >= 1 - 1e-6f;
}

// Clears the output first, so a failed search leaves it empty. On success it holds at least the
// two ends, with the caller's own heights.
bool NavMeshWorld::FindPath(const glm::vec3& from, const glm::vec3& to, int32_t areaMask,
                            std::vector<glm::vec3>& corners) {
    corners.clear();
    Graph&          graph = GraphFor(areaMask);
    const glm::vec2 start(from.x, from.z);
    const glm::vec2 goal(to.x, to.z);
    if (SegmentOnFloor(start, goal, graph.rects)) {
        corners.push_back(from);
        corners.push_back(to);
        return true;
    }
    // A* over the route corners plus the two ends (indices n and n + 1).
    const size_t n = graph.nodes.size();
    const size_t startIndex = n;
    const size_t goalIndex = n + 1;
    auto point = [&](size_t i) { return i == startIndex ? start : (i == goalIndex ? goal : graph.nodes[i]); };
    // Pairs of graph nodes use the cached answers; pairs with an end of this query are tested
    // afresh, since the ends differ from call to call.
    auto visible = [&](size_t i, size_t j) {
        if (i < n && j < n) {
            return graph.Visible(i, j);
        }
        return SegmentOnFloor(point(i), point(j), graph.rects);
    };
    std::vector<float>  cost(n + 2, std::numeric_limits<float>::infinity());
    std::vector<size_t> previous(n + 2, SIZE_MAX);
    std::vector<bool>   done(n + 2, false);
    using Open = std::pair<float, size_t>;  // estimate, node; ties go to the lower index
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    cost[startIndex] = 0;
    open.emplace(glm::distance(start, goal), startIndex);
    while (!open.empty()) {
        const size_t current = open.top().second;
        open.pop();
        // A node is queued again whenever a cheaper way to it turns up, so older entries surface
        // later and are dropped here.
        if (done[current]) {
            continue;
        }
        done[current] = true;
        // The straight-line estimate never exceeds the real remaining length, so once the goal
        // leaves the queue its route cannot be shortened.
        if (current == goalIndex) {
            break;
        }
        for (size_t next = 0; next < n + 2; ++next) {
            if (done[next] || next == startIndex || !visible(current, next)) {
                continue;
            }
            const float reached = cost[current] + glm::distance(point(current), point(next));
            if (reached < cost[next]) {
                cost[next] = reached;
                previous[next] = current;
                // On the L-shaped floor, going from (4, 2) to (2, 4), the start enters with
                // estimate 2.83. The corner (2, 2) is reached at cost 2 with 2 still to go, so it
                // enters with 4, the length of the final route.
                open.emplace(reached + glm::distance(point(next), goal), next);
            }
        }
    }
    if (!done[goalIndex]) {
        return false;
    }
    std::vector<size_t> route;
    // Follows the links back from the goal. The start is never given a predecessor, so its
    // SIZE_MAX ends the walk, and the list then has to be reversed.
    for (size_t at = goalIndex; at != SIZE_MAX; at = previous[at]) {
        route.push_back(at);
    }
    std::reverse(route.begin(), route.end());
    for (const size_t at : route) {
        if (at == startIndex) {
            corners.push_back(from);
        } else if (at == goalIndex) {
            corners.push_back(to);
        } else {
            const glm::vec2 corner = graph.nodes[at];
            corners.emplace_back(corner.x, HeightAt(corner, areaMask), corner.y);
        }
    }
    return true;
}

}  // namespace Engine::detail

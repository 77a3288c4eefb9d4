#pragma once

#include "platform/tween/detail/TweenCore.h"

#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace Tweening::detail {

// How a tween turns its eased progress into a value.
enum class Plugin {
    Values,     // start + change * eased, per component (floats, vectors, colours)
    Euler,      // the same over Euler angles in degrees; the setter turns them into a rotation
    Rotation,   // spherical interpolation between two rotations (x, y, z, w in the vector)
    Jump,       // a move with arcs of `jumpPower` along +Y on the way
    Keyframes,  // offsets from the start value at evenly spaced keys (punches and shakes)
    Path,       // along a path through points, at constant speed
};

// A tween of one value through a getter and a setter. Values of every kind travel as a vec4
// (a float in x, a vector in xy or xyz, a colour in rgba, a rotation as x, y, z, w).
class TweenerCore final : public TweenCore {
public:
    TweenerCore() : TweenCore(CoreKind::Tweener) {}

    void ResetForReuse() override;

    static constexpr unsigned kAllComponents = 0xF;

    Plugin     plugin = Plugin::Values;
    unsigned   mask = kAllComponents;  // the components animated; the others are read live
    unsigned   held = kAllComponents;  // the components the setter takes (a vector's xyz)
    bool       snapping = false;       // animated components rounded to whole numbers
    RotateMode rotateMode = RotateMode::Fast;
    glm::vec4  endValue{0.0f};  // as given (relative tweens add the start to it)

    std::function<glm::vec4()>            getter;
    std::function<void(const glm::vec4&)> setter;

    // Jumps.
    float jumpPower = 0.0f;
    int   numJumps = 1;
    // Punches and shakes: offsets from the start value; the first and the last are zero.
    std::vector<glm::vec3> keyframes;
    // Paths: the points after the start, and the sampled polyline built at start-up.
    std::vector<glm::vec3> waypoints;
    PathType               pathType = PathType::Linear;
    int                    resolution = 10;
    // Look-at turns: the end rotation is found from the target's position at start-up.
    Engine::Transform* lookFrom = nullptr;
    bool               lookAt = false;
    glm::vec3          lookTowards{0.0f};
    glm::vec3          lookUp{0.0f, 1.0f, 0.0f};
    AxisConstraint     lookAxis = AxisConstraint::None;

protected:
    void Startup() override;
    void Apply(int64_t fromLoop, double fromPosition, int64_t toLoop, double toPosition,
               bool backwards) override;
    void ApplyStart() override;

private:
    void      Evaluate(int64_t loop, double position);
    glm::vec4 PathPoint(float progress) const;
    void      BuildPath();

    glm::vec4              _start{0.0f};
    glm::vec4              _change{0.0f};
    glm::vec4              _endRotation{0.0f};
    std::vector<glm::vec3> _samples;    // the path's polyline, from the start
    std::vector<float>     _distances;  // along the polyline to each sample
};

}  // namespace Tweening::detail

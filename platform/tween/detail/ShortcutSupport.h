#pragma once

#include "platform/tween/detail/TweenerCore.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class Object;
}  // namespace Engine

namespace Tweening::detail {

// A new tweener of `target` (which must not be null; `shortcut` names the caller in the error).
// The getter and setter the caller installs may hold the raw target: the tween only calls them
// while the target is alive.
TweenerCore* NewTargetTweener(const Engine::Object* target, const char* shortcut, float duration);

inline glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
inline glm::vec4 FromQuat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

}  // namespace Tweening::detail

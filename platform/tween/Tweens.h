#pragma once

#include "platform/engine/Color.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

#include <functional>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tweening {

// The library's entry points: tweens of any value, sequences, and operations on every tween.
class Tweens {
public:
    // A tween of a value from what `getter` gives when the tween first runs to `endValue`,
    // written through `setter` at every step.
    static Tweener To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      float duration);
    static Tweener To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                      const glm::vec2& endValue, float duration);
    static Tweener To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                      const glm::vec3& endValue, float duration);
    static Tweener To(std::function<Engine::Color()> getter, std::function<void(const Engine::Color&)> setter,
                      const Engine::Color& endValue, float duration);

    // A new, empty sequence. Fill it before it first runs, in the next tween phase (an empty one
    // completes there).
    static Tweening::Sequence Sequence();

    // Kills every tween whose target is `target`, and every sequence holding one; returns how many.
    template <class T>
    requires std::is_class_v<T>
    static int Kill(const T* target, bool complete = false) {
        return KillTarget(detail::TargetIdentity(target), complete);
    }
    // Kills every tween with this id (text or number), and every sequence holding one.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int KillAll(bool complete = false);
    // Whether a tween of `target` is playing.
    template <class T>
    requires std::is_class_v<T>
    static bool IsTweening(const T* target) { return IsTweeningTarget(detail::TargetIdentity(target)); }
    static int  TotalActiveTweens();
    static int  TotalPlayingTweens();
    // Drops every tween without any callback and without resuming awaiters.
    static void Clear();

    // How many tweens and sequences can live at once before the library grows its pools (and warns
    // once per growth). The engine's reset brings back the defaults, 200 and 50.
    static void SetTweensCapacity(int tweensCapacity, int sequencesCapacity);
    static int  TweensCapacity();
    static int  SequencesCapacity();

private:
    static int  KillTarget(const void* identity, bool complete);
    static bool IsTweeningTarget(const void* identity);
};

// Kills the tweens of `target`, as Tweens::Kill(target, complete) does.
template <class T>
requires std::is_class_v<T>
int DOKill(const T* target, bool complete = false) {
    return Tweens::Kill(target, complete);
}

}  // namespace Tweening

#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEnums.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace Tweening {

namespace detail {
class TweenCore;
struct HandleAccess;

// The identity a target is known by: an engine object by its Object part (so a component found
// through any of its types matches), anything else by its address.
template <class T>
const void* TargetIdentity(const T* target) {
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        return static_cast<const Engine::Object*>(target);
    } else if constexpr (std::is_polymorphic_v<T>) {
        const auto* object = dynamic_cast<const Engine::Object*>(target);
        return object != nullptr ? static_cast<const void*>(object) : static_cast<const void*>(target);
    } else {
        return target;
    }
}

template <class T>
const Engine::Object* TargetObject(const T* target) {
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        return target;
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const Engine::Object*>(target);
    } else {
        return nullptr;
    }
}
}  // namespace detail

using TweenCallback = std::function<void()>;

// A handle to a tween or sequence that the library owns. It is a small value: copy it, keep it in a
// field, compare it. The handle of a killed tween reads as none (false, equal to nullptr), and every
// call through it does nothing, even after the library reused the tween's storage for another.
class TweenHandle {
public:
    // Not killed (a finished tween with auto-kill off stays active).
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop, or all of them with the delay when `includeLoops` (infinite for endless loops).
    float Duration(bool includeLoops = true) const;

    // Stops the tween where it stands (or at its end, with its completion callbacks, when
    // `complete`); OnKill fires and awaiters resume. A tween nested in a sequence ends with it.
    void Kill(bool complete = false) const;
    // Sends the tween to its end, applying and firing everything between; no effect with endless loops.
    void Complete() const;
    // Back to the start (values shown again) and playing; `includeDelay` waits the delay again.
    void Restart(bool includeDelay = true) const;
    // Back to the start and paused.
    void Rewind(bool includeDelay = true) const;

    // Completes when the tween completes or is killed, whichever comes first; at once when it is
    // complete or gone already. Awaiters resume inline, inside the frame step or the Kill call.
    Engine::Task<void> AsyncWaitForCompletion() const;

    explicit    operator bool() const { return IsActive(); }
    friend bool operator==(const TweenHandle& handle, std::nullptr_t) { return !handle.IsActive(); }
    // The same tween (two handles of killed tweens are equal only if they were one tween).
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a._core == b._core && a._generation == b._generation;
    }

protected:
    TweenHandle() = default;
    explicit TweenHandle(detail::TweenCore* core);

    void DoSetEase(Ease ease) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int loops, LoopType loopType) const;
    void DoSetUpdate(bool unscaled) const;
    void DoSetRelative(bool relative) const;
    void DoSetAutoKill(bool autoKill) const;
    void DoSetId(std::string id) const;
    void DoSetId(int id) const;
    void DoSetTarget(const void* identity, const Engine::Object* object) const;
    void DoSetOnPlay(TweenCallback callback) const;
    void DoSetOnStart(TweenCallback callback) const;
    void DoSetOnUpdate(TweenCallback callback) const;
    void DoSetOnComplete(TweenCallback callback) const;
    void DoSetOnKill(TweenCallback callback) const;
    void DoPlay() const;
    void DoPause() const;

    // The live core, or nullptr for an empty handle or one whose tween went back to the pool.
    detail::TweenCore* Core() const;

private:
    friend struct detail::HandleAccess;
    detail::TweenCore* _core = nullptr;
    uint32_t           _generation = 0;
};

// The settings every kind of handle chains: each returns the handle itself, so a tween is set up in
// one expression, `DOMove(t, end, 1).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(done);`.
// Timing settings (delay, loops) are taken until the tween first runs or goes into a sequence.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    Self SetEase(Ease ease) const {
        DoSetEase(ease);
        return self();
    }
    Self SetDelay(float seconds) const {
        DoSetDelay(seconds);
        return self();
    }
    // `loops` -1 plays without end; 0 counts as 1.
    Self SetLoops(int loops, LoopType loopType = LoopType::Restart) const {
        DoSetLoops(loops, loopType);
        return self();
    }
    // True: steps with unscaled (real) time, so a time scale of 0 does not hold it.
    Self SetUpdate(bool isIndependentUpdate) const {
        DoSetUpdate(isIndependentUpdate);
        return self();
    }
    // The end value counts from the start value (end = start + given).
    Self SetRelative(bool isRelative = true) const {
        DoSetRelative(isRelative);
        return self();
    }
    // False keeps the tween once complete, for Restart and Rewind; kill it when done with it.
    Self SetAutoKill(bool autoKillOnCompletion = true) const {
        DoSetAutoKill(autoKillOnCompletion);
        return self();
    }
    Self SetId(std::string id) const {
        DoSetId(std::move(id));
        return self();
    }
    Self SetId(int id) const {
        DoSetId(id);
        return self();
    }
    // What Tweens::Kill(target) and DOKill find the tween by. An engine object target also ends the
    // tween, untouched, once the object is destroyed.
    template <class T>
    Self SetTarget(const T* target) const {
        DoSetTarget(detail::TargetIdentity(target), detail::TargetObject(target));
        return self();
    }
    // When the tween starts playing after its delay, and again each time it resumes from a pause.
    Self OnPlay(TweenCallback callback) const {
        DoSetOnPlay(std::move(callback));
        return self();
    }
    // Once, when the tween first starts playing after its delay (before OnPlay).
    Self OnStart(TweenCallback callback) const {
        DoSetOnStart(std::move(callback));
        return self();
    }
    // After every step that applied a value.
    Self OnUpdate(TweenCallback callback) const {
        DoSetOnUpdate(std::move(callback));
        return self();
    }
    // When the last loop ends (never for endless loops).
    Self OnComplete(TweenCallback callback) const {
        DoSetOnComplete(std::move(callback));
        return self();
    }
    // When the tween is killed, by a call, by auto-kill at its end or because its target died.
    Self OnKill(TweenCallback callback) const {
        DoSetOnKill(std::move(callback));
        return self();
    }
    Self Play() const {
        DoPlay();
        return self();
    }
    Self Pause() const {
        DoPause();
        return self();
    }

protected:
    TweenSettings() = default;
    explicit TweenSettings(const TweenHandle& handle) : TweenHandle(handle) {}
    explicit TweenSettings(detail::TweenCore* core) : TweenHandle(core) {}

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

// A handle to any tween or sequence.
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;
    Tween(std::nullptr_t) {}
    Tween(const TweenHandle& other) : TweenSettings<Tween>(other) {}
};

}  // namespace Tweening

#pragma once

#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEnums.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Object;
}  // namespace Engine

namespace Tweening::detail {

enum class CoreKind { Tweener, Sequence };

// The state of one tween or sequence. The manager owns every core for the life of the process and
// reuses it once the tween has been killed; a handle tells a reused core by its generation.
//
// A core's timeline is its delay followed by `loops` loops of `duration` seconds (loops -1: without
// end). `Goto` moves to a time on that timeline and applies it: the start values are read the first
// time it lands past the delay, and the callbacks of what it passed fire in order.
class TweenCore {
public:
    explicit TweenCore(CoreKind kind) : kind(kind) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    bool IsInfinite() const { return loops < 0; }
    // Delay plus every loop; infinite for endless loops.
    double FullDuration() const;
    // The outermost sequence holding this core, or the core itself.
    TweenCore* Root();
    // Timing settings (delay, loops, contents) are fixed once a core has run or been nested.
    bool TimingLocked() const { return parent != nullptr || hasRun; }

    // A root's frame step by `deltaSeconds` of its clock.
    void Update(double deltaSeconds);
    void Goto(double newTime);
    // Jumps to the end (finite loops only), applying what lies between and firing its callbacks.
    void Complete();
    // Ends a root tween, completing it first when asked; nested tweens end with their sequence.
    void Kill(bool complete);
    void Play();
    void Pause();
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);

    // Marks the core (and what it holds) killed: OnKill fires and awaiters resolve. No despawn.
    virtual void MarkKilled();
    // Marks the core (and what it holds) killed without any callback: world resets.
    virtual void MarkKilledSilently();
    // Puts the core back at the beginning of its timeline, showing the start values when it had
    // already shown others. No callbacks.
    void ResetToStart();
    void ResolveWaiters();
    // Whether this core or (for sequences) anything it holds has `identity` as target or id.
    virtual bool HasTarget(const void* identity) const { return target == identity; }
    virtual bool HasId(const std::string* textId, const int* intId) const;
    // Clears settings, callbacks and awaiters for the next use.
    virtual void ResetForReuse();

    const CoreKind kind;
    uint32_t       generation = 1;  // bumped when the core goes back to the pool
    bool           active = false;  // spawned and not killed

    // Settings.
    float    delay = 0.0f;
    float    duration = 0.0f;  // one loop
    int      loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease     ease = Ease::Unset;
    bool     unscaled = false;  // steps with unscaled time
    bool     autoKill = true;
    bool     relative = false;

    // Identity.
    std::string textId;
    int         intId = 0;
    bool        hasTextId = false;
    bool        hasIntId = false;
    const void* target = nullptr;  // identity used by kill-by-target; set through TweenManager::SetTarget
    bool        targetIsObject = false;
    uint32_t    targetSlot = 0;  // liveness of an engine object target
    uint32_t    targetGeneration = 0;
    // The object a shortcut's getter and setter hold, which SetTarget does not change.
    bool     hasOwner = false;
    uint32_t ownerSlot = 0;
    uint32_t ownerGeneration = 0;

    std::function<void()>                           onPlay;
    std::function<void()>                           onStart;
    std::function<void()>                           onUpdate;
    std::function<void()>                           onComplete;
    std::function<void()>                           onKill;
    std::vector<Engine::TaskCompletionSource<void>> waiters;

    // The manager's bookkeeping: the place in its root list (kNotRoot once killed or nested), the
    // order of spawning, and the list of cores filed under the same target (TargetIndex).
    static constexpr size_t kNotRoot = static_cast<size_t>(-1);
    size_t                  rootIndex = kNotRoot;
    uint64_t                spawnOrder = 0;
    const void*             filedTarget = nullptr;
    TweenCore*              nextOfTarget = nullptr;
    TweenCore*              previousOfTarget = nullptr;

    // State.
    TweenCore* parent = nullptr;  // the sequence holding this core
    bool       playing = true;    // not paused
    bool       complete = false;
    bool       startupDone = false;
    bool       startCalled = false;  // OnStart has fired
    bool       atStart = true;       // nothing shown yet since the last spawn, restart or rewind
    bool       hasRun = false;       // stepped at least once
    double     time = 0.0;           // position on the timeline, delay included

protected:
    // Reads the start values (tweens) when the core first lands past its delay.
    virtual void Startup() = 0;
    // Applies the timeline between two loop positions; a position of -1 stands for "before the
    // beginning of the loop".
    virtual void Apply(int64_t fromLoop, double fromPosition, int64_t toLoop, double toPosition,
                       bool backwards) = 0;
    // Shows the start of the timeline again.
    virtual void ApplyStart() = 0;
    // The loop and the position inside it for a time past the delay.
    void Position(double atTime, int64_t& loop, double& position) const;
    bool IsForwardLoop(int64_t loop) const { return loopType != LoopType::Yoyo || loop % 2 == 0; }
    bool TargetAlive() const;
    // Runs a callback guarded (an escaping exception is logged). The callback may replace itself.
    static void Fire(std::function<void()>& callback);
};

}  // namespace Tweening::detail

/*
 * Moves one tween or sequence along its timeline. Update and Complete both go through Goto, which
 * stores the clamped time, reads the start values once through Startup, hands the stretch to cover
 * to Apply and fires the callbacks. A callback can kill or restart the tween, so Goto checks its
 * state again before going on. Killing marks the core and queues it with the manager, which has
 * ResetForReuse wipe it before its next use.
 */
#include "platform/tween/detail/TweenCore.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/detail/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Tweening::detail {

double TweenCore::FullDuration() const {
    if (IsInfinite()) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

TweenCore* TweenCore::Root() {
    TweenCore* root = this;
    while (root->parent != nullptr) {
        root = root->parent;
    }
    return root;
}

bool TweenCore::TargetAlive() const {
    return (!targetIsObject || Engine::Object::IsAlive(targetSlot, targetGeneration)) &&
           (!hasOwner || Engine::Object::IsAlive(ownerSlot, ownerGeneration));
}

// A null argument means that kind of id is not asked for. The flags keep a core without a number
// id, whose intId is 0, from matching a search for 0.
bool TweenCore::HasId(const std::string* text, const int* number) const {
    return (text != nullptr && hasTextId && textId == *text) ||
           (number != nullptr && hasIntId && intId == *number);
}

void TweenCore::Fire(std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    // Moved out while it runs, so a callback that sets a new one on its own tween does not destroy
    // the function that is running; moving a function never allocates.
    std::function<void()> running = std::move(callback);
    // A moved-from std::function is in an unspecified state, so it is emptied here for the test
    // below to tell whether the callback set a replacement. While it is empty, a nested Fire of
    // the same callback does nothing.
    callback = nullptr;
    Engine::Runtime::Guard(running);
    if (!callback) {
        callback = std::move(running);
    }
}

// With delay 0.5 and three loops of 2 seconds, time 3.5 is 3 seconds past the delay: loop 1,
// position 1. Time 6.5 makes `whole` 3, which is held at loop 2, position 2, so the end shows the
// end of the last loop and not the start of a fourth.
void TweenCore::Position(double atTime, int64_t& loop, double& position) const {
    const double elapsed = std::max(0.0, atTime - delay);
    // Keeps the division below from dividing by zero; the last loop counts as reached at once.
    if (duration <= 0.0f) {
        loop = IsInfinite() ? 0 : loops - 1;
        position = 0.0;
        return;
    }
    const auto whole = static_cast<int64_t>(std::floor(elapsed / duration));
    if (!IsInfinite() && whole >= loops) {
        loop = loops - 1;
        position = duration;
        return;
    }
    loop = whole;
    position = elapsed - static_cast<double>(whole) * duration;
}

void TweenCore::Update(double deltaSeconds) {
    if (!active || !playing || complete) {
        return;
    }
    hasRun = true;
    Goto(time + deltaSeconds);
}

void TweenCore::Goto(double newTime) {
    const double full = FullDuration();
    newTime = std::clamp(newTime, 0.0, full);
    const double previousTime = time;
    const bool   wasAtStart = atStart;
    time = newTime;

    if (newTime < delay) {
        if (startupDone && !atStart) {
            ApplyStart();
        }
        atStart = true;
        complete = false;
        return;
    }
    // A nested core cannot be killed alone, so a dead target ends the whole sequence, and the
    // checks after each callback look at the root's active flag.
    TweenCore* const root = Root();
    if (!TargetAlive()) {
        // The target is gone: the tween ends without touching it.
        root->Kill(false);
        return;
    }
    // Restart and Rewind leave startupDone set, so a replay keeps the start values read the first
    // time.
    if (!startupDone) {
        startupDone = true;
        Startup();
    }
    if (!startCalled) {
        startCalled = true;
        Fire(onStart);
        if (!root->active) {
            return;
        }
        Fire(onPlay);
        if (!root->active) {
            return;
        }
    }

    int64_t toLoop = 0;
    double  toPosition = 0.0;
    Position(newTime, toLoop, toPosition);
    int64_t fromLoop = 0;
    // Lies before position 0, so Apply can tell a first step from one that continues after
    // position 0 was shown.
    double  fromPosition = -1.0;
    if (!wasAtStart) {
        Position(previousTime, fromLoop, fromPosition);
    }
    const bool backwards = !wasAtStart && newTime < previousTime;
    atStart = false;
    Apply(fromLoop, fromPosition, toLoop, toPosition, backwards);
    if (!root->active) {
        return;
    }
    Fire(onUpdate);
    if (!root->active) {
        return;
    }

    if (IsInfinite() || newTime < full) {
        complete = false;
        return;
    }
    if (complete || backwards) {
        return;
    }
    complete = true;
    Fire(onComplete);
    if (!root->active) {
        return;
    }
    ResolveWaiters();
    // onComplete or an awaiter may have restarted the tween, which clears `complete`, and a
    // restarted tween must live on.
    if (parent == nullptr && autoKill && active && complete) {
        Kill(false);
    }
}

void TweenCore::Complete() {
    if (!active || parent != nullptr || IsInfinite() || complete) {
        return;
    }
    hasRun = true;
    Goto(FullDuration());
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) {
        return;
    }
    if (parent != nullptr) {
        Engine::Debug::LogWarning(
            "A tween inside a sequence cannot be killed on its own: kill its sequence instead.");
        return;
    }
    if (completeFirst) {
        Complete();
        // With autoKill on, reaching the end has already killed the tween; going on would queue it
        // for the pool twice.
        if (!active) {
            return;
        }
    }
    MarkKilled();
    // Must stay the last step: with no Scope running, the manager may flush at once and reset this
    // core before the call returns.
    TweenManager::Instance().QueueDespawn(this);
}

void TweenCore::Play() {
    if (!active || parent != nullptr || playing) {
        return;
    }
    playing = true;
    // Resuming is a start of play as well, once the delay is over (before that, the end of the
    // delay announces it).
    if (startCalled && !complete && time >= delay) {
        Fire(onPlay);
    }
}

void TweenCore::Pause() {
    if (active && parent == nullptr) {
        playing = false;
    }
}

void TweenCore::Restart(bool includeDelay) {
    if (!active || parent != nullptr) {
        return;
    }
    ResetToStart();
    if (!includeDelay) {
        time = delay;
    }
    const bool wasPaused = !playing;
    playing = true;
    if (wasPaused && startCalled && !includeDelay) {
        Fire(onPlay);
    }
}

void TweenCore::Rewind(bool includeDelay) {
    if (!active || parent != nullptr) {
        return;
    }
    ResetToStart();
    if (!includeDelay) {
        time = delay;
    }
    playing = false;
}

void TweenCore::ResetToStart() {
    if (startupDone && !atStart) {
        ApplyStart();
    }
    time = 0.0;
    complete = false;
    atStart = true;
}

void TweenCore::ResolveWaiters() {
    if (waiters.empty()) {
        return;
    }
    // Awaiters resume inline and may await this tween again; they find a fresh list.
    std::vector<Engine::TaskCompletionSource<void>> resolving = std::move(waiters);
    waiters.clear();
    for (auto& waiter : resolving) {
        waiter.TrySetResult();
    }
}

void TweenCore::MarkKilled() {
    if (!active) {
        return;
    }
    // Cleared before onKill fires, so a Kill called from that callback returns at once.
    active = false;
    playing = false;
    Fire(onKill);
    ResolveWaiters();
}

void TweenCore::MarkKilledSilently() {
    active = false;
    playing = false;
}

void TweenCore::ResetForReuse() {
    // Raised before the callbacks below are destroyed, so destructors of what they captured
    // already see a new generation.
    ++generation;
    active = false;
    delay = 0.0f;
    duration = 0.0f;
    loops = 1;
    loopType = LoopType::Restart;
    ease = Ease::Unset;
    unscaled = false;
    autoKill = true;
    relative = false;
    textId.clear();
    intId = 0;
    hasTextId = false;
    hasIntId = false;
    target = nullptr;
    targetIsObject = false;
    targetSlot = 0;
    targetGeneration = 0;
    hasOwner = false;
    ownerSlot = 0;
    ownerGeneration = 0;
    onPlay = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    // Dropped unresolved: only a world reset despawns a core whose awaiters still wait.
    waiters.clear();
    parent = nullptr;
    playing = true;
    complete = false;
    startupDone = false;
    startCalled = false;
    atStart = true;
    hasRun = false;
    time = 0.0;
}

}  // namespace Tweening::detail

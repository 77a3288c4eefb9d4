/*
 * Carries out calls made through tween handles by passing them to the pooled core that does the
 * work. A handle is a core pointer plus the generation it saw when it was made, and every call
 * first goes through Core(), which gives nullptr once the two no longer match, so stale or empty
 * handles do nothing. Queries and playback controls open a manager Scope before that lookup.
 * Settings write straight into the core's fields, except that delay and loops must first pass
 * CanChangeTiming.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/Log.h"
#include "platform/tween/detail/TweenCore.h"
#include "platform/tween/detail/TweenManager.h"

#include <algorithm>
#include <utility>

namespace Tweening {

using detail::TweenCore;
using Scope = detail::TweenManager::Scope;

namespace {

// Delay and loops shape a timeline that is fixed once the tween has run or sits in a sequence.
bool CanChangeTiming(const TweenCore* core, const char* setting) {
    if (!core->TimingLocked()) {
        return true;
    }
    // A refused setting is dropped with this warning and the core stays unchanged, so the caller's
    // chain carries on.
    Engine::Debug::LogWarning(fmt::format(
        "{0} has no effect on a tween that has already started or sits in a sequence: set it when the tween "
        "is created.",
        setting));
    return false;
}

}  // namespace

TweenHandle::TweenHandle(TweenCore* core)
    : _core(core), _generation(core != nullptr ? core->generation : 0) {}

TweenCore* TweenHandle::Core() const {
    // A handle made at generation 3 stops matching once the core moves on to 4, even though the
    // pointer is still the same.
    return _core != nullptr && _core->generation == _generation ? _core : nullptr;
}

bool TweenHandle::IsActive() const {
    const Scope      scope;  // a handle kept across an engine reset reads as none
    const TweenCore* core = Core();
    return core != nullptr && core->active;
}

bool TweenHandle::IsPlaying() const {
    const Scope scope;
    TweenCore*  core = Core();
    if (core == nullptr || !core->active || core->complete) {
        return false;
    }
    // The playing flag is read from the root core, not from this one, so a nested tween reports
    // the state of what holds it.
    return core->Root()->playing;
}

bool TweenHandle::IsComplete() const {
    const Scope      scope;
    const TweenCore* core = Core();
    return core != nullptr && core->active && core->complete;
}

float TweenHandle::Duration(bool includeLoops) const {
    const Scope      scope;
    const TweenCore* core = Core();
    // Only the generation counts here: active is not tested, unlike in the queries above.
    if (core == nullptr) {
        return 0.0f;
    }
    return includeLoops ? static_cast<float>(core->FullDuration()) : core->duration;
}

void TweenHandle::Kill(bool complete) const {
    const Scope scope;
    if (TweenCore* core = Core()) {
        core->Kill(complete);
    }
}

void TweenHandle::Complete() const {
    const Scope scope;
    if (TweenCore* core = Core()) {
        core->Complete();
    }
}

void TweenHandle::Restart(bool includeDelay) const {
    const Scope scope;
    if (TweenCore* core = Core()) {
        core->Restart(includeDelay);
    }
}

void TweenHandle::Rewind(bool includeDelay) const {
    const Scope scope;
    if (TweenCore* core = Core()) {
        core->Rewind(includeDelay);
    }
}

void TweenHandle::DoPlay() const {
    const Scope scope;
    if (TweenCore* core = Core()) {
        core->Play();
    }
}

void TweenHandle::DoPause() const {
    const Scope scope;
    if (TweenCore* core = Core()) {
        core->Pause();
    }
}

Engine::Task<void> TweenHandle::AsyncWaitForCompletion() const {
    const Scope scope;
    TweenCore*  core = Core();
    // With nothing left to wait for, the caller gets a finished task and no waiter is added.
    if (core == nullptr || !core->active || core->complete) {
        return Engine::Task<void>::CompletedTask();
    }
    Engine::TaskCompletionSource<void> source;
    // The core keeps its own copy of the source, through which the returned task is completed
    // after this local one is gone.
    core->waiters.push_back(source);
    return std::move(source.Task());
}

void TweenHandle::DoSetEase(Ease ease) const {
    if (TweenCore* core = Core()) {
        core->ease = ease;
    }
}

void TweenHandle::DoSetDelay(float seconds) const {
    TweenCore* core = Core();
    if (core != nullptr && CanChangeTiming(core, "SetDelay")) {
        // Negative delays become 0, so -0.5 starts without waiting.
        core->delay = std::max(0.0f, seconds);
    }
}

void TweenHandle::DoSetLoops(int loops, LoopType loopType) const {
    TweenCore* core = Core();
    if (core == nullptr || !CanChangeTiming(core, "SetLoops")) {
        return;
    }
    // Any negative count is stored as -1, the endless mark, and 0 is raised to 1: -5 gives -1, 0
    // gives 1, 3 stays 3.
    core->loops = loops < 0 ? -1 : std::max(1, loops);
    core->loopType = loopType;
}

void TweenHandle::DoSetUpdate(bool unscaled) const {
    if (TweenCore* core = Core()) {
        core->unscaled = unscaled;
    }
}

void TweenHandle::DoSetRelative(bool relative) const {
    if (TweenCore* core = Core()) {
        core->relative = relative;
    }
}

void TweenHandle::DoSetAutoKill(bool autoKill) const {
    if (TweenCore* core = Core()) {
        core->autoKill = autoKill;
    }
}

void TweenHandle::DoSetId(std::string id) const {
    if (TweenCore* core = Core()) {
        core->textId = std::move(id);
        // The flag tells whether an id was set, so no id value has to be reserved for "none". Text
        // and number ids have separate fields, and a tween can hold both.
        core->hasTextId = true;
    }
}

void TweenHandle::DoSetId(int id) const {
    if (TweenCore* core = Core()) {
        core->intId = id;
        core->hasIntId = true;
    }
}

void TweenHandle::DoSetTarget(const void* identity, const Engine::Object* object) const {
    TweenCore* core = Core();
    if (core == nullptr) {
        return;
    }
    // The identity goes through the manager, not straight into a field, because targets are also
    // what tweens are looked up by.
    detail::TweenManager::Instance().SetTarget(core, identity);
    core->targetIsObject = object != nullptr;
    // Slot and generation identify the object without a pointer to it. For a plain target both are
    // 0 and mean nothing, so check targetIsObject first.
    core->targetSlot = object != nullptr ? object->Slot() : 0;
    core->targetGeneration = object != nullptr ? object->Generation() : 0;
}

void TweenHandle::DoSetOnPlay(TweenCallback callback) const {
    if (TweenCore* core = Core()) {
        // Each event has one callback: setting it again replaces the earlier one, and an empty
        // function clears it.
        core->onPlay = std::move(callback);
    }
}

void TweenHandle::DoSetOnStart(TweenCallback callback) const {
    if (TweenCore* core = Core()) {
        core->onStart = std::move(callback);
    }
}

void TweenHandle::DoSetOnUpdate(TweenCallback callback) const {
    if (TweenCore* core = Core()) {
        core->onUpdate = std::move(callback);
    }
}

void TweenHandle::DoSetOnComplete(TweenCallback callback) const {
    if (TweenCore* core = Core()) {
        core->onComplete = std::move(callback);
    }
}

void TweenHandle::DoSetOnKill(TweenCallback callback) const {
    if (TweenCore* core = Core()) {
        core->onKill = std::move(callback);
    }
}

}  // namespace Tweening

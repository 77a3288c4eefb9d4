#include "platform/tween/detail/TweenManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/tween/detail/SequenceCore.h"
#include "platform/tween/detail/TweenerCore.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

namespace Tweening::detail {
namespace {

void StepHook() {
    TweenManager::Instance().Step();
}

}  // namespace

TweenManager& TweenManager::Instance() {
    // Never destroyed: cores hold awaiters' coroutine frames and callbacks of game code, which must
    // not be torn down after the engine's own statics at exit.
    static TweenManager* const instance = new TweenManager();
    return *instance;
}

TweenManager::Scope::Scope() {
    TweenManager& manager = Instance();
    if (manager._depth == 0) {
        manager.SyncWorld();
    }
    ++manager._depth;
}

TweenManager::Scope::~Scope() {
    TweenManager& manager = Instance();
    if (--manager._depth == 0) {
        manager.Flush();
    }
}

void TweenManager::SyncWorld() {
    const uint64_t world = Engine::Runtime::WorldId();
    if (world == _world) {
        return;
    }
    const bool hadWorld = _world != 0;
    _world = world;
    if (hadWorld) {
        Clear();
        _tweenersCapacity = kDefaultTweenersCapacity;
        _sequencesCapacity = kDefaultSequencesCapacity;
    }
}

void TweenManager::EnsureHook() {
    if (_hook != 0 && _hookWorld == _world) {
        return;
    }
    // Registered again in each world, so the tweens step even if a reset dropped the hooks.
    if (_hook != 0) {
        Engine::Runtime::RemoveHook(_hook);
    }
    _hook = Engine::Runtime::AddHook(Engine::FramePhase::Tweens, &StepHook);
    _hookWorld = _world;
}

void TweenManager::Step() {
    const Scope  scope;
    const double scaled = Engine::Time::deltaTime();
    const double unscaledDelta = Engine::Time::unscaledDeltaTime();
    // Tweens created during this pass wait for the next one.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* const core = _roots[i];
        if (core == nullptr || !core->active || core->parent != nullptr) {
            continue;
        }
        const double delta = core->unscaled ? unscaledDelta : scaled;
        if (delta <= 0.0) {
            continue;  // a frozen clock leaves its tweens exactly where they are
        }
        try {
            core->Update(delta);
        } catch (const std::exception& error) {
            // Callbacks are guarded on their own; this is a getter or setter failing.
            Engine::Debug::LogException(error);
            core->Kill(false);
        } catch (...) {
            Engine::Debug::LogError("A non-standard exception escaped a tween's getter or setter.");
            core->Kill(false);
        }
    }
}

template <class Core>
Core* TweenManager::Take(std::vector<std::unique_ptr<Core>>& store, std::vector<Core*>& free, int& live,
                         int& capacity, const char* kind) {
    EnsureHook();
    ++live;
    if (live > capacity) {
        const int previous = capacity;
        capacity = std::max(capacity * 2, live);
        Engine::Debug::LogWarning(
            fmt::format("Tween capacity reached: it grew from {0} to {1} {2}. Raise it at start-up with "
                        "Tweens::SetTweensCapacity(tweens, sequences) to skip the growth.",
                        previous, capacity, kind));
        SetCapacity(_tweenersCapacity, _sequencesCapacity);
    }
    if (free.empty()) {
        store.push_back(std::make_unique<Core>());
        free.push_back(store.back().get());
        // Room for every core made so far, so that killing and despawning never allocate.
        free.reserve(store.size());
        ReserveForCores(_tweenerStore.size() + _sequenceStore.size());
    }
    Core* const core = free.back();
    free.pop_back();
    core->active = true;
    core->spawnOrder = ++_spawned;
    core->rootIndex = _roots.size();
    _roots.push_back(core);
    return core;
}

TweenerCore* TweenManager::SpawnTweener() {
    return Take(_tweenerStore, _freeTweeners, _liveTweeners, _tweenersCapacity, "tweens");
}

SequenceCore* TweenManager::SpawnSequence() {
    return Take(_sequenceStore, _freeSequences, _liveSequences, _sequencesCapacity, "sequences");
}

void TweenManager::QueueDespawn(TweenCore* core) {
    RemoveRoot(core);
    _killed.push_back(core);
    if (_depth == 0) {
        Flush();
    }
}

void TweenManager::MarkNested(TweenCore* core) {
    RemoveRoot(core);
}

void TweenManager::RemoveRoot(TweenCore* core) {
    // A hole, not an erase: a kill costs the same however many tweens run, and a walk of the list
    // in progress keeps its places.
    if (core->rootIndex == TweenCore::kNotRoot) {
        return;
    }
    _roots[core->rootIndex] = nullptr;
    core->rootIndex = TweenCore::kNotRoot;
    ++_rootHoles;
}

void TweenManager::SetTarget(TweenCore* core, const void* target) {
    core->target = target;
    _targets.File(core, target);
}

void TweenManager::ReserveForCores(size_t cores) {
    // Holes may stand beside the live roots until the next compaction, hence twice the cores.
    _roots.reserve(2 * cores);
    _killed.reserve(cores);
    _despawning.reserve(cores);
    _targets.Reserve(cores);
}

TweenManager::Scratch::Scratch() : list(Instance().BorrowScratch()) {}

TweenManager::Scratch::~Scratch() {
    list.clear();
    --Instance()._scratchInUse;
}

std::vector<TweenCore*>& TweenManager::BorrowScratch() {
    if (_scratchInUse == _scratch.size()) {
        _scratch.push_back(std::make_unique<std::vector<TweenCore*>>());
        _scratch.back()->reserve(16);
    }
    return *_scratch[_scratchInUse++];
}

void TweenManager::SetCapacity(int tweeners, int sequences) {
    _tweenersCapacity = std::max(1, tweeners);
    _sequencesCapacity = std::max(1, sequences);
    // Cores made ahead, so creating tweens up to the capacity takes them from the pool.
    while (static_cast<int>(_tweenerStore.size()) < _tweenersCapacity) {
        _tweenerStore.push_back(std::make_unique<TweenerCore>());
        _freeTweeners.push_back(_tweenerStore.back().get());
    }
    while (static_cast<int>(_sequenceStore.size()) < _sequencesCapacity) {
        _sequenceStore.push_back(std::make_unique<SequenceCore>());
        _freeSequences.push_back(_sequenceStore.back().get());
    }
    ReserveForCores(_tweenerStore.size() + _sequenceStore.size());
    _freeTweeners.reserve(_tweenerStore.size());
    _freeSequences.reserve(_sequenceStore.size());
}

void TweenManager::Clear() {
    for (TweenCore* core : _roots) {
        if (core != nullptr && core->active && core->parent == nullptr) {
            core->MarkKilledSilently();
            RemoveRoot(core);
            _killed.push_back(core);
        }
    }
    if (_depth == 0) {
        Flush();
    }
}

void TweenManager::Flush() {
    if (_flushing) {
        return;
    }
    _flushing = true;
    // Clearing a core's callbacks may run destructors of game code that kill further tweens; those
    // are handled in the next round.
    while (!_killed.empty()) {
        _despawning.swap(_killed);
        for (TweenCore* core : _despawning) {
            Despawn(core);
        }
        _despawning.clear();
    }
    // Compacted once the holes are as many as the roots, so each hole is moved past once on average.
    if (_rootHoles > 0 && 2 * _rootHoles >= _roots.size()) {
        size_t out = 0;
        for (TweenCore* const core : _roots) {
            if (core != nullptr) {
                core->rootIndex = out;
                _roots[out++] = core;
            }
        }
        _roots.resize(out);
        _rootHoles = 0;
    }
    _flushing = false;
}

void TweenManager::Despawn(TweenCore* core) {
    _targets.Unfile(core);
    if (core->kind == CoreKind::Sequence) {
        auto* const sequence = static_cast<SequenceCore*>(core);
        for (const auto& item : sequence->items()) {
            if (item.tween != nullptr) {
                Despawn(item.tween);
            }
        }
        sequence->ResetForReuse();
        _freeSequences.push_back(sequence);
        --_liveSequences;
        return;
    }
    auto* const tweener = static_cast<TweenerCore*>(core);
    tweener->ResetForReuse();
    _freeTweeners.push_back(tweener);
    --_liveTweeners;
}

}  // namespace Tweening::detail

#pragma once

#include "platform/engine/Runtime.h"
#include "platform/tween/detail/TargetIndex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tweening::detail {

class SequenceCore;
class TweenCore;
class TweenerCore;

// Owns every tween core, steps the playing ones once per frame in the engine's tween phase, and
// hands cores out again after they were killed.
//
// Cores are never freed while the process runs, so a handle to a killed tween stays safe to use: it
// compares its generation with the core's. Killed cores go back to the pool only when no tween code
// is running (see Scope), never in the middle of a callback of theirs.
//
// The manager follows the engine's world: when the engine has been reset since it last looked, the
// tweens of the old world are dropped without callbacks and the capacities go back to the defaults.
class TweenManager {
public:
    static constexpr int kDefaultTweenersCapacity = 200;
    static constexpr int kDefaultSequencesCapacity = 50;

    static TweenManager& Instance();

    // Held by every entry point while it runs. The outermost one first brings the manager to the
    // engine's current world and, when it ends, returns the cores killed meanwhile to the pool.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    TweenerCore*  SpawnTweener();
    SequenceCore* SpawnSequence();
    void          QueueDespawn(TweenCore* core);
    // A root went into a sequence: it leaves the root list.
    void MarkNested(TweenCore* core);
    // The frame step of every playing root (the engine's tween-phase hook calls it).
    void Step();

    // The roots in creation order. A root killed or nested since leaves a hole (nullptr), and its
    // core may still be inactive or nested: skip both. Holes are compacted when no tween code runs.
    const std::vector<TweenCore*>& Roots() const { return _roots; }

    // Sets the identity kill-by-target finds the core by, and files it there.
    void SetTarget(TweenCore* core, const void* target);
    // The cores with `target` as their own target (nested ones included), through nextOfTarget.
    TweenCore* FirstOfTarget(const void* target) const { return _targets.First(target); }

    // A list to collect cores in for the length of one call, which may run into another one
    // (a callback killing more tweens): each nested borrower gets its own, kept for reuse.
    class Scratch {
    public:
        Scratch();
        ~Scratch();
        Scratch(const Scratch&) = delete;
        Scratch&                 operator=(const Scratch&) = delete;
        std::vector<TweenCore*>& list;
    };

    void SetCapacity(int tweeners, int sequences);
    int  TweenersCapacity() const { return _tweenersCapacity; }
    int  SequencesCapacity() const { return _sequencesCapacity; }

    // Drops every tween without callbacks.
    void Clear();

private:
    TweenManager() = default;

    void                     SyncWorld();
    void                     EnsureHook();
    void                     Flush();
    void                     Despawn(TweenCore* core);
    void                     RemoveRoot(TweenCore* core);
    void                     ReserveForCores(size_t cores);
    std::vector<TweenCore*>& BorrowScratch();
    template <class Core>
    Core* Take(std::vector<std::unique_ptr<Core>>& store, std::vector<Core*>& free, int& live, int& capacity,
               const char* kind);

    std::vector<TweenCore*>                               _roots;
    size_t                                                _rootHoles = 0;
    uint64_t                                              _spawned = 0;  // spawn order of the last core
    TargetIndex                                           _targets;
    std::vector<std::unique_ptr<std::vector<TweenCore*>>> _scratch;  // one per nesting level of borrowers
    size_t                                                _scratchInUse = 0;
    std::vector<TweenCore*>                               _killed;      // waiting for the pool
    std::vector<TweenCore*>                               _despawning;  // the batch going back to the pool
    std::vector<std::unique_ptr<TweenerCore>>             _tweenerStore;
    std::vector<std::unique_ptr<SequenceCore>>            _sequenceStore;
    std::vector<TweenerCore*>                             _freeTweeners;
    std::vector<SequenceCore*>                            _freeSequences;
    int                                                   _tweenersCapacity = kDefaultTweenersCapacity;
    int                                                   _sequencesCapacity = kDefaultSequencesCapacity;
    int                                                   _liveTweeners = 0;
    int                                                   _liveSequences = 0;
    int                                                   _depth = 0;  // scopes running
    bool                                                  _flushing = false;
    uint64_t                _world = 0;  // the engine world the tweens belong to
    uint64_t                _hookWorld = 0;
    Engine::Runtime::HookId _hook = 0;
};

}  // namespace Tweening::detail

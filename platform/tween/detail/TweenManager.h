#pragma once

#include "platform/engine/Runtime.h"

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
    // A root went into a sequence: it leaves the root list at the next compaction.
    void MarkNested();
    // The frame step of every playing root (the engine's tween-phase hook calls it).
    void Step();

    // The roots in creation order; entries may be killed or nested since (skipped, compacted later).
    const std::vector<TweenCore*>& Roots() const { return _roots; }

    void SetCapacity(int tweeners, int sequences);
    int  TweenersCapacity() const { return _tweenersCapacity; }
    int  SequencesCapacity() const { return _sequencesCapacity; }

    // Drops every tween without callbacks.
    void Clear();

private:
    TweenManager() = default;

    void SyncWorld();
    void EnsureHook();
    void Flush();
    void Despawn(TweenCore* core);
    template <class Core>
    Core* Take(std::vector<std::unique_ptr<Core>>& store, std::vector<Core*>& free, int& live, int& capacity,
               const char* kind);

    std::vector<TweenCore*>                    _roots;
    std::vector<TweenCore*>                    _killed;      // waiting for the pool
    std::vector<TweenCore*>                    _despawning;  // the batch going back to the pool
    std::vector<std::unique_ptr<TweenerCore>>  _tweenerStore;
    std::vector<std::unique_ptr<SequenceCore>> _sequenceStore;
    std::vector<TweenerCore*>                  _freeTweeners;
    std::vector<SequenceCore*>                 _freeSequences;
    int                                        _tweenersCapacity = kDefaultTweenersCapacity;
    int                                        _sequencesCapacity = kDefaultSequencesCapacity;
    int                                        _liveTweeners = 0;
    int                                        _liveSequences = 0;
    int                                        _depth = 0;  // scopes running
    bool                                       _flushing = false;
    bool                    _compact = false;  // the root list holds dead or nested entries
    uint64_t                _world = 0;        // the engine world the tweens belong to
    uint64_t                _hookWorld = 0;
    Engine::Runtime::HookId _hook = 0;
};

}  // namespace Tweening::detail

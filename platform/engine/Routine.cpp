/*
 * Runs coroutines cooperatively for the behaviours that own them. Start runs a routine at once to
 * its first wait; awaiters record in its promise what it waits for, and Step polls those waits
 * each time it is called, leaving end-of-frame waits to StepEndOfFrame. Routines may start or stop
 * others, or themselves, while running, so finishing only marks an entry, and its removal waits
 * until no pass is under way.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {

// Owns the coroutine frame through its handle, which is emptied once the frame is destroyed. An
// entry can be finished and still hold a frame when it was stopped while running.
struct Entry {
    uint64_t         id = 0;
    Routine::Handle  handle;
    Ref<Behaviour>   owner;
    const Behaviour* ownerKey = nullptr;  // for StopAll, compared only, never dereferenced
    uint64_t         parent = 0;
    bool             running = false;  // inside resume(); its frame must not be destroyed now
    bool             finished = false;
};

// Entries are held by pointer so their addresses survive growth of the vector; byId and Resume
// rely on that. Only unfinished routines are in byId. A passDepth above 0 forbids removing
// entries.
struct RunnerState {
    std::vector<std::unique_ptr<Entry>>  entries;  // in start order
    std::unordered_map<uint64_t, Entry*> byId;
    // Starts at 1 so that 0 can mean no routine or no parent. Ids are not reused, so an old
    // Coroutine cannot match a newer routine.
    uint64_t                             nextId = 1;
    int                                  passDepth = 0;
};

RunnerState& State() {
    static RunnerState state;
    return state;
}

Entry* Find(uint64_t id) {
    auto& byId = State().byId;
    auto  it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

void DestroyFrame(Entry& entry) {
    if (entry.handle && !entry.running) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

// Marks a routine and its nested children finished; frames are freed unless running.
void Finish(Entry& entry) {
    if (entry.finished) {
        return;
    }
    entry.finished = true;
    // Once the id is gone, a routine waiting on this one counts as ready at its next poll.
    State().byId.erase(entry.id);
    // Children are found by parent id, and the recursion reaches their own children. Nothing is
    // erased from the vector here, so the loops of callers stay valid.
    for (auto& other : State().entries) {
        if (other->parent == entry.id && !other->finished) {
            Finish(*other);
        }
    }
    DestroyFrame(entry);
}

void Compact() {
    RunnerState& state = State();
    // Erasing during a pass would shift the indexes that Step and StepEndOfFrame are walking.
    if (state.passDepth > 0) {
        return;
    }
    auto& entries = state.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const std::unique_ptr<Entry>& e) { return e->finished && !e->handle; }),
                  entries.end());
}

bool OwnerCanRun(const Entry& entry) {
    Behaviour* owner = entry.owner.Get();
    return owner != nullptr && owner->gameObject() != nullptr && owner->gameObject()->activeInHierarchy();
}

void Resume(Entry& entry) {
    entry.running = true;
    // Cleared before resuming, because the awaiter reached inside resume() records the next wait;
    // clearing it afterwards would lose that.
    entry.handle.promise().wait = Routine::WaitKind::None;
    entry.handle.resume();
    entry.running = false;
    if (entry.finished) {
        DestroyFrame(entry);  // stopped from inside itself
        return;
    }
    // An exception that ended the routine is logged here and does not reach whoever resumed it.
    // Finish runs after the running flag is dropped, so the frame is freed at once.
    if (entry.handle.done()) {
        if (auto error = entry.handle.promise().error) {
            Debug::LogException(error);
        }
        Finish(entry);
    }
}

bool Ready(const Entry& entry) {
    const auto& promise = entry.handle.promise();
    switch (promise.wait) {
    case Routine::WaitKind::None:
        return true;
    case Routine::WaitKind::NextFrame:
        // A wait begun in frame 10 is ready from frame 11, however often Step runs within frame
        // 10.
        return Time::frameCount() > promise.frame;
    case Routine::WaitKind::ScaledTime:
        return Time::timeAsDouble() >= promise.due;
    case Routine::WaitKind::RealTime:
        return Time::unscaledTimeAsDouble() >= promise.due;
    case Routine::WaitKind::Until:
        return promise.predicate();
    case Routine::WaitKind::While:
        return !promise.predicate();
    case Routine::WaitKind::EndOfFrame:
        return false;
    case Routine::WaitKind::Child:
        // An id no longer in byId means the awaited routine completed or was stopped; both let the
        // waiter go on.
        return Find(promise.child) == nullptr;
    }
    return false;
}

Routine::promise_type& PromiseOf(Routine::Handle handle) {
    return handle.promise();
}

}  // namespace

bool Coroutine::IsRunning() const {
    return id != 0 && Find(id) != nullptr;
}

Coroutine RoutineRunner::Start(Behaviour* owner, Routine routine, uint64_t parent) {
    Routine::Handle handle = routine.Take();
    if (!handle) {
        return {};
    }
    if (owner == nullptr || !owner->IsAlive() || owner->gameObject() == nullptr ||
        !owner->gameObject()->activeInHierarchy()) {
        // No entry owns the frame yet, so it must be destroyed here or it would leak.
        handle.destroy();
        Debug::LogError(fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                                    owner != nullptr && owner->gameObject() != nullptr
                                        ? owner->gameObject()->name()
                                        : std::string("null")));
        return {};
    }
    RunnerState& state = State();
    auto         entry = std::make_unique<Entry>();
    entry->id = state.nextId++;
    entry->handle = handle;
    entry->owner = owner;
    // The weak reference yields null once the owner is destroyed, while the plain address still
    // lets StopAll match its routines.
    entry->ownerKey = owner;
    entry->parent = parent;
    // Lets Routine::await_suspend find this entry from the handle alone and link nested routines
    // to it.
    handle.promise().id = entry->id;
    Entry* raw = entry.get();
    state.entries.push_back(std::move(entry));
    state.byId[raw->id] = raw;
    const uint64_t id = raw->id;
    ++state.passDepth;  // keep the entry in place while it runs to its first wait
    Resume(*raw);
    --state.passDepth;
    // The routine may have finished already, in which case IsRunning() is false and the entry
    // stays until the next Compact.
    return Coroutine{id};
}

void RoutineRunner::Stop(Coroutine coroutine) {
    if (Entry* entry = Find(coroutine.id)) {
        Finish(*entry);
        Compact();
    }
}

void RoutineRunner::StopAll(const Behaviour* owner) {
    RunnerState& state = State();
    for (size_t i = 0; i < state.entries.size(); ++i) {
        Entry& entry = *state.entries[i];
        // Finishing a parent also finishes its children, so later entries may be done already.
        if (!entry.finished && entry.ownerKey == owner) {
            Finish(entry);
        }
    }
    Compact();
}

void RoutineRunner::Step() {
    RunnerState& state = State();
    ++state.passDepth;
    // Routines started during the pass ran to their first wait already; they step next frame.
    const size_t count = state.entries.size();
    // Runs in start order. A parent precedes the child it awaits, so when the child ends in this
    // pass the parent has been polled already and goes on in the next Step.
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *state.entries[i];
        if (entry.finished) {
            continue;
        }
        // Checked before the wait, so deactivating the object ends its routines rather than
        // pausing them; reactivating it does not bring them back.
        if (!OwnerCanRun(entry)) {
            Finish(entry);
            continue;
        }
        if (entry.handle.promise().wait == Routine::WaitKind::EndOfFrame) {
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(entry);
        } catch (const std::exception& error) {
            // A predicate of WaitUntil or WaitWhile threw: only its routine ends, and the pass
            // goes on.
            Debug::LogException(error);
            Finish(entry);
            continue;
        }
        if (ready) {
            Resume(entry);
        }
    }
    --state.passDepth;
    Compact();
}

// Each index is visited once, so a routine that waits for the end of the frame again inside its
// loop resumes in the next call, not in this one.
void RoutineRunner::StepEndOfFrame() {
    RunnerState& state = State();
    ++state.passDepth;
    const size_t count = state.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *state.entries[i];
        if (entry.finished || entry.handle.promise().wait != Routine::WaitKind::EndOfFrame) {
            continue;
        }
        if (!OwnerCanRun(entry)) {
            Finish(entry);
            continue;
        }
        Resume(entry);
    }
    --state.passDepth;
    Compact();
}

size_t RoutineRunner::Count() {
    return State().byId.size();
}

void RoutineRunner::Reset() {
    RunnerState& state = State();
    for (auto& entry : state.entries) {
        // Dropping the flag makes DestroyFrame free each frame regardless, so this must not be
        // called from inside a routine. nextId is kept, so handles from before the reset match
        // nothing started later.
        entry->running = false;
        entry->finished = true;
        DestroyFrame(*entry);
    }
    state.entries.clear();
    state.byId.clear();
    state.passDepth = 0;
}

bool Routine::await_suspend(Handle outer) {
    Entry*     parent = Find(PromiseOf(outer).id);
    Behaviour* owner = parent != nullptr ? parent->owner.Get() : nullptr;
    // The child takes the parent's owner and id, so it stops with either, and it runs to its first
    // wait inside this call.
    Coroutine  child = RoutineRunner::Start(owner, std::move(*this), parent != nullptr ? parent->id : 0);
    if (!child.IsRunning()) {
        return false;  // ended (or failed to start) at once: carry on without waiting
    }
    PromiseOf(outer).wait = WaitKind::Child;
    PromiseOf(outer).child = child.id;
    return true;
}

void WaitForNextFrame::await_suspend(Routine::Handle handle) const {
    handle.promise().wait = Routine::WaitKind::NextFrame;
    handle.promise().frame = Time::frameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const {
    handle.promise().wait = Routine::WaitKind::ScaledTime;
    // The due time is fixed at suspension: 2 seconds from 10.0 gives 12.0, and the first Step at
    // or after that resumes the routine. Zero seconds still waits for a Step.
    handle.promise().due = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle handle) const {
    handle.promise().wait = Routine::WaitKind::RealTime;
    handle.promise().due = Time::unscaledTimeAsDouble() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle handle) {
    handle.promise().wait = Routine::WaitKind::Until;
    // Moved into the promise, where Step evaluates it on each poll until it returns true.
    handle.promise().predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle handle) {
    handle.promise().wait = Routine::WaitKind::While;
    handle.promise().predicate = std::move(predicate);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle handle) const {
    handle.promise().wait = Routine::WaitKind::EndOfFrame;
}

// Waits without becoming the parent, so stopping the waiter leaves the awaited routine running. An
// id that has ended, or 0, is ready at the next poll.
void CoroutineAwaiter::await_suspend(Routine::Handle handle) const {
    handle.promise().wait = Routine::WaitKind::Child;
    handle.promise().child = coroutine.id;
}

}  // namespace Engine

#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

class Behaviour;

// A started routine, for stopping it or waiting on it from another routine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    // True while the routine has not finished or been stopped.
    bool IsRunning() const;
};

// A per-frame coroutine of a component (the engine's routines). Write it as a member coroutine
// returning `Routine` and start it with `Behaviour::StartCoroutine`; it waits with
// `co_await WaitForNextFrame{}`, `WaitForSeconds{s}`, `WaitForSecondsRealtime{s}`,
// `WaitUntil{pred}`, `WaitWhile{pred}`, `WaitForEndOfFrame{}`, another routine, or a started
// `Coroutine`.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, While, EndOfFrame, Child };

    struct promise_type {
        WaitKind              wait = WaitKind::None;
        double                due = 0;
        int                   frame = 0;
        std::function<bool()> predicate;
        uint64_t              child = 0;
        uint64_t              id = 0;
        std::exception_ptr    error;

        Routine             get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void                return_void() {}
        void                unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    // Hands the coroutine frame over to the runner.
    Handle Take() { return std::exchange(_handle, {}); }

    // Awaiting a routine inside another runs it nested: the outer one resumes when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Release() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

namespace detail {
struct RoutineWait {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame's routine pass (the engine's `yield return null`).
struct WaitForNextFrame : detail::RoutineWait {
    void await_suspend(Routine::Handle handle) const;
};
// Resumes in the first pass at which game time has advanced by `seconds`.
struct WaitForSeconds : detail::RoutineWait {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle handle) const;
};
// Like WaitForSeconds, on the unscaled clock.
struct WaitForSecondsRealtime : detail::RoutineWait {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle handle) const;
};
// Resumes in the first pass at which the predicate is true (checked once per pass).
struct WaitUntil : detail::RoutineWait {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle handle);
};
// Resumes in the first pass at which the predicate is false.
struct WaitWhile : detail::RoutineWait {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle handle);
};
// Resumes at the end of the current frame, after late update.
struct WaitForEndOfFrame : detail::RoutineWait {
    void await_suspend(Routine::Handle handle) const;
};
// Awaiting a started routine waits for it to end.
struct CoroutineAwaiter : detail::RoutineWait {
    Coroutine coroutine;
    bool      await_ready() const noexcept { return !coroutine.IsRunning(); }
    void      await_suspend(Routine::Handle handle) const;
};
inline CoroutineAwaiter operator co_await(Coroutine coroutine) {
    return CoroutineAwaiter{{}, coroutine};
}

// The engine's routine runner: steps every routine once per frame, in start order.
class RoutineRunner {
public:
    static Coroutine Start(Behaviour* owner, Routine routine, uint64_t parent = 0);
    static void      Stop(Coroutine coroutine);
    static void      StopAll(const Behaviour* owner);
    // One pass over the routines waiting for frames, time or predicates.
    static void Step();
    // The pass over the routines waiting for the end of the frame.
    static void   StepEndOfFrame();
    static size_t Count();
    static void   Reset();
};

}  // namespace Engine

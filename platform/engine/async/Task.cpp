#include "platform/engine/async/Task.h"

#include "platform/engine/Log.h"

namespace Engine::detail {

bool IsCancellation(std::exception_ptr error) noexcept {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportForgottenFailure(std::exception_ptr error) noexcept {
    if (!error || IsCancellation(error)) {
        return;
    }
    try {
        Debug::LogException(error);
    } catch (...) {
        // Logging must not take the frame loop down; there is nowhere left to report to.
    }
}

namespace {

// The frame ResumeAwaiter's innermost loop is running, and the awaiter that frame handed back
// when it finished. Everything runs on one thread; thread_local keeps tools on other threads
// from mixing their chains with the main loop's.
thread_local std::coroutine_handle<> t_handedOn;
thread_local std::coroutine_handle<> t_next;

// The detached frames that have not finished, newest first; each links through its promise, so
// detaching allocates nothing.
thread_local TaskPromiseBase* t_detachedHead = nullptr;
thread_local std::size_t      t_detachedCount = 0;

}  // namespace

void LinkDetached(TaskPromiseBase& promise) noexcept {
    promise._previousDetached = nullptr;
    promise._nextDetached = t_detachedHead;
    if (t_detachedHead != nullptr) {
        t_detachedHead->_previousDetached = &promise;
    }
    t_detachedHead = &promise;
    ++t_detachedCount;
}

void UnlinkDetached(TaskPromiseBase& promise) noexcept {
    if (promise._previousDetached != nullptr) {
        promise._previousDetached->_nextDetached = promise._nextDetached;
    } else if (t_detachedHead == &promise) {
        t_detachedHead = promise._nextDetached;
    }
    if (promise._nextDetached != nullptr) {
        promise._nextDetached->_previousDetached = promise._previousDetached;
    }
    promise._previousDetached = promise._nextDetached = nullptr;
    --t_detachedCount;
}

std::size_t FreeDetachedFrames() noexcept {
    // Freeing a frame lets go of the tasks it waits on, which detaches them (they join the head of
    // the list) or frees them, and may free other detached frames through what it held; so the
    // list is read afresh from its head after each one.
    std::size_t freed = 0;
    while (t_detachedHead != nullptr) {
        t_detachedHead->DetachedFrame().destroy();  // unlinks itself
        ++freed;
    }
    return freed;
}

std::size_t DetachedFrameCount() noexcept {
    return t_detachedCount;
}

bool IsHandedOn(std::coroutine_handle<> frame) noexcept {
    return frame && frame == t_handedOn;
}

void ResumeAwaiter(bool finishedFrameWasHandedOn, std::coroutine_handle<> awaiter) noexcept {
    if (finishedFrameWasHandedOn) {
        // The finished frame's resumption returns straight to the loop below, which goes on
        // with this awaiter.
        t_next = awaiter;
        return;
    }
    const std::coroutine_handle<> outerFrame = t_handedOn;
    const std::coroutine_handle<> outerNext = std::exchange(t_next, {});
    for (std::coroutine_handle<> frame = awaiter; frame; frame = std::exchange(t_next, {})) {
        t_handedOn = frame;
        frame.resume();
    }
    t_handedOn = outerFrame;
    t_next = outerNext;
}

}  // namespace Engine::detail

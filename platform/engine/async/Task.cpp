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

}  // namespace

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

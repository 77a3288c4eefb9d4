/*
 * Starts the social SDK and turns its callback into a task with a bounded wait. InitializeAsync
 * either finds the SDK ready or registers a callback that settles a completion source, whose task
 * AnswerWithin races against a delay. Both ways to success run through Activated, which reports
 * the activation first and then sets the flag.
 */
#include "services/SocialSdkSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/engine/async/WhenAny.h"
#include "platform/sdk/social/SocialPlatform.h"

#include <memory>
#include <utility>
#include <vector>

namespace QuorVella {
namespace {

// The SDK's answer, or the silent SDK's failure once the wait is over.
Engine::Task<void> AnswerWithin(Engine::Task<void> answer, int64_t waitMs) {
    std::vector<Engine::Task<void>> tasks;
    // The answer must stay first in the list: index 0 is how the code below tells it from the
    // delay.
    tasks.push_back(std::move(answer));
    tasks.push_back(Engine::Delay(waitMs));
    Engine::Task<size_t> first = Engine::WhenAny(tasks);
    const size_t         winner = co_await first;
    if (winner != 0) {
        throw Engine::InvalidOperationException(SocialSdkSystem::SilentMessage);
    }
    // The answer is complete here; awaiting it rethrows a failure set by the callback, so the
    // caller sees FailedMessage.
    co_await tasks[0];
}

}  // namespace

std::string SocialSdkSystem::ToString() const {
    return std::string("IsInitialized: ") + (_isInitialized ? "True" : "False") + ", Name: " + SystemName;
}

void SocialSdkSystem::Activated() {
    Sdk::SocialPlatform::ActivateApp();
    _isInitialized = true;
}

Engine::Task<void> SocialSdkSystem::InitializeAsync() {
    if (Sdk::SocialPlatform::IsInitialized()) {
        Activated();
        return Engine::Task<void>::CompletedTask();
    }
    // The SDK's callback may still come after a silent wait ended, or after the system is gone.
    Engine::TaskCompletionSource<> answered;
    const std::weak_ptr<bool>      alive = _alive;
    Sdk::SocialPlatform::Init([this, alive, answered]() mutable {
        // This check has to precede every use of the captured this; the weak pointer does not keep
        // the system alive.
        if (alive.expired()) {
            return;
        }
        if (Sdk::SocialPlatform::IsInitialized()) {
            // A success that arrives after the wait ran out still activates the app and sets the
            // flag, although the initialise call has already failed.
            Activated();
            answered.TrySetResult();
        } else {
            answered.TrySetException(
                std::make_exception_ptr(Engine::InvalidOperationException(FailedMessage)));
        }
    });
    return AnswerWithin(std::move(answered.Task()), AnswerWaitMs);
}

Engine::Task<void> SocialSdkSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                          std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SocialSdkSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

}  // namespace QuorVella

#include "foundation/events_and_popups/tasks/TaskSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <exception>
#include <utility>

namespace QuorVella {

TaskSystem::TaskSystem() : _cts(std::make_shared<Engine::CancellationTokenSource>()) {}

TaskSystem::~TaskSystem() {
    // Waiting calls and a task that honours the cancellation unwind here, while the system they
    // point at still exists.
    CancelTasks();
}

Engine::Task<void> TaskSystem::AddTaskAsync(std::shared_ptr<ITask> task) {
    if (task == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'task')");
    }
    const Engine::CancellationToken token = _cts->Token();
    AsyncLock::ReleaseGuard         guard = co_await _lock.LockAsync(token);
    // The lock may be handed over inside the very cancellation that is about to fail this wait:
    // a call admitted after its system was cancelled must not queue its task either.
    token.ThrowIfCancellationRequested();
    _taskQueue.push_back(std::move(task));
    if (_taskQueue.size() == 1) {
        co_await RunTaskAsync();
    }
    // The guard releases the lock here, and on the way out of a failure as well.
}

Engine::Task<void> TaskSystem::RunTaskAsync() {
    while (!_taskQueue.empty()) {
        std::shared_ptr<ITask> task = std::move(_taskQueue.front());
        _taskQueue.pop_front();
        bool cancelled = false;
        try {
            Engine::Task<void> running = task->Execute(_cts);
            co_await running;
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        } catch (...) {
            Engine::Debug::LogErrorFormat("Error: while executing 'NPC' task: {0}",
                                          Engine::Debug::Describe(std::current_exception()));
            throw;
        }
        if (cancelled) {
            break;
        }
    }
}

void TaskSystem::CancelTasks() {
    if (_cts != nullptr) {
        _cts->Cancel();
    }
    _taskQueue.clear();
    _isCancelled = true;
}

void TaskSystem::ReNewTaskSystem() {
    _isCancelled = false;
    _cts = std::make_shared<Engine::CancellationTokenSource>();
}

}  // namespace QuorVella

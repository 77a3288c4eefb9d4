#pragma once

#include "foundation/events_and_popups/tasks/AsyncLock.h"
#include "foundation/events_and_popups/tasks/ITask.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstddef>
#include <deque>
#include <memory>

namespace QuorVella {

// Runs asynchronous tasks strictly one after another, in the order they were added, under one
// cancellation shared by all of them.
//
// Each AddTaskAsync call holds the lock for the whole run it starts, and later calls wait for the
// lock before they queue their task, so at most one task is queued at a time and each call
// completes when its own task has ended. A task must not add another task to its own system and
// wait for it: the run executing it holds the lock, so that wait would never end.
//
// The system must outlive the calls it has running; destroying it cancels them first.
class TaskSystem {
public:
    TaskSystem();
    TaskSystem(const TaskSystem&) = delete;
    TaskSystem& operator=(const TaskSystem&) = delete;
    ~TaskSystem();

    size_t TaskCount() const { return _taskQueue.size(); }
    bool   IsCancelled() const { return _isCancelled; }

    // Queues the task once the lock is free and runs it. Ends with OperationCanceledException,
    // without queueing the task, when the system is or becomes cancelled before the task starts;
    // ends with the task's error when the task fails (a cancellation of the task itself ends the
    // call normally). A null task is refused with ArgumentNullException.
    Engine::Task<void> AddTaskAsync(std::shared_ptr<ITask> task);

    // Cancels the shared source (a running task sees it through the source it was handed), drops
    // the queued tasks and marks the system cancelled; calls waiting for the lock, and every later
    // call, end with OperationCanceledException until ReNewTaskSystem.
    void CancelTasks();

    // Clears the cancelled mark and puts a fresh cancellation source in place.
    void ReNewTaskSystem();

private:
    // Executes the queued tasks, oldest first, until the queue is empty.
    Engine::Task<void> RunTaskAsync();

    AsyncLock                                        _lock;
    std::deque<std::shared_ptr<ITask>>               _taskQueue;
    std::shared_ptr<Engine::CancellationTokenSource> _cts;
    bool                                             _isCancelled = false;
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <memory>

namespace QuorVella {

// One unit of work for a TaskSystem. The task is handed the system's cancellation source itself,
// not only its token, so it can observe the shared cancellation and cancel the whole system too.
// The source stays alive for the task even when the system is renewed meanwhile.
class ITask {
public:
    virtual ~ITask() = default;

    virtual Engine::Task<void>
    Execute(std::shared_ptr<Engine::CancellationTokenSource> cancellationToken) = 0;
};

}  // namespace QuorVella

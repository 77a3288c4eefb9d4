#pragma once

#include "platform/engine/async/Task.h"

// A panel or cell refreshed before it is shown: it reads what it shows afresh.
class IRefreshable {
public:
    virtual ~IRefreshable() = default;

    virtual Engine::Task<void> RefreshAsync() = 0;
};

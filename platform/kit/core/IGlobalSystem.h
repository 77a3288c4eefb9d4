#pragma once

#include "platform/engine/async/Task.h"

#include <exception>
#include <string>

namespace MetaKit {

class ILogger;

// The shape every global system shares: a name, an initialised flag, an asynchronous
// initialisation, a hook the container calls when that initialisation failed, and a shutdown.
// It is also the kit's initialise and shut-down roles: the systems container initialises every
// system it holds, one after the other in the order they were added, and shuts every one down
// when the application quits. The other roles (IAnalyticsSystem, ICrashLogSystem, IPauseSystem,
// ISyncSystem, IStorageSystem, IUserSystem) are separate interfaces a system inherits as well.
class IGlobalSystem {
public:
    virtual ~IGlobalSystem() = default;
    virtual std::string        Name() const = 0;
    virtual bool               IsInitialized() const = 0;
    virtual Engine::Task<void> InitializeAsync() = 0;
    // Called with the container's logger when InitializeAsync failed; what it throws is logged by
    // the container, which goes on with the next system either way.
    virtual Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) = 0;
    virtual Engine::Task<void> ShutdownAsync() = 0;
};

}  // namespace MetaKit

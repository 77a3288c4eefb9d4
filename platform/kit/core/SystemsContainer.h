#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/AnalyticsGroup.h"
#include "platform/kit/core/CrashLogGroup.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace MetaKit {

class ILogger;
class IPauseSystem;
class IStorageSystem;
class ISyncSystem;
class IUserSystem;
class NetworkMonitor;

// Holds the game's global systems in the order they were added, initialises them one after the
// other and finds them by type. Each system is also filed under every kit role it implements.
//
// Initialisation walks the systems in insertion order and awaits each before it starts the next.
// A system whose initialisation throws gets its InitializeFailedAsync hook called with the
// container's logger and the error, the failure is logged as an error with the system's name and
// the error's text, and the walk goes on: that system simply stays uninitialised. A user system
// (IUserSystem) that initialises becomes the user of the analytics and crash-log groups. When the
// walk ends the container wires its sync systems to the network monitor and sets IsInitialized,
// also when systems failed.
//
// Held by std::shared_ptr; its flows keep it alive while they run.
class SystemsContainer : public std::enable_shared_from_this<SystemsContainer> {
public:
    // The monitor may be none (the coordinator's placeholder has none); a missing logger becomes
    // one that writes to the engine log.
    SystemsContainer(std::string applicationLabel, std::shared_ptr<NetworkMonitor> networkMonitor,
                     std::shared_ptr<ILogger> logger);
    ~SystemsContainer();
    SystemsContainer(const SystemsContainer&) = delete;
    SystemsContainer& operator=(const SystemsContainer&) = delete;

    // Appends the system and files it under its roles. Throws ArgumentNullException for none and
    // InvalidOperationException for a system already added. A system added while the walk runs is
    // walked too; one added after the walk is not initialised by the container.
    void Add(std::shared_ptr<IGlobalSystem> system);
    // Takes the system out of the container and out of every role list: lookups no longer find
    // it and the shutdown no longer reaches it. A system that belongs to the scene rather than to
    // the container (held through a handle that does not own it) is removed so before it is
    // destroyed. A walk in progress goes on with the systems after it; the groups' user, once
    // set, stays as it is. Returns false when the system was not in the container.
    bool Remove(const IGlobalSystem* system);

    // Starts the network monitor, then walks the systems (see above). Completes at once when the
    // container is already initialised; a call while a walk runs completes with that walk.
    Engine::Task<void> InitializeAsync();
    bool               IsInitialized() const { return _isInitialized; }
    // The systems whose initialisation threw (the failure step above ran for them), in walk
    // order, with the error's text. A system that stays uninitialised without throwing is not one.
    struct InitializationFailure {
        std::string system;
        std::string error;
    };
    const std::vector<InitializationFailure>& InitializationFailures() const { return _failures; }
    // Systems initialised successfully so far over all systems, 0 to 1; readable during the walk.
    // With no systems it is 1 once the walk has run. Systems added after the walk (which the
    // container does not initialise) do not count.
    float Progress() const;

    // Forwards the application's pause (true) or resume (false) to the pause systems in insertion
    // order; one that throws is logged and skipped.
    void OnApplicationPause(bool paused);

    // Shuts every system down, last added first: each shutdown is started at once, then all are
    // awaited; a failure is logged with the system's name. Runs once; later calls complete at once.
    Engine::Task<void> ShutdownAsync();

    // The first added system of type T or of a type derived from it (T may also be a role
    // interface), or none. An empty result is the caller's to handle.
    template <class T>
    std::shared_ptr<T> GetSystem() const {
        for (const std::shared_ptr<IGlobalSystem>& system : _systems) {
            if (std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(system)) {
                return typed;
            }
        }
        return nullptr;
    }

    template <class T>
    bool TryGetSystem(std::shared_ptr<T>& system) const {
        system = GetSystem<T>();
        return system != nullptr;
    }

    const std::string&                                 ApplicationLabel() const { return _applicationLabel; }
    const std::shared_ptr<NetworkMonitor>&             GetNetworkMonitor() const { return _networkMonitor; }
    ILogger&                                           Logger() const { return *_logger; }
    const std::shared_ptr<ILogger>&                    SharedLogger() const { return _logger; }
    const std::vector<std::shared_ptr<IGlobalSystem>>& Systems() const { return _systems; }

    // The role lists, each in insertion order. Every system is in the initialise and shut-down
    // lists (Systems()), since those roles are IGlobalSystem itself.
    AnalyticsGroup&                                     Analytics() { return _analytics; }
    CrashLogGroup&                                      CrashLog() { return _crashLog; }
    const std::vector<std::shared_ptr<IPauseSystem>>&   PauseSystems() const { return _pauseSystems; }
    const std::vector<std::shared_ptr<ISyncSystem>>&    SyncSystems() const { return _syncSystems; }
    const std::vector<std::shared_ptr<IStorageSystem>>& StorageSystems() const { return _storageSystems; }
    const std::vector<std::shared_ptr<IUserSystem>>&    UserSystems() const { return _userSystems; }

private:
    Engine::Task<void> WalkAsync();
    Engine::Task<void> InitializeOneAsync(std::shared_ptr<IGlobalSystem> system);
    Engine::Task<void> WaitForWalkAsync();
    void               WireSyncSystems();
    void               ForwardConnectivity(bool isOnline);
    void LogSystemError(const IGlobalSystem* system, const char* what, std::exception_ptr error);

    std::string                                  _applicationLabel;
    std::shared_ptr<NetworkMonitor>              _networkMonitor;  // may be none
    std::shared_ptr<ILogger>                     _logger;
    std::vector<std::shared_ptr<IGlobalSystem>>  _systems;  // insertion order
    AnalyticsGroup                               _analytics;
    CrashLogGroup                                _crashLog;
    std::vector<std::shared_ptr<IPauseSystem>>   _pauseSystems;
    std::vector<std::shared_ptr<ISyncSystem>>    _syncSystems;
    std::vector<std::shared_ptr<IStorageSystem>> _storageSystems;
    std::vector<std::shared_ptr<IUserSystem>>    _userSystems;
    std::vector<InitializationFailure>           _failures;
    std::vector<Engine::TaskCompletionSource<>>  _walkWaiters;   // calls made while the walk runs
    Engine::ScopedSignalConnection               _connectivity;  // the sync systems' wiring
    std::shared_ptr<char>                        _lifetime;      // expires with the container
    size_t                                       _succeeded = 0;
    size_t                                       _walkIndex = 0;    // the system the walk is at
    size_t                                       _walkedCount = 0;  // systems the ended walk covered
    bool                                         _isWalking = false;
    bool                                         _hasWalked = false;
    bool                                         _isInitialized = false;
    bool                                         _isShutDown = false;
};

}  // namespace MetaKit

/*
 * Holds the game's systems in the order they were added and takes them through initialisation,
 * events and shutdown. Add sorts each system into lists by the roles it implements; the walk then
 * initialises the systems one after another, notes failures without stopping, and finally connects
 * the sync systems to the network monitor. Pause and connectivity changes are passed on through
 * the role lists, and shutdown starts the systems in reverse order before awaiting them. Systems
 * may add or remove others while the walk is suspended in them, so the walk's index, its counts
 * and the lists have to change together.
 */
#include "platform/kit/core/SystemsContainer.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/IAnalyticsSystem.h"
#include "platform/kit/core/ICrashLogSystem.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/IPauseSystem.h"
#include "platform/kit/core/IStorageSystem.h"
#include "platform/kit/core/ISyncSystem.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/kit/core/NetworkMonitor.h"

#include <algorithm>
#include <utility>

namespace MetaKit {

namespace {

// Makes sure _logger is set, so the rest of the container uses it without a null check.
std::shared_ptr<ILogger> OrEngineLogger(std::shared_ptr<ILogger> logger) {
    return logger != nullptr ? std::move(logger) : std::make_shared<EngineLogger>();
}

std::string NameOf(const IGlobalSystem* system) {
    return system != nullptr ? system->Name() : std::string("system");
}

}  // namespace

// The analytics and crash-log groups are built from _logger, not from the moved-from parameter, so
// _logger must be declared before them. The char in _lifetime means nothing; only its expiry
// matters, as it ends the connectivity subscription.
SystemsContainer::SystemsContainer(std::string                     applicationLabel,
                                   std::shared_ptr<NetworkMonitor> networkMonitor,
                                   std::shared_ptr<ILogger>        logger)
    : _applicationLabel(std::move(applicationLabel)), _networkMonitor(std::move(networkMonitor)),
      _logger(OrEngineLogger(std::move(logger))), _analytics(_logger), _crashLog(_logger),
      _lifetime(std::make_shared<char>(0)) {}

SystemsContainer::~SystemsContainer() = default;

// Both checks come before the first change, so a rejected system leaves the lists as they were.
// One system may fill several roles and then lands in several lists. A system added after the walk
// has ended is not initialised by the container, but it does receive later pause and connectivity
// calls.
void SystemsContainer::Add(std::shared_ptr<IGlobalSystem> system) {
    if (system == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'system')");
    }
    if (std::find(_systems.begin(), _systems.end(), system) != _systems.end()) {
        throw Engine::InvalidOperationException(
            fmt::format("The system {0} is already in the container; add each system once.", system->Name()));
    }
    _systems.push_back(system);
    if (auto analytics = std::dynamic_pointer_cast<IAnalyticsSystem>(system)) {
        _analytics.Add(std::move(analytics));
    }
    if (auto crashLog = std::dynamic_pointer_cast<ICrashLogSystem>(system)) {
        _crashLog.Add(std::move(crashLog));
    }
    if (auto pause = std::dynamic_pointer_cast<IPauseSystem>(system)) {
        _pauseSystems.push_back(std::move(pause));
    }
    if (auto sync = std::dynamic_pointer_cast<ISyncSystem>(system)) {
        _syncSystems.push_back(std::move(sync));
    }
    if (auto storage = std::dynamic_pointer_cast<IStorageSystem>(system)) {
        _storageSystems.push_back(std::move(storage));
    }
    if (auto user = std::dynamic_pointer_cast<IUserSystem>(system)) {
        _userSystems.push_back(std::move(user));
    }
}

bool SystemsContainer::Remove(const IGlobalSystem* system) {
    const auto found =
        std::find_if(_systems.begin(), _systems.end(),
                     [system](const std::shared_ptr<IGlobalSystem>& held) { return held.get() == system; });
    if (system == nullptr || found == _systems.end()) {
        return false;
    }
    // Systems are appended, so those the walk covered sit at the front and an index below
    // _walkedCount identifies them.
    const auto index = static_cast<size_t>(found - _systems.begin());
    // A system added after the walk never counted towards the progress, so it takes nothing away.
    const bool walked = !_hasWalked || index < _walkedCount;
    // Keeps the progress fraction honest: with 2 of 3 succeeded, removing a succeeded system gives
    // 1 of 2, while removing the failed one gives 2 of 2.
    if (walked && system->IsInitialized() && _succeeded > 0) {
        --_succeeded;
    }
    if (_hasWalked && walked) {
        --_walkedCount;
    }
    _systems.erase(found);
    // The walk goes by index: a system removed at or before the walk's place moves the rest one
    // down, so the walk steps back one to reach the next system (unsigned wrap is intended at 0).
    if (_isWalking && index <= _walkIndex) {
        // For example, with the walk at index 2, removing index 1 sets it to 1; the loop's
        // increment makes it 2 again, where the system formerly at 3 now sits.
        --_walkIndex;
    }
    const auto erase = [system](auto& list) {
        std::erase_if(list, [system](const auto& held) {
            return dynamic_cast<const IGlobalSystem*>(held.get()) == system;
        });
    };
    erase(_pauseSystems);
    erase(_syncSystems);
    erase(_storageSystems);
    erase(_userSystems);
    _analytics.Remove(dynamic_cast<const IAnalyticsSystem*>(system));
    _crashLog.Remove(dynamic_cast<const ICrashLogSystem*>(system));
    return true;
}

// Gives one walk however often it is called: a call during the walk waits for that walk to end,
// and a call after it completes at once.
Engine::Task<void> SystemsContainer::InitializeAsync() {
    if (_isInitialized) {
        return Engine::Task<void>::CompletedTask();
    }
    if (_isWalking) {
        return WaitForWalkAsync();
    }
    return WalkAsync();
}

// Failed systems stay in the total, so with one failure among four the value ends at 0.75; use
// _isInitialized, not a value of 1, to tell that the walk is over. It can also drop during the
// walk, from 2/4 to 2/5, when a system adds another. An empty container reports 0 before the walk
// and 1 after it.
float SystemsContainer::Progress() const {
    // Once the walk has ended, the systems added after it are not part of the initialisation.
    const size_t total = _hasWalked ? _walkedCount : _systems.size();
    if (total == 0) {
        return _hasWalked ? 1.0f : 0.0f;
    }
    return static_cast<float>(_succeeded) / static_cast<float>(total);
}

Engine::Task<void> SystemsContainer::WalkAsync() {
    // Holds the container across the awaits, as its last outside owner may let go while a system
    // initialises.
    const std::shared_ptr<SystemsContainer> keepAlive = weak_from_this().lock();
    _isWalking = true;
    // Started ahead of the systems so that probing overlaps their initialisation. Changes raised
    // before WireSyncSystems runs are not forwarded to the sync systems.
    if (_networkMonitor != nullptr) {
        _networkMonitor->Start();
    }
    // By index: a system may add another while it initialises, and that one is walked too.
    // Remove keeps the index on the next system when it takes one out during the walk.
    for (_walkIndex = 0; _walkIndex < _systems.size(); ++_walkIndex) {
        // A copy of the pointer, not a reference: an Add during the await may reallocate _systems,
        // and a Remove may erase this element. Each system finishes before the next starts, so a
        // system can count on those added before it having had their turn.
        std::shared_ptr<IGlobalSystem> system = _systems[_walkIndex];
        co_await InitializeOneAsync(std::move(system));
    }
    WireSyncSystems();
    _isWalking = false;
    _hasWalked = true;
    _walkedCount = _systems.size();
    _isInitialized = true;
    // The flags are set before anyone is released, so a resumed caller finds the walk finished.
    // The list is emptied into a local first, so nothing a waiter does can disturb this loop.
    std::vector<Engine::TaskCompletionSource<>> waiters = std::move(_walkWaiters);
    _walkWaiters.clear();
    for (Engine::TaskCompletionSource<>& waiter : waiters) {
        waiter.TrySetResult();
    }
}

Engine::Task<void> SystemsContainer::WaitForWalkAsync() {
    const std::shared_ptr<SystemsContainer> keepAlive = weak_from_this().lock();
    Engine::TaskCompletionSource<>          done;
    _walkWaiters.push_back(done);
    co_await done.Task();
}

Engine::Task<void> SystemsContainer::InitializeOneAsync(std::shared_ptr<IGlobalSystem> system) {
    // Kept in a variable because C++ does not allow co_await inside a catch handler, and the
    // failure hook has to be awaited. The error ends here, so the walk goes on to the next system.
    std::exception_ptr failure;
    try {
        co_await system->InitializeAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // A system removed while it initialised no longer counts towards the progress.
        if (std::find(_systems.begin(), _systems.end(), system) != _systems.end()) {
            ++_succeeded;
        }
        // Reached only on success, so a user system that failed to initialise is not handed to the
        // groups.
        if (auto user = std::dynamic_pointer_cast<IUserSystem>(system)) {
            _analytics.SetUser(user);
            _crashLog.SetUser(user);
        }
        co_return;
    }
    std::exception_ptr hookFailure;
    try {
        co_await system->InitializeFailedAsync(*_logger, failure);
    } catch (...) {
        hookFailure = std::current_exception();
    }
    _logger->Error("{0}, initialize failed: {1}", NameOf(system.get()), Engine::Debug::Describe(failure));
    _failures.push_back({NameOf(system.get()), Engine::Debug::Describe(failure)});
    // Some hooks rethrow the error they were given; that is the same failure, already logged.
    if (hookFailure && hookFailure != failure) {
        // Equal exception pointers refer to the same exception object. A hook that throws a new
        // error, even one wrapping the original, gets a second log line but no second entry in
        // _failures.
        LogSystemError(system.get(), "InitializeFailedAsync", hookFailure);
    }
}

void SystemsContainer::WireSyncSystems() {
    if (_networkMonitor == nullptr || _connectivity.IsConnected()) {
        return;
    }
    // Owned by the container's lifetime token, so a dispatch that began before the container went
    // away skips it.
    _connectivity = _networkMonitor->ConnectivityChanged.SubscribeScoped(
        [this](bool isOnline) { ForwardConnectivity(isOnline); }, _lifetime);
}

void SystemsContainer::ForwardConnectivity(bool isOnline) {
    for (size_t i = 0; i < _syncSystems.size(); ++i) {
        // The index and the size are read afresh each turn and the pointer is copied, so a system
        // may add others, or be dropped from the list, during its own call. Each call has its own
        // try, so one failure does not keep the change from the rest.
        const std::shared_ptr<ISyncSystem> sync = _syncSystems[i];
        try {
            sync->OnConnectivityChanged(isOnline);
        } catch (...) {
            // The role interface does not derive from IGlobalSystem, so the name is reached by a
            // cast across to the other base.
            LogSystemError(dynamic_cast<const IGlobalSystem*>(sync.get()), "Connectivity change",
                           std::current_exception());
        }
    }
}

void SystemsContainer::OnApplicationPause(bool paused) {
    for (size_t i = 0; i < _pauseSystems.size(); ++i) {
        const std::shared_ptr<IPauseSystem> pause = _pauseSystems[i];
        try {
            pause->OnApplicationPause(paused);
        } catch (...) {
            LogSystemError(dynamic_cast<const IGlobalSystem*>(pause.get()), "Pause",
                           std::current_exception());
        }
    }
}

Engine::Task<void> SystemsContainer::ShutdownAsync() {
    // A second call returns at once and does not wait for the first one to finish.
    if (_isShutDown) {
        co_return;
    }
    const std::shared_ptr<SystemsContainer> keepAlive = weak_from_this().lock();
    _isShutDown = true;
    // Disconnected first, so the systems hear of no further connectivity change once their
    // shutdown begins.
    _connectivity.Disconnect();
    if (_networkMonitor != nullptr) {
        _networkMonitor->Stop();
    }
    struct Running {
        std::shared_ptr<IGlobalSystem> system;
        Engine::Task<void>             task;
    };
    // All are started before any is awaited: the process may end before a slow one finishes.
    std::vector<Running> running;
    running.reserve(_systems.size());
    // Counts down without an unsigned index passing below zero inside the loop: three systems are
    // visited as 2, 1, 0. A later system thus starts closing before the earlier ones it may depend
    // on.
    for (size_t i = _systems.size(); i-- > 0;) {
        const std::shared_ptr<IGlobalSystem> system = _systems[i];
        try {
            // Catches only what the call throws directly; an error carried by the task shows up at
            // the await below. The entry also holds the system until its task has ended.
            running.push_back({system, system->ShutdownAsync()});
        } catch (...) {
            LogSystemError(system.get(), "Shutdown", std::current_exception());
        }
    }
    // Awaited in the order started. A failure is logged and the next task is still awaited, so the
    // whole call takes as long as the slowest system.
    for (Running& entry : running) {
        std::exception_ptr failure;
        try {
            co_await entry.task;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            LogSystemError(entry.system.get(), "Shutdown", failure);
        }
    }
}

void SystemsContainer::LogSystemError(const IGlobalSystem* system, const char* what,
                                      std::exception_ptr error) {
    _logger->Error("{0} of {1} failed: {2}", what, NameOf(system), Engine::Debug::Describe(error));
}

}  // namespace MetaKit

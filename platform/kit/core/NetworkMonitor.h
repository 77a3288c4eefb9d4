#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/ILogger.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace MetaKit {

class INetworkProbe;

// Tells whether the game is online by running its probes, each on its own interval on the engine's
// unscaled clock. The game is online when every probe's latest answer was online; a probe that has
// not answered yet counts as not online, so the first round decides. A probe that answers offline
// or throws is asked again up to its Retries(), RetryDelayMs apart, before its answer counts.
// ConnectivityChanged is raised with the new state each time the combined state changes.
//
// Held by std::shared_ptr (the coordinator and the container share it). Destroying it stops the
// probes; a probe still running then is left to finish on its own and its answer is dropped.
class NetworkMonitor : public std::enable_shared_from_this<NetworkMonitor> {
public:
    // Throws ArgumentNullException for an empty probe. The logger, when given, receives the
    // failures of probes and of connectivity listeners; otherwise they go to the engine log.
    explicit NetworkMonitor(std::vector<std::shared_ptr<INetworkProbe>> probes,
                            std::shared_ptr<ILogger>                    logger = nullptr);
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    // Runs every probe at once (in the order given) and then on its interval. Does nothing while
    // running. With no probes the game counts as online from here on.
    void Start();
    // Ends the probing; the last state stays.
    void Stop();
    bool IsRunning() const { return _stopSource != nullptr; }

    bool                                               IsOnline() const { return _isOnline; }
    const std::vector<std::shared_ptr<INetworkProbe>>& Probes() const { return _probes; }

    // Raised with the new combined state. A listener that throws is logged; the probing goes on.
    Engine::Signal<bool> ConnectivityChanged;

    static constexpr int64_t RetryDelayMs = 1000;  // between two attempts of a failing probe

private:
    struct Answer {
        bool               online = false;
        std::exception_ptr error;  // what the probe threw, if it did
    };

    static Engine::Task<Answer> ProbeOnceAsync(std::shared_ptr<INetworkProbe> probe,
                                               Engine::CancellationToken      token);
    // False when the token was cancelled during the wait.
    static Engine::Task<bool> WaitAsync(int64_t ms, Engine::CancellationToken token);

    // Touches the monitor only while `token` is not cancelled, so a stopped or destroyed monitor
    // is never resumed into.
    Engine::Task<void> RunProbeAsync(size_t index, std::shared_ptr<INetworkProbe> probe,
                                     Engine::CancellationToken token);
    void               SetAnswer(size_t index, bool online);
    void               SetOnline(bool online);
    void               LogFailure(LogSeverity severity, const char* what, std::exception_ptr error) const;

    std::vector<std::shared_ptr<INetworkProbe>>      _probes;
    std::vector<std::optional<bool>>                 _answers;  // per probe; none before its first
    std::shared_ptr<ILogger>                         _logger;
    std::unique_ptr<Engine::CancellationTokenSource> _stopSource;  // while running
    bool                                             _isOnline = false;
};

}  // namespace MetaKit

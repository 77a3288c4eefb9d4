/*
 * Runs one endless loop per probe and folds their latest answers into a single online flag. Start
 * gives the loops a shared cancellation token; each loop probes, retries, stores its answer
 * through SetAnswer and sleeps, and SetOnline raises the signal when the combined result flips.
 * Listeners run inside that call and may stop or release the monitor, so the loops check their own
 * copy of the token before they touch a member again.
 */
#include "platform/kit/core/NetworkMonitor.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/INetworkProbe.h"

#include <algorithm>
#include <string>
#include <utility>

namespace MetaKit {

// _answers takes its size from _probes, as the parameter has been moved from by then; _probes must
// therefore stay declared before _answers.
NetworkMonitor::NetworkMonitor(std::vector<std::shared_ptr<INetworkProbe>> probes,
                               std::shared_ptr<ILogger>                    logger)
    : _probes(std::move(probes)), _answers(_probes.size()), _logger(std::move(logger)) {
    for (const std::shared_ptr<INetworkProbe>& probe : _probes) {
        if (probe == nullptr) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'probes')");
        }
    }
}

NetworkMonitor::~NetworkMonitor() {
    Stop();
}

void NetworkMonitor::Start() {
    if (IsRunning()) {
        return;
    }
    // Each run has its own source, so loops left over from a stopped run stay cancelled after a
    // restart. Answers of the earlier run remain in _answers until their probes answer again.
    _stopSource = std::make_unique<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = _stopSource->Token();
    if (_probes.empty()) {
        SetOnline(true);
        return;
    }
    // The token is tested before _probes is read: a probe that answers at once can lead a listener
    // to stop or destroy the monitor within this loop.
    for (size_t i = 0; !token.IsCancellationRequested() && i < _probes.size(); ++i) {
        RunProbeAsync(i, _probes[i], token).Forget();
    }
}

void NetworkMonitor::Stop() {
    if (!IsRunning()) {
        return;
    }
    // Moved out first: the probe loops unwind inside Cancel and may reach Stop again.
    const std::unique_ptr<Engine::CancellationTokenSource> source = std::move(_stopSource);
    source->Cancel();
}

// Static, with the probe held by value, so a probe still running needs nothing of the monitor.
// What it throws is returned as data for the caller to judge after its token check.
Engine::Task<NetworkMonitor::Answer> NetworkMonitor::ProbeOnceAsync(std::shared_ptr<INetworkProbe> probe,
                                                                    Engine::CancellationToken      token) {
    Answer answer;
    try {
        answer.online = co_await probe->ProbeAsync(token);
    } catch (...) {
        answer.error = std::current_exception();
    }
    co_return answer;
}

Engine::Task<bool> NetworkMonitor::WaitAsync(int64_t ms, Engine::CancellationToken token) {
    bool cancelled = false;
    try {
        // A zero interval probes once per frame rather than spinning within one.
        if (ms > 0) {
            co_await Engine::Delay(ms, token);
        } else {
            co_await Engine::NextFrame(token);
        }
    } catch (const Engine::OperationCanceledException&) {
        cancelled = true;
    }
    co_return !cancelled;
}

Engine::Task<void> NetworkMonitor::RunProbeAsync(size_t index, std::shared_ptr<INetworkProbe> probe,
                                                 Engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        // Two retries mean up to three attempts, and a negative count still gives one. Retries and
        // interval are read anew each round, so a probe may change them.
        const int retries = std::max(0, probe->Retries());
        bool      online = false;
        for (int attempt = 0; attempt <= retries && !online; ++attempt) {
            if (attempt > 0) {
                const bool waited = co_await WaitAsync(RetryDelayMs, token);
                if (!waited) {
                    co_return;
                }
            }
            const Answer answer = co_await ProbeOnceAsync(probe, token);
            // Tested before the error is looked at, so a probe ended by Stop is not logged as
            // failed and _logger is not read from a destroyed monitor.
            if (token.IsCancellationRequested()) {
                co_return;
            }
            if (answer.error) {
                LogFailure(LogSeverity::Warning, "A network probe failed", answer.error);
            }
            online = answer.online && !answer.error;
        }
        SetAnswer(index, online);
        if (token.IsCancellationRequested()) {
            co_return;  // a listener stopped or released the monitor
        }
        // Widened before multiplying: 3,000,000 seconds gives 3,000,000,000 ms, which a 32-bit int
        // cannot hold. The wait begins after the answer, so probing time adds to the interval.
        const int64_t intervalMs = static_cast<int64_t>(std::max(0, probe->IntervalSeconds())) * 1000;
        const bool    waited = co_await WaitAsync(intervalMs, token);
        if (!waited) {
            co_return;
        }
    }
}

void NetworkMonitor::SetAnswer(size_t index, bool online) {
    _answers[index] = online;
    const bool combined =
        std::all_of(_answers.begin(), _answers.end(),
                    [](const std::optional<bool>& answer) { return answer.value_or(false); });
    SetOnline(combined);
}

void NetworkMonitor::SetOnline(bool online) {
    if (online == _isOnline) {
        return;
    }
    // Set before the signal is raised, so a listener that asks IsOnline sees the new state. As the
    // flag starts false, a first round that ends offline raises nothing.
    _isOnline = online;
    // A listener may drop the last owner of the monitor; it then goes away only after the call.
    const std::shared_ptr<NetworkMonitor> keepAlive = weak_from_this().lock();
    try {
        ConnectivityChanged.Invoke(online);
    } catch (...) {
        LogFailure(LogSeverity::Error, "A connectivity listener failed", std::current_exception());
    }
}

void NetworkMonitor::LogFailure(LogSeverity severity, const char* what, std::exception_ptr error) const {
    const std::string message = fmt::format("{0}: {1}", what, Engine::Debug::Describe(error));
    if (_logger != nullptr) {
        _logger->Write(severity, message);
    } else {
        Engine::Debug::Write(
            severity == LogSeverity::Error ? Engine::LogLevel::Error : Engine::LogLevel::Warning, message);
    }
}

}  // namespace MetaKit

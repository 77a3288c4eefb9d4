#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace MetaKit {
class ILogger;
}

namespace QuorVella {

class NoConnectionPopUp;

// The game needs a working internet connection: the device must report some reachability and a
// plain request to a well-known public web page must succeed. This is the first system of the
// start-up list, and its initialisation does not finish while the device is offline, so nothing
// after it (backend sign-in, remote configuration, saved games) starts before a connection
// exists. Meanwhile the no-connection dialog is up and the check repeats every RetryDelayMs.
//
// Every connection check replaces the system's one cancellation source, cancelling the source it
// replaces: a start-up wait between two checks ends when another check (in practice the dialog's
// OK retry) starts, and start-up then goes on, logging "Initialization canceled". A probe in
// flight is not stopped by a newer check, only by CancelOperations.
//
// Gameplay that needs the network asks CheckNetworkAndHandleUI, which also shows or hides the
// dialog.
class CheckNetworkSystem final : public MetaKit::IGlobalSystem {
public:
    static constexpr const char* SystemName = "CheckNetworkSystem";
    // Reachable from any network without signing in.
    static constexpr const char* ProbeUrl = "https://www.example.com/";
    static constexpr int64_t     RetryDelayMs = 5000;

    // The dialog may be none (a world without one): the checks then only log that it is missing.
    explicit CheckNetworkSystem(Engine::Ref<NoConnectionPopUp> noConnectionPopUp);
    ~CheckNetworkSystem() override;

    std::string Name() const override { return SystemName; }
    // True once start-up found a connection; false when its wait was cancelled instead.
    bool IsInitialized() const override { return _isInitialized; }
    // Checks until online (see the class comment). Never fails: a cancelled wait ends it with
    // the system uninitialised.
    Engine::Task<void> InitializeAsync() override;
    // Nothing to undo: completes at once.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    // Ends a start-up wait and every probe in flight.
    Engine::Task<void> ShutdownAsync() override;

    // True when the device is reachable and the probe page answered with a success. Replaces the
    // cancellation source first. Polls the request once per frame; a probe that fails or throws
    // counts as offline (a throw is logged as an error).
    Engine::Task<bool> CheckConnectionAsync();
    // CheckConnectionAsync, then hides the dialog when online, or shows it when offline unless
    // the check was cancelled meanwhile.
    Engine::Task<bool> CheckNetworkAndHandleUI();
    // Cancels the current cancellation source and leaves none: a start-up wait ends, and probes in
    // flight give up (offline, without showing the dialog).
    void CancelOperations();

    NoConnectionPopUp* Dialog() const { return _noConnectionPopUp.Get(); }

private:
    // No current source counts as cancelled: CancelOperations took it.
    bool IsCancelled() const;

    std::unique_ptr<Engine::CancellationTokenSource> _cancellation;  // the current source, one at a time
    Engine::Ref<NoConnectionPopUp>                   _noConnectionPopUp;
    bool                                             _isInitialized = false;
};

}  // namespace QuorVella

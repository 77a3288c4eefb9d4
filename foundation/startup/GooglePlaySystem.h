#pragma once

#include "foundation/startup/IStoreGamesSignIn.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <string>

namespace MetaKit {
class ILogger;
}

namespace QuorVella {

// Signs the player in to the platform's store-games service during start-up and keeps the
// one-time server code of that sign-in, which the backend sign-in uses to find or link the
// player's cloud account. It is built early in the start-up list, so its sign-in has finished or
// failed before the backend signs in; a failed sign-in leaves it uninitialised, and the backend
// sign-in then goes on with the device account alone.
//
// Server codes are credentials: they are handed to the backend and never written to a log.
class GooglePlaySystem final : public MetaKit::IGlobalSystem, public IStoreGamesSignIn {
public:
    static constexpr const char* SystemName = "GooglePlaySystem";

    std::string Name() const override { return SystemName; }
    // True once the sign-in succeeded and its server code is held.
    bool IsInitialized() const override { return _isInitialized; }
    // Activates the service and signs in (LoginGooglePlayGames); fails with the sign-in. Completes
    // at once when already signed in.
    Engine::Task<void> InitializeAsync() override;
    // Logs the failure as an error with this system's name.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // The server code of the start-up sign-in; empty before it.
    const std::string& Token() const override { return _token; }

    // Asks the service to sign in and waits for its status. On success it fetches a server code
    // into Token(); any other status is logged as a warning and fails with "Failed".
    Engine::Task<void> LoginGooglePlayGames();
    // A fresh server code, without forcing a token refresh. Fails when the service hands out none
    // (the player is not signed in there).
    Engine::Task<std::string> GenerateToken() override;

private:
    std::string _token;
    bool        _isInitialized = false;
};

}  // namespace QuorVella

#pragma once

#include "platform/kit/backend/ApiAccount.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/IUserSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace MetaKit {

class BackendClient;
class BackendNetworkProbe;
class IBackendAuthorizer;
class ILogger;
class Session;

// The kit's global system for the game backend: it owns the client, signs the player in through
// the authorizer while it initialises, and then holds the session and the account for everyone
// else. Until it is initialised there is no session, no account and no user id (empty).
class BackendSystem : public IGlobalSystem, public IUserSystem {
public:
    // The start-up's form: a client for "scheme://host:port" with the server key (the embedded
    // server is found through Backend::Endpoints). The probe, when given, is attached to the client.
    BackendSystem(std::shared_ptr<ILogger> logger, std::string scheme, std::string host, int32_t port,
                  std::string serverKey, std::shared_ptr<IBackendAuthorizer> authorizer,
                  std::shared_ptr<BackendNetworkProbe> probe);
    // Over a client made elsewhere (a test's, on its own transport).
    BackendSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendClient> client,
                  std::shared_ptr<IBackendAuthorizer> authorizer, std::shared_ptr<BackendNetworkProbe> probe);

    std::string Name() const override { return "BackendSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Runs the authorizer, keeps its session and reads the account. Completes at once when
    // already initialised; any failure leaves the system uninitialised and fails the task.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // The signed-in user's id; empty without a session.
    std::string UserId() const override;
    std::string Username() const;

    const std::shared_ptr<BackendClient>& Client() const { return _client; }
    // The signed-in session (none before sign-in); calls renew it in place when it runs out.
    const std::shared_ptr<Session>& CurrentSession() const { return _session; }
    // Replaces the session, as when the player chose another account, and forgets the account read
    // for the old one (RefreshAccountAsync reads it anew).
    void SetSession(std::shared_ptr<Session> session);
    // The account as last read (at sign-in, or by RefreshAccountAsync); none before.
    const std::optional<ApiAccount>& CurrentAccount() const { return _account; }
    Engine::Task<void>               RefreshAccountAsync();

private:
    std::shared_ptr<ILogger>             _logger;
    std::shared_ptr<BackendClient>       _client;
    std::shared_ptr<IBackendAuthorizer>  _authorizer;
    std::shared_ptr<BackendNetworkProbe> _probe;
    std::shared_ptr<Session>             _session;
    std::optional<ApiAccount>            _account;
    bool                                 _isInitialized = false;
};

}  // namespace MetaKit

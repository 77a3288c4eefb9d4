/*
 * Signs the player in and then serves the resulting session and account to the rest of the
 * program. Both ways of constructing it end in the second constructor, which checks the parts and
 * hands the client to the probe. InitializeAsync asks the authorizer for a session, reads the
 * account with it and stores both only when both steps worked; SetSession and RefreshAccountAsync
 * change them later.
 */
#include "platform/kit/backend/BackendSystem.h"

#include "platform/engine/Errors.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendNetworkProbe.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/ILogger.h"

namespace MetaKit {

BackendSystem::BackendSystem(std::shared_ptr<ILogger> logger, std::string scheme, std::string host,
                             int32_t port, std::string serverKey,
                             std::shared_ptr<IBackendAuthorizer>  authorizer,
                             std::shared_ptr<BackendNetworkProbe> probe)
    : BackendSystem(
          std::move(logger),
          std::make_shared<BackendClient>(std::move(scheme), std::move(host), port, std::move(serverKey)),
          std::move(authorizer), std::move(probe)) {}

BackendSystem::BackendSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendClient> client,
                             std::shared_ptr<IBackendAuthorizer>  authorizer,
                             std::shared_ptr<BackendNetworkProbe> probe)
    : _logger(std::move(logger)), _client(std::move(client)), _authorizer(std::move(authorizer)),
      _probe(std::move(probe)) {
    // Tests the members, as the moves above have emptied the parameters; the probe alone may be
    // null.
    if (!_logger || !_client || !_authorizer) {
        throw Engine::ArgumentNullException("The backend system needs a logger, a client and an authorizer.");
    }
    if (_probe) {
        _probe->AttachClient(_client);
    }
}

Engine::Task<void> BackendSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    Engine::Task<std::shared_ptr<Session>> authorize = _authorizer->AuthorizeAsync(_client);
    std::shared_ptr<Session>               session = co_await authorize;
    if (!session) {
        throw Engine::InvalidOperationException("The backend authorizer yielded no session.");
    }
    Engine::Task<ApiAccount> read = _client->GetAccountAsync(session);
    ApiAccount               account = co_await read;
    // Nothing is stored until both awaits have succeeded, so a failure in either leaves the
    // members as they were and a later call runs the authorizer again.
    _session = std::move(session);
    _account = std::move(account);
    _isInitialized = true;
    // Reads _session because the local session has been moved from.
    _logger->Info("BackendSystem: signed in as {0} ({1}), new account: {2}", _session->UserId(),
                  _session->Username(), _session->Created() ? "True" : "False");
}

Engine::Task<void> BackendSystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    // The container has logged the failure already; this only says what it means for the game.
    (void)error;
    logger.Warning("BackendSystem: not signed in; backend calls will fail until the next start.");
    co_return;
}

Engine::Task<void> BackendSystem::ShutdownAsync() {
    co_return;
}

std::string BackendSystem::UserId() const {
    return _session ? _session->UserId() : std::string();
}

std::string BackendSystem::Username() const {
    return _session ? _session->Username() : std::string();
}

// A null session is accepted too: UserId then returns empty text and RefreshAccountAsync throws,
// while IsInitialized keeps its value.
void BackendSystem::SetSession(std::shared_ptr<Session> session) {
    _session = std::move(session);
    _account.reset();
}

Engine::Task<void> BackendSystem::RefreshAccountAsync() {
    if (!_session) {
        throw Engine::InvalidOperationException("The backend system has no session: it is not signed in.");
    }
    Engine::Task<ApiAccount> read = _client->GetAccountAsync(_session);
    ApiAccount               account = co_await read;
    // Reached only when the read succeeded; if it throws, the account read before stays in place.
    _account = std::move(account);
}

}  // namespace MetaKit

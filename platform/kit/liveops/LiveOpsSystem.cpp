/*
 * Signs the player in through the authorizer, keeps the resulting session, and forwards flag,
 * property and event calls to the client with that session attached. InitializeAsync has to
 * succeed first, because these calls obtain the session through Session(), which throws while
 * there is none. Flag reads can also be answered from an in-memory map, which remembers the names
 * the service did not return as well as those it did.
 */
#include "platform/kit/liveops/LiveOpsSystem.h"

#include "platform/engine/Errors.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"

#include <algorithm>

namespace MetaKit {

LiveOpsSystem::LiveOpsSystem(std::shared_ptr<ILogger> logger, std::string scheme, std::string host,
                             int32_t port, std::string apiKey, std::shared_ptr<ILiveOpsAuthorizer> authorizer,
                             bool responseCacheEnabled)
    : LiveOpsSystem(
          std::move(logger),
          std::make_shared<LiveOpsClient>(std::move(scheme), std::move(host), port, std::move(apiKey)),
          std::move(authorizer), responseCacheEnabled) {}

LiveOpsSystem::LiveOpsSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<LiveOpsClient> client,
                             std::shared_ptr<ILiveOpsAuthorizer> authorizer, bool responseCacheEnabled)
    : _logger(std::move(logger)), _client(std::move(client)), _authorizer(std::move(authorizer)),
      _cacheEnabled(responseCacheEnabled) {
    // The check reads the members, since the parameters have already been moved from.
    if (!_logger || !_client || !_authorizer) {
        throw Engine::ArgumentNullException(
            "The live-ops system needs a logger, a client and an authorizer.");
    }
}

Engine::Task<void> LiveOpsSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    Engine::Task<LiveOpsSession> authorize = _authorizer->AuthorizeAsync(_client);
    LiveOpsSession               session = co_await authorize;
    // An empty token counts as a failed sign-in. Throwing before _session is assigned keeps
    // HasSession() and IsInitialized() false, so a later call runs the authorizer again.
    if (session.Token.empty()) {
        throw Engine::InvalidOperationException("The live-ops authorizer yielded no session.");
    }
    _session = std::move(session);
    _isInitialized = true;
    _logger->Info("{0}: signed in as {1}", Name(), _session->UserId);
}

Engine::Task<void> LiveOpsSystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    (void)error;
    logger.Warning("{0}: not signed in; flags and events will fail until the next start.", Name());
    co_return;
}

Engine::Task<void> LiveOpsSystem::ShutdownAsync() {
    co_return;
}

const LiveOpsSession& LiveOpsSystem::Session() const {
    if (!_session) {
        throw Engine::InvalidOperationException("The live-ops system has no session: it is not signed in.");
    }
    return *_session;
}

Engine::Task<std::vector<LiveOpsFlag>> LiveOpsSystem::GetFlagsAsync(std::vector<std::string> names) {
    const LiveOpsSession& session = Session();
    // The cache answers only if it knows every name: with "a" cached and "b" not, both are fetched
    // again. A name stored as nullopt counts as known, so an absent flag is not asked for twice.
    // The empty list needs its own test because all_of is true for it.
    const bool            cached = _cacheEnabled && !names.empty() &&
                        std::all_of(names.begin(), names.end(),
                                    [this](const std::string& name) { return _flagCache.count(name) > 0; });
    if (!cached) {
        Engine::Task<std::vector<LiveOpsFlag>> fetch = _client->GetFlagsAsync(session, names);
        std::vector<LiveOpsFlag>               flags = co_await fetch;
        if (!_cacheEnabled || names.empty()) {
            co_return flags;
        }
        // All asked names are marked absent before the answer is written over them; the reverse
        // order would erase the fetched values. Asking for "a" and "b" and receiving only "a" =
        // "1" leaves "a" at "1" and "b" at nullopt.
        for (const std::string& name : names) {
            _flagCache[name] = std::nullopt;
        }
        for (const LiveOpsFlag& flag : flags) {
            _flagCache[flag.Name] = flag.Value;
        }
    }
    std::vector<LiveOpsFlag> flags;
    for (const std::string& name : names) {
        // Every name has an entry by now, so operator[] adds nothing here. A name asked for twice
        // yields its flag twice.
        if (const std::optional<std::string>& value = _flagCache[name]) {
            flags.push_back(LiveOpsFlag{name, *value});
        }
    }
    co_return flags;
}

Engine::Task<void> LiveOpsSystem::UpdatePropertiesAsync(LiveOpsPropertyMap defaultProperties,
                                                        LiveOpsPropertyMap customProperties, bool recompute,
                                                        Engine::CancellationToken token) {
    // Session() is evaluated as an argument, so without a sign-in it throws before the client is
    // called.
    Engine::Task<void> update = _client->UpdatePropertiesAsync(Session(), std::move(defaultProperties),
                                                               std::move(customProperties), recompute, token);
    co_await update;
}

Engine::Task<void> LiveOpsSystem::EventAsync(LiveOpsEvent event, Engine::CancellationToken token) {
    Engine::Task<void> send = _client->EventAsync(Session(), std::move(event), token);
    co_await send;
}

}  // namespace MetaKit

/*
 * Tells whether the backend can be reached by awaiting the attached client's health check and
 * turning its outcome into true or false.
 */
#include "platform/kit/backend/BackendNetworkProbe.h"

#include "platform/engine/Errors.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendException.h"

namespace MetaKit {

BackendNetworkProbe::BackendNetworkProbe(int intervalSeconds, int retries)
    : _intervalSeconds(intervalSeconds), _retries(retries) {
    if (intervalSeconds <= 0 || retries < 0) {
        throw Engine::ArgumentOutOfRangeException(
            "A backend probe needs a positive interval and a retry count of zero or more.");
    }
}

void BackendNetworkProbe::AttachClient(std::shared_ptr<BackendClient> client) {
    _client = std::move(client);
}

Engine::Task<bool> BackendNetworkProbe::ProbeAsync(Engine::CancellationToken token) {
    // The local copy keeps the client alive across the await, even if AttachClient replaces the
    // member meanwhile.
    const std::shared_ptr<BackendClient> client = _client;
    if (!client) {
        co_return false;
    }
    // The derived connection exception is caught first, or the base handler would report an
    // offline server as reachable; exceptions of other types pass to the caller.
    try {
        Engine::Task<void> check = client->HealthcheckAsync(token);
        co_await check;
    } catch (const BackendConnectionException&) {
        co_return false;
    } catch (const BackendException&) {
        // The server answered, if only to refuse: it is reachable.
        co_return true;
    }
    co_return true;
}

}  // namespace MetaKit

/*
 * Gives the kit's systems one shared sign-in check and one way to run a remote procedure as the
 * current player.
 */
#include "platform/kit/systems/KitRpc.h"

#include "platform/engine/Errors.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"

#include <fmt/format.h>

namespace MetaKit {

void RequireSignedIn(const std::shared_ptr<BackendSystem>& backend, std::string_view systemName) {
    // The order matters: the null test must come before the two calls through the pointer.
    if (!backend || !backend->IsInitialized() || !backend->CurrentSession()) {
        throw Engine::InvalidOperationException(
            fmt::format("{} needs the BackendSystem to be initialized (signed in) first.", systemName));
    }
}

Engine::Task<std::string> KitRpcAsync(std::shared_ptr<BackendSystem> backend, std::string systemName,
                                      std::string_view id, std::string payload) {
    // Checked on each call, not just at start, since the session is read anew from the backend
    // system for every request.
    RequireSignedIn(backend, systemName);
    Engine::Task<std::string> call =
        backend->Client()->RpcAsync(backend->CurrentSession(), std::string(id), std::move(payload));
    std::string answer = co_await call;
    co_return answer;
}

}  // namespace MetaKit

#pragma once

#include "platform/engine/async/Task.h"

#include <memory>
#include <string>
#include <string_view>

namespace MetaKit {

class BackendSystem;

// Throws InvalidOperationException naming `systemName` unless the backend system is there and
// signed in: the kit's systems need it before they can do anything.
void RequireSignedIn(const std::shared_ptr<BackendSystem>& backend, std::string_view systemName);

// Runs the kit's remote procedure `id` (Backend::KitRpc) as the signed-in player and yields the
// answer's text. Fails as RequireSignedIn does without a session, and with the backend client's
// BackendException (BackendConnectionException when offline) otherwise.
Engine::Task<std::string> KitRpcAsync(std::shared_ptr<BackendSystem> backend, std::string systemName,
                                      std::string_view id, std::string payload);

}  // namespace MetaKit

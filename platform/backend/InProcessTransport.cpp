/*
 * Adapts a shared BackendServer into the handler its base transport calls, refusing a null server
 * at construction.
 */
#include "platform/backend/InProcessTransport.h"

#include "platform/backend/BackendServer.h"
#include "platform/engine/Errors.h"

#include <utility>

namespace Backend {
namespace {

HandlerTransport::Handler HandlerOf(const std::shared_ptr<BackendServer>& server) {
    if (!server) {
        throw Engine::ArgumentNullException("An in-process transport needs a server.");
    }
    return [server](const TransportRequest& request) { return server->Handle(request); };
}

}  // namespace

// The base is initialised before the member, so HandlerOf copies the pointer before std::move
// empties it.
InProcessTransport::InProcessTransport(std::shared_ptr<BackendServer> server)
    : HandlerTransport(HandlerOf(server)), _server(std::move(server)) {}

const std::shared_ptr<BackendServer>& InProcessTransport::Server() const {
    return _server;
}

}  // namespace Backend

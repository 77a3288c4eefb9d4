/*
 * Maps ids to handler functions that run inside the call to Invoke. Register refuses empty
 * handlers and duplicate ids, so Invoke can call whatever it finds without checking it again.
 */
#include "platform/backend/RpcRegistry.h"

#include "platform/backend/ServerError.h"
#include "platform/engine/Errors.h"

#include <fmt/format.h>

namespace Backend {

void RpcRegistry::Register(std::string id, RpcHandler handler) {
    if (id.empty()) {
        throw Engine::ArgumentException("A remote procedure needs an id.");
    }
    if (!handler) {
        throw Engine::ArgumentNullException(fmt::format("The remote procedure '{}' needs a handler.", id));
    }
    // emplace would silently keep the old entry for a known id, so the duplicate has to be caught
    // first.
    if (Contains(id)) {
        throw Engine::ArgumentException(
            fmt::format("A remote procedure with id '{}' is already registered.", id));
    }
    _handlers.emplace(std::move(id), std::move(handler));
}

// Answers false when no such id was registered.
bool RpcRegistry::Unregister(const std::string& id) {
    return _handlers.erase(id) > 0;
}

std::string RpcRegistry::Invoke(const std::string& id, const std::string& userId,
                                const std::string& payload) const {
    const auto found = _handlers.find(id);
    if (found == _handlers.end()) {
        throw ServerError(Status::NotFound, fmt::format("RPC function not found: {}", id));
    }
    // What the handler throws passes to the caller unchanged.
    return found->second(userId, payload);
}

std::vector<std::string> RpcRegistry::Ids() const {
    std::vector<std::string> ids;
    ids.reserve(_handlers.size());
    // The map iterates in key order, so the ids need no sorting.
    for (const auto& entry : _handlers) {
        ids.push_back(entry.first);
    }
    return ids;
}

}  // namespace Backend

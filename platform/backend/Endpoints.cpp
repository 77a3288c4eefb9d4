/*
 * Maps address text to transports in one process-wide table that shares ownership of them until
 * they are replaced, unregistered or cleared; lookups need the exact text that was registered.
 */
#include "platform/backend/Endpoints.h"

#include "platform/engine/Errors.h"

#include <map>

#include <fmt/format.h>

namespace Backend {
namespace {

// The static inside the function is built at first use, so registration does not depend on the
// initialisation order of other globals.
std::map<std::string, std::shared_ptr<ITransport>>& Table() {
    static std::map<std::string, std::shared_ptr<ITransport>> table;  // looked up by address only
    return table;
}

}  // namespace

std::string Endpoints::Address(std::string_view scheme, std::string_view host, int32_t port) {
    return fmt::format("{}://{}:{}", scheme, host, port);
}

void Endpoints::Register(const std::string& address, std::shared_ptr<ITransport> transport) {
    if (!transport) {
        throw Engine::ArgumentNullException(fmt::format("No transport given for the address '{}'.", address));
    }
    Table()[address] = std::move(transport);
}

void Endpoints::Unregister(const std::string& address) {
    Table().erase(address);
}

std::shared_ptr<ITransport> Endpoints::Find(const std::string& address) {
    const auto found = Table().find(address);
    return found == Table().end() ? nullptr : found->second;
}

void Endpoints::Clear() {
    Table().clear();
}

}  // namespace Backend

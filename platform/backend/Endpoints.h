#pragma once

#include "platform/backend/ITransport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Backend {

// Where a backend address leads: the process's table from "scheme://host:port" to the transport
// that reaches the server there. The game's boot registers the embedded server under the address
// of the active environment, so a client built from that address (as the start-up coordinator
// builds the backend system) finds it. An address nobody registered leads nowhere.
class Endpoints {
public:
    static std::string Address(std::string_view scheme, std::string_view host, int32_t port);

    // Replaces whatever was registered under the address.
    static void Register(const std::string& address, std::shared_ptr<ITransport> transport);
    static void Unregister(const std::string& address);
    // None when nothing is registered under the address.
    static std::shared_ptr<ITransport> Find(const std::string& address);
    static void                        Clear();
};

}  // namespace Backend

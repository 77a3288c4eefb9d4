#pragma once

#include "platform/backend/HandlerTransport.h"

#include <memory>

namespace Backend {

class BackendServer;

// The transport to an embedded server in the same process: a HandlerTransport over the server's
// Handle, with the same asynchrony and faults for tests. It keeps the server alive.
class InProcessTransport final : public HandlerTransport {
public:
    explicit InProcessTransport(std::shared_ptr<BackendServer> server);

    const std::shared_ptr<BackendServer>& Server() const;

private:
    std::shared_ptr<BackendServer> _server;
};

}  // namespace Backend

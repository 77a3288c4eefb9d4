#pragma once

#include "platform/backend/HandlerTransport.h"

#include <cstddef>

namespace Backend {

// A transport to a service in the same process that answers through a handler (the live-ops
// service's Handle): a HandlerTransport, with the same asynchrony and faults for tests.
class LocalServiceTransport final : public HandlerTransport {
public:
    explicit LocalServiceTransport(Handler handler);

    // Requests that reached the service.
    size_t DeliveredCount() const;
};

}  // namespace Backend

#pragma once

#include "platform/backend/Status.h"
#include "platform/engine/Errors.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <string>

namespace Backend {

// One call as it travels to the backend: the operation's name (Backend::Operations), the
// credential (the session's auth token; the server key for the sign-in operations) and the body
// as JSON text.
struct TransportRequest {
    std::string Operation;
    std::string Token;
    std::string Body;
};

// The server's answer: its status and its body as JSON text. An answer other than Ok carries
// {"code": <status number>, "message": <text>}.
struct TransportResponse {
    Status      Code = Status::Ok;
    std::string Body;
};

// No answer arrived: the network is down, the connection dropped or nothing listens at the
// address. The client turns it into its connection error.
class ConnectionException : public Engine::IOException {
public:
    explicit ConnectionException(const std::string& message) : Engine::IOException(message) {}
    const char* TypeName() const noexcept override { return "ConnectionException"; }
};

// The way the kit's backend client reaches a server.
class ITransport {
public:
    virtual ~ITransport() = default;

    // Delivers `request` and yields the server's answer, whatever its status. Never completes
    // inside the call: the answer arrives in a later pass of the engine's scheduler. Fails with
    // ConnectionException when no answer can arrive, and with OperationCanceledException when
    // `token` is cancelled before the answer arrived.
    virtual Engine::Task<TransportResponse> SendAsync(TransportRequest          request,
                                                      Engine::CancellationToken token) = 0;
};

}  // namespace Backend

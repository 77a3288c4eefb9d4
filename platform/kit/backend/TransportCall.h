#pragma once

#include "platform/backend/ITransport.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MetaKit {

// One call of a kit client (the backend's, the live-ops service's) over its transport, with what
// its failures need to say.
struct TransportCall {
    std::string Service;        // what the messages call the other side ("backend")
    std::string Address;        // where the messages say nothing answers
    int64_t     TimeoutMs = 0;  // 0 waits for ever
    // The message of a refusal, read from the body of an answer other than Ok.
    std::string (*ErrorMessage)(const std::string& body) = nullptr;

    // Sends `request` over `transport` and yields the answer's body. Fails with
    // BackendConnectionException when no answer arrived (no transport, a connection error, no
    // answer within the time-out), with BackendException carrying the answer's status for any
    // answer but Ok, and with OperationCanceledException when `token` is cancelled. Everything is
    // taken by value, so the call outlives the client that started it.
    static Engine::Task<std::string> SendAsync(TransportCall                        call,
                                               std::shared_ptr<Backend::ITransport> transport,
                                               Backend::TransportRequest            request,
                                               Engine::CancellationToken            token);
};

}  // namespace MetaKit

/*
 * Sends one request with the caller's cancellation and a time-out joined into one token, then
 * sorts the outcome. Connection failures, time-outs and refusals become kit exceptions, so callers
 * need not handle the transport's own connection error. An Ok answer yields its body.
 */
#include "platform/kit/backend/TransportCall.h"

#include "platform/engine/Errors.h"
#include "platform/kit/backend/BackendException.h"

#include <utility>

#include <fmt/format.h>

namespace MetaKit {

Engine::Task<std::string> TransportCall::SendAsync(TransportCall                        call,
                                                   std::shared_ptr<Backend::ITransport> transport,
                                                   Backend::TransportRequest            request,
                                                   Engine::CancellationToken            token) {
    if (!transport) {
        throw BackendConnectionException(fmt::format("No {} answers at {}.", call.Service, call.Address));
    }
    Engine::CancellationTokenSource timeout;
    // With 0 or less no timer is set, leaving just the caller's token to cancel.
    if (call.TimeoutMs > 0) {
        timeout.CancelAfter(call.TimeoutMs);
    }
    Engine::CancellationTokenSource linked =
        Engine::CancellationTokenSource::CreateLinkedTokenSource(token, timeout.Token());
    Backend::TransportResponse response;
    try {
        Engine::Task<Backend::TransportResponse> answer =
            transport->SendAsync(std::move(request), linked.Token());
        response = co_await answer;
    } catch (const Backend::ConnectionException& error) {
        throw BackendConnectionException(error.what());
    } catch (const Engine::OperationCanceledException&) {
        // Both causes arrive as the same exception, so the caller's token tells them apart. If
        // both fired, the cancellation wins over the time-out message.
        if (token.IsCancellationRequested()) {
            throw;
        }
        throw BackendConnectionException(
            fmt::format("The {} did not answer within {} ms.", call.Service, call.TimeoutMs));
    }
    if (response.Code != BackendStatus::Ok) {
        throw BackendException(response.Code, call.ErrorMessage(response.Body));
    }
    co_return std::move(response.Body);
}

}  // namespace MetaKit

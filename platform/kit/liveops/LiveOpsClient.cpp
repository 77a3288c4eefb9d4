/*
 * Turns each live-ops call into a JSON request and hands it to the service's transport. A call
 * checks its input, writes a request struct as the body and passes it to SendAsync with an
 * operation name and a credential; SendAsync picks the transport and runs the exchange through
 * TransportCall. Calls that yield a result parse it from the answer text, the others only await
 * it. AuthenticateAsync sends the API key and returns the session whose token is the credential of
 * every other call, so it has to come first.
 */
#include "platform/kit/liveops/LiveOpsClient.h"

#include "platform/backend/Endpoints.h"
#include "platform/backend/ITransport.h"
#include "platform/backend/services/liveops/LiveOpsOperations.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/backend/TransportCall.h"

#include <any>

namespace MetaKit {
namespace {

namespace Ops = Backend::LiveOpsOperations;

// AuthenticateAsync fills this by position, so the member order is part of the contract: with
// Default and Custom swapped the code would still compile, but each map would go out under the
// other's key.
struct AuthenticateRequest {
    std::string        UserId;
    LiveOpsPropertyMap Default;
    LiveOpsPropertyMap Custom;

    void Reflect(JsonFields& json) {
        json("user_id", UserId);
        json("default_properties", Default);
        json("custom_properties", Custom);
    }
};

// Filled by position as well, in UpdatePropertiesAsync.
struct UpdateRequest {
    LiveOpsPropertyMap Default;
    LiveOpsPropertyMap Custom;
    bool               Recompute = false;

    void Reflect(JsonFields& json) {
        json("default_properties", Default);
        json("custom_properties", Custom);
        json("recompute", Recompute);
    }
};

struct FlagsRequest {
    std::vector<std::string> Names;

    void Reflect(JsonFields& json) { json("names", Names); }
};

// The service wraps the list in an object under "flags"; GetFlagsAsync unwraps it again.
struct FlagsAnswer {
    std::vector<LiveOpsFlag> Flags;

    void Reflect(JsonFields& json) { json("flags", Flags); }
};

struct EventsRequest {
    std::vector<LiveOpsEvent> Events;

    void Reflect(JsonFields& json) { json("events", Events); }
};

struct ErrorAnswer {
    std::string Message;

    void Reflect(JsonFields& json) { json("message", Message); }
};

// TransportCall gets this as a function pointer to draw the message from an answer's body. For
// example, {"message":"unknown session"} gives "unknown session", while a body that Parse rejects
// with JsonException comes back whole.
std::string ErrorMessage(const std::string& body) {
    try {
        return Json::Parse<ErrorAnswer>(body).Message;
    } catch (const JsonException&) {
        return body;  // the body is no error document; its text is the message
    }
}

// Checks only that a token is there; whether it is still valid is for the service to decide. The
// callers are coroutines, so the exception goes to their task's promise and not straight out of
// the call.
void RequireSession(const LiveOpsSession& session) {
    if (session.Token.empty()) {
        throw Engine::ArgumentException("The live-ops call needs a session: authenticate first.");
    }
}

}  // namespace

LiveOpsClient::LiveOpsClient(std::string scheme, std::string host, int32_t port, std::string apiKey)
    : _scheme(std::move(scheme)), _host(std::move(host)), _port(port), _apiKey(std::move(apiKey)) {}

LiveOpsClient::LiveOpsClient(std::shared_ptr<Backend::ITransport> transport, std::string apiKey)
    : _apiKey(std::move(apiKey)), _transport(std::move(transport)) {
    // Null is refused here because Transport() takes a null _transport as the sign to look the
    // address up.
    if (!_transport) {
        throw Engine::ArgumentNullException("The live-ops client needs a transport.");
    }
}

std::string LiveOpsClient::Address() const {
    return Backend::Endpoints::Address(_scheme, _host, _port);
}

std::shared_ptr<Backend::ITransport> LiveOpsClient::Transport() const {
    // A given transport wins. Otherwise the lookup is repeated for each call, so a service
    // registered after this client was built is still found.
    return _transport ? _transport : Backend::Endpoints::Find(Address());
}

// Not a coroutine: the address, the timeout and the transport are read at the moment of the call,
// and the caller gets TransportCall's own task.
Engine::Task<std::string> LiveOpsClient::SendAsync(std::string operation, std::string credential,
                                                   std::string body, Engine::CancellationToken token) {
    Backend::TransportRequest request{std::move(operation), std::move(credential), std::move(body)};
    return TransportCall::SendAsync(TransportCall{"live-ops service", Address(), _timeoutMs, &ErrorMessage},
                                    Transport(), std::move(request), token);
}

Engine::Task<LiveOpsSession> LiveOpsClient::AuthenticateAsync(std::string               userId,
                                                              LiveOpsPropertyMap        defaultProperties,
                                                              LiveOpsPropertyMap        customProperties,
                                                              Engine::CancellationToken token) {
    // Has to come before the body is written, since userId is moved into the request there.
    if (userId.empty()) {
        throw Engine::ArgumentException("Live-ops authentication needs the player's user id.");
    }
    const std::string body = Json::Write(
        AuthenticateRequest{std::move(userId), std::move(defaultProperties), std::move(customProperties)});
    // No session exists yet, so the API key stands in the credential's place.
    Engine::Task<std::string> call = SendAsync(std::string(Ops::Authenticate), _apiKey, body, token);
    const std::string         answer = co_await call;
    co_return Json::Parse<LiveOpsSession>(answer);
}

Engine::Task<void> LiveOpsClient::UpdatePropertiesAsync(LiveOpsSession     session,
                                                        LiveOpsPropertyMap defaultProperties,
                                                        LiveOpsPropertyMap customProperties, bool recompute,
                                                        Engine::CancellationToken token) {
    // The session is a by-value parameter, so the coroutine keeps its own copy across the
    // suspension.
    RequireSession(session);
    const std::string body =
        Json::Write(UpdateRequest{std::move(defaultProperties), std::move(customProperties), recompute});
    Engine::Task<std::string> call =
        SendAsync(std::string(Ops::PropertiesUpdate), session.Token, body, token);
    co_await call;
}

Engine::Task<LiveOpsProperties> LiveOpsClient::GetPropertiesAsync(LiveOpsSession            session,
                                                                  Engine::CancellationToken token) {
    RequireSession(session);
    // The operation takes no arguments, so the body is an empty JSON object.
    Engine::Task<std::string> call = SendAsync(std::string(Ops::PropertiesGet), session.Token, "{}", token);
    const std::string         answer = co_await call;
    co_return Json::Parse<LiveOpsProperties>(answer);
}

Engine::Task<std::vector<LiveOpsFlag>> LiveOpsClient::GetFlagsAsync(LiveOpsSession            session,
                                                                    std::vector<std::string>  names,
                                                                    Engine::CancellationToken token) {
    RequireSession(session);
    Engine::Task<std::string> call = SendAsync(std::string(Ops::FlagsGet), session.Token,
                                               Json::Write(FlagsRequest{std::move(names)}), token);
    const std::string         answer = co_await call;
    co_return Json::Parse<FlagsAnswer>(answer).Flags;
}

// Sends a list of one through EventsAsync, which also does the session check.
Engine::Task<void> LiveOpsClient::EventAsync(LiveOpsSession session, LiveOpsEvent event,
                                             Engine::CancellationToken token) {
    std::vector<LiveOpsEvent> events;
    events.push_back(std::move(event));
    return EventsAsync(std::move(session), std::move(events), token);
}

Engine::Task<void> LiveOpsClient::EventsAsync(LiveOpsSession session, std::vector<LiveOpsEvent> events,
                                              Engine::CancellationToken token) {
    // Only the session is checked: an empty list is still sent as a request.
    RequireSession(session);
    Engine::Task<std::string> call = SendAsync(std::string(Ops::Events), session.Token,
                                               Json::Write(EventsRequest{std::move(events)}), token);
    co_await call;
}

}  // namespace MetaKit

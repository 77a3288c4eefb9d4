#pragma once

#include "platform/engine/web/WebAddress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// How a web request ended, in the engine's terms. A response with status 400 or above is a
// protocol error; a response that arrived but could not be processed is a data-processing error.
enum class WebRequestResult {
    InProgress,
    Success,
    ConnectionError,
    ProtocolError,
    DataProcessingError,
};

// Header lines in the order they were set or received. Names compare without regard to case.
using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// True when two header names are the same but for the case of their ASCII letters.
bool HeaderNamesEqual(std::string_view a, std::string_view b);

// The value of the first header named `name` (any case), or none.
std::optional<std::string> FindHeader(const WebHeaders& headers, std::string_view name);

// The standard reason phrase of an HTTP status ("Not Found"), or "Unknown" for a code without one.
std::string_view HttpReasonPhrase(int64_t statusCode);

// What a transport is asked to send. The address is already checked and split.
struct WebRequestMessage {
    std::string method;
    std::string url;
    WebAddress  address;
    WebHeaders  headers;
    std::string body;            // sent as it is (the caller's UTF-8 text)
    int         timeoutSeconds;  // 0: the transport's default
};

// What a transport answers. Built with FromStatus or Failure, so the result, the code and the
// error text always agree.
struct WebResponseMessage {
    WebRequestResult result = WebRequestResult::InProgress;
    int64_t          responseCode = 0;
    std::string      error;  // empty on success
    WebHeaders       headers;
    std::string      body;

    // A response that arrived: Success below 400, otherwise ProtocolError with the error text
    // "HTTP/1.1 <code> <reason>" (the body is kept either way).
    static WebResponseMessage FromStatus(int64_t statusCode, WebHeaders headers, std::string body);
    // No usable response: `result` is ConnectionError or DataProcessingError; any other kind
    // throws ArgumentException.
    static WebResponseMessage Failure(WebRequestResult result, std::string error);
};

// Carries requests to wherever they are answered: the simulated network or real HTTP. Every
// member is called on the main loop.
class WebTransport {
public:
    using Completion = std::function<void(WebResponseMessage)>;
    using Abort = std::function<void()>;

    virtual ~WebTransport() = default;

    // Starts `request`. `done` is called once, later, in a pass of the main loop's scheduler and
    // never inside Send. Calling the returned function gives the exchange up: `done` may then
    // still be called, and the caller ignores it.
    virtual Abort Send(const WebRequestMessage& request, Completion done) = 0;
};

}  // namespace Engine

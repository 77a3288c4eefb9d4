#pragma once

#include "platform/engine/async/Task.h"
#include "platform/engine/web/WebTransport.h"

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

namespace detail {
struct WebRequestState;
}

// The buffered body of a web request's answer.
class DownloadHandler {
public:
    // The body as received, read as UTF-8 text; empty until the request is done.
    const std::string& text() const { return _text; }

private:
    friend struct detail::WebRequestState;
    std::string _text;
};

// The running send of a web request. Poll `isDone()`, or await it: `co_await operation` or a
// task from `ToTask()`. Awaiting never throws, whatever the result; the request tells how it
// ended. Awaiters resume on the main loop in a scheduler pass: where the answer is delivered, or,
// for an aborted or disposed request, the pass after the abort.
class WebRequestAsyncOperation {
public:
    bool isDone() const;
    // 0 while the request runs, 1 when it is done.
    float progress() const { return isDone() ? 1.0f : 0.0f; }

    struct Awaiter {
        std::shared_ptr<detail::WebRequestState> state;
        std::coroutine_handle<>                  waiting;  // set while suspended

        // The frame is freed while it waits (Runtime::Reset ended its flow): the request must not
        // resume it.
        ~Awaiter();

        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> frame);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{_state, {}}; }

    // A task that completes when the request is done; may be called any number of times.
    Task<void> ToTask() const;

private:
    friend class WebRequest;
    explicit WebRequestAsyncOperation(std::shared_ptr<detail::WebRequestState> state)
        : _state(std::move(state)) {}

    std::shared_ptr<detail::WebRequestState> _state;
};

// The engine's web request. Set it up, send it once with SendWebRequest, then read how it ended
// once isDone(). It goes over the transport that Connectivity makes active when it is sent (the
// simulated network unless the runner chose real HTTP). Move-only; destroying or disposing it
// aborts a request in flight, and after that (or after a move) every member but Abort and Dispose
// throws ObjectDisposedException.
class WebRequest {
public:
    using Result = WebRequestResult;

    WebRequest();
    explicit WebRequest(std::string url, std::string method = "GET");
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    static WebRequest Get(std::string url);
    // A POST of `body` (UTF-8 text, sent as it is) with the header "Content-Type" set to
    // `contentType`.
    static WebRequest Post(std::string url, std::string body, std::string contentType);

    // Escapes text as a form field value: UTF-8 bytes other than letters, digits and "*-._" become
    // "%XX" (upper-case hex) and a space becomes "+".
    static std::string EscapeURL(std::string_view text);

    // The request's set-up; the setters throw InvalidOperationException once it has been sent.
    const std::string& url() const;
    void               set_url(std::string value);
    const std::string& method() const;
    void               set_method(std::string value);
    // Seconds before the exchange gives up with a ConnectionError. On the simulated network it
    // bounds the whole exchange ("Request timeout"); on real HTTP each of connecting, sending and
    // receiving. 0 leaves it to the transport: no limit on the simulated network, 30 seconds per
    // step on real HTTP.
    int  timeout() const;
    void set_timeout(int seconds);
    // The request body, sent as it is.
    const std::string& uploadText() const;
    void               set_uploadText(std::string utf8);
    // Sets a header, replacing one of the same name in any case. Throws ArgumentException for an
    // empty name or a line break in either part.
    void                       SetRequestHeader(std::string name, std::string value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;

    // Sends the request. The answer arrives later on the main loop, never inside this call.
    // Throws InvalidOperationException when it was sent before and ArgumentException when the
    // address is not an absolute http or https address.
    WebRequestAsyncOperation SendWebRequest();

    // Ends a request in flight at once: ConnectionError "Request aborted", no answer is read.
    // Nothing happens before it is sent or after it is done.
    void Abort();
    // Aborts it if in flight and lets it go. Safe to call more than once.
    void Dispose();

    // How it ended; InProgress until isDone().
    bool   isDone() const;
    Result result() const;
    // Why it failed ("Cannot connect to destination host", "HTTP/1.1 404 Not Found"); empty on
    // success.
    const std::string& error() const;
    // The HTTP status, 0 when no response arrived.
    int64_t responseCode() const;
    // The first response header named `name` (any case), or none.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const DownloadHandler&     downloadHandler() const;

private:
    detail::WebRequestState&       Live();
    const detail::WebRequestState& Live() const;
    detail::WebRequestState&       Unsent();

    std::shared_ptr<detail::WebRequestState> _state;  // null once disposed or moved from
};

}  // namespace Engine

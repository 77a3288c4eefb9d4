/*
 * Takes a web request from set-up through sending to its answer or abort. Everything about it sits
 * in one WebRequestState, shared by the WebRequest, its operations, the awaiters and the
 * completion handed to the transport. Set-up is open until SendWebRequest succeeds; after that
 * either the completion or Abort calls Finish, whichever comes first, and the coroutines waiting
 * on the state are resumed. The `done` flag settles that race, so it is checked before Finish on
 * both paths.
 */
#include "platform/engine/web/WebRequest.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/web/Connectivity.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

namespace Engine {
namespace detail {

// What a request and its operations share. The transport's completion holds it too, so an answer
// lands here even when the request object was moved; a disposed request has given its exchange up
// and ignores a late answer.
struct WebRequestState {
    std::string url;
    std::string method = "GET";
    WebHeaders  requestHeaders;
    std::string uploadText;
    int         timeoutSeconds = 0;

    // The two flags go one way: neither set during set-up, `sent` alone while the exchange runs,
    // both once it has ended.
    bool                                 sent = false;
    bool                                 done = false;
    WebRequestResult                     result = WebRequestResult::InProgress;
    int64_t                              responseCode = 0;
    std::string                          error;
    WebHeaders                           responseHeaders;
    DownloadHandler                      download;
    WebTransport::Abort                  abortExchange;
    std::vector<std::coroutine_handle<>> waiters;  // in the order they started awaiting

    // Must run once per request. Clearing abortExchange also releases whatever the transport's
    // function holds.
    void Finish(WebResponseMessage response) {
        done = true;
        abortExchange = nullptr;
        result = response.result;
        responseCode = response.responseCode;
        error = std::move(response.error);
        responseHeaders = std::move(response.headers);
        download._text = std::move(response.body);
    }

    // The caller keeps the state alive: a resumed flow may drop every other holder.
    void ResumeWaiters() {
        // Taken into a local first, because a resumed flow can destroy awaiters, and their
        // destructor erases from `waiters`. Looping over the member itself would then use invalid
        // iterators.
        std::vector<std::coroutine_handle<>> resuming = std::move(waiters);
        waiters.clear();
        for (const std::coroutine_handle<> waiting : resuming) {
            waiting.resume();
        }
    }
};

}  // namespace detail

namespace {

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The state is taken by value, so the coroutine frame owns a share and the task still completes
// after the request and the operation are gone.
Task<void> AwaitState(std::shared_ptr<detail::WebRequestState> state) {
    // A named awaiter: GCC 12 destroys a temporary awaiter operand of co_await twice.
    WebRequestAsyncOperation::Awaiter awaiter{std::move(state), {}};
    co_await awaiter;
}

}  // namespace

bool WebRequestAsyncOperation::isDone() const {
    return _state->done;
}

// For a finished request co_await goes straight on: await_suspend is not called, `waiting` stays
// empty and the destructor has nothing to remove.
bool WebRequestAsyncOperation::Awaiter::await_ready() const noexcept {
    return state->done;
}

// After an ordinary resume ResumeWaiters has already emptied the list and the erase finds nothing.
// It matters when the frame is destroyed while still suspended.
WebRequestAsyncOperation::Awaiter::~Awaiter() {
    if (waiting && state) {
        std::erase(state->waiters, waiting);
    }
}

void WebRequestAsyncOperation::Awaiter::await_suspend(std::coroutine_handle<> frame) {
    waiting = frame;
    state->waiters.push_back(frame);
}

Task<void> WebRequestAsyncOperation::ToTask() const {
    return AwaitState(_state);
}

WebRequest::WebRequest() : _state(std::make_shared<detail::WebRequestState>()) {}

WebRequest::WebRequest(std::string url, std::string method) : WebRequest() {
    set_url(std::move(url));
    set_method(std::move(method));
}

// The running exchange carries on under the new owner. The source is left with a null state, so
// its destructor aborts nothing.
WebRequest::WebRequest(WebRequest&& other) noexcept : _state(std::move(other._state)) {}

// The request held so far is aborted if it is in flight, before the other's state is taken over.
// The self-check keeps an object from disposing its own state.
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
    }
    return *this;
}

WebRequest::~WebRequest() {
    Dispose();
}

WebRequest WebRequest::Get(std::string url) {
    return WebRequest(std::move(url), "GET");
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest request(std::move(url), "POST");
    request.set_uploadText(std::move(body));
    request.SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several groups. The two hex
// digits are the high and the low half of the byte: '/' is 0x2F, so "a b/" becomes "a+b%2F".
std::string WebRequest::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string           escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
                           byte == '_';
        if (plain) {
            escaped += c;
        } else if (byte == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0f];
        }
    }
    return escaped;
}

detail::WebRequestState& WebRequest::Live() {
    if (!_state) {
        throw ObjectDisposedException("The web request has been disposed.");
    }
    return *_state;
}

const detail::WebRequestState& WebRequest::Live() const {
    if (!_state) {
        throw ObjectDisposedException("The web request has been disposed.");
    }
    return *_state;
}

// Goes through Live first, so a disposed request reports that it is disposed and not that it was
// already sent.
detail::WebRequestState& WebRequest::Unsent() {
    detail::WebRequestState& state = Live();
    if (state.sent) {
        throw InvalidOperationException(
            "The web request has already been sent; set it up before SendWebRequest.");
    }
    return state;
}

const std::string& WebRequest::url() const {
    return Live().url;
}
void WebRequest::set_url(std::string value) {
    Unsent().url = std::move(value);
}

const std::string& WebRequest::method() const {
    return Live().method;
}

// The method is the first word of the request line, so a blank or line break in it would break
// that line up. The value is checked before the state, so a bad one gives ArgumentException even
// on a sent request.
void WebRequest::set_method(std::string value) {
    if (value.empty() || HasLineBreak(value) || value.find(' ') != std::string::npos) {
        throw ArgumentException(
            fmt::format("\"{}\" is not an HTTP method; use a single word such as GET or POST.", value));
    }
    Unsent().method = std::move(value);
}

int WebRequest::timeout() const {
    return Live().timeoutSeconds;
}

void WebRequest::set_timeout(int seconds) {
    if (seconds < 0) {
        throw ArgumentOutOfRangeException(
            "The timeout is a number of seconds, 0 or more (0: the transport's default).");
    }
    Unsent().timeoutSeconds = seconds;
}

const std::string& WebRequest::uploadText() const {
    return Live().uploadText;
}
void WebRequest::set_uploadText(std::string utf8) {
    Unsent().uploadText = std::move(utf8);
}

// A line break would end the header line early and start another, and a ':' would move the border
// between name and value.
void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
        throw ArgumentException(fmt::format(
            "Cannot set the request header \"{}\": the name must be non-empty, without ':', and neither "
            "part may hold a line break.",
            name));
    }
    WebHeaders& headers = Unsent().requestHeaders;
    // A replaced header keeps its place and its first spelling: setting "content-type" after
    // "Content-Type" changes just the value.
    for (auto& [key, existing] : headers) {
        if (HeaderNamesEqual(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    return FindHeader(Live().requestHeaders, name);
}

// The address is checked here and not in set_url, which takes any text. When the check throws,
// `sent` is still false, so the caller can correct the URL and send again.
WebRequestAsyncOperation WebRequest::SendWebRequest() {
    detail::WebRequestState&  state = Unsent();
    std::optional<WebAddress> address = WebAddress::Parse(state.url);
    if (!address) {
        throw ArgumentException(fmt::format(
            "Cannot send a web request to \"{}\": give an absolute http:// or https:// address.", state.url));
    }
    WebRequestMessage message{state.method,         state.url,        std::move(*address),
                              state.requestHeaders, state.uploadText, state.timeoutSeconds};
    std::shared_ptr<detail::WebRequestState> shared = _state;
    // Marked as sent only once the transport took it: its completion never runs inside Send.
    state.abortExchange =
        Connectivity::ActiveTransport().Send(message, [shared](WebResponseMessage response) {
            if (shared->done) {
                return;  // aborted meanwhile
            }
            shared->Finish(std::move(response));
            // `shared` belongs to the callback object, which might be destroyed while the waiters
            // run; the copy on the stack does not depend on it.
            const std::shared_ptr<detail::WebRequestState> keep = shared;
            keep->ResumeWaiters();
        });
    state.sent = true;
    return WebRequestAsyncOperation(_state);
}

// The order matters. The abort function is moved out because Finish clears the member, and Finish
// runs before it is called, so a completion that arrives during the call finds `done` set and is
// ignored.
void WebRequest::Abort() {
    if (!_state || !_state->sent || _state->done) {
        return;
    }
    const std::shared_ptr<detail::WebRequestState> state = _state;
    WebTransport::Abort                            abortExchange = std::move(state->abortExchange);
    state->Finish(WebResponseMessage::Failure(WebRequestResult::ConnectionError, "Request aborted"));
    if (abortExchange) {
        abortExchange();
    }
    // The posted function holds its own share of the state, so the waiters are still resumed when
    // Dispose drops the request's share right after. isDone() is true at once; the waiting flows
    // go on a pass later.
    if (!state->waiters.empty()) {
        // Not inline: the caller may be tearing down what the waiting flows use.
        Scheduler::Main().Post([state] { state->ResumeWaiters(); });
    }
}

// An operation that the caller kept still holds the state, so its isDone() keeps working and gives
// true.
void WebRequest::Dispose() {
    Abort();
    _state.reset();
}

bool WebRequest::isDone() const {
    return Live().done;
}
WebRequest::Result WebRequest::result() const {
    return Live().result;
}
const std::string& WebRequest::error() const {
    return Live().error;
}
int64_t WebRequest::responseCode() const {
    return Live().responseCode;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    return FindHeader(Live().responseHeaders, name);
}

const DownloadHandler& WebRequest::downloadHandler() const {
    return Live().download;
}

}  // namespace Engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class WebTransport;

// Real HTTP and HTTPS, for the hosts on its allow-list only; a request to any other host ends in
// ConnectionError without a connection being made. Each exchange runs on a worker thread of its
// own (the only threads of the engine); the worker hands its answer to a slot that the main loop
// polls once per scheduler pass, so completions, like everything else, run on the main loop.
// Redirects are not followed: a 3xx answer is delivered as it is, so a redirect can never lead
// off the allow-list. Timeouts run on the machine's clock, as a real network does.
class HttpTransport {
public:
    // Allows `host` (any case; without scheme or port, such as "127.0.0.1" or "api.example.com").
    static void                     AllowHost(std::string host);
    static void                     ClearAllowedHosts();
    static bool                     IsHostAllowed(std::string_view host);
    static std::vector<std::string> AllowedHosts();

    // Worker threads not yet joined; finished ones are joined as their answers are collected.
    static size_t WorkerCount();
    // Aborts every exchange in flight and joins every worker; a request without an answer yet ends in
    // ConnectionError "Request aborted" in the next scheduler pass. A worker that is still
    // connecting cannot be interrupted, so the join may wait for its connection timeout.
    static void Shutdown();

    static WebTransport& Transport();
};

}  // namespace Engine

#pragma once

#include "platform/engine/Application.h"

#include <string_view>

namespace Engine {

class WebTransport;

// Which transport carries web requests.
enum class WebTransportKind {
    Simulated,  // the in-process SimulatedNetwork (the default; deterministic, no threads)
    Http,       // real HTTP to the hosts HttpTransport allows
};

std::string_view ToString(WebTransportKind kind);

// The device's connection as the game sees it, in one place: whether it is online, what it
// reports as reachability, and which transport web requests take. Online and reachability are one
// value, kept by Application: offline is NotReachable, online is any other reachability.
class Connectivity {
public:
    static bool online();
    // Online reports ReachableViaLocalAreaNetwork, offline NotReachable. While offline every web
    // request, on either transport, ends in ConnectionError "Cannot resolve destination host"
    // without reaching a server.
    static void                SetOnline(bool online);
    static NetworkReachability internetReachability();

    static WebTransportKind transport();
    static void             UseTransport(WebTransportKind kind);
    // The transport a request sent now takes.
    static WebTransport& ActiveTransport();

    // Online, the simulated network back to its empty state, no allowed HTTP hosts, and every HTTP
    // exchange in flight aborted and its worker joined.
    static void ResetForTests();
    // Aborts every HTTP exchange in flight and joins their workers; the runner calls it before it
    // exits. Requests sent afterwards still work.
    static void Shutdown();
};

}  // namespace Engine

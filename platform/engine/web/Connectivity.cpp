/*
 * Gathers the connection switches behind one class: reachability is read from and written to
 * Application, while the chosen transport lives in a function-local static here. ActiveTransport
 * consults that choice on each call, so UseTransport affects later sends and leaves requests
 * already handed to a transport where they are.
 */
#include "platform/engine/web/Connectivity.h"

#include "platform/engine/web/HttpTransport.h"
#include "platform/engine/web/SimulatedNetwork.h"

namespace Engine {
namespace {

WebTransportKind& ActiveKind() {
    static WebTransportKind kind = WebTransportKind::Simulated;
    return kind;
}

}  // namespace

std::string_view ToString(WebTransportKind kind) {
    switch (kind) {
    case WebTransportKind::Simulated:
        return "Simulated";
    case WebTransportKind::Http:
        return "Http";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

bool Connectivity::online() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

// Overwrites the reachability kind: going offline and online again ends at the local area network,
// whatever was reported before.
void Connectivity::SetOnline(bool online) {
    Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
}

NetworkReachability Connectivity::internetReachability() {
    return Application::internetReachability();
}

WebTransportKind Connectivity::transport() {
    return ActiveKind();
}

void Connectivity::UseTransport(WebTransportKind kind) {
    ActiveKind() = kind;
}

WebTransport& Connectivity::ActiveTransport() {
    return ActiveKind() == WebTransportKind::Http ? HttpTransport::Transport()
                                                  : SimulatedNetwork::Transport();
}

void Connectivity::ResetForTests() {
    SetOnline(true);
    UseTransport(WebTransportKind::Simulated);
    SimulatedNetwork::Reset();
    HttpTransport::ClearAllowedHosts();
    HttpTransport::Shutdown();
}

void Connectivity::Shutdown() {
    HttpTransport::Shutdown();
}

}  // namespace Engine

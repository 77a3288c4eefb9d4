#pragma once

namespace MetaKit {

// The sync role: a system that keeps work for the backend and wants to know when the connection
// comes and goes, so it can send what it holds once the game is back online. The container wires
// these systems to its network monitor when its initialisation walk ends.
class ISyncSystem {
public:
    virtual ~ISyncSystem() = default;
    // Called on every change of the monitor's combined state.
    virtual void OnConnectivityChanged(bool isOnline) = 0;
};

}  // namespace MetaKit

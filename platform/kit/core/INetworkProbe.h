#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

namespace MetaKit {

// One way of telling whether the game can reach the network. The network monitor runs each probe
// on its own interval and combines the answers; a probe that answers offline (or throws) is asked
// again up to `Retries()` times before the monitor takes it at its word.
class INetworkProbe {
public:
    virtual ~INetworkProbe() = default;

    // True when online. The token is cancelled when the monitor stops; a probe should end early
    // then, and may answer either way, since the monitor no longer listens.
    virtual Engine::Task<bool> ProbeAsync(Engine::CancellationToken token) = 0;
    // Seconds between two probes (from the end of one to the start of the next).
    virtual int IntervalSeconds() const = 0;
    // Extra attempts after an offline answer before the probe counts as offline.
    virtual int Retries() const = 0;
};

}  // namespace MetaKit

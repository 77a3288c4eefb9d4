#pragma once

#include "platform/kit/core/INetworkProbe.h"

namespace MetaKit {

// Online when the device reports any network reachability (carrier data or local network). It asks
// the device only, so it answers at once and costs nothing to run often.
class DeviceReachabilityProbe final : public INetworkProbe {
public:
    explicit DeviceReachabilityProbe(int intervalSeconds = DefaultIntervalSeconds, int retries = 0);

    Engine::Task<bool> ProbeAsync(Engine::CancellationToken token) override;
    int                IntervalSeconds() const override { return _intervalSeconds; }
    int                Retries() const override { return _retries; }

    static constexpr int DefaultIntervalSeconds = 1;

private:
    int _intervalSeconds;
    int _retries;
};

}  // namespace MetaKit

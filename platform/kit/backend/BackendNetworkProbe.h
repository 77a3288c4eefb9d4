#pragma once

#include "platform/kit/core/INetworkProbe.h"

#include <memory>

namespace MetaKit {

class BackendClient;

// Online when the backend answers its health check. The start-up builds the probe before the
// backend system exists, so the system attaches its client when it is made; until then the probe
// has nothing to ask and answers offline.
class BackendNetworkProbe final : public INetworkProbe {
public:
    BackendNetworkProbe(int intervalSeconds, int retries);

    Engine::Task<bool> ProbeAsync(Engine::CancellationToken token) override;
    int                IntervalSeconds() const override { return _intervalSeconds; }
    int                Retries() const override { return _retries; }

    void                                  AttachClient(std::shared_ptr<BackendClient> client);
    const std::shared_ptr<BackendClient>& Client() const { return _client; }

private:
    int                            _intervalSeconds;
    int                            _retries;
    std::shared_ptr<BackendClient> _client;
};

}  // namespace MetaKit

#pragma once

#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace QuorVella {

// Starts the social SDK at start-up and reports the app's activation to it. Start-up waits for
// the SDK's answer, at most AnswerWaitMs: an SDK that reports a failed start, or stays silent that
// long, fails the initialisation with an InvalidOperationException and the container goes on with
// the next system. There is no guard against a second initialise: it reports the activation again.
class SocialSdkSystem final : public MetaKit::IGlobalSystem {
public:
    static constexpr const char* SystemName = "SocialSdkSystem";
    static constexpr int64_t     AnswerWaitMs = 5000;
    static constexpr const char* FailedMessage = "The social SDK failed to initialize.";
    static constexpr const char* SilentMessage =
        "The social SDK failed to initialize: it did not answer within 5 seconds.";

    SocialSdkSystem() = default;

    // "IsInitialized: False, Name: SocialSdkSystem".
    std::string ToString() const;

    std::string        Name() const override { return SystemName; }
    bool               IsInitialized() const override { return _isInitialized; }
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

private:
    void Activated();

    bool _isInitialized = false;
    // Expires with the system: an answer that comes after it is gone is dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <memory>
#include <string>

namespace MetaKit {
class ILogger;
class IUserSystem;
}  // namespace MetaKit

namespace QuorVella {

// Starts the ad mediation at start-up, with the consent setting of the further ad network it
// serves. The start never holds start-up longer than its wait: InitializeAsync completes when the
// mediation reports its SDK initialised or when the wait is over, whichever comes first, and
// successfully in both cases. IsInitialized means that the start was requested, not that the
// mediation answered. Loading and showing ads is the advertisement manager's.
//
// The SDK key is a credential of the build: ToString leaves it out, and no log line carries it.
class AdMediationSystem final : public MetaKit::IGlobalSystem {
public:
    static constexpr const char* SystemName = "AdMediationSystem";
    // The further ad network's id in the additional-consent list.
    static constexpr int32_t      PartnerConsentProviderId = 89;
    static const Engine::TimeSpan DefaultInitializeTime;  // 5 seconds
    // Logged when the active environment sets no key (the shipped configuration sets none).
    static constexpr const char* NoKeyWarning =
        "AdMediationSystem: the active environment sets no AdMediationSdkKey; the ad mediation starts with "
        "an empty key.";

    AdMediationSystem(std::string sdkKey, std::shared_ptr<MetaKit::IUserSystem> userSystem);
    AdMediationSystem(std::string sdkKey, std::shared_ptr<MetaKit::IUserSystem> userSystem,
                      Engine::TimeSpan initializeTime);

    // "IsInitialized: False, Name: AdMediationSystem, InitializeTime: 00:00:05".
    std::string ToString() const;

    std::string        Name() const override { return SystemName; }
    bool               IsInitialized() const override { return _isInitialized; }
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    Engine::TimeSpan InitializeTime() const { return _initializeTime; }

private:
    Engine::TimeSpan                      _initializeTime;
    std::string                           _sdkKey;
    std::shared_ptr<MetaKit::IUserSystem> _userSystem;
    bool                                  _isInitialized = false;
    Engine::ScopedSignalConnection        _sdkInitialized;  // stays for the system's life
};

}  // namespace QuorVella

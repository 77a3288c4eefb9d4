#include "services/AdMediationSystem.h"

#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/engine/async/WhenAny.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/sdk/ads/AdsPlatform.h"

#include <utility>
#include <vector>

namespace QuorVella {
namespace {

// Completes with the first of the two; the other runs on and is let go.
Engine::Task<void> FirstOf(Engine::Task<void> answer, Engine::Task<void> timer) {
    std::vector<Engine::Task<void>> tasks;
    tasks.push_back(std::move(answer));
    tasks.push_back(std::move(timer));
    Engine::Task<size_t> first = Engine::WhenAny(tasks);
    co_await first;
}

}  // namespace

const Engine::TimeSpan AdMediationSystem::DefaultInitializeTime = Engine::TimeSpan::FromSeconds(5);

AdMediationSystem::AdMediationSystem(std::string sdkKey, std::shared_ptr<MetaKit::IUserSystem> userSystem)
    : AdMediationSystem(std::move(sdkKey), std::move(userSystem), DefaultInitializeTime) {}

AdMediationSystem::AdMediationSystem(std::string sdkKey, std::shared_ptr<MetaKit::IUserSystem> userSystem,
                                     Engine::TimeSpan initializeTime)
    : _initializeTime(initializeTime), _sdkKey(std::move(sdkKey)), _userSystem(std::move(userSystem)) {}

std::string AdMediationSystem::ToString() const {
    return std::string("IsInitialized: ") + (_isInitialized ? "True" : "False") + ", Name: " + SystemName +
           ", InitializeTime: " + _initializeTime.ToString();
}

Engine::Task<void> AdMediationSystem::InitializeAsync() {
    if (_isInitialized) {
        return Engine::Task<void>::CompletedTask();
    }
    // The mediation's answer; a second notification finds it completed and changes nothing.
    Engine::TaskCompletionSource<> answered;
    _sdkInitialized = Sdk::AdsPlatform::OnSdkInitializedEvent().SubscribeScoped(
        [answered]() mutable { answered.TrySetResult(); });

    // Consent of the further ad network: a known answer, either way, means no restricted data
    // processing; no answer leaves its options as they are.
    if (Sdk::AdsPlatform::GetAdditionalConsentStatus(PartnerConsentProviderId) !=
        Sdk::ConsentStatus::Unknown) {
        Sdk::AdsPlatform::SetPartnerDataProcessingOptions({}, 0, 0);
    }
    Sdk::AdsPlatform::InitializePartnerNetwork();

    if (_sdkKey.empty()) {
        Engine::Debug::LogWarning(NoKeyWarning);
    }
    Sdk::AdsPlatform::SetSdkKey(_sdkKey);
    Sdk::AdsPlatform::SetUserId(_userSystem != nullptr ? _userSystem->UserId() : std::string());
    Sdk::AdsPlatform::SetVerboseLogging(true);
    Sdk::AdsPlatform::InitializeSdk();

    Engine::Task<void> timer = Engine::Delay(static_cast<int64_t>(_initializeTime.TotalMilliseconds()));
    // The start was requested; the mediation may answer later or never.
    _isInitialized = true;
    return FirstOf(std::move(answered.Task()), std::move(timer));
}

Engine::Task<void> AdMediationSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                            std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AdMediationSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

}  // namespace QuorVella

#include "services/InAppReviewSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/core/ILogger.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"

#include <optional>
#include <utility>

namespace MetaKit {

InAppReviewSystem::InAppReviewSystem(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {
    if (_logger == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'logger')");
    }
}

// The waiting flows unwind inside Cancel, while the members they use are still here.
InAppReviewSystem::~InAppReviewSystem() {
    _lifetime.Cancel();
}

Engine::Task<void> InAppReviewSystem::InitializeAsync() {
    if (_reviewManager == nullptr) {
        _reviewManager = std::make_unique<Sdk::ReviewManager>();
        _isInitialized = true;
    }
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> InAppReviewSystem::InitializeFailedAsync(ILogger& /*logger*/,
                                                            std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> InAppReviewSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

void InAppReviewSystem::RequireManager() const {
    if (_reviewManager == nullptr) {
        throw Engine::InvalidOperationException(
            "InAppReviewSystem has no review manager: the review was asked for before InitializeAsync.");
    }
}

void InAppReviewSystem::TriggerNativeInAppReview() {
    TriggerAsync().Forget();
}

Engine::Task<void> InAppReviewSystem::TriggerAsync() {
    const bool prepared = co_await PreLoadAndroidNativePopupAsync();
    if (prepared) {
        ShowInAppReviewAndroid();
    } else {
        _logger->Error("Failed to pre load native in app popup");
    }
}

Engine::Task<bool> InAppReviewSystem::PreLoadAndroidNativePopupAsync() {
    RequireManager();
    _logger->Debug("Started preloading native popup");
    const std::shared_ptr<Sdk::ReviewOperation> request = _reviewManager->RequestReviewFlow();
    while (!request->IsDone()) {
        co_await Engine::NextFrame(_lifetime.Token());
    }
    const Sdk::ReviewErrorCode error = request->Error();
    if (error != Sdk::ReviewErrorCode::NoError) {
        _logger->Error("ShowInAppReview Error: {0}", Sdk::ToString(error));
        co_return false;
    }
    const std::optional<Sdk::ReviewInfo> info = request->GetResult();
    _playReviewInfo = info ? std::make_unique<Sdk::ReviewInfo>(*info) : nullptr;
    co_return true;
}

void InAppReviewSystem::ShowInAppReviewAndroid() {
    ShowAsync().Forget();
}

Engine::Task<void> InAppReviewSystem::ShowAsync() {
    if (_playReviewInfo == nullptr) {
        _logger->Error("Failed to load native popup..\nInfo is null");
        co_return;
    }
    RequireManager();
    const std::shared_ptr<Sdk::ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    while (!launch->IsDone()) {
        co_await Engine::NextFrame(_lifetime.Token());
    }
    // Each prepared flow is shown once.
    _playReviewInfo.reset();
    const Sdk::ReviewErrorCode error = launch->Error();
    if (error != Sdk::ReviewErrorCode::NoError) {
        _logger->Error("ShowInAppReview Error2: {0}", Sdk::ToString(error));
    } else {
        ++_launchesDone;
        _logger->Debug("ShowInAppReview Done");
    }
}

}  // namespace MetaKit

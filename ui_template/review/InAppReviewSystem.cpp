/*
 * Asks the platform's store for an in-app review in two stages, preparing a flow and then
 * launching it. InitializeAsync has to run first, as it makes the review manager both stages use.
 * The prepared info waits in _playReviewInfo between the stages, and _lifetime supplies the token
 * that cancels either one when the system is destroyed.
 */
#include "ui_template/review/InAppReviewSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/core/ILogger.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"
#include "ui_template/review/ReviewFlow.h"

#include <utility>

namespace Lirra::IAR {

InAppReviewSystem::InAppReviewSystem(std::shared_ptr<MetaKit::ILogger> logger) : _logger(std::move(logger)) {
    if (_logger == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'logger')");
    }
}

// The waiting flows unwind inside Cancel, while the members they hold are still here.
InAppReviewSystem::~InAppReviewSystem() {
    _lifetime.Cancel();
}

Engine::Task<void> InAppReviewSystem::InitializeAsync() {
    // A repeated call keeps the existing manager.
    if (_reviewManager == nullptr) {
        _reviewManager = std::make_unique<Sdk::ReviewManager>();
        _isInitialized = true;
    }
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> InAppReviewSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                            std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

// Cancels nothing: flows still waiting end when the destructor cancels _lifetime.
Engine::Task<void> InAppReviewSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

void InAppReviewSystem::RequireManager() const {
    if (_reviewManager == nullptr) {
        throw Engine::InvalidOperationException(
            "InAppReviewSystem has no review manager: await InitializeAsync before asking for a review.");
    }
}

Engine::Task<void> InAppReviewSystem::TriggerNativeInAppReview() {
    RequireManager();
    // The launch depends on the info this call stores, so it must finish first.
    const bool prepared = co_await PreLoadAndroidNativePopupAsync();
    if (prepared) {
        // Started here, finished on its own: the trigger is done once the launch is under way.
        ShowInAppReviewAndroid().Forget();
    } else {
        _logger->Error("Failed to pre load native in app popup");
    }
}

Engine::Task<bool> InAppReviewSystem::PreLoadAndroidNativePopupAsync() {
    RequireManager();
    PreparedReviewFlow flow = co_await PrepareReviewFlowAsync(*_reviewManager, *_logger, _lifetime.Token());
    if (flow.prepared) {
        // Copies the info because flow ends with this call while the launch comes later. A failed
        // preparation leaves the stored info as it was.
        _playReviewInfo = flow.info ? std::make_unique<Sdk::ReviewInfo>(*flow.info) : nullptr;
    }
    co_return flow.prepared;
}

Engine::Task<void> InAppReviewSystem::ShowInAppReviewAndroid() {
    // Also reached when a flow was prepared without info, or when the last one was already shown;
    // either way it logs and returns without throwing.
    if (_playReviewInfo == nullptr) {
        _logger->Error("Failed to load native popup..\nInfo is null");
        co_return;
    }
    RequireManager();
    co_await LaunchReviewFlowAsync(*_reviewManager, *_playReviewInfo, *_logger, _lifetime.Token());
    // Each prepared flow is shown once.
    _playReviewInfo.reset();
}

Engine::Task<void> InAppReviewSystem::ShowInAppReviewIOS() {
    return Engine::Task<void>::CompletedTask();
}

}  // namespace Lirra::IAR

/*
 * Preparing and launching a store review are separate coroutines joined by one member,
 * _playReviewInfo: the preload fills it and the launch uses it up. TriggerNativeInAppReview runs
 * both in that order, while a caller may also preload early and call ShowInAppReviewAndroid later.
 * InitializeAsync has to come first, since both steps work on the review manager it creates. Both
 * also take the token of _lifetime, which the destructor cancels.
 */
#include "services/InAppReviewSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/core/ILogger.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"
#include "ui_template/review/ReviewFlow.h"

#include <optional>
#include <utility>

namespace MetaKit {

using Lirra::IAR::LaunchReviewFlowAsync;
using Lirra::IAR::PreparedReviewFlow;
using Lirra::IAR::PrepareReviewFlowAsync;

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

// Turns a missing InitializeAsync into a clear exception instead of a null dereference. Both
// callers are coroutines, so the exception ends their task and does not reach the caller of a
// fire-and-forget method.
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
    PreparedReviewFlow flow = co_await PrepareReviewFlowAsync(*_reviewManager, *_logger, _lifetime.Token());
    // A failed preload leaves the info of an earlier one in place, so HasReviewInfo can still be
    // true after a false result. A flow prepared without info clears the member, and ShowAsync
    // then logs its null error.
    if (flow.prepared) {
        _playReviewInfo = flow.info ? std::make_unique<Sdk::ReviewInfo>(*flow.info) : nullptr;
    }
    co_return flow.prepared;
}

void InAppReviewSystem::ShowInAppReviewAndroid() {
    ShowAsync().Forget();
}

Engine::Task<void> InAppReviewSystem::ShowAsync() {
    // Tested before the manager, so a launch with nothing preloaded ends with an error line and no
    // exception, even before InitializeAsync.
    if (_playReviewInfo == nullptr) {
        _logger->Error("Failed to load native popup..\nInfo is null");
        co_return;
    }
    RequireManager();
    const bool shown =
        co_await LaunchReviewFlowAsync(*_reviewManager, *_playReviewInfo, *_logger, _lifetime.Token());
    // Each prepared flow is shown once.
    _playReviewInfo.reset();
    // A failed launch has used up the info as well: another attempt needs a new preload.
    if (shown) {
        ++_launchesDone;
    }
}

}  // namespace MetaKit

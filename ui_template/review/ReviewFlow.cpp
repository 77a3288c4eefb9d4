/*
 * Turns the store's callback-free operations into awaitable steps by polling each one once a frame
 * until it is done. A store error becomes a log line and a plain return value, so callers branch
 * on the result. The prepared flow from the first step is what the second one launches.
 */
#include "ui_template/review/ReviewFlow.h"

#include "platform/engine/async/Delay.h"
#include "platform/kit/core/ILogger.h"

#include <memory>

namespace Lirra::IAR {

Engine::Task<PreparedReviewFlow> PrepareReviewFlowAsync(Sdk::ReviewManager& manager, MetaKit::ILogger& logger,
                                                        Engine::CancellationToken token) {
    logger.Debug("Started preloading native popup");
    const std::shared_ptr<Sdk::ReviewOperation> request = manager.RequestReviewFlow();
    // An operation already done when it is returned skips the loop, so no frame passes before its
    // result is read.
    while (!request->IsDone()) {
        co_await Engine::NextFrame(token);
    }
    const Sdk::ReviewErrorCode error = request->Error();
    if (error != Sdk::ReviewErrorCode::NoError) {
        logger.Error("ShowInAppReview Error: {0}", Sdk::ToString(error));
        co_return PreparedReviewFlow{};
    }
    co_return PreparedReviewFlow{true, request->GetResult()};
}

// `info` is taken by value, so the coroutine keeps its own flow across the waits; the logger is
// only referenced and must outlive them.
Engine::Task<bool> LaunchReviewFlowAsync(Sdk::ReviewManager& manager, Sdk::ReviewInfo info,
                                         MetaKit::ILogger& logger, Engine::CancellationToken token) {
    const std::shared_ptr<Sdk::ReviewOperation> launch = manager.LaunchReviewFlow(info);
    while (!launch->IsDone()) {
        co_await Engine::NextFrame(token);
    }
    const Sdk::ReviewErrorCode error = launch->Error();
    if (error != Sdk::ReviewErrorCode::NoError) {
        logger.Error("ShowInAppReview Error2: {0}", Sdk::ToString(error));
        co_return false;
    }
    logger.Debug("ShowInAppReview Done");
    co_return true;
}

}  // namespace Lirra::IAR

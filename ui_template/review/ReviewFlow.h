#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"

#include <optional>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace Lirra::IAR {

// What the store answered when asked for a review flow: whether it was prepared, and the flow it
// gave (none when it gave none).
struct PreparedReviewFlow {
    bool                           prepared = false;
    std::optional<Sdk::ReviewInfo> info;
};

// The two steps both review systems take, each waited for frame by frame until `token` ends it:
// asking the store for a flow (a refusal logged), and launching a prepared one (true when it was
// shown; a failure logged).
Engine::Task<PreparedReviewFlow> PrepareReviewFlowAsync(Sdk::ReviewManager& manager, MetaKit::ILogger& logger,
                                                        Engine::CancellationToken token);
Engine::Task<bool>               LaunchReviewFlowAsync(Sdk::ReviewManager& manager, Sdk::ReviewInfo info,
                                                       MetaKit::ILogger& logger, Engine::CancellationToken token);

}  // namespace Lirra::IAR

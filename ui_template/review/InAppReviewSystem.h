#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace MetaKit {
class ILogger;
}
namespace Sdk {
class ReviewManager;
struct ReviewInfo;
}  // namespace Sdk

namespace Lirra::IAR {

// The template's store-review system, with the kit's system shape: it prepares the store's review
// flow (the preload) and then launches it, like the game's own review system, but every step is
// awaitable. Its messages go through the logger it is given.
//
// The trigger completes once the preload has ended and, after a successful one, the launch has
// started: it does not wait for the dialog. A launch spends the prepared flow, whatever its
// outcome. Overlapping triggers share the one prepared flow, as the game's system does.
//
// Its flows keep the system alive while they run when it is held by a shared pointer.
class InAppReviewSystem final : public MetaKit::IGlobalSystem,
                                public std::enable_shared_from_this<InAppReviewSystem> {
public:
    explicit InAppReviewSystem(std::shared_ptr<MetaKit::ILogger> logger);
    ~InAppReviewSystem() override;
    InAppReviewSystem(const InAppReviewSystem&) = delete;
    InAppReviewSystem& operator=(const InAppReviewSystem&) = delete;

    std::string Name() const override { return "InAppReviewSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // The first call makes the review manager; later calls keep it.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // Preloads, then starts the launch without waiting for it; a failed preload logs "Failed to
    // pre load native in app popup". InvalidOperationException before InitializeAsync.
    Engine::Task<void> TriggerNativeInAppReview();
    // True when the store prepared a review flow, which is kept for the next launch.
    Engine::Task<bool> PreLoadAndroidNativePopupAsync();
    // Launches the prepared flow and completes when the launch is done.
    Engine::Task<void> ShowInAppReviewAndroid();
    Engine::Task<void> ShowInAppReviewIOS();

    // Whether a preloaded flow waits for its launch.
    bool HasReviewInfo() const { return _playReviewInfo != nullptr; }

private:
    void RequireManager() const;

    std::shared_ptr<MetaKit::ILogger>   _logger;
    std::unique_ptr<Sdk::ReviewManager> _reviewManager;   // made by InitializeAsync
    std::unique_ptr<Sdk::ReviewInfo>    _playReviewInfo;  // the prepared flow, or none
    Engine::CancellationTokenSource     _lifetime;        // cancelled first when the system goes
    bool                                _isInitialized = false;
};

}  // namespace Lirra::IAR

#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <memory>
#include <string>

namespace Sdk {
class ReviewManager;
struct ReviewInfo;
}  // namespace Sdk

namespace MetaKit {

class ILogger;

// The game's store-review system: when the player agreed to rate the game, it prepares the store's
// review flow (the preload) and then launches it. Both steps are fire-and-forget from the caller's
// side and poll the store once per frame; their errors are error lines of the logger it is given,
// nothing is retried and the caller learns nothing. Each prepared flow is launched once.
// Overlapping triggers share the one prepared flow, with no guard between them.
//
// The flows end with the system: destroying it ends a flow at its next frame.
class InAppReviewSystem final : public IGlobalSystem {
public:
    static constexpr const char* SystemName = "InAppReviewSystem";

    explicit InAppReviewSystem(std::shared_ptr<ILogger> logger);
    ~InAppReviewSystem() override;
    InAppReviewSystem(const InAppReviewSystem&) = delete;
    InAppReviewSystem& operator=(const InAppReviewSystem&) = delete;

    std::string Name() const override { return SystemName; }
    bool        IsInitialized() const override { return _isInitialized; }
    // The first call makes the review manager; later calls keep it.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // Preloads and, when the store prepared a flow, launches it; returns at once. A failed preload
    // logs "Failed to pre load native in app popup". Needs a completed InitializeAsync: before it
    // the flow ends with InvalidOperationException (logged as a fire-and-forget failure).
    void TriggerNativeInAppReview();
    // True when the store prepared a review flow, which is kept for the next launch.
    Engine::Task<bool> PreLoadAndroidNativePopupAsync();
    // Launches the prepared flow; returns at once.
    void ShowInAppReviewAndroid();
    void ShowInAppReviewIOS() {}

    // Whether a preloaded flow waits for its launch.
    bool HasReviewInfo() const { return _playReviewInfo != nullptr; }
    // Launches that ended without error, this run.
    int LaunchesDone() const { return _launchesDone; }

private:
    Engine::Task<void> TriggerAsync();
    Engine::Task<void> ShowAsync();
    void               RequireManager() const;

    std::shared_ptr<ILogger>            _logger;
    std::unique_ptr<Sdk::ReviewManager> _reviewManager;   // made by InitializeAsync
    std::unique_ptr<Sdk::ReviewInfo>    _playReviewInfo;  // the prepared flow, or none
    Engine::CancellationTokenSource     _lifetime;        // cancelled first when the system goes
    int                                 _launchesDone = 0;
    bool                                _isInitialized = false;
};

}  // namespace MetaKit

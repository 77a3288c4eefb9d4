#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/ObservableSystem.h"
#include "platform/kit/systems/Achievement.h"
#include "platform/kit/systems/Reward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MetaKit {

class BackendSystem;
class ILogger;

// The kit's achievements and repeat achievements, by id in the server's order, as the backend last
// reported them. Observable: a subscriber is told at once and again after every refresh, progress
// update and claim, once the new state is in. The backend claims auto-claim achievements itself,
// in the answer of the update that completes them.
class AchievementsSystem : public IGlobalSystem, public ObservableSystem<AchievementsSystem> {
public:
    AchievementsSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem);

    std::string Name() const override { return "AchievementsSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Needs the backend system signed in; reads the achievements.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    const Engine::Dictionary<std::string, Achievement>& Achievements() const { return _achievements; }
    const Engine::Dictionary<std::string, Achievement>& RepeatAchievements() const {
        return _repeatAchievements;
    }
    // Copies of the achievements of `category` (every one for the empty text), in the server's
    // order.
    std::vector<Achievement> GetAvailableAchievements(const std::string& category) const;
    std::vector<Achievement> GetAvailableRepeatAchievements(const std::string& category) const;

    Engine::Task<void> RefreshAsync();
    // Adds progress (achievement or sub-achievement id to amount). The request is made from the
    // map as it is at the call. Yields what automatic claims paid.
    Engine::Task<Reward> UpdateAchievementsProgressAsync(Engine::Dictionary<std::string, int64_t> amounts);
    // Claims completed achievements or sub-achievements; `claimTotalReward` also pays an
    // achievement's total reward when the claim completes its sub-achievements. Yields what was paid.
    Engine::Task<Reward> ClaimAchievementsAsync(std::vector<std::string> ids, bool claimTotalReward = false);

private:
    Engine::Task<Reward> CallAsync(std::string_view id, std::string payload);

    std::shared_ptr<ILogger>                     _logger;
    std::shared_ptr<BackendSystem>               _backend;
    Engine::Dictionary<std::string, Achievement> _achievements;
    Engine::Dictionary<std::string, Achievement> _repeatAchievements;
    bool                                         _isInitialized = false;
};

}  // namespace MetaKit

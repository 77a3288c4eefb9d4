/*
 * Mirrors the backend's achievements in two dictionaries, one for the plain and one for the repeat
 * ones. Refresh, progress update and claim differ only in RPC id and payload: they all go through
 * CallAsync, which sends the request, replaces both dictionaries from the answer, notifies the
 * observers and yields the reward.
 */
#include "platform/kit/systems/AchievementsSystem.h"

#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/KitRpc.h"

namespace MetaKit {
namespace {

// Get, update and claim are all parsed into this one shape. An answer has to carry both lists in
// full, because CallAsync replaces the stored achievements and does not merge.
struct AchievementsAnswer {
    std::vector<Achievement> Achievements;
    std::vector<Achievement> RepeatAchievements;
    // The type is qualified because the member bears the same name, and an unqualified Reward
    // would change its meaning within the struct.
    MetaKit::Reward          Reward;

    void Reflect(JsonFields& json) {
        json("achievements", Achievements);
        json("repeat_achievements", RepeatAchievements);
        json("reward", Reward);
    }
};

struct UpdateRequest {
    Engine::Dictionary<std::string, int64_t> Amounts;

    void Reflect(JsonFields& json) { json("amounts", Amounts); }
};

struct ClaimRequest {
    std::vector<std::string> Ids;
    bool                     ClaimTotalReward = false;

    void Reflect(JsonFields& json) {
        json("ids", Ids);
        json("claim_total_reward", ClaimTotalReward);
    }
};

Engine::Dictionary<std::string, Achievement> ById(std::vector<Achievement> list) {
    Engine::Dictionary<std::string, Achievement> byId;
    for (Achievement& achievement : list) {
        // The id is copied out before the achievement is moved, so the key never comes from an
        // object that may already be emptied.
        std::string id = achievement.Id;
        byId.Set(std::move(id), std::move(achievement));
    }
    return byId;
}

std::vector<Achievement> OfCategory(const Engine::Dictionary<std::string, Achievement>& achievements,
                                    const std::string&                                  category) {
    std::vector<Achievement> list;
    for (const auto& [id, achievement] : achievements) {
        // The comparison is exact and case-sensitive: "daily" does not select an achievement whose
        // Category is "Daily".
        if (category.empty() || achievement.Category == category) {
            list.push_back(achievement);
        }
    }
    return list;
}

}  // namespace

// The base class receives a copy of the logger before the member moves it; bases are initialised
// ahead of members, whatever the list says.
AchievementsSystem::AchievementsSystem(std::shared_ptr<ILogger>       logger,
                                       std::shared_ptr<BackendSystem> backendSystem)
    : ObservableSystem<AchievementsSystem>(logger), _logger(std::move(logger)),
      _backend(std::move(backendSystem)) {
    if (!_logger || !_backend) {
        throw Engine::ArgumentNullException("The achievements system needs a logger and the backend system.");
    }
}

Engine::Task<void> AchievementsSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    RequireSignedIn(_backend, Name());
    co_await RefreshAsync();
    // Set last, so a refresh that throws leaves the system uninitialised and a later call tries
    // again.
    _isInitialized = true;
}

Engine::Task<void> AchievementsSystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    (void)error;
    logger.Warning("{0}: no achievements; progress reports will fail until the next start.", Name());
    co_return;
}

Engine::Task<void> AchievementsSystem::ShutdownAsync() {
    co_return;
}

std::vector<Achievement> AchievementsSystem::GetAvailableAchievements(const std::string& category) const {
    return OfCategory(_achievements, category);
}

std::vector<Achievement>
AchievementsSystem::GetAvailableRepeatAchievements(const std::string& category) const {
    return OfCategory(_repeatAchievements, category);
}

Engine::Task<Reward> AchievementsSystem::CallAsync(std::string_view id, std::string payload) {
    Engine::Task<std::string> call = KitRpcAsync(_backend, Name(), id, std::move(payload));
    const std::string         text = co_await call;
    // Parsing goes into a local first: if the call or the parse throws, both dictionaries keep
    // their former content and nobody is notified.
    AchievementsAnswer        answer = Json::Parse<AchievementsAnswer>(text);
    _achievements = ById(std::move(answer.Achievements));
    _repeatAchievements = ById(std::move(answer.RepeatAchievements));
    // Both dictionaries are replaced by now, with no suspension in between, so observers never see
    // one from this answer beside the other from an earlier one.
    NotifyObservers();
    co_return std::move(answer.Reward);
}

Engine::Task<void> AchievementsSystem::RefreshAsync() {
    Engine::Task<Reward> call = CallAsync(Backend::KitRpc::AchievementsGet, "{}");
    co_await call;
}

Engine::Task<Reward>
AchievementsSystem::UpdateAchievementsProgressAsync(Engine::Dictionary<std::string, int64_t> amounts) {
    // This is no coroutine: the JSON text is written before CallAsync is entered, so nothing
    // refers to the map once the call is under way.
    return CallAsync(Backend::KitRpc::AchievementsUpdate, Json::Write(UpdateRequest{std::move(amounts)}));
}

Engine::Task<Reward> AchievementsSystem::ClaimAchievementsAsync(std::vector<std::string> ids,
                                                                bool                     claimTotalReward) {
    return CallAsync(Backend::KitRpc::AchievementsClaim,
                     Json::Write(ClaimRequest{std::move(ids), claimTotalReward}));
}

}  // namespace MetaKit

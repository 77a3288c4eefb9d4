#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/kit/core/Subscription.h"
#include "rewards/achievements/AchievementProgressionType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AchievementInfoPopup;

namespace Engine {
class Fields;
}  // namespace Engine

namespace Interfaces {
class IAchievementProgressionHandler;
}  // namespace Interfaces

namespace MetaKit {
class AchievementsSystem;
struct Achievement;
struct SubAchievement;
}  // namespace MetaKit

namespace TembuPavro::Core {
class PavroSystem;
struct PavroEntityData;
}  // namespace TembuPavro::Core

namespace Managers {

// The game-wide sink of countable progress. Reporters call NotifyAchievementProgression on
// Instance(); every registered handler (the daily tasks) gets the report unchanged and at once.
// A handler that throws is logged and skipped: the next one still gets the report and the
// reporter's flow goes on.
//
// Beside the fan-out the bridge ties the kit's achievements to the game: every ledger entity
// change counts 1 for each achievement and sub-achievement that watches that entity reaching that
// very level ("progressCompleteEntity", "progressCompleteEntityLevel"), and every claim the kit
// made on its own is announced with the banner, then the ledger is reloaded and the currency
// counters redrawn. Banners come strictly one at a time, whichever routine asks; each automatic
// claim is announced once, also when later answers still show it with its claim time equal to
// their time. A bridge withdraws its kit observer and its ledger subscription when it is
// destroyed, so the bridge of an unloaded map counts nothing and shows nothing.
class AchievementManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("AchievementManager")

public:
    static constexpr const char* EntityKey = "progressCompleteEntity";
    static constexpr const char* EntityLevelKey = "progressCompleteEntityLevel";

    // A registered handler. One registered with an owner (a component's LifetimeToken()) is
    // skipped once the owner has gone.
    struct HandlerEntry {
        Interfaces::IAchievementProgressionHandler* handler = nullptr;  // none once removed
        std::weak_ptr<const void>                   owner;
        bool                                        hasOwner = false;
    };

    AchievementManager();
    ~AchievementManager() override;

    // The live bridge of the current map scene, or nullptr when there is none.
    static AchievementManager* Instance();

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // Registration order is report order; a handler added twice hears each report twice. Changes
    // made while a report is being handed out take effect with the next report (a handler removed
    // meanwhile is not called again).
    void AddHandler(Interfaces::IAchievementProgressionHandler& handler,
                    std::weak_ptr<const void>                   owner = {});
    // Removes the handler's earliest registration; false when it has none.
    bool RemoveHandler(Interfaces::IAchievementProgressionHandler& handler);
    int  HandlerCount() const;

    void NotifyAchievementProgression(AchievementProgressionType achievementProgressionType, int64_t amount);
    // What reporters call: the report to the live bridge, dropped while there is none.
    static void Report(AchievementProgressionType achievementProgressionType, int64_t amount);

    // Counts the change for every definition watching this entity at this level. A definition whose
    // level text is no whole number is logged and skipped; the change's other matches still count.
    void OnPavroSystemUpdated(const TembuPavro::Core::PavroEntityData& entityData);
    // Announces, one after the other, the achievements and sub-achievements the kit has just
    // claimed on its own.
    Engine::Task<void> OnAchievementsSystemUpdated(MetaKit::AchievementsSystem& achievementsSystem);
    Engine::Task<void> InitPopup(MetaKit::Achievement achievement);
    Engine::Task<void> InitPopup(MetaKit::SubAchievement subAchievement);

    Engine::Ref<AchievementInfoPopup> achievementInfoPopup;
    std::vector<HandlerEntry>         AchievementProgressionHandlers;  // registration order

private:
    // True the first time this claim is seen, and from then on false.
    bool               TakeNewClaim(const std::string& id, int64_t claimTimeSec);
    Engine::Task<void> AnnounceAsync(const MetaKit::Achievement*    achievement,
                                     const MetaKit::SubAchievement* subAchievement);
    void               CompactHandlers();

    static Engine::Ref<AchievementManager> s_instance;

    std::shared_ptr<MetaKit::AchievementsSystem>         _achievementsSystem;
    std::weak_ptr<TembuPavro::Core::PavroSystem>         _ledger;  // the one subscribed to
    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem> _pavroSystem;
    MetaKit::Subscription                                _achievementsSubscription;
    Engine::SignalToken                                  _ledgerToken;
    Engine::SemaphoreSlim                                _bannerLock{1, 1};
    std::map<std::string, int64_t>                       _announcedClaims;  // id -> claim time shown
    int                                                  _dispatchDepth = 0;
    bool                                                 _handlersRemoved = false;
    bool                                                 _subscribing = false;
    bool                                                 _isRegistered = false;
};

}  // namespace Managers

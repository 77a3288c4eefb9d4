/*
 * Fans gameplay progress out to the registered handlers, and turns ledger upgrades and the kit's
 * automatic claims into achievement progress and banners. Awake makes one bridge the live instance
 * and subscribes it to the kit and the ledger; OnDestroy undoes both. An upgrade record is matched
 * against the catalogue, the matches go to the kit as progress, and the catalogue is then scanned
 * for claims; kit updates enter at that same scan. Both routes share the record of announced
 * claims, so one claim is not shown twice, and the banner lock, which keeps their banners apart.
 */
#include "rewards/achievements/AchievementManager.h"

#include "centre/wallet/CurrencyManager.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/Achievement.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "rewards/achievements/AchievementInfoPopup.h"
#include "rewards/achievements/AchievementReport.h"
#include "rewards/achievements/IAchievementProgressionHandler.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace Managers {

ENGINE_REGISTER_COMPONENT(AchievementManager);

Engine::Ref<AchievementManager> AchievementManager::s_instance;

namespace {

using Amounts = Engine::Dictionary<std::string, int64_t>;

// Kept as texts so that the scan of the catalogue builds no key per look-up.
const std::string& EntityKeyText() {
    static const std::string key = AchievementManager::EntityKey;
    return key;
}

const std::string& EntityLevelKeyText() {
    static const std::string key = AchievementManager::EntityLevelKey;
    return key;
}

// The level text as a 32-bit whole number, or none.
std::optional<int32_t> ParseLevel(std::string_view text) {
    int32_t    level = 0;
    const auto end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // "12a", which would otherwise read as 12. A leading space or plus sign is refused as well,
    // "3000000000" fails as out of range, and "-3" is accepted.
    const auto [last, error] = std::from_chars(text.data(), end, level);
    if (error != std::errc() || last != end || text.empty()) {
        return std::nullopt;
    }
    return level;
}

// Adds (id, 1) when the definition watches this entity at this level.
void AddWhenWatching(const std::string& id, const Engine::Dictionary<std::string, std::string>& properties,
                     const TembuPavro::Core::PavroEntityData& change, std::optional<Amounts>& matches) {
    const std::string* const entity = properties.Find(EntityKeyText());
    const std::string* const level = properties.Find(EntityLevelKeyText());
    // A definition lacking either key watches no entity and is passed over without a log. The
    // level is parsed only after the entity has matched, so a bad level text is logged on changes
    // of that entity alone.
    if (entity == nullptr || level == nullptr || *entity != change.EntityId) {
        return;
    }
    const std::optional<int32_t> wanted = ParseLevel(*level);
    if (!wanted) {
        Engine::Debug::LogErrorFormat(
            "AchievementManager: '{0}' watches '{1}' at the level \"{2}\", which is no whole number; fix "
            "its \"{3}\" in the kit's data. It is skipped.",
            id, *entity, *level, AchievementManager::EntityLevelKey);
        return;
    }
    // The levels must be equal: a definition for level 5 counts on a change to 5, and a change to
    // 6 adds nothing for it.
    if (*wanted != change.Level) {
        return;
    }
    if (!matches) {
        matches.emplace();
    }
    // Achievements and sub-achievements share this one dictionary, so an id used by both kinds is
    // caught here too.
    if (matches->ContainsKey(id)) {
        Engine::Debug::LogErrorFormat(
            "AchievementManager: the id '{0}' is defined twice in the kit's data; it "
            "counts once.",
            id);
        return;
    }
    matches->Add(id, 1);
}

}  // namespace

AchievementManager::AchievementManager() = default;
AchievementManager::~AchievementManager() = default;

// Null before a bridge has run Awake and after the live one was destroyed, so callers have to
// check the result.
AchievementManager* AchievementManager::Instance() {
    return s_instance.Get();
}

void AchievementManager::Reflect(Engine::Fields& fields) {
    fields.Field("achievementInfoPopup", achievementInfoPopup);
}

void AchievementManager::Awake() {
    // A second bridge removes itself before it registers or subscribes. Its _isRegistered stays
    // false, so its OnDestroy leaves the live instance alone.
    if (AchievementManager* const live = s_instance.Get(); live != nullptr && live != this) {
        Engine::Destroy(this);
        return;
    }
    s_instance = Engine::Ref<AchievementManager>(this);
    _isRegistered = true;

    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _achievementsSystem = coordinator->GetSystem<MetaKit::AchievementsSystem>();
    }
    if (_achievementsSystem == nullptr) {
        Engine::Debug::LogWarning(
            "AchievementManager: the kit has no achievements system, so no achievement counts or shows.");
    } else {
        // The observer is told once at once: what it sees then was claimed before this bridge
        // existed, and is only remembered as seen.
        _subscribing = true;
        // The flag works because the observer takes its claims before its first co_await, while
        // _subscribing is still true. TakeNewClaim then records them but answers false, so no
        // banner is queued for them.
        _achievementsSubscription = _achievementsSystem->Subscribe(
            [this](MetaKit::AchievementsSystem& system) { OnAchievementsSystemUpdated(system).Forget(); },
            LifetimeToken());
        _subscribing = false;
    }
    if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = _pavroSystem.Get()) {
        // Remembered apart from the cached look-up, so that OnDestroy withdraws the token from the
        // very ledger that issued it. The weak pointer does not keep that ledger alive.
        _ledger = ledger;
        _ledgerToken = ledger->OnEntityUpgraded.Subscribe(
            [this](const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record) {
                if (record != nullptr) {
                    OnPavroSystemUpdated(*record);
                }
            },
            LifetimeToken());
    }
}

void AchievementManager::OnDestroy() {
    _achievementsSubscription.Dispose();
    if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = _ledger.lock()) {
        ledger->OnEntityUpgraded.Unsubscribe(_ledgerToken);
    }
    _ledger.reset();
    if (_isRegistered && s_instance.Get() == this) {
        s_instance = nullptr;
    }
}

void AchievementManager::AddHandler(Interfaces::IAchievementProgressionHandler& handler,
                                    std::weak_ptr<const void>                   owner) {
    // The default owner is an empty weak pointer, which also counts as expired. The flag is what
    // tells a handler without an owner from one whose owner has gone; without it, ownerless
    // handlers would be skipped.
    const bool hasOwner = !owner.expired();
    AchievementProgressionHandlers.push_back(HandlerEntry{&handler, std::move(owner), hasOwner});
}

bool AchievementManager::RemoveHandler(Interfaces::IAchievementProgressionHandler& handler) {
    for (HandlerEntry& entry : AchievementProgressionHandlers) {
        if (entry.handler == &handler) {
            // Cleared first and erased by CompactHandlers, because a handler may remove itself or
            // another in the middle of a report, and erasing then would shift the entries the loop
            // has yet to reach.
            entry.handler = nullptr;
            _handlersRemoved = true;
            CompactHandlers();
            return true;
        }
    }
    return false;
}

// Can be lower than the size of the list, which may still hold cleared entries and entries whose
// owner has gone.
int AchievementManager::HandlerCount() const {
    return static_cast<int>(
        std::count_if(AchievementProgressionHandlers.begin(), AchievementProgressionHandlers.end(),
                      [](const HandlerEntry& entry) {
                          return entry.handler != nullptr && !(entry.hasOwner && entry.owner.expired());
                      }));
}

// Does nothing while a report is being handed out. Reports can nest: when a handler reports in
// turn, the depth goes 1, 2, 1, 0, and only the return to 0 erases the cleared entries.
void AchievementManager::CompactHandlers() {
    if (_dispatchDepth > 0 || !_handlersRemoved) {
        return;
    }
    _handlersRemoved = false;
    std::erase_if(AchievementProgressionHandlers,
                  [](const HandlerEntry& entry) { return entry.handler == nullptr; });
}

void AchievementManager::Report(AchievementProgressionType achievementProgressionType, int64_t amount) {
    if (AchievementManager* const bridge = Instance()) {
        bridge->NotifyAchievementProgression(achievementProgressionType, amount);
    }
}

void AchievementManager::NotifyAchievementProgression(AchievementProgressionType achievementProgressionType,
                                                      int64_t                    amount) {
    // Recorded before the fan-out, so the amount enters the run's figures even with no handler
    // registered.
    AchievementReport::RecordProgression(achievementProgressionType, amount);
    // The handlers registered when the report begins; entries are only cleared, never erased,
    // while it runs, so the indices hold.
    const size_t count = AchievementProgressionHandlers.size();
    ++_dispatchDepth;
    for (size_t i = 0; i < count; ++i) {
        const HandlerEntry&                               entry = AchievementProgressionHandlers[i];
        // The pointer is copied out before the call, since a handler that registers another can
        // make the vector reallocate and leave the entry reference dangling.
        Interfaces::IAchievementProgressionHandler* const handler = entry.handler;
        if (handler == nullptr || (entry.hasOwner && entry.owner.expired())) {
            continue;
        }
        // Catching everything also guarantees that the depth is lowered again; an exception that
        // escaped would leave it above 0, and cleared entries would never be erased.
        try {
            handler->UpdateProgression(achievementProgressionType, amount);
        } catch (...) {
            Engine::Debug::LogErrorFormat(
                "AchievementManager: a progress handler failed on {0} ({1}) and was skipped: {2}",
                AchievementProgressionTypeName(achievementProgressionType), amount,
                Engine::Debug::Describe(std::current_exception()));
        }
    }
    --_dispatchDepth;
    CompactHandlers();
}

void AchievementManager::OnPavroSystemUpdated(const TembuPavro::Core::PavroEntityData& entityData) {
    if (_achievementsSystem == nullptr) {
        return;
    }
    // Read in place: the catalogue is walked on every upgrade, and only a match builds anything.
    std::optional<Amounts> matches;
    for (const auto& [id, achievement] : _achievementsSystem->Achievements()) {
        AddWhenWatching(achievement.Id, achievement.AdditionalProperties, entityData, matches);
        for (const auto& [subId, sub] : achievement.SubAchievements) {
            AddWhenWatching(sub.Id, sub.AdditionalProperties, entityData, matches);
        }
    }
    if (!matches || matches->Count() == 0) {
        return;
    }
    // Neither task is awaited, so the ledger's signal is not held up while banners show. A claim
    // taken by the scan here is not announced again when the kit's observer comes with the same
    // state.
    _achievementsSystem->UpdateAchievementsProgressAsync(std::move(*matches)).Forget();
    OnAchievementsSystemUpdated(*_achievementsSystem).Forget();
}

// Compares claim times and not just ids, so a repeatable claim is announced each time. For one id,
// a claim at 1000 gives true, 1000 again gives false, and a later claim at 2000 gives true. While
// subscribing, the time is stored but the answer is false.
bool AchievementManager::TakeNewClaim(const std::string& id, int64_t claimTimeSec) {
    const auto [entry, added] = _announcedClaims.try_emplace(id, claimTimeSec);
    if (!added && entry->second == claimTimeSec) {
        return false;
    }
    entry->second = claimTimeSec;
    return !_subscribing;
}

Engine::Task<void>
AchievementManager::OnAchievementsSystemUpdated(MetaKit::AchievementsSystem& achievementsSystem) {
    // What to announce is taken now, from this state: the system may change while banners show.
    std::vector<std::variant<MetaKit::Achievement, MetaKit::SubAchievement>> banners;
    // A claim qualifies when its time is set and equals the current time in the same state. The
    // zero test keeps an entry with both times at 0 from passing as claimed. TakeNewClaim has to
    // stay last in the condition: it records the claim, so it may run only once the other tests
    // have passed.
    for (const auto& [id, achievement] : achievementsSystem.Achievements()) {
        if ((achievement.AutoClaim || achievement.AutoClaimTotal) && achievement.ClaimTimeSec != 0 &&
            achievement.ClaimTimeSec == achievement.CurrentTimeSec &&
            TakeNewClaim(achievement.Id, achievement.ClaimTimeSec)) {
            banners.emplace_back(achievement);
        }
        for (const auto& [subId, sub] : achievement.SubAchievements) {
            if (sub.AutoClaim && sub.ClaimTimeSec != 0 && sub.ClaimTimeSec == sub.CurrentTimeSec &&
                TakeNewClaim(sub.Id, sub.ClaimTimeSec)) {
                banners.emplace_back(sub);
            }
        }
    }
    try {
        // The banners are copies, so the loop does not depend on the catalogue staying unchanged
        // between waits.
        for (auto& banner : banners) {
            if (auto* const achievement = std::get_if<MetaKit::Achievement>(&banner)) {
                co_await Engine::Owned(this, InitPopup(std::move(*achievement)));
            } else {
                co_await Engine::Owned(this, InitPopup(std::get<MetaKit::SubAchievement>(std::move(banner))));
            }
        }
    } catch (const Engine::OperationCanceledException&) {
        // The bridge goes with its map: the banners left are not shown.
    }
}

// Taken by value so that the copy lives in this routine's frame; AnnounceAsync holds only a
// pointer to it across its waits.
Engine::Task<void> AchievementManager::InitPopup(MetaKit::Achievement achievement) {
    co_await AnnounceAsync(&achievement, nullptr);
}

Engine::Task<void> AchievementManager::InitPopup(MetaKit::SubAchievement subAchievement) {
    co_await AnnounceAsync(nullptr, &subAchievement);
}

// Exactly one of the two pointers must be set, and what it points to must outlive the task. The
// lock is taken outside the try block, so a wait that is cancelled does not release a lock it
// never got.
Engine::Task<void> AchievementManager::AnnounceAsync(const MetaKit::Achievement*    achievement,
                                                     const MetaKit::SubAchievement* subAchievement) {
    // One banner at a time, whichever routine asks: the next waits until this one's refresh is done.
    co_await Engine::Owned(this, _bannerLock.WaitAsync(destroyCancellationToken()));
    // Holds any failure until the lock has been released; otherwise one failed banner would block
    // all later ones.
    std::exception_ptr failure;
    try {
        // Recorded before the popup is looked up, so the id is listed even when no banner can be
        // shown.
        AchievementReport::RecordBanner(achievement != nullptr ? achievement->Id : subAchievement->Id);
        if (AchievementInfoPopup* const popup = achievementInfoPopup.Get()) {
            if (achievement != nullptr) {
                co_await Engine::Owned(this, popup->Init(*achievement));
            } else {
                co_await Engine::Owned(this, popup->Init(*subAchievement));
            }
        } else {
            Engine::Debug::LogWarning(
                "AchievementManager: achievementInfoPopup is not set; the claim is not shown.");
        }
        // Runs with or without a popup, and still under the lock. The counters are redrawn after
        // the reload so that they can show the reloaded amounts.
        if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = _pavroSystem.Get()) {
            co_await Engine::Owned(this, ledger->RefreshAsync());
        }
        if (QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance()) {
            wallet->UpdateAllResourcesText();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Also on the way out of a destroyed bridge, which unwinds here while it still exists.
    _bannerLock.Release();
    // Passed on to OnAchievementsSystemUpdated, where a cancellation ends the loop quietly and any
    // other failure leaves the routine.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace Managers

/*
 * Decides when each kind of booster may appear on the floor, places it on a free spawn point near
 * the player and follows it until it ends. InitializeSystem fills the durations and the zone and
 * day conditions, which Start, the day signal and the zone event then turn into eligibility flags
 * on the templates. A spawn claims a point, copies the template and records the copy as spawned;
 * the booster's signals later move it to the collected table, drop it and start the next spawn.
 * Each table holds one booster per kind, and a point's isAvailable flag is its reservation.
 */
#include "progression/boosters/BoosterManager.h"

#include "centre/player/PlayerController.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/DayNightCycle.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterReport.h"
#include "progression/boosters/BoosterSpawnPoint.h"
#include "progression/boosters/BoosterUIController.h"

#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Managers {

ENGINE_REGISTER_COMPONENT(BoosterManager);

namespace {

using QuorVella::BoosterType;

// Where a reward booster is created: out of the player's sight.
constexpr glm::vec3 RewardBoosterPosition(1000, 1000, 1000);

// Gives null both when the coordinator does not exist and when it has no such system, so callers
// test one pointer for both cases.
template <class T>
std::shared_ptr<T> FindGlobal() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
}

// Serves the log messages here; a value without an entry in the name table gives "Unknown" instead
// of failing.
const char* KindName(BoosterType type) {
    for (const auto& entry : RCEnumNames(BoosterType{})) {
        if (entry.value == type) {
            return entry.name.data();
        }
    }
    return "Unknown";
}

// A missing entry and an entry whose booster is gone both give null. A stale Ref therefore counts
// as absent, and IsBoosterSpawned and IsBoosterCollected do not block a kind because of it.
Boosters::Booster* Lookup(const Engine::Dictionary<BoosterType, Engine::Ref<Boosters::Booster>>& table,
                          BoosterType                                                            type) {
    const Engine::Ref<Boosters::Booster>* const entry = table.Find(type);
    return entry != nullptr ? entry->Get() : nullptr;
}

}  // namespace

void BoosterManager::Reflect(Engine::Fields& fields) {
    fields.Field("boosterTemplates", boosterTemplates);
}

// Without a save system or player data the count is 0, which meets none of the thresholds in
// SetEligibilityByZoneCount.
int32_t BoosterManager::OpenedZoneCountAllMaps() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = FindGlobal<QuorVella::SaveSystem>();
    QuorVella::SavedData* const                  player = saves != nullptr ? saves->PlayerData() : nullptr;
    return player != nullptr ? player->GetCount(OpenedZoneCountKey, 0, 0, QuorVella::SavedData::CounterLimit)
                             : 0;
}

// --- Lifecycle -----------------------------------------------------------------------------------

void BoosterManager::OnEnable() {
    // The flag keeps a repeated enable from adding the listener twice; StopListening clears it, so
    // disabling and enabling again subscribes afresh.
    if (_isEventSubscribed) {
        return;
    }
    SetEligibilityByZoneCount();
    if (OpenedZoneCountAllMaps() <= 2) {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->AddListener(ZoneOpenedEvent, this);
            _isEventSubscribed = true;
        }
    }
}

// The thresholds add up: with 2 opened zones ChipRain and Hoverboard become eligible and Magnet
// does not; with 3 all three do. The method raises flags and never lowers one, so calling it again
// is harmless to kinds made eligible by a condition.
void BoosterManager::SetEligibilityByZoneCount() {
    const int32_t opened = OpenedZoneCountAllMaps();
    if (opened >= 1) {
        SetBoosterFirstSpawnState(BoosterType::ChipRain, true);
    }
    if (opened >= 2) {
        SetBoosterFirstSpawnState(BoosterType::Hoverboard, true);
    }
    if (opened >= 3) {
        SetBoosterFirstSpawnState(BoosterType::Magnet, true);
    }
}

void BoosterManager::OnDisable() {
    // Eligibility is stored on the templates and not in the manager, so it has to be taken back
    // here; OnEnable sets the part that follows from the zone count again.
    for (const Engine::Ref<Boosters::Booster>& entry : boosterTemplates) {
        if (Boosters::Booster* const booster = entry.Get()) {
            booster->isFirstSpawned = false;
        }
    }
    StopListening();
}

void BoosterManager::StopListening() {
    if (!_isEventSubscribed) {
        return;
    }
    // Cleared before the bus is asked, so the call from OnDestroy that follows the one from
    // OnDisable returns at the top. The bus may already be gone or no longer know the event, hence
    // both tests before the removal.
    _isEventSubscribed = false;
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && bus->HasEvent(ZoneOpenedEvent)) {
        bus->RemoveListener(ZoneOpenedEvent, this);
    }
}

void BoosterManager::OnDestroy() {
    // OnDayStart belongs to the class DayNightCycle and not to an object of this scene, so the
    // subscription is removed by its token when the manager goes.
    QuorVella::DayNightCycle::OnDayStart.Unsubscribe(_dayStartToken);
    _dayStartToken = {};
    StopListening();
}

// Must run before Start for the day conditions to count at once, because Start's CheckDayCondition
// reads the list filled here. An absent or disabled record still completes the initialisation, but
// leaves BoosterDataDictionary without new entries, and CanSpawnBooster refuses a kind that has
// none. An exception is logged and leaves without CompleteInitialization.
void BoosterManager::InitializeSystem() {
    if (_isInitialized) {
        return;
    }
    try {
        const std::shared_ptr<QuorVella::RemoteConfigSystem> remote =
            FindGlobal<QuorVella::RemoteConfigSystem>();
        const std::optional<QuorVella::RCData<QuorVella::BoosterConfig>> record =
            remote != nullptr ? remote->GetData<QuorVella::BoosterConfig>(BoostersKey)
                              : std::optional<QuorVella::RCData<QuorVella::BoosterConfig>>();
        if (record && record->isEnabled) {
            BoosterDataDictionary = record->data.Config;
            for (const auto& [type, data] : BoosterDataDictionary) {
                for (const QuorVella::BoosterConfig::BoosterCondition& condition : data.Conditions) {
                    // Only a condition with both strings empty is dropped here. One that has a
                    // type but no id goes on, and if it is not a zone condition it gets day 0
                    // below.
                    if (condition.ConditionTypeString.empty() && condition.ConditionId.empty()) {
                        continue;
                    }
                    // Zone is the one type told apart; every other type is read as a day
                    // condition.
                    if (condition.ConditionType() == QuorVella::BoosterConfig::BoosterConditionType::Zone) {
                        _boosterTypeFromZone.push_back({condition.ConditionId, type});
                    } else {
                        int32_t day = 0;
                        if (!condition.ConditionId.empty()) {
                            // std::stoi throws on text without a leading number and on values
                            // outside int. Catching it here loses just this condition; otherwise
                            // the outer handler would end the whole initialisation. Trailing text
                            // is accepted: "12a" gives 12.
                            try {
                                day = std::stoi(condition.ConditionId);
                            } catch (const std::exception&) {
                                Engine::Debug::LogError(fmt::format(
                                    "BoosterManager: the day condition \"{}\" of {} in \"Boosters\" is no "
                                    "number; the condition is skipped.",
                                    condition.ConditionId, KindName(type)));
                                continue;
                            }
                        }
                        _boosterTypeFromDayConditions.push_back({day, type});
                    }
                }
            }
        } else {
            Engine::Debug::LogWarning("BoosterManager: the remote-config record \"Boosters\" is absent or "
                                      "disabled; no booster has its durations.");
        }
        // Each kind on its own: one without its entry is reported and the others still get theirs.
        for (const Engine::Ref<Boosters::Booster>& entry : boosterTemplates) {
            if (const Boosters::Booster* const booster = entry.Get()) {
                SetBoosterData(booster->boosterType);
            }
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("BoosterManager: initialisation failed: {}", error.what()));
        return;
    }
    CompleteInitialization();
}

// Copies the configured durations onto the kind's template. SpawnBooster reads SpawnCooldown from
// the template before an instance exists, so the template itself needs them. A missing template or
// entry is logged and leaves the other kinds untouched.
void BoosterManager::SetBoosterData(BoosterType boosterType) {
    Boosters::Booster* const booster = GetTemplate(boosterType);
    if (booster == nullptr) {
        Engine::Debug::LogWarning(
            fmt::format("BoosterManager: no template of {} in boosterTemplates; the kind is never placed.",
                        KindName(boosterType)));
        return;
    }
    const QuorVella::BoosterConfig::BoosterData* const data = BoosterDataDictionary.Find(boosterType);
    if (data == nullptr) {
        Engine::Debug::LogWarning(
            fmt::format("BoosterManager: \"Boosters\" has no entry for {}; the kind is never placed.",
                        KindName(boosterType)));
        return;
    }
    booster->SetBoosterData(*data);
}

void BoosterManager::Start() {
    // The callback holds a Ref and looks the manager up on each call, so a day signal that arrives
    // after the manager is gone does nothing.
    const Engine::Ref<BoosterManager> self(this);
    _dayStartToken = QuorVella::DayNightCycle::OnDayStart.Subscribe(
        [self]() {
            if (BoosterManager* const manager = self.Get()) {
                manager->OnDayStart();
            }
        },
        LifetimeToken());
    // Passes false because the pass started below places every eligible kind anyway; the days
    // already reached need only their flags set.
    CheckDayCondition(false);
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        _playerTransform = host->PlayerTransform;
    }
    StartCoroutine(CooldownAndSpawnBooster());
}

// Prefers the transform cached in Start. When that is empty or gone, the GameManager is asked on
// each call and the result is not stored; null remains possible, and GetNearestEmptySpawnPoint
// handles it.
Engine::Transform* BoosterManager::PlayerTransform() const {
    if (Engine::Transform* const player = _playerTransform.Get()) {
        return player;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->PlayerTransform.Get() : nullptr;
}

// --- Conditions ----------------------------------------------------------------------------------

void BoosterManager::OnDayStart() {
    CheckDayCondition(true);
}

// Makes eligible each kind whose day has come and drops its condition, so a condition fires once.
// With today at 3 and conditions for days 2, 5 and 3, those for 3 and 2 are used up in that order
// and the one for 5 stays. With spawn set, the kind is also placed without a cooldown.
void BoosterManager::CheckDayCondition(bool spawn) {
    const int32_t today = QuorVella::DayNightCycle::DayCounter;
    // Walks from the back because entries are erased on the way: an erase shifts only the entries
    // behind it, which were already visited. The entry is copied first, since its kind is still
    // needed after the erase.
    for (size_t index = _boosterTypeFromDayConditions.size(); index-- > 0;) {
        const BoosterTypeAndDayCondition entry = _boosterTypeFromDayConditions[index];
        if (entry.DayCountCondition > today) {
            continue;
        }
        _boosterTypeFromDayConditions.erase(_boosterTypeFromDayConditions.begin() +
                                            static_cast<ptrdiff_t>(index));
        SetBoosterFirstSpawnState(entry.BoosterType, true);
        if (spawn) {
            StartSpawnWithReservedPoint(GetTemplate(entry.BoosterType), false);
        }
    }
}

void BoosterManager::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != ZoneOpenedEvent) {
        return;
    }
    // The pointer form of any_cast gives null for another type instead of throwing. The match is
    // exact: a sender has to pack a pair of bool and std::string, and a pair holding a character
    // pointer would be ignored.
    const auto* const payload = std::any_cast<std::pair<bool, std::string>>(&eventData);
    if (payload == nullptr) {
        return;
    }
    OnZoneOpened(payload->first, payload->second);
}

void BoosterManager::OnZoneOpened(bool placeAtOnce, const std::string& zoneId) {
    // Conditions are compared with the last three characters of the zone id: "Hall_012" matches
    // the condition "012". An id shorter than three characters is compared whole, which also keeps
    // the subtraction from wrapping below zero.
    const std::string suffix = zoneId.size() >= 3 ? zoneId.substr(zoneId.size() - 3) : zoneId;
    // Backwards for the same reason as in CheckDayCondition. The loop goes on after a match,
    // because one zone may unlock several kinds.
    for (size_t index = _boosterTypeFromZone.size(); index-- > 0;) {
        if (_boosterTypeFromZone[index].ZoneId != suffix) {
            continue;
        }
        const BoosterType type = _boosterTypeFromZone[index].BoosterType;
        _boosterTypeFromZone.erase(_boosterTypeFromZone.begin() + static_cast<ptrdiff_t>(index));
        SetBoosterFirstSpawnState(type, true);
        if (placeAtOnce) {
            StartSpawnWithReservedPoint(GetTemplate(type), false);
        }
    }
}

// --- Spawning ------------------------------------------------------------------------------------

Engine::Routine BoosterManager::CooldownAndSpawnBooster() {
    // The delay comes before the templates are looked at, so eligibility and spawn points that
    // arrive during it still count for this pass.
    co_await Engine::WaitForSeconds(SpawnPassDelaySeconds);
    // The list may change while the spawns run; the pass walks the templates as they were.
    const std::vector<Engine::Ref<Boosters::Booster>> templates = boosterTemplates;
    for (const Engine::Ref<Boosters::Booster>& entry : templates) {
        if (CanSpawnBooster(entry.Get())) {
            StartCoroutine(SpawnBooster(entry, nullptr, true));
        }
    }
    // Means that the spawns have been started, not that they are done: each one still waits out
    // its own cooldown. From here on AddSpawnPoint may start the extra pass.
    _cooldownAndSpawnBoosterIsFinish = true;
}

// The full test for a world spawn: the kind has a template, is eligible, is neither on the floor
// nor active, has configured data, and at least one point is free. The flag is read from the
// kind's template, whichever booster is passed in.
bool BoosterManager::CanSpawnBooster(const Boosters::Booster* booster) const {
    if (booster == nullptr) {
        return false;
    }
    const BoosterType              type = booster->boosterType;
    const Boosters::Booster* const kindTemplate = GetTemplate(type);
    return kindTemplate != nullptr && kindTemplate->isFirstSpawned && !IsBoosterSpawned(type) &&
           !IsBoosterCollected(type) && HasSpawnPointAvailability() &&
           BoosterDataDictionary.ContainsKey(type);
}

// The start pass calls this without a point, so the nearest one is chosen after the cooldown,
// where the player is by then. SpawnBoosterWithOptions passes a point it has already claimed, and
// from then on this routine must either place a booster on it or hand it back.
Engine::Routine BoosterManager::SpawnBooster(Engine::Ref<Boosters::Booster> booster,
                                             Engine::Ref<BoosterSpawnPoint> spawnPoint, bool haveCooldown) {
    // A point reserved for this spawn goes back to the free points whenever the spawn places
    // nothing on it.
    const auto handBack = [spawnPoint]() {
        if (BoosterSpawnPoint* const point = spawnPoint.Get()) {
            point->isAvailable = true;
        }
    };
    Boosters::Booster* const kindTemplate = booster.Get();
    const bool               reserved = spawnPoint.Get() != nullptr;
    // A reserved point no longer counts as free. If it was the last one, HasSpawnPointAvailability
    // is false and CanSpawnBooster refuses, although this spawn owns a place; the second test lets
    // it through.
    if (kindTemplate == nullptr ||
        (!CanSpawnBooster(kindTemplate) && !(reserved && CanSpawnIgnoringPoints(kindTemplate)))) {
        handBack();
        co_return;
    }
    const BoosterType type = kindTemplate->boosterType;
    // Allows one running spawn per kind. During the cooldown nothing is in _spawnedBoosters yet,
    // so without this flag a second spawn of the kind would pass the checks and wait alongside the
    // first.
    if (_runningSpawnBoosterMethods.GetValueOrDefault(type, false)) {
        handBack();
        co_return;
    }
    _runningSpawnBoosterMethods.Set(type, true);
    // Cleared however the routine ends, also when it is stopped with the manager.
    struct RunningFlag {
        Engine::Ref<BoosterManager> manager;
        BoosterType                 type;
        ~RunningFlag() {
            if (BoosterManager* const owner = manager.Get()) {
                owner->_runningSpawnBoosterMethods.Set(type, false);
            }
        }
    } const running{Engine::Ref<BoosterManager>(this), type};

    if (haveCooldown) {
        co_await Engine::WaitForSeconds(kindTemplate->SpawnCooldown());
    }
    // Everything is tested again because the cooldown may have changed it: the template may be
    // gone, or a reward may have made the kind active in the meantime.
    Boosters::Booster* const original = booster.Get();
    if (original == nullptr ||
        (!CanSpawnBooster(original) && !(spawnPoint.Get() != nullptr && CanSpawnIgnoringPoints(original)))) {
        handBack();
        co_return;
    }
    BoosterSpawnPoint* point = spawnPoint.Get();
    // Also reached when the reserved point was destroyed during the wait; another one is then
    // looked for. A failed search has claimed nothing, so there is nothing to hand back.
    if (point == nullptr && !GetNearestEmptySpawnPoint(point, nullptr)) {
        co_return;
    }
    // Released through point and not through handBack, which knows just the point passed in and
    // would miss one claimed a line earlier.
    if (IsBoosterSpawned(type)) {
        point->isAvailable = true;
        co_return;
    }
    Boosters::Booster* const placed =
        Engine::Instantiate(original, point->transform()->position(), glm::quat(1, 0, 0, 0));
    placed->gameObject()->SetActive(true);
    // From this entry on IsBoosterSpawned refuses further spawns of the kind, until ForgetSpawned
    // removes it.
    _spawnedBoosters.Set(type, Engine::Ref<Boosters::Booster>(placed));
    placed->currentSpawnPoint.Reset(point);
    HookWorldBooster(placed);
    BoosterReport::RecordPlaced(type);
}

// CanSpawnBooster without the free-point test, for spawns that already hold a point. The booster
// must not be null; both calls in SpawnBooster test that first.
bool BoosterManager::CanSpawnIgnoringPoints(const Boosters::Booster* booster) const {
    const BoosterType              type = booster->boosterType;
    const Boosters::Booster* const kindTemplate = GetTemplate(type);
    return kindTemplate != nullptr && kindTemplate->isFirstSpawned && !IsBoosterSpawned(type) &&
           !IsBoosterCollected(type) && BoosterDataDictionary.ContainsKey(type);
}

// A null template or a disabled manager ends the request quietly, so callers can pass the result
// of GetTemplate unchecked.
void BoosterManager::StartSpawnWithReservedPoint(Boosters::Booster* booster, bool applyCooldown) {
    if (booster == nullptr || !isActiveAndEnabled()) {
        return;
    }
    StartCoroutine(SpawnBoosterWithOptions(Engine::Ref<Boosters::Booster>(booster), applyCooldown));
}

Engine::Routine BoosterManager::SpawnBoosterWithOptions(Engine::Ref<Boosters::Booster> booster,
                                                        bool                           applyCooldown) {
    Boosters::Booster* const original = booster.Get();
    // Also catches a booster that is gone, since CanSpawnBooster refuses null; original can be
    // used below without another test.
    if (!CanSpawnBooster(original)) {
        co_return;
    }
    BoosterSpawnPoint* point = nullptr;
    if (!GetNearestEmptySpawnPoint(point, nullptr)) {
        co_return;
    }
    // Reserved before the cooldown, so two spawns waiting never target the same point.
    Boosters::Booster* const kindTemplate = GetTemplate(original->boosterType);
    co_await SpawnBooster(Engine::Ref<Boosters::Booster>(kindTemplate), Engine::Ref<BoosterSpawnPoint>(point),
                          applyCooldown);
}

// Finds the free point nearest the player and claims it: a true result means the point is already
// marked taken, and the caller must use it or free it. With a reference, only points strictly
// nearer to the player than the reference qualify. Without a player, distances are measured from
// the world origin.
bool BoosterManager::GetNearestEmptySpawnPoint(BoosterSpawnPoint*&      point,
                                               const BoosterSpawnPoint* reference) {
    point = nullptr;
    const Engine::Transform* const player = PlayerTransform();
    const glm::vec3                playerPosition = player != nullptr ? player->position() : glm::vec3(0);
    float                          limit = std::numeric_limits<float>::infinity();
    if (reference != nullptr) {
        limit = glm::distance(playerPosition, reference->transform()->position());
    }
    for (const Engine::Ref<BoosterSpawnPoint>& entry : _spawnPointList) {
        BoosterSpawnPoint* const candidate = entry.Get();
        if (candidate == nullptr || !candidate->isAvailable) {
            continue;
        }
        const float distance = glm::distance(playerPosition, candidate->transform()->position());
        if (distance < limit) {
            // The best point so far is held during the walk and released when a nearer one turns
            // up. With a reference at distance 10 and free points at 12, 8 and 5, the first is
            // passed over, 8 is claimed, then 5 is claimed and 8 freed. At equal distance the
            // earlier point in the list wins.
            candidate->isAvailable = false;
            if (point != nullptr) {
                point->isAvailable = true;
            }
            point = candidate;
            limit = distance;
        }
    }
    return point != nullptr;
}

// --- Booster actions -----------------------------------------------------------------------------

void BoosterManager::HookWorldBooster(Boosters::Booster* booster) {
    // Adds the relocation signal to the set shared with reward boosters, which are created away
    // from the spawn points and get no such handler.
    const Engine::Ref<BoosterManager> self(this);
    booster->OnRelocation.Subscribe(
        [self](Boosters::Booster* moved) {
            if (BoosterManager* const manager = self.Get()) {
                manager->OnBoosterRelocation(moved);
            }
        },
        LifetimeToken());
    HookRewardBooster(booster);
}

void BoosterManager::HookRewardBooster(Boosters::Booster* booster) {
    // These lambdas hold the manager directly and rely on LifetimeToken to end them with it.
    // OnObjectDestroyed below is a plain function without a token, so it goes through a Ref.
    booster->OnTaken.Subscribe([this](Boosters::Booster* taken) { OnBoosterTaken(taken); }, LifetimeToken());
    booster->OnDestroyed.Subscribe([this](Boosters::Booster* ended) { OnBoosterDestroyed(ended); },
                                   LifetimeToken());
    booster->OnRecollect.Subscribe([this](Boosters::Booster* added) { OnBoosterRecollect(added); },
                                   LifetimeToken());
    // A booster destroyed by anyone (an offered duplicate, the scene going) is forgotten with its
    // point freed, so its kind can come back.
    const Engine::Ref<BoosterManager> self(this);
    booster->OnObjectDestroyed = [self](Boosters::Booster* gone) {
        if (BoosterManager* const manager = self.Get()) {
            manager->OnBoosterGone(gone);
        }
    };
}

void BoosterManager::FreePointOf(Boosters::Booster* booster) {
    if (BoosterSpawnPoint* const point = booster->currentSpawnPoint.Get()) {
        point->isAvailable = true;
    }
}

// The step from floor to active: the point is freed for other kinds, the booster enters
// _collectedBoosters and leaves _spawnedBoosters. It is recorded as collected before it is
// forgotten as spawned, so the kind is never absent from both tables and no spawn can slip in
// between.
void BoosterManager::OnBoosterTaken(Boosters::Booster* booster) {
    FreePointOf(booster);
    const BoosterType type = booster->boosterType;
    const bool        newlyRecorded = Lookup(_collectedBoosters, type) == nullptr;
    if (newlyRecorded) {
        _collectedBoosters.Set(type, Engine::Ref<Boosters::Booster>(booster));
    }
    // A reward booster was recorded by RegisterRewardBooster before it was taken, so newlyRecorded
    // is false for it; isSpecialSpawn gets it the countdown all the same. ChipRain gets none.
    if ((newlyRecorded || booster->isSpecialSpawn) && type != BoosterType::ChipRain) {
        const General::GameManager* const host = General::GameManager::Instance();
        if (Boosters::BoosterUIController* const hud =
                host != nullptr ? host->GetSystem<Boosters::BoosterUIController>() : nullptr) {
            hud->CreateTimer(booster);
        } else {
            Engine::Debug::LogWarning("BoosterManager: the scene has no BoosterUIController; a taken booster "
                                      "has no countdown and stays active.");
        }
    }
    BoosterReport::RecordTaken(type);
    if (!booster->isSpecialSpawn) {
        ForgetSpawned(booster);
    }
}

void BoosterManager::OnBoosterRelocation(Boosters::Booster* booster) {
    // Freed before the search, so the old spot is a candidate too and the booster may come back
    // where it was. If the search finds nothing, currentSpawnPoint stays as it is.
    FreePointOf(booster);
    BoosterSpawnPoint* point = nullptr;
    if (GetNearestEmptySpawnPoint(point, nullptr)) {
        booster->currentSpawnPoint.Reset(point);
        BoosterReport::RecordPlaced(booster->boosterType);
    }
}

void BoosterManager::OnBoosterDestroyed(Boosters::Booster* booster) {
    // The tables are cleared before the respawn is requested at the end, because CanSpawnBooster
    // refuses a kind that is still recorded as spawned or collected.
    ForgetCollected(booster);
    // Ended before its take animation did (a short chip rain): it still holds its point.
    if (Lookup(_spawnedBoosters, booster->boosterType) == booster) {
        FreePointOf(booster);
    }
    ForgetSpawned(booster);
    const BoosterType type = booster->boosterType;
    // The bookkeeping is done at this point, so OnBoosterGone need not run for this booster. The
    // kind was read beforehand because it is needed after the destroy call.
    booster->OnObjectDestroyed = nullptr;
    Engine::Destroy(booster->gameObject());
    StartSpawnWithReservedPoint(GetTemplate(type), true);
}

void BoosterManager::OnBoosterRecollect(Boosters::Booster* booster) {
    ForgetSpawned(booster);
}

void BoosterManager::OnBoosterGone(Boosters::Booster* booster) {
    const bool wasPlaced = Lookup(_spawnedBoosters, booster->boosterType) == booster;
    // A taken booster gave its point back in OnBoosterTaken, and another kind may have claimed it
    // since. Freeing it again would let two boosters share a point, so this is done only while the
    // booster is still recorded as placed.
    if (wasPlaced) {
        FreePointOf(booster);
    }
    ForgetSpawned(booster);
    ForgetCollected(booster);
}

// Removes the kind's entry if it is this booster or if its booster no longer exists. A different
// live booster of the same kind stays recorded, so the end of a duplicate does not erase the one
// on the floor.
void BoosterManager::ForgetSpawned(Boosters::Booster* booster) {
    const BoosterType type = booster->boosterType;
    if (Lookup(_spawnedBoosters, type) == booster || Lookup(_spawnedBoosters, type) == nullptr) {
        _spawnedBoosters.Remove(type);
    }
}

// The same rule as ForgetSpawned, for the active boosters: a live booster other than the one
// passed in keeps its entry.
void BoosterManager::ForgetCollected(Boosters::Booster* booster) {
    const BoosterType type = booster->boosterType;
    if (Lookup(_collectedBoosters, type) == booster || Lookup(_collectedBoosters, type) == nullptr) {
        _collectedBoosters.Remove(type);
    }
}

// --- Rewards and direct moves --------------------------------------------------------------------

void BoosterManager::SpawnBoosterForRewards(BoosterType boosterType, int32_t timeToAdded,
                                            int32_t boosterEffectValue) {
    // Grants a reward in one of three ways: an active booster of the kind gets more time, one on
    // the floor is taken on the spot, and otherwise a new one is created and taken after a short
    // delay. Eligibility, configured data and free points are not asked for. A non-zero effect
    // value is applied first, whichever way follows, and matters for Magnet and Hoverboard alone.
    if (boosterEffectValue != 0) {
        const General::GameManager* const                           host = General::GameManager::Instance();
        QuorVella::Scripts::PlayerMovement::PlayerController* const player =
            host != nullptr ? host->PlayerController.Get() : nullptr;
        if (player != nullptr && boosterType == BoosterType::Magnet) {
            player->IncreaseMagnetRadius(boosterEffectValue);
        } else if (player != nullptr && boosterType == BoosterType::Hoverboard) {
            player->IncreaseHoverboardSpeed(boosterEffectValue);
        }
    }
    if (Boosters::Booster* const active = GetCollectedBooster(boosterType)) {
        // Time left is kept: with 20 seconds remaining and 60 added, the booster runs for 80.
        active->AddBoosterTimer(timeToAdded);
        return;
    }
    Boosters::Booster* const placed = GetSpawnedBooster(boosterType);
    if (placed == nullptr) {
        Boosters::Booster* const kindTemplate = GetTemplate(boosterType);
        if (kindTemplate == nullptr) {
            Engine::Debug::LogWarning(fmt::format(
                "BoosterManager: a reward {} has no template in boosterTemplates and is not granted.",
                KindName(boosterType)));
            return;
        }
        Boosters::Booster* const reward =
            Engine::Instantiate(kindTemplate, RewardBoosterPosition, glm::quat(1, 0, 0, 0));
        // Marked before it wakes, so it never plays the appear animation.
        reward->isSpecialSpawn = true;
        reward->gameObject()->SetActive(true);
        RegisterRewardBooster(Engine::Ref<Boosters::Booster>(reward), timeToAdded).Forget();
        return;
    }
    // The reward's length replaces the duration the floor booster had, and has to be set before it
    // is taken.
    placed->activityDuration = static_cast<float>(timeToAdded);
    placed->WhenTaken(nullptr);
}

Engine::Task<void> BoosterManager::RegisterRewardBooster(Engine::Ref<Boosters::Booster> booster,
                                                         int32_t                        timeToAdded) {
    Boosters::Booster* const reward = booster.Get();
    if (reward == nullptr) {
        co_return;
    }
    const BoosterType type = reward->boosterType;
    // Recorded before the delay, so that CanSpawnBooster already refuses a world booster of this
    // kind while the reward waits to be taken.
    if (Lookup(_collectedBoosters, type) == nullptr) {
        _collectedBoosters.Set(type, booster);
    }
    HookRewardBooster(reward);
    reward->isSpecialSpawn = true;
    reward->activityDuration = static_cast<float>(timeToAdded);
    try {
        co_await Engine::Delay(RewardTakeDelayMs, destroyCancellationToken());
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // Looked up again because the booster may have been destroyed during the delay; the pointer
    // read at the top must not be used after the wait.
    if (Boosters::Booster* const pending = booster.Get()) {
        pending->WhenTaken(nullptr);
    }
}

void BoosterManager::DirectlyBoosterRelocation(BoosterType boosterType) {
    DirectlyBoosterRelocationAsync(boosterType).Forget();
}

Engine::Task<void> BoosterManager::DirectlyBoosterRelocationAsync(BoosterType boosterType) {
    try {
        Boosters::Booster* const booster = GetSpawnedBooster(boosterType);
        // Only a booster standing on the floor is moved; one that is hidden for a move, taken or
        // ended is left alone.
        if (booster == nullptr || booster->CurrentBoosterState() != Boosters::Booster::BoosterState::Ground) {
            co_return;
        }
        BoosterSpawnPoint* point = nullptr;
        // The current point is the reference, so the move happens only if a free point lies
        // strictly nearer to the player than the present one.
        if (!GetNearestEmptySpawnPoint(point, booster->currentSpawnPoint.Get())) {
            co_return;
        }
        const Engine::Ref<BoosterSpawnPoint> oldPoint = booster->currentSpawnPoint;
        booster->currentSpawnPoint.Reset(point);
        // The booster's own flow: the manager waits for it only while both live.
        co_await Engine::Owned(this, booster->Relocation(true));
        // The old point stays marked taken until the move is over, so no other booster is placed
        // there while this one is still leaving it.
        if (BoosterSpawnPoint* const old = oldPoint.Get(); old != nullptr && old != point) {
            old->isAvailable = true;
        }
    } catch (const Engine::OperationCanceledException&) {
        // The manager went with its scene while the booster moved.
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(fmt::format("BoosterManager: a direct relocation ended: {}", error.what()));
    }
}

// --- Spawn points and queries --------------------------------------------------------------------

void BoosterManager::AddSpawnPoint(BoosterSpawnPoint* spawnPoint) {
    if (spawnPoint == nullptr) {
        return;
    }
    // Adding a point twice has no effect. This keeps one entry per point, which RemoveSpawnPoint
    // relies on when it stops at the first match.
    for (const Engine::Ref<BoosterSpawnPoint>& entry : _spawnPointList) {
        if (entry.Get() == spawnPoint) {
            return;
        }
    }
    _spawnPointList.emplace_back(spawnPoint);
    // A point that turns up after the first pass can start one more pass, for kinds that found no
    // place earlier. It does so only while fewer than ExtraPassFreePointLimit points are free, the
    // new one included, and the flag set below is not cleared again here, so later points start
    // none.
    if (_cooldownAndSpawnBoosterIsFinish && !_trySpawnBoosterIfConditionsMetIsStart &&
        GetAvailableSpawnPointCount() < ExtraPassFreePointLimit && isActiveAndEnabled()) {
        _trySpawnBoosterIfConditionsMetIsStart = true;
        StartCoroutine(CooldownAndSpawnBooster());
    }
}

void BoosterManager::RemoveSpawnPoint(BoosterSpawnPoint* spawnPoint) {
    for (auto it = _spawnPointList.begin(); it != _spawnPointList.end(); ++it) {
        if (it->Get() == spawnPoint) {
            // The erase invalidates the iterator, so the loop has to be left at once.
            _spawnPointList.erase(it);
            return;
        }
    }
}

Boosters::Booster* BoosterManager::GetCollectedBooster(BoosterType boosterType) const {
    return Lookup(_collectedBoosters, boosterType);
}

Boosters::Booster* BoosterManager::GetSpawnedBooster(BoosterType boosterType) const {
    return Lookup(_spawnedBoosters, boosterType);
}

// Where two templates share a kind, the first in the list stands for it everywhere: its flag, its
// durations and its cooldown are the ones used. Emptied entries are skipped.
Boosters::Booster* BoosterManager::GetTemplate(BoosterType boosterType) const {
    for (const Engine::Ref<Boosters::Booster>& entry : boosterTemplates) {
        Boosters::Booster* const booster = entry.Get();
        if (booster != nullptr && booster->boosterType == boosterType) {
            return booster;
        }
    }
    return nullptr;
}

bool BoosterManager::IsBoosterSpawned(BoosterType boosterType) const {
    return GetSpawnedBooster(boosterType) != nullptr;
}

bool BoosterManager::IsBoosterCollected(BoosterType boosterType) const {
    return GetCollectedBooster(boosterType) != nullptr;
}

bool BoosterManager::IsBoosterFirstSpawned(BoosterType boosterType) const {
    const Boosters::Booster* const booster = GetTemplate(boosterType);
    return booster != nullptr && booster->isFirstSpawned;
}

// Raising the flag of a kind without a template is logged, since that kind will not appear;
// lowering it passes silently.
void BoosterManager::SetBoosterFirstSpawnState(BoosterType boosterType, bool state) {
    if (Boosters::Booster* const booster = GetTemplate(boosterType)) {
        booster->isFirstSpawned = state;
    } else if (state) {
        Engine::Debug::LogWarning(fmt::format(
            "BoosterManager: {} became eligible but has no template in boosterTemplates; it is not placed.",
            KindName(boosterType)));
    }
}

// Counts live points that are not reserved, so a point held by a spawn still in its cooldown is
// left out.
int32_t BoosterManager::GetAvailableSpawnPointCount() const {
    int32_t count = 0;
    for (const Engine::Ref<BoosterSpawnPoint>& entry : _spawnPointList) {
        const BoosterSpawnPoint* const point = entry.Get();
        if (point != nullptr && point->isAvailable) {
            ++count;
        }
    }
    return count;
}

bool BoosterManager::HasSpawnPointAvailability() const {
    return GetAvailableSpawnPointCount() > 0;
}

void BoosterManager::UpdateSpawnPointAvailability(BoosterSpawnPoint* spawnPoint, bool isAvailable) {
    if (spawnPoint != nullptr) {
        spawnPoint->isAvailable = isAvailable;
    }
}

}  // namespace Managers

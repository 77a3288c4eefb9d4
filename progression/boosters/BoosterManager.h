#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/save_and_scenes/BoosterConfig.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
class Transform;
}  // namespace Engine

namespace Boosters {
class Booster;
}  // namespace Boosters

namespace Managers {

class BoosterSpawnPoint;

// Decides which booster kinds appear on the centre floor, when and where: a kind is eligible by
// the number of zones opened over all maps or by a condition of the remote record "Boosters" (a
// zone's id suffix or a day number, each consumed once). Eligible kinds are placed on the free
// spawn point nearest the player, one of a kind at a time; a kind whose effect ended comes back
// after its spawnCooldown. Reward boosters granted by other subsystems go through here too.
//
// The templates (`boosterTemplates`) are inactive scene objects carrying one Booster each, one
// per kind; the first template of a kind is the one copied. A kind without a template or without
// its entry in the record is logged and never placed.
class BoosterManager final : public QuorVella::BaseSystemAbstract, public QuorVella::IEventListener {
    ENGINE_COMPONENT("BoosterManager")

public:
    static constexpr const char* BoostersKey = "Boosters";
    static constexpr const char* ZoneOpenedEvent = "ZoneOpened";
    static constexpr const char* OpenedZoneCountKey = "OpenedZoneCount";
    static constexpr float       SpawnPassDelaySeconds = 3.0f;
    static constexpr int64_t     RewardTakeDelayMs = 150;
    static constexpr int32_t     ExtraPassFreePointLimit = 4;  // the extra pass needs fewer free points

    struct BoosterTypeAndZone {
        std::string            ZoneId;
        QuorVella::BoosterType BoosterType;
    };
    struct BoosterTypeAndDayCondition {
        int32_t                DayCountCondition = 0;
        QuorVella::BoosterType BoosterType;
    };

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void InitializeSystem() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // A reward booster of the kind lasting timeToAdded seconds; boosterEffectValue (percent, 0 =
    // none) raises the player's magnet radius or vehicle speed for good.
    void SpawnBoosterForRewards(QuorVella::BoosterType boosterType, int32_t timeToAdded,
                                int32_t boosterEffectValue);
    // Moves the floor booster of the kind to the free spawn point nearest the player when that is
    // nearer than its own (not awaited; failures end it quietly).
    void DirectlyBoosterRelocation(QuorVella::BoosterType boosterType);

    // The active booster of the kind, or nullptr.
    Boosters::Booster* GetCollectedBooster(QuorVella::BoosterType boosterType) const;
    // The booster of the kind placed in the world, or nullptr.
    Boosters::Booster* GetSpawnedBooster(QuorVella::BoosterType boosterType) const;
    // The kind's template, or nullptr.
    Boosters::Booster* GetTemplate(QuorVella::BoosterType boosterType) const;

    void AddSpawnPoint(BoosterSpawnPoint* spawnPoint);
    void RemoveSpawnPoint(BoosterSpawnPoint* spawnPoint);

    bool    IsBoosterSpawned(QuorVella::BoosterType boosterType) const;
    bool    IsBoosterCollected(QuorVella::BoosterType boosterType) const;
    bool    IsBoosterFirstSpawned(QuorVella::BoosterType boosterType) const;
    bool    CanSpawnBooster(const Boosters::Booster* booster) const;
    int32_t GetAvailableSpawnPointCount() const;
    bool    HasSpawnPointAvailability() const;

    void SetBoosterFirstSpawnState(QuorVella::BoosterType boosterType, bool state);
    void UpdateSpawnPointAvailability(BoosterSpawnPoint* spawnPoint, bool isAvailable);
    // Applies the kind's data record to its template.
    void SetBoosterData(QuorVella::BoosterType boosterType);

    // "OpenedZoneCount" of the whole-game document (written as 0 when absent).
    static int32_t OpenedZoneCountAllMaps();

    // The kinds' durations as read from the record; boosters read theirs when they are created.
    Engine::Dictionary<QuorVella::BoosterType, QuorVella::BoosterConfig::BoosterData> BoosterDataDictionary;

    const std::vector<BoosterTypeAndZone>& PendingZoneConditions() const { return _boosterTypeFromZone; }
    const std::vector<BoosterTypeAndDayCondition>& PendingDayConditions() const {
        return _boosterTypeFromDayConditions;
    }
    const std::vector<Engine::Ref<BoosterSpawnPoint>>& SpawnPoints() const { return _spawnPointList; }
    bool IsEventSubscribed() const { return _isEventSubscribed; }
    bool IsFirstPassFinished() const { return _cooldownAndSpawnBoosterIsFinish; }
    bool IsExtraPassStarted() const { return _trySpawnBoosterIfConditionsMetIsStart; }

    // Editor-set: one template per kind.
    std::vector<Engine::Ref<Boosters::Booster>> boosterTemplates;

private:
    void            SetEligibilityByZoneCount();
    void            CheckDayCondition(bool spawn);
    void            OnDayStart();
    void            OnZoneOpened(bool placeAtOnce, const std::string& zoneId);
    void            StartSpawnWithReservedPoint(Boosters::Booster* booster, bool applyCooldown);
    Engine::Routine CooldownAndSpawnBooster();
    Engine::Routine SpawnBooster(Engine::Ref<Boosters::Booster> booster,
                                 Engine::Ref<BoosterSpawnPoint> spawnPoint, bool haveCooldown);
    Engine::Routine SpawnBoosterWithOptions(Engine::Ref<Boosters::Booster> booster, bool applyCooldown);
    // Reserves the free point nearest the player (strictly nearer than the reference point, when
    // one is given); false when none qualifies.
    bool GetNearestEmptySpawnPoint(BoosterSpawnPoint*& point, const BoosterSpawnPoint* reference);
    void HookWorldBooster(Boosters::Booster* booster);
    void HookRewardBooster(Boosters::Booster* booster);
    void OnBoosterTaken(Boosters::Booster* booster);
    void OnBoosterRelocation(Boosters::Booster* booster);
    void OnBoosterDestroyed(Boosters::Booster* booster);
    void OnBoosterRecollect(Boosters::Booster* booster);
    // The booster's scene object is going, whoever destroyed it.
    void OnBoosterGone(Boosters::Booster* booster);
    // The spawn test without its free-point clause, for a spawn that holds a reserved point.
    bool CanSpawnIgnoringPoints(const Boosters::Booster* booster) const;
    // Forgets the placed or collected entry of the booster's kind when it is this booster.
    void               ForgetSpawned(Boosters::Booster* booster);
    void               ForgetCollected(Boosters::Booster* booster);
    void               FreePointOf(Boosters::Booster* booster);
    Engine::Task<void> RegisterRewardBooster(Engine::Ref<Boosters::Booster> booster, int32_t timeToAdded);
    Engine::Task<void> DirectlyBoosterRelocationAsync(QuorVella::BoosterType boosterType);
    Engine::Transform* PlayerTransform() const;
    void               StopListening();

    std::vector<Engine::Ref<BoosterSpawnPoint>>                                _spawnPointList;
    Engine::Dictionary<QuorVella::BoosterType, Engine::Ref<Boosters::Booster>> _spawnedBoosters;
    Engine::Dictionary<QuorVella::BoosterType, Engine::Ref<Boosters::Booster>> _collectedBoosters;
    std::vector<BoosterTypeAndZone>                                            _boosterTypeFromZone;
    std::vector<BoosterTypeAndDayCondition>                                    _boosterTypeFromDayConditions;
    Engine::Dictionary<QuorVella::BoosterType, bool>                           _runningSpawnBoosterMethods;
    Engine::Ref<Engine::Transform>                                             _playerTransform;
    Engine::SignalToken                                                        _dayStartToken;
    bool                                                                       _isEventSubscribed = false;
    bool _cooldownAndSpawnBoosterIsFinish = false;
    bool _trySpawnBoosterIfConditionsMetIsStart = false;
};

}  // namespace Managers

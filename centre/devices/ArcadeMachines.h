#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/devices/Machines.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/interfaces/IRepairable.h"
#include "centre/player/IStatUser.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/EnergySystemConfig.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "progression/IEnergyUser.h"
#include "rewards/Stat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace QuorVella {

class SecondSeatArcadeMachines;

// The device that earns: a customer plays on it for the level's play time while it drops tokens
// beside it. Every play wears it; at zero durability it breaks and its pay area becomes a repair
// area. It works only while it holds energy of its own, and at night its pay area offers one
// upgrade.
//
// Its wear, energy and the time it last broke are kept in the device's preferences under the
// entity id, so a broken machine stays broken across restarts; the scene host's broken list
// (BrokenDeviceCount and BrokenDevicesRepairCosts) holds one entry per machine found broken in
// this scene.
class ArcadeMachines : public Machines,
                       public Quorvella::Interfaces::IRepairable,
                       public IStatUser,
                       public IEventListener,
                       public IEnergyUser {
    ENGINE_COMPONENT("ArcadeMachines")

public:
    enum class ArcadeMachineStatus : int32_t { None = 0, Buy = 1, Upgrade = 2, Repair = 3 };

    static constexpr const char* DeviceDurabilityKey = "DeviceDurability";  // + entity id
    static constexpr const char* DeviceEnergyKey = "DeviceEnergy";          // + entity id
    static constexpr const char* DeviceBrokenTimeKey = "DeviceBrokenTime";  // + entity id
    static constexpr int64_t     BrokenNavigationDelayMs = 750;  // from the break to the HUD arrow's request
    static constexpr const char* OnArcadeMachineInitEvent = "OnArcadeMachineInit";
    static constexpr const char* NewArcadeMachineBuyEvent = "NewArcadeMachineBuy";
    static constexpr const char* MachineUpgradedEvent = "MachineUpgraded";
    static constexpr const char* UpgradeMachineEvent = "UpgradeMachine";
    static constexpr const char* OnArcadeMachineAvailableEvent = "OnArcadeMachineAvailable";
    static constexpr const char* PlayerAbilityStatChangesEvent = "PlayerAbilityStatChanges";

    static constexpr int32_t TokensPerPlay = 4;
    static constexpr int32_t TokensPerRichPlay = 16;
    static constexpr int64_t RichTokenIntervalMs = 1000;
    static constexpr float   DropDistance = 2.25f;  // units before the machine (or beside the seat)
    static constexpr float   WearMin = 0.2f;        // durability a play takes, at least ...
    static constexpr float   WearMax = 2.0f;        // ... and at most

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    // Announces the pay area as the target of every uncompleted gameplay tutorial that names this
    // machine (unless a player of the old machine tutorials finished both).
    void Start() override;

    bool IsAvailable() const override;
    // Re-evaluates what the machine offers; waits until it is bound (in steps of 100 ms).
    void CheckMachineStatus() override;
    // The ledger's upgrade; then, when the level rose, the new level's full durability; then a
    // status check either way.
    void Upgrade() override;

    // IRepairable
    float        CurrentDurability() const override { return _currentDurability; }
    float        MaxDurability() const override;
    ResourceData RepairTotalCost() const override;
    void         ReduceDurability(float minDamage, float maxDamage) override;
    void         RepairProgress(float /*paidCost*/) override {}
    void         Repair() override;
    bool         CheckDurability() override { return _currentDurability > 0; }

    // IStatUser
    const ::Stat& Stat() const override { return _stat; }
    void          UpdateStat(const ::Stat& stat) override { _stat = stat; }

    // IEventListener
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // IEnergyUser: the machine's own energy, spent by day while it works.
    Engine::Signal<IEnergyUser*>& OnCanUseEnergyStateUpdate() override { return _onCanUseEnergyStateUpdate; }
    float                         CurrentEnergyAmount() const override { return _currentEnergyAmount; }
    bool                          HasEnergy() const override { return _currentEnergyAmount > 0; }
    bool                          CanUseEnergy() const override { return _canUseEnergy; }
    // Energy per second at the current level, from the centre's energy settings taken at set-up;
    // 0 while not bought or for a level the settings do not list.
    float ConsumptionForEachSec() const override;
    // Adds energy (0 or less is ignored); a machine that was empty comes back.
    void GrantEnergy(float energyAmount) override;
    // Spends ConsumptionForEachSec x elapsedTime, never below 0; reaching 0 shuts the machine
    // down. Ignored while empty.
    void SpendEnergy(float elapsedTime) override;
    // Sets CanUseEnergy and tells OnCanUseEnergyStateUpdate.
    void UpdateCanUseEnergyState(bool canUse);

    void OnEntityUpgradabilityChanged() override;

    // The second seat of a two-player machine, or none. A seat spawned apart from its machine
    // makes itself the machine's seat when it is bound.
    SecondSeatArcadeMachines* SecondSeat() const;
    void                      SetSecondSeat(SecondSeatArcadeMachines* seat);

    ArcadeMachineStatus CurrentStatus() const { return _currentStatus; }
    int32_t             LastBrokenTime() const { return _lastBrokenTime; }
    // Takes one token of the scene's `pool` and drops it from `start` onto `target`, where it falls
    // on by gravity; counts it as dropped. `dropper` and `entityId` name the device in the errors
    // (no pool manager among the scene's systems, or a pool that hands out no tokens).
    static void DropTokenFromPool(Quorvella::Systems::Pool::PoolType pool, std::string_view dropper,
                                  std::string_view entityId, glm::vec3 start, glm::vec3 target);

    // The pool a machine's tokens come from: purple for a rich customer; green, blue or orange for
    // "<colour>_token_01" to "_07"; red for any other id.
    static Quorvella::Systems::Pool::PoolType PoolForToken(std::string_view tokenId, bool isRichCustomer);
    // Where a machine's tokens land: DropDistance before the machine (against its forward
    // direction), or, for an entity id starting with "airhockey", beside the seat (against its
    // right direction).
    static glm::vec3 DropTarget(std::string_view entityId, const Engine::Transform& machine,
                                const Engine::Transform* seat);
    // 60 / (processTime / outputAmount), whole numbers; 0 where that quotient is 0.
    static int32_t TokensPerMinute(int32_t processTime, int32_t outputAmount);
    // 60 / processTime, whole numbers; 0 when processTime is 0.
    static int32_t CustomersPerMinute(int32_t processTime);

    // Machines broken and repaired since the run started.
    static int32_t MachinesBrokenThisRun() { return CentreRunCounters::Current().machinesBroken; }
    static int32_t RepairsThisRun() { return CentreRunCounters::Current().repairs; }
    static int32_t TokensDroppedThisRun() { return CentreRunCounters::Current().tokensDropped; }

protected:
    void               Init() override;
    Engine::Task<void> Work(bool isRichCustomer) override;
    void               CheckNewDevicePopup() override;
    void               OnUpgrade() override;
    void               MachineMeshRefresh() override;

    // The token drop of one play; stops when `cts` is cancelled.
    Engine::Task<void> DropToken(bool isRichCustomer);
    // The level's configuration: entry max(level - 1, 0); an empty one while unbound.
    const MachineLevelData& LevelData() const;

    Engine::Ref<Engine::GameObject>       brokenEffect;
    Engine::Ref<Engine::GameObject>       repairPin;
    Engine::Ref<Engine::GameObject>       noEnergyPin;
    Engine::Ref<Engine::Transform>        warnings;
    Engine::Ref<Engine::GameObject>       bigSmoke;
    Engine::Ref<SecondSeatArcadeMachines> secondSeat;

private:
    // Takes one token of the pool and drops it from above the machine onto DropTarget().
    void               DropOneToken(Quorvella::Systems::Pool::PoolType pool);
    Engine::Task<void> CheckMachineStatusAsync();
    Engine::Task<void> UpgradeFlowAsync();
    void               BrokenSituation();
    // Asks the HUD arrow to point at the repair pin once the break has shown.
    Engine::Task<void> RaiseBrokenNavigationAsync();
    void               EnterNoEnergyState();
    void               ResetDurability();
    void               SaveDurability() const;
    void               SaveEnergy() const;
    void               RaiseAvailable();
    // The second seat's status check, when there is a seat.
    void CheckSecondSeat();
    void OnDayStart();
    void OnNightStart();
    // Joins the map's energy manager; a machine bought just now is topped up to a day's need.
    void        RegisterEnergyUser(bool isNewUser);
    void        SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) const;
    std::string Key(const char* prefix) const { return prefix + GetEntityId(); }
    // The energy is saved at every spend, a few times a second: its key is kept once built.
    const std::string& EnergyKey() const;

    ::Stat              _stat;
    ArcadeMachineStatus _currentStatus = ArcadeMachineStatus::None;
    std::unique_ptr<Quorvella::InteractionSystems::RepairInteraction> _repairInteraction;
    int32_t                                                           _lastBrokenTime = 0;  // Unix seconds
    float                                                             _currentEnergyAmount = 0;
    mutable std::string                                               _energyKey;  // of _energyKeyOwner
    mutable std::string                                               _energyKeyOwner;
    bool                                                              _canUseEnergy = false;
    bool                                                              _listening = false;
    EnergySystemConfig                                                _energySystemConfig;
    Engine::Signal<IEnergyUser*>                                      _onCanUseEnergyStateUpdate;
    Engine::SignalToken                                               _dayStartToken;
    Engine::SignalToken                                               _nightStartToken;
};

}  // namespace QuorVella

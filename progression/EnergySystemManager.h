#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/save_and_scenes/CenterLevelConfig.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/Subscription.h"
#include "platform/kit/systems/Energy.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace MetaKit {
class EnergiesSystem;
}  // namespace MetaKit

namespace TembuPavro::Core {
class PavroEntity;
class PavroManager;
struct PavroEntityData;
}  // namespace TembuPavro::Core

namespace QuorVella {

class EnergySystemUIHandler;
class IEnergyUser;

// The centre's energy pool, one per map scene. The pool itself is the player's energy record of
// this map in the kit's energies service, counted there in hundredths; the manager mirrors it in
// game units, shares it out to the registered energy users (the arcade machines), burns their
// energy in ticks while it is day, and sends the centre level's maximum and refill settings to the
// backend whenever the level is known or rises.
//
// Readers see a spend at once and a grant once the kit has answered. Write-backs of spends run one
// after another, each against the record the previous one left, so the kit always ends equal to
// the local pool.
class EnergySystemManager final : public BaseSystemAbstract, public IEventListener {
    ENGINE_COMPONENT("EnergySystemManager")

public:
    static constexpr int32_t     MULTIPLY_VALUE = 100;  // the kit counts energy in hundredths
    static constexpr const char* EnergySystemConfigKey = "EnergySystemConfig";
    static constexpr const char* CenterLevelExpKey = "CenterLevelExp";
    static constexpr const char* GrantEnergyModifiersRpc = "rpc_grant_energy_modifiers";
    static constexpr const char* CenterLevelUpEvent = "OnCenterLevelUp";
    static constexpr const char* BatteryEntityIdPart = "energy_battery";
    static constexpr const char* UserAlreadyAddedMessage =
        "The user that you want to add is already in the list";

    void Reflect(Engine::Fields& fields) override;
    void InitializeSystem() override;
    void ReleaseSystem() override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Starts a grant of that many game units; 0 or less does nothing.
    void GrantEnergy(float amountOfEnergy);
    // Starts a spend: the pool drops at once (never below 0) and the kit follows.
    void SpendEnergy(float spendAmount);
    // Grants cellAmount x CellPower for cells loaded into the battery.
    void ExhangeCell(int32_t cellAmount);
    // Registers a consumer. A user bought just now (isNewUser) gets a whole day's need on top,
    // not taken from the pool. Throws ArgumentNullException for none, ArgumentException for a
    // user already registered or one that is not a scene component.
    void AddUser(IEnergyUser* user, bool isNewUser);
    // The day's total need of every registered user, usable or not.
    float GetDailyEnergyConsumption() const;
    // One user's need for a whole day, or for the rest of today, in whole ticks.
    float GetDailyConsumptionOfUser(const IEnergyUser& user, bool isRemainingTime) const;
    // True at most once a day, when the pool is below the day's need; then the HUD's
    // not-enough-energy popup (UIHandler's) is queued.
    bool CanShowNotEnoughEnergy();
    // Asks the kit to re-read its energies; the answer arrives through the subscription.
    void RefreshSystem();
    // Starts the consumption routine.
    void StartUsingEnergy();

    Engine::Task<void> GrantEnergyAsync(float amountOfEnergy);
    Engine::Task<void> SpendEnergyAsync(float spendAmount);
    // Grants what separates the pool from its maximum.
    Engine::Task<void> MaximizeEnergyAsync();
    // Sends the energy settings of centre level `level` (the index of its level record; past the
    // last record the last one), then refreshes the kit's energies.
    Engine::Task<void> SetModifiersAsync(int32_t level);

    // Game units to hundredths, truncated; hundredths to whole game units, truncated.
    static int32_t TurnToServerValue(float value);
    static float   TurnToLocalValue(int32_t value);
    // The kit energy id of a map's display name: "Wild West Center" -> "wild_west_center_energy".
    static std::string EnergyIdOfMapName(std::string_view mapName);
    // The text of "rpc_grant_energy_modifiers" for one energy and one level's settings.
    static std::string ModifiersRequestText(const std::string& energyId, const CenterEnergyValues& values);

    float   MaxEnergy() const { return _maxEnergy; }
    float   CurrentEnergyAmount() const { return _currentEnergyAmount; }
    float   DailyConsumption() const { return _dailyConsumption; }
    int32_t CellPower() const { return _cellPower; }
    float   PercentageAmountOfBooster() const { return _percentageAmountOfBooster; }
    bool    IsFull() const { return _maxEnergy <= _currentEnergyAmount; }
    // The kit's record of this map's energy as last read, or none.
    const MetaKit::Energy* CurrentEnergy() const { return _energy ? &*_energy : nullptr; }
    const std::string&     CenterEnergyId() const { return _centerEnergyId; }
    // The registered users still alive, in registration order.
    int32_t UserCount() const;

    Engine::Ref<EnergySystemUIHandler>     UIHandler;             // the HUD's energy bar
    Engine::Signal<float>                  OnEnergyAmountChange;  // the pool, after a grant or spend
    Engine::Signal<const MetaKit::Energy&> OnRefresh;             // the record, after every kit update

private:
    struct User {
        Engine::Ref<IEnergyUser> user;
        Engine::SignalToken      stateToken;
    };

    void SetId();
    void OnEnergySystemUpdate(MetaKit::EnergiesSystem& energies);
    void SetVariables();
    // An amount in the kit's whole hundredths, rounded, and back: the unit in which fills compare
    // needs and holdings, so that float crumbs never draw energy.
    static int64_t Hundredths(float amount);
    static float   FromHundredths(int64_t hundredths);

    void FillTheUsers(bool isNewDay);
    void OnUserStateChange(IEnergyUser* user);
    void OnDayStart();
    void OnNightStart();
    void OnPavroManagerInit(TembuPavro::Core::PavroManager& manager);
    void OnCenterLevelManagerInitialize();
    void AssignEntity();
    void OnGeneratorUpgrade(const std::shared_ptr<TembuPavro::Core::PavroEntityData>& data);
    void DropDeadUsers();
    void Release();
    // Runs a flow of the manager on its own; a failure is logged under `what` (the pool keeps
    // what it holds), and the manager's destruction ends it quietly.
    void               Run(Engine::Task<void> flow, const char* what);
    Engine::Task<void> Logged(Engine::Task<void> flow, const char* what);

    Engine::Routine                          SpendEnergyOnUsers();
    Engine::Task<void>                       SaveEnergyAsync();
    Engine::Task<void>                       CenterLevelManagerInitializeAsync();
    Engine::Task<void>                       CenterLevelUpAsync();
    Engine::Task<void>                       ExhangeCellAsync(int32_t cellAmount);
    Engine::Task<void>                       GeneratorUpgradeAsync();
    std::shared_ptr<MetaKit::EnergiesSystem> Energies() const;

    float   _maxEnergy = 0;
    float   _currentEnergyAmount = 0;
    float   _dailyConsumption = 0;
    int32_t _cellPower = 0;
    float   _percentageAmountOfBooster = 0;

    std::vector<User>                          _allUsers;  // registration order
    std::weak_ptr<MetaKit::EnergiesSystem>     _energiesSystem;
    std::optional<MetaKit::Energy>             _energy;
    std::string                                _centerEnergyId;
    Engine::Ref<TembuPavro::Core::PavroEntity> _generatorEntity;
    MetaKit::Subscription                      _disposable;
    int32_t                                    _energyConsumptionFrequency = 0;  // seconds per tick
    std::vector<CenterEnergyValues>            _energyValuesByLevel;
    bool                                       _isTodayAsked = false;

    // Spent locally but not yet part of a write-back: a kit answer that arrives meanwhile is read
    // minus this, so a later spend is never undone by an earlier one's answer.
    float                 _unsavedSpend = 0;
    Engine::SemaphoreSlim _saveLock{1, 1};  // one write-back at a time

    Engine::Ref<BaseSystemAbstract> _centerLevelManager;
    Engine::SignalToken             _dayStartToken;
    Engine::SignalToken             _nightStartToken;
    Engine::SignalToken             _pavroInitToken;
    Engine::SignalToken             _entityUpgradedToken;
    bool                            _isListening = false;
    bool                            _isReleased = false;
};

}  // namespace QuorVella

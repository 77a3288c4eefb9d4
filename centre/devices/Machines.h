#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/IService.h"
#include "centre/devices/MachineData.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/interfaces/IUpgradeable.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/tween/Sequence.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

namespace Engine {
class Collider;
class Sprite;
class MeshFilter;
class MeshRenderer;
class NavMeshObstacle;
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroEntity;
class PavroSystem;
}  // namespace TembuPavro::Core

namespace Quorvella::InteractionSystems {
class InteractableArea;
}  // namespace Quorvella::InteractionSystems

namespace QuorVella::Scripts::Core::UI {
class NewDevicePopUp;
}  // namespace QuorVella::Scripts::Core::UI

namespace Customers {
class BaseCustomerAI;
}  // namespace Customers

namespace QuorVella {

class SaveSystem;

// The base of every device (arcade machines, second seats, vending machines): a scene component
// bound to one ledger entity, whose level is the device's (0: not bought) and whose type
// definition carries the device's configuration. It decides when its pay area offers buying or
// upgrading, carries out what a first buy or an upgrade sets off, serves one play at a time and
// animates the change of its model.
//
// A configuration with fewer "levels" than the entity's maximum level is refused when the device
// is bound: the error names the entity and the first level without an entry, and the device stays
// unbound (the other devices bind as usual).
class Machines : public Engine::Behaviour,
                 public Quorvella::Interfaces::IUpgradeable,
                 public IService,
                 public TembuPavro::Core::IEntityComponent {
public:
    static constexpr const char* OpenedMachineCountKey = "OpenedMachineCount";
    static constexpr const char* OpenedMachineCountInMapKey = "OpenedMachineCountInMap";
    static constexpr const char* CurrentOpenedMachineCountInMapKey = "CurrentOpenedMachineCountInMap";
    static constexpr const char* UpgradedMachineCountKey = "UpgradedMachineCount";
    static constexpr const char* UnlockProgressDataKey = "UnlockProgressData";
    static constexpr int64_t UnlockTutorialRecheckMs = 100;  // after a first buy with both unlock steps done
    static constexpr float UpgradeTutorialWaitSeconds = 0.1f;  // before and after the upgrade step's look-up
    static constexpr const char* UpgradeProgressDataKey = "UpgradeProgressData";
    static constexpr const char* DeviceMaxLevelKey = "DeviceMaxLevel";
    static constexpr const char* PrestigeLevelKey = "PrestigeLevel";
    static constexpr const char* NewMachineOpenedEvent = "NewMachineOpened";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // IUpgradeable
    int32_t                     CurrentLevel() const override;
    int32_t                     MaxLevel() const override;
    TembuPavro::Core::CostTable UpgradeTotalCost() const override;
    void                        UpgradeProgress(float /*paidCost*/) override {}
    // Asks the ledger to upgrade the entity; a refusal is logged and changes nothing.
    void Upgrade() override;

    // IEntityComponent
    void Init(TembuPavro::Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override { OnUpgrade(); }
    void OnEntityUpgradabilityChanged() override { CheckMachineStatus(); }
    void OnEntityConsumed() override {}
    void Cleanup() override;

    // No play runs and the device is bought.
    virtual bool IsAvailable() const;
    // Re-evaluates what the device offers now.
    virtual void CheckMachineStatus() = 0;

    // Serves one play: a new cancellation source, the device's work, then a status check. A
    // cancellation ends it quietly; another failure is logged.
    Engine::Task<void> StartWorking(bool isArcade, bool isRichCustomer);
    // Serves `customer`: seats it, plays, then lets it finish (its StopPlaying with the device's
    // animation name) before the status check. The customer is the active one meanwhile.
    Engine::Task<void> StartWorking(Customers::BaseCustomerAI* customer, bool isArcade);
    // Ends the running play, when there is one, and sends its customer home.
    void RemoveCustomerFromDevice();
    // The customer being served, or none.
    Customers::BaseCustomerAI* GetActiveCustomer() const;
    void                       CancelCts();

    const std::string& GetEntityId() const;
    bool               IsInitialized() const { return _isInitialized; }
    bool               IsUpgraded() const { return isUpgraded; }
    bool               IsWorking() const { return _isWorking; }
    // The configuration of the current level (entry CurrentLevel - 1). Throws
    // InvalidOperationException, naming the entity and the level, while not bought or for a level
    // the configuration does not describe.
    const MachineLevelData&                          CurrentLevelData() const;
    const std::shared_ptr<DeviceMeshData>&           DeviceMeshes() const { return deviceMeshes; }
    Engine::Transform*                               SeatPosition() const;
    Quorvella::InteractionSystems::InteractableArea* InteractionArea() const;
    // True while the model change plays (and a change asked meanwhile waits for its end).
    bool MeshChangePlaying() const;
    bool MeshChangePending() const { return _meshChangePending; }

    // Purchases made through any device since the run started.
    static int32_t DevicesBoughtThisRun() { return CentreRunCounters::Current().devicesBought; }
    static int32_t DevicesUpgradedThisRun() { return CentreRunCounters::Current().devicesUpgraded; }

    MachineData MachinesData;

protected:
    // Plays for the customer; the token of `cts` cancels it.
    virtual Engine::Task<void> Work(bool isRichCustomer) = 0;
    // Shows the new-device banner the first time a device type reaches a level in this map.
    virtual void CheckNewDevicePopup() = 0;
    // The banner to fill when this device type reaches its level for the first time in this map
    // (the level is recorded then), with the level's icon in `icon`; nullptr otherwise.
    Scripts::Core::UI::NewDevicePopUp* NewLevelBanner(std::shared_ptr<Engine::Sprite>& icon);
    // The device's own set-up, run at binding when its mesh data is assigned.
    virtual void Init();
    // Offers the first buy on the pay area.
    virtual void BuySituation();
    // Offers the next upgrade on the pay area at night.
    virtual void UpgradeSituation();
    // Everything a buy or an upgrade sets off.
    virtual void OnUpgrade();
    virtual void MachineMeshRefresh();
    // The ledger's upgrade; subclasses await it and add their own steps after it.
    virtual Engine::Task<void> UpgradeAsync();
    // Waits, a tenth of a second at a time, until the device is bound and initialised; then its
    // entity, or none when it has lost it.
    Engine::Task<const TembuPavro::Core::PavroEntity*> InitializedEntityAsync();
    // The day clock's state (tests of a device may set their own).
    virtual bool IsOnDay() const;
    // Stars for the centre level (and, once it exists, the gamer road) of the level reached.
    void GainXp();

    // A not-bought, upgradable device: by day when "UnlockingDaytime", at night when
    // "UnlockingNightTime" allows it.
    bool IsBuyableNow() const;
    // Shows the model and offers the buy when buyable now; hides the model otherwise.
    void ApplyBuyableRule();
    // Plays the model change (or, while it plays, lets it play once more after its end).
    void                                           PlayMeshChange();
    void                                           ShowInteractionArea(bool show);
    void                                           SetBlocking(bool enabled);
    std::shared_ptr<TembuPavro::Core::PavroSystem> Ledger() const;

    Engine::Ref<TembuPavro::Core::PavroEntity>                   pavroEntity;
    std::shared_ptr<DeviceMeshData>                              deviceMeshes;
    Engine::Ref<Quorvella::InteractionSystems::InteractableArea> interactionArea;
    Engine::Ref<Engine::Collider>                                boxCollider;
    Engine::Ref<Engine::NavMeshObstacle>                         navMeshObstacle;
    Engine::Ref<Engine::MeshRenderer>                            meshRenderer;
    Engine::Ref<Engine::MeshFilter>                              meshFilter;
    Engine::Ref<Engine::Transform>                               seatPosition;
    Engine::Ref<Scripts::Core::UI::NewDevicePopUp>               newDevicePopup;  // the device's banner

    float                                                              _currentDurability = 0;
    bool                                                               isUpgraded = false;
    std::optional<Engine::CancellationTokenSource>                     cts;
    std::unique_ptr<Quorvella::InteractionSystems::UpgradeInteraction> _upgradeInteraction;
    std::unique_ptr<Quorvella::InteractionSystems::BuyInteraction>     _buyInteraction;
    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem>               _pavroSystem;
    std::weak_ptr<SaveSystem>                                          _saveSystem;
    bool                                                               _isInitialized = false;
    bool                                                               _isWorking = false;
    Engine::Ref<Customers::BaseCustomerAI>                             _activeCustomer;

private:
    void BuildMeshChange();
    // The tutorial steps of a first buy and of an upgrade (the gameplay tutorials' unlock and
    // upgrade steps that target this device).
    Engine::Task<void> UnlockTutorials();
    Engine::Routine    UpgradeTutorials();
    Engine::Task<void> Serve(Customers::BaseCustomerAI* customer, bool isArcade, bool isRichCustomer);
    static int32_t     ReadCounter(bool playerDocument, const char* key,
                                   const std::shared_ptr<SaveSystem>& saves);
    static void        WriteCounter(bool playerDocument, const char* key, int32_t value,
                                    const std::shared_ptr<SaveSystem>& saves);

    Tweening::Sequence _meshChange;  // built once, restarted on every change
    bool               _meshChangePending = false;
    glm::vec3          _meshScale{1, 1, 1};
    float              _meshRotationY = 0;
};

}  // namespace QuorVella

#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/interfaces/IUpgradeable.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/media/animation/Animator.h"
#include "progression/EnergySystemMatHandler.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace Quorvella::InteractionSystems {
class FreeArea;
}  // namespace Quorvella::InteractionSystems

namespace TembuPavro::Core {
class PavroEntity;
}  // namespace TembuPavro::Core

namespace QuorVella {

class EnergyBatteryUI;
class EnergySystemManager;

// The battery: bought once, it turns the wallet's energy cells into centre energy. The energy
// manager fills the pool when it is bought; the battery keeps no state of its own.
class EnergyBattery final : public Engine::Behaviour,
                            public Quorvella::Interfaces::IUpgradeable,
                            public TembuPavro::Core::IEntityComponent {
    ENGINE_COMPONENT("EnergyBattery")

public:
    static constexpr const char* UnlockCenterBatteryId = "UnlockCenterBattery";
    static constexpr const char* ManuallyFillEnergyCellsId = "ManuallyFillEnergyCells";
    static constexpr const char* ProduceParameter = "Produce";
    static constexpr int32_t     OpenIconCount = 10;

    void Reflect(Engine::Fields& fields) override;
    // The first frame: announces the buy area and the battery as their tutorials' targets.
    void Start() override;
    void OnDestroy() override;

    // IEntityComponent
    void Init(TembuPavro::Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override;
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    // IUpgradeable
    int32_t                     CurrentLevel() const override;
    int32_t                     MaxLevel() const override;
    TembuPavro::Core::CostTable UpgradeTotalCost() const override { return {}; }
    void                        UpgradeProgress(float /*paidCost*/) override {}
    void                        Upgrade() override;

    // Loads cells: the wallet gives them up first and only what it gave turns into energy. A
    // load refused (one still running, or too few cells) grants nothing and answers false.
    bool    ExchangeCell(int32_t cellAmount);
    bool    IsLoading() const { return _isLoading; }
    int64_t GetNextLevelCost() const { return 0; }

    // Cells loaded into batteries this run.
    static int64_t CellsLoadedThisRun() { return CentreRunCounters::Current().cellsLoaded; }

    Engine::Signal<bool> OnLoadingChange;  // true when a load begins, false when it ends

    Engine::Ref<Quorvella::InteractionSystems::FreeArea> interactableArea;
    Engine::Ref<Engine::GameObject>                      cellRef;
    Engine::Ref<Engine::Animator>                        animator;
    Engine::Ref<EnergyBatteryUI>                         batteryUI;
    EnergySystemMatHandler                               matHandler;

private:
    void               OnEnergyManagerInitalize();
    void               OnEnergyAmountChange();
    void               ShowModel(bool bought);
    Engine::Task<void> UpgradeAsync();
    Engine::Task<void> LoadAnimationAsync(int32_t cellAmount);
    Engine::Task<void> OpenAnimationAsync();

    Engine::Ref<EnergySystemManager>                               _energyManager;
    Engine::Ref<TembuPavro::Core::PavroEntity>                     _entity;
    std::unique_ptr<Quorvella::InteractionSystems::BuyInteraction> _buyInteraction;
    Engine::SignalToken                                            _energyToken;
    Engine::SignalToken                                            _initToken;
    bool                                                           _isReady = false;
    bool                                                           _isLoading = false;
};

}  // namespace QuorVella

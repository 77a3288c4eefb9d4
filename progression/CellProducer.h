#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/interfaces/IUpgradeable.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/EnergySystemConfig.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/media/animation/Animator.h"
#include "progression/EnergySystemMatHandler.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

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

class CellProducerUI;

// How a row of cell models is laid out around the producer.
enum class ArrangementType : int32_t {
    CenteredLine = 0,
    InvertedPyramid = 1,
    CustomGrid = 2,
    SideStackedHorizontal = 3
};

// The energy cell producer: a device bought once and upgraded at night that makes cells on the
// UTC clock, also while the game is closed, up to its level's stock limit. The player takes the
// stock on the collect area next to it; the cells go to the wallet.
//
// The stock and the start of the running period are device preferences of the map, so the time
// away is credited at the next set-up, one cell per whole period.
class CellProducer final : public Engine::Behaviour,
                           public Quorvella::Interfaces::IUpgradeable,
                           public TembuPavro::Core::IEntityComponent,
                           public IEventListener {
    ENGINE_COMPONENT("CellProducer")

public:
    static constexpr const char* UnlockEnergyCellProducerId = "UnlockEnergyCellProducer";
    static constexpr const char* SPEED_UP_ID = "speedUpTheCell";
    static constexpr const char* ProducedCellAmountKey = "ProducedCellAmount";
    static constexpr const char* LastProduceTimeKey = "LastProduceTime";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr const char* ProduceParameter = "Produce";
    static constexpr int64_t     GemPrice = 3;
    static constexpr int32_t     MaxFlyingIcons = 10;
    static constexpr int64_t     CollectGapMs = 100;

    void Reflect(Engine::Fields& fields) override;
    // The first frame: announces the free area as the producer tutorial's target.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // IEntityComponent
    void Init(TembuPavro::Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override;
    void OnEntityConsumed() override {}
    void Cleanup() override;

    // IUpgradeable
    int32_t                     CurrentLevel() const override;
    int32_t                     MaxLevel() const override;
    TembuPavro::Core::CostTable UpgradeTotalCost() const override { return {}; }
    void                        UpgradeProgress(float /*paidCost*/) override {}
    void                        Upgrade() override;

    // Takes the stock into the wallet; an empty stock only flashes the panel.
    void CollectCells();
    // Puts cells straight into the wallet.
    void GaveCell(int32_t cellAmount);
    // Completes the tutorial step of that id when it is open (the producer's step also fills the
    // player's cells with a full stock's worth), then re-checks the tutorials.
    void CompleteSpecificTutorial(const std::string& tutorialKey);
    void GrantCell(int32_t amount) { SetCellAmount(_producedCellAmount + amount); }
    bool CanShowAd() const { return !IsFull(); }
    bool CanProduce() const;
    // The panel's buttons: one cell for a rewarded video, or for 3 gems.
    void OnAdClick();
    void OnGemClick();

    bool               IsInitalized() const { return _isInitalized; }
    int32_t            ProducedCellAmount() const { return _producedCellAmount; }
    int32_t            MaxProduceableAmount() const { return CurrentData().MaxCount; }
    bool               IsFull() const { return _producedCellAmount >= CurrentData().MaxCount; }
    bool               IsMax() const { return CurrentLevel() == MaxLevel(); }
    bool               IsProducing() const { return _isProducing; }
    int64_t            GetNextLevelCost() const { return 0; }
    int32_t            CellModelCount() const { return static_cast<int32_t>(_cellStack.size()); }
    const std::string& ProducedCellAmountPrefKey() const { return _producedCellAmountKey; }
    const std::string& LastProduceTimePrefKey() const { return _lastProduceTimeKey; }
    Quorvella::InteractionSystems::FreeArea* FreeArea() const { return freeArea.Get(); }
    const CellProducerLevelData&             CurrentData() const;

    // Offsets of `totalCount` cells around the producer, in world axes.
    static std::vector<glm::vec3> CalculatePositions(int32_t totalCount, ArrangementType type, float spacing,
                                                     int32_t gridColumns);

    // Cells the producer collected and the wallet received this run, over every producer.
    static int64_t CellsCollectedThisRun() { return CentreRunCounters::Current().cellsCollected; }
    // The stock of the producer that last changed it.
    static int32_t CellStock() { return s_cellStock; }
    static void    ResetCountersForTests() { s_cellStock = 0; }

    Engine::Signal<int32_t> OnProducedAmountChange;  // the new stock
    Engine::Signal<>        OnUpgrade;
    Engine::Signal<>        OnDoesntHasCell;

    Engine::Ref<Engine::GameObject>                      cellRef;
    Engine::Ref<CellProducerUI>                          producerUI;
    Engine::Ref<Quorvella::InteractionSystems::FreeArea> freeArea;
    Engine::Ref<Engine::Animator>                        animator;
    EnergySystemMatHandler                               matHandler;

private:
    void               SetCellAmount(int32_t amount);
    void               GetProducedCells();
    void               StartProducing();
    void               HookDayAndNight();
    void               UnhookDayAndNight();
    void               ShowModel(bool owned);
    void               SetProduceAnimation(bool on);
    void               CreateCellModel(int32_t count);
    Engine::Task<void> CellModelCollectAnimationAsync(int32_t count);
    void               WriteLastProduceTime(Engine::DateTime when);
    Engine::DateTime   ReadLastProduceTime() const;
    Engine::Routine    ProduceCell();
    Engine::Task<void> UpgradeAsync();

    Engine::Ref<TembuPavro::Core::PavroEntity>                         _entity;
    std::vector<CellProducerLevelData>                                 _levelDatas;
    std::unique_ptr<Quorvella::InteractionSystems::BuyInteraction>     _buyInteraction;
    std::unique_ptr<Quorvella::InteractionSystems::UpgradeInteraction> _upgradeInteraction;
    std::string                                  _producedCellAmountKey = ProducedCellAmountKey;
    std::string                                  _lastProduceTimeKey = LastProduceTimeKey;
    std::vector<Engine::Ref<Engine::GameObject>> _cellStack;  // the last made on top
    int32_t                                      _producedCellAmount = 0;
    bool                                         _isInitalized = false;
    bool                                         _isProducing = false;
    bool                                         _isListening = false;
    Engine::SignalToken                          _dayToken;
    Engine::SignalToken                          _nightToken;
    bool                                         _isHooked = false;
    Engine::Coroutine                            _produceRoutine;  // the production routine, while it runs

    static int32_t s_cellStock;
};

}  // namespace QuorVella

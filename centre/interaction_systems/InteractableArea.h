#pragma once

#include "centre/areas/SpendArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "centre/interaction_systems/IInteraction.h"
#include "centre/interaction_systems/ResourceData.h"
#include "centre/wallet/GameResource.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/utils/TriggerHandler.h"
#include "ledger/core/PavroConfig.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace QuorVella {
class Machines;
class SceneSystem;
}  // namespace QuorVella

namespace Quorvella::InteractionSystems {

// The pay area in front of a device or a zone. Its owner hands it an interaction and a price; the
// area takes the price from the wallet in steps while the player stands on it, reserves every paid
// step in the ledger under its transaction id (so an interrupted payment survives a restart) and,
// when the price is covered, releases the reservation and performs the interaction, which charges
// the real price through the ledger. A repair, which charges nothing itself, consumes the
// reservation instead: that is its payment. An Ads area counts advertisement points instead and completes
// through a rewarded video with the entity id as placement.
//
// The reservation always holds the whole part of what was paid so far: the fractions of steps of
// a tenth carry to the next step, and the last step brings it to the price. A purchase the ledger
// refuses charges nothing and leaves the area offering the same price; the player steps off and on
// to try again.
class InteractableArea
    : public QuorVella::Scripts::Areas::SpendArea<QuorVella::Scripts::Areas::TriggerHandler>,
      public QuorVella::Scripts::Areas::Interfaces::IUIUpdate,
      public QuorVella::IEventListener {
    ENGINE_COMPONENT("InteractableArea")
    using Base = QuorVella::Scripts::Areas::SpendArea<QuorVella::Scripts::Areas::TriggerHandler>;

public:
    enum class LabelType : int32_t { Buy = 0, Upgrade = 1, Repair = 2 };

    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr const char* InteractableAreaRemainingEvent = "InteractableAreaRemaining";
    static constexpr float       AdsAreaCost = 40;  // advertisement points of an Ads area
    static constexpr int64_t     RewardedGems = 3;  // granted by a rewarded video of an Ads area

    static const Engine::Color BuyAreaIconColor;
    static const Engine::Color BuyAreaCornerColor;
    static const Engine::Color BuyAreaSliderColor;
    static const Engine::Color UpgradeAreaIconColor;
    static const Engine::Color UpgradeAreaCornerColor;
    static const Engine::Color UpgradeAreaSliderColor;
    static const Engine::Color RepairAreaIconColor;
    static const Engine::Color RepairAreaCornerColor;
    static const Engine::Color RepairAreaSliderColor;
    static const Engine::Color AdsAreaIconColor;
    static const Engine::Color AdsAreaCornerColor;
    static const Engine::Color AdsAreaSliderColor;

    // "ground_payment_label.transaction.{label}.{entity id}".
    static std::string TransactionId(LabelType label, const std::string& entityId);
    static const char* LabelName(LabelType label);

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnExit(Engine::Collider* other) override;

    // Buy and upgrade: the last entry of `costs` gives the price ("gem": a GemAndAds area, any
    // other id: Money). `machine` is the device the gem-or-video choice offers, or nullptr.
    void AssignInteraction(IInteraction* interaction, const TembuPavro::Core::CostTable& costs,
                           const std::string& entityId, QuorVella::Machines* machine);
    // Repair: a gem price with too few gems and no earlier gem payment becomes an Ads area of 40.
    void AssignInteraction(IInteraction* interaction, InteractionType interactionType,
                           const ResourceData& resourceCostData, const std::string& entityId);
    // Values outside the four types keep the current one.
    void         UpdateResourceType(ResourceType resourceType);
    ResourceType currentResourceType() const { return resourceType; }

    void ResetData() override;
    void UpdateSlider(float value, float maxValue) override { Base::UpdateSlider(value, maxValue); }
    void UpdateText(std::string text) override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    Engine::Task<void> SpendResource(float amount) override;
    Engine::Task<void> OnComplete() override;

    const std::string&   EntityId() const { return _entityId; }
    const std::string&   transactionId() const { return _transactionId; }
    LabelType            labelType() const { return _labelType; }
    InteractionType      interactionType() const { return _interactionType; }
    float                TotalCost() const { return _totalCost; }
    float                AdsCost() const { return _adsCost; }
    QuorVella::Machines* Machine() const { return _machine; }
    // True when the last completion's purchase was refused by the ledger.
    bool LastPurchaseRefused() const { return _lastPurchaseRefused; }

    Engine::Signal<> AdsInteractionAction;  // after a rewarded video reached an Ads area

    Engine::Ref<Engine::Image>                             _interactionIcon;
    std::vector<Engine::Ref<Engine::Image>>                _interactionCorners;
    Engine::Ref<Engine::Image>                             _resourceIcon;
    Engine::Ref<Engine::Canvas>                            _canvas;
    Engine::Ref<QuorVella::Scripts::Areas::TriggerHandler> triggerHandler;
    bool isZoneOpener = false;  // zone openers never raise "InteractableAreaRemaining"

protected:
    float GetCost() override { return _totalCost; }
    void  SetRemainingData(int addedValue) override;
    float GetRemainingData() override;
    void  SetSpendAreaPopUp() override;
    // Listens to rewarded videos and grows the area in 0.5 s with its collider off.
    virtual void EnableStep();

private:
    std::shared_ptr<TembuPavro::Core::PavroSystem> Ledger() const;
    void                                           UpdateIcon();
    void    ApplyColors(const Engine::Color& icon, const Engine::Color& corner, const Engine::Color& slider);
    void    SetIcon(Engine::Image* image, const char* id) const;
    void    RefreshTransaction();
    int64_t Reserved() const;
    const std::string& ReservedResourceId() const;
    int32_t            EntityLevel() const;

    static Engine::Ref<Engine::Camera> s_cam;  // shared by every pay area

    IInteraction*                            interaction = nullptr;
    float                                    _totalCost = 0;
    InteractionType                          _interactionType = InteractionType::Buy;
    std::shared_ptr<QuorVella::GameResource> _gameResource;
    std::string                              _entityId;
    LabelType                                _labelType = LabelType::Buy;
    std::string                              _transactionId;  // rebuilt when the label or entity changes
    mutable std::string                      _cashId;         // the current map's cash
    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem> _pavroSystem;
    float                                                _adsCost = 0;
    float                                                _pendingStep = 0;  // the step being paid, unrounded
    QuorVella::Machines*                                 _machine = nullptr;  // lives as long as its area
    bool                                                 _listening = false;
    bool                                                 _lastPurchaseRefused = false;
};

}  // namespace Quorvella::InteractionSystems

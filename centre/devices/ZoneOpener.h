#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/devices/ZoneOpenerData.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/interfaces/IUpgradeable.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace TembuPavro::Core {
class PavroEntity;
class PavroSystem;
}  // namespace TembuPavro::Core

namespace QuorVella {

class SaveSystem;

// The pay area on the floor of a closed zone, bound to the zone's ledger entity. It stays locked
// behind the sign of the centre level it needs until the ledger reports the entity upgradable,
// and once paid raises the entity's level, counts the opening and tells the centre.
class ZoneOpener final : public Quorvella::InteractionSystems::InteractableArea,
                         public Quorvella::Interfaces::IUpgradeable,
                         public TembuPavro::Core::IEntityComponent {
    ENGINE_COMPONENT("ZoneOpener")

public:
    static constexpr const char* OpenedZoneCountKey = "OpenedZoneCount";            // player data
    static constexpr const char* OpenedZoneCountInMapKey = "OpenedZoneCountInMap";  // map data
    static constexpr const char* UnlockProgressDataKey = "UnlockProgressData";
    static constexpr const char* UnlockZoneTutorialId = "UnlockZoneTutorial";
    static constexpr int64_t     TutorialTargetDelayMs = 500;  // from binding to the announcement
    static constexpr const char* UpgradeProgressDataKey = "UpgradeProgressData";
    static constexpr const char* PrestigeLevelKey = "PrestigeLevel";
    static constexpr const char* ZoneOpenedEvent = "ZoneOpened";
    static constexpr const char* OpenNewZoneEvent = "OpenNewZone";
    static constexpr const char* FirstMapThirdZoneOpenedEvent = "FirstMapThirdZoneOpened";
    static constexpr const char* CenterLevelRequirement = "center_level";

    // The payload of "ZoneOpened": (an opening, the zone's entity id).
    using ZoneOpenedData = std::pair<bool, std::string>;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnEnter(Engine::Collider* other) override;
    void OnExit(Engine::Collider* other) override;

    // IUpgradeable
    int32_t                     CurrentLevel() const override;
    int32_t                     MaxLevel() const override;
    TembuPavro::Core::CostTable UpgradeTotalCost() const override;
    void                        UpgradeProgress(float /*paidCost*/) override {}
    // Opens the zone; a refusal of the ledger is logged and nothing of the opening happens.
    void Upgrade() override;

    // IEntityComponent
    void Init(TembuPavro::Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override {}
    void OnEntityUpgradabilityChanged() override;
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    void SendZoneOpenEvents(bool isUpgrade);
    // "FirstMapThirdZoneOpened" once the game's third zone is open.
    void TriggerOnboardingIfSuitable();

    const ZoneOpenerData& Data() const { return zoneOpenerData; }
    std::string           GetEntityId() const;

    // Zones opened since the run started.
    static int32_t ZonesOpenedThisRun() { return CentreRunCounters::Current().zonesOpened; }

    Engine::Ref<TembuPavro::Core::PavroEntity> pavroEntity;

private:
    Engine::Task<void> OpenAsync();
    // Half a second after binding: announces this opener as the zone tutorial's target when an
    // uncompleted gameplay tutorial names its entity.
    Engine::Task<void> AnnounceTutorialTarget();
    // An opened zone (at its last level) has nothing left to pay for: its pay area is hidden.
    bool HideWhenOpened();

    ZoneOpenerData                                                      zoneOpenerData;
    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem>                _ledger;
    std::unique_ptr<Quorvella::InteractionSystems::ZoneOpenInteraction> _zoneOpenInteraction;
    std::weak_ptr<SaveSystem>                                           _saveSystem;
    bool _isInitialized = false;  // enabled once
};

}  // namespace QuorVella

/*
 * Lets the player pay to open a closed zone and spreads the news of the opening. Init binds the
 * ledger entity, prepares the payment, and then hides, unlocks or locks the area according to the
 * entity's level and upgradability; a later ledger notice can unlock it. Upgrade starts OpenAsync,
 * which first waits for the ledger to raise the level and only then updates the saved counters,
 * raises events, grants experience, advances tutorials and sends analytics. Hiding the area comes
 * last. Level, cost and id are read from the entity on demand and not stored here.
 */
#include "centre/devices/ZoneOpener.h"

#include "centre/areas/LevelRequirement.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CenterExp.h"
#include "progression/DayNightCycle.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tutorials/TutorialSteps.h"
#include "tutorials/TutorialSystem.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(ZoneOpener);

namespace {

// This pair tolerates a missing document: a read gives 0 and a write does nothing, so callers pass
// on whatever the save system returned without testing it.
int32_t ReadCounter(SavedData* document, const char* key) {
    return document != nullptr ? document->GetCount(key, 0, 0, SavedData::CounterLimit) : 0;
}

void WriteCounter(SavedData* document, const char* key, int32_t value) {
    if (document != nullptr) {
        document->SetData(key, SaveValue(value));
    }
}

}  // namespace

void ZoneOpener::Reflect(Engine::Fields& fields) {
    Quorvella::InteractionSystems::InteractableArea::Reflect(fields);
    fields.Field("pavroEntity", pavroEntity);
}

void ZoneOpener::Awake() {
    Quorvella::InteractionSystems::InteractableArea::Awake();
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _saveSystem = coordinator->GetSystem<SaveSystem>();
    }
}

void ZoneOpener::OnEnable() {
    // The binding runs the enable steps itself; only later enablings (the zone shown again) do.
    if (!_isInitialized) {
        _isInitialized = true;
        return;
    }
    EnableStep();
}

void ZoneOpener::OnEnter(Engine::Collider* other) {
    // While locked, the player gets the requirement sign and never reaches the base handler, so no
    // payment can start, even when no sign is set. Other colliders still go to the base class.
    if (_isLocked && other != nullptr && other->CompareTag("Player")) {
        if (Quorvella::CenterLevel::LevelRequirement* const sign = levelRequirement.Get()) {
            sign->Show();
        }
        return;
    }
    Quorvella::InteractionSystems::InteractableArea::OnEnter(other);
}

void ZoneOpener::OnExit(Engine::Collider* other) {
    if (_isLocked && other != nullptr && other->CompareTag("Player")) {
        if (Quorvella::CenterLevel::LevelRequirement* const sign = levelRequirement.Get()) {
            sign->Close();
        }
        return;
    }
    Quorvella::InteractionSystems::InteractableArea::OnExit(other);
}

int32_t ZoneOpener::CurrentLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    return entity != nullptr && entity->PavroEntityData() != nullptr ? entity->PavroEntityData()->Level : 0;
}

// Without a definition this is 0, like the level of an entity with no record. Init's test of level
// below maximum then fails, and no payment is set up.
int32_t ZoneOpener::MaxLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        entity->PavroEntityData()->Definition == nullptr) {
        return 0;
    }
    return entity->PavroEntityData()->Definition->MaxLevels;
}

TembuPavro::Core::CostTable ZoneOpener::UpgradeTotalCost() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    // No next-level cost, as when nothing is left to buy, gives an empty table and not an error.
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        !entity->PavroEntityData()->NextLevelCost.has_value()) {
        return {};
    }
    return *entity->PavroEntityData()->NextLevelCost;
}

std::string ZoneOpener::GetEntityId() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    return entity != nullptr ? entity->EntityId() : std::string();
}

void ZoneOpener::Init(TembuPavro::Core::PavroEntity& entity) {
    // Comes first because CurrentLevel, MaxLevel, UpgradeTotalCost and HideWhenOpened all read the
    // entity through this reference.
    pavroEntity.Reset(&entity);
    _ledger.Get();
    _zoneOpenInteraction = std::make_unique<Quorvella::InteractionSystems::ZoneOpenInteraction>(*this);
    const std::string entityId = entity.EntityId();
    if (CurrentLevel() < MaxLevel()) {
        AssignInteraction(_zoneOpenInteraction.get(), UpgradeTotalCost(), entityId, nullptr);
    }
    const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record = entity.PavroEntityData();
    zoneOpenerData = ZoneOpenerData::Parse(
        record != nullptr && record->Definition != nullptr ? record->Definition->Config : "", entityId);
    // A zone that is already open, say level 1 of 1 from an earlier session, stops here: its
    // enable steps, lock state and tutorial announcement are all skipped.
    if (HideWhenOpened()) {
        return;
    }
    EnableStep();
    if (entity.IsUpgradable()) {
        UnlockArea();
        AnnounceTutorialTarget().Forget();
        return;
    }
    if (record != nullptr && record->NextLevelProgression.has_value()) {
        for (const auto& [requiredId, level] : record->NextLevelProgression->EntityLevelRequirements) {
            // A substring match, so an id such as "map_center_level" counts too. The first match
            // supplies the level on the sign, and the rest are ignored.
            if (requiredId.find(CenterLevelRequirement) != std::string::npos) {
                if (Quorvella::CenterLevel::LevelRequirement* const sign = levelRequirement.Get()) {
                    sign->SetRequirement(static_cast<int>(level));
                }
                break;
            }
        }
    }
    // Reached only when the entity is not upgradable yet. The area is locked even if no
    // centre-level requirement was found; the sign then keeps the number it had.
    LockArea();
    AnnounceTutorialTarget().Forget();
}

Engine::Task<void> ZoneOpener::AnnounceTutorialTarget() {
    try {
        // A cancelled wait ends the task quietly. Failures after it are logged by the second
        // catch, since Init forgets this task and has no way to handle them.
        co_await Engine::Owned(this, Engine::Delay(TutorialTargetDelayMs));
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    try {
        const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
            Quorvella::Managers::TutorialSystem::Find();
        if (tutorials == nullptr || tutorials->IsTutorialCompleted(UnlockZoneTutorialId) ||
            !tutorials->UncompletedTutorials() || tutorials->UncompletedTutorials()->IsEmpty()) {
            co_return;
        }
        const std::string entityId = GetEntityId();
        int               targets = 0;
        // Matches are counted first and announced after the loop, so nothing an announcement
        // changes in the tutorials can disturb this iteration. Two entries naming this entity lead
        // to two announcements.
        for (const auto& entry : *tutorials->UncompletedTutorials()) {
            if (!entry.second.targetEntityId.empty() && entry.second.targetEntityId == entityId) {
                ++targets;
            }
        }
        // The zone step is the one tutorial an opener teaches, whichever entry names it.
        for (int i = 0; i < targets; ++i) {
            Quorvella::Tutorial::AnnounceTarget(UnlockZoneTutorialId, transform());
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError("The zone " + GetEntityId() +
                                " could not announce its tutorial target: " + error.what());
    }
}

void ZoneOpener::OnEntityUpgradabilityChanged() {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    // Acts only on a change to upgradable; this method never locks the area again.
    if (entity != nullptr && entity->IsUpgradable()) {
        UnlockArea();
    }
}

void ZoneOpener::Upgrade() {
    OpenAsync().Forget();
}

Engine::Task<void> ZoneOpener::OpenAsync() {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = _ledger.Get();
    if (ledger == nullptr) {
        throw Engine::InvalidOperationException("The zone " + GetEntityId() + " found no ledger to open it.");
    }
    // Nothing is recorded before this wait, so an upgrade that throws leaves the counters, events
    // and rewards below untouched. The local shared pointer keeps the ledger alive until it
    // finishes.
    co_await Engine::Owned(this, ledger->UpgradeEntityAsync(GetEntityId()));

    const General::GameManager* const host = General::GameManager::Instance();
    if (host != nullptr) {
        if (auto* const sounds = host->GetSystem<Quorvella::Systems::Sound::SoundManager>()) {
            sounds->PlaySound("EndOfDay", 0.05f);
        }
    }
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    SavedData* const                  player = saves != nullptr ? saves->PlayerData() : nullptr;
    SavedData* const                  map = saves != nullptr ? saves->MapSavedData() : nullptr;
    // The player counter runs across maps and the map counter covers the current one. Both must be
    // written before TriggerOnboardingIfSuitable, which reads the player counter back: going from
    // 2 to 3 here is what makes it fire.
    WriteCounter(player, OpenedZoneCountKey, ReadCounter(player, OpenedZoneCountKey) + 1);
    WriteCounter(map, OpenedZoneCountInMapKey, ReadCounter(map, OpenedZoneCountInMapKey) + 1);
    TriggerOnboardingIfSuitable();
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(OpenNewZoneEvent);
    }
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(GainCenterLevelExpEvent,
                          CenterExp(zoneOpenerData.starAmount, transform()->position()));
    }
    QuorVella::GamerRoadLevelManager::RaiseGainExp(zoneOpenerData.gamerCoinAmount, transform()->position());
    if (host != nullptr) {
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>()) {
            haptics->Play(Systems::Haptic::HapticType::Heavy);
        }
    }
    // When the call reports no completion although the zone tutorial is already done, as with
    // zones opened after it, the tutorials are rechecked instead.
    if (!Quorvella::Tutorial::CompleteSpecificTutorial(UnlockZoneTutorialId)) {
        if (const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
                Quorvella::Managers::TutorialSystem::Find();
            tutorials != nullptr && tutorials->IsTutorialCompleted(UnlockZoneTutorialId)) {
            Quorvella::Tutorial::RecheckTutorials();
        }
    }
    const int32_t prestige = ReadCounter(map, PrestigeLevelKey);
    const int32_t upgrades = ReadCounter(player, UpgradeProgressDataKey);
    // This opening is included in the figure, while upgrades are only read. With 4 unlocks and 10
    // upgrades stored, 5 is saved and analytics receives 5 unlocks and a total of 15.
    const int32_t unlocks = ReadCounter(player, UnlockProgressDataKey) + 1;
    WriteCounter(player, UnlockProgressDataKey, unlocks);
    ++CentreRunCounters::Current().zonesOpened;
    SendZoneOpenEvents(true);
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        const std::string mapId = CustomGameAnalyticsSystem::CurrentMapId();
        analytics->ZoneUnlock(GetEntityId(), unlocks + upgrades, CustomGameAnalyticsSystem::DayState(),
                              DayNightCycle::DayCounter, prestige, mapId);
        analytics->UnlockProgression(unlocks, unlocks + upgrades, CustomGameAnalyticsSystem::NowMs(),
                                     DayNightCycle::DayCounter, prestige, mapId);
    }
    // Kept last because it may deactivate the object, whose position and id the steps above use.
    // The area stays visible if the zone still has levels to go.
    HideWhenOpened();
}

bool ZoneOpener::HideWhenOpened() {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    // The definition is tested explicitly because without one both levels can read 0, and 0 of 0
    // would pass for a fully opened zone.
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        entity->PavroEntityData()->Definition == nullptr || CurrentLevel() < MaxLevel()) {
        return false;
    }
    // Cleared before deactivation, so the hidden area is not left marked as being in an
    // interaction.
    InInteract = false;
    gameObject()->SetActive(false);
    return true;
}

void ZoneOpener::SendZoneOpenEvents(bool isUpgrade) {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(ZoneOpenedEvent, ZoneOpenedData(isUpgrade, GetEntityId()));
    }
}

void ZoneOpener::TriggerOnboardingIfSuitable() {
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    SavedData* const                  player = saves != nullptr ? saves->PlayerData() : nullptr;
    // Tests for exactly 3, not at least 3, so the fourth and later openings stay silent. The count
    // comes from player data, so zones opened on different maps add up.
    if (player == nullptr || ReadCounter(player, OpenedZoneCountKey) != 3) {
        return;
    }
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(FirstMapThirdZoneOpenedEvent);
    }
}

}  // namespace QuorVella

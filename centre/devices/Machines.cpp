/*
 * Binds a device of the scene to its ledger entity and runs its purchase, upgrades, looks and
 * service to customers. The level is read from the entity's record at each use, so nothing here
 * has to be kept in step with the ledger. Binding checks the whole configuration before it stores
 * anything. OnUpgrade does the counting, reporting and animation for a level already reached,
 * while Upgrade just asks the ledger for it. A play runs in Serve under the cancellation source
 * cts, and binding, level-ups and finished plays end in CheckMachineStatus, which decides what the
 * device offers next.
 */
#include "centre/devices/Machines.h"

#include "centre/customers/BaseCustomerAI.h"
#include "centre/customers/RichCustomer.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/NewDevicePopUp.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/engine/navigation/NavMeshObstacle.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "progression/CenterExp.h"
#include "progression/DayNightCycle.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tutorials/TutorialSteps.h"
#include "tutorials/TutorialSystem.h"

#include <algorithm>
#include <utility>

namespace QuorVella {

namespace {

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The length is tested first because the sizes are unsigned: for a text shorter than the
    // suffix the subtraction would wrap to a huge position.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool StartsWith(const std::string& text, std::string_view prefix) {
    // compare cuts the range to the text's length, so a text shorter than the prefix simply
    // compares unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void Machines::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("pavroEntity", pavroEntity);
    fields.Field("deviceMeshes", deviceMeshes);
    fields.Field("interactionArea", interactionArea);
    fields.Field("boxCollider", boxCollider);
    fields.Field("navMeshObstacle", navMeshObstacle);
    fields.Field("meshRenderer", meshRenderer);
    fields.Field("meshFilter", meshFilter);
    fields.Field("seatPosition", seatPosition);
    fields.Field("newDevicePopup", newDevicePopup);
}

void Machines::Awake() {
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        // Held weakly: users lock it and must cope with null, in which case counters read as 0 and
        // writes are dropped.
        _saveSystem = coordinator->GetSystem<SaveSystem>();
    }
}

void Machines::OnEnable() {}

void Machines::OnDisable() {
    if (_isInitialized && _meshChange.IsActive()) {
        _meshChange.Kill();
    }
}

void Machines::OnDestroy() {
    // The sequence is built with SetAutoKill(false), so it stays active after it has finished and
    // has to be killed here.
    if (_meshChange.IsActive()) {
        _meshChange.Kill();
    }
}

std::shared_ptr<TembuPavro::Core::PavroSystem> Machines::Ledger() const {
    return _pavroSystem.Get();
}

// Returns 0 for a device not bought yet and also for one without an entity or record, so level 0
// alone does not prove that the device is bound.
int32_t Machines::CurrentLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    return entity != nullptr && entity->PavroEntityData() != nullptr ? entity->PavroEntityData()->Level : 0;
}

// Gives 0 without a definition. An unbound device therefore compares as 0 >= 0 in UpgradeSituation
// and is offered no upgrade.
int32_t Machines::MaxLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        entity->PavroEntityData()->Definition == nullptr) {
        return 0;
    }
    return entity->PavroEntityData()->Definition->MaxLevels;
}

// The cost of the next level, which at level 0 is the purchase price, so BuySituation and
// UpgradeSituation both use it. The table is empty when the record names no next cost.
TembuPavro::Core::CostTable Machines::UpgradeTotalCost() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        !entity->PavroEntityData()->NextLevelCost.has_value()) {
        return {};
    }
    return *entity->PavroEntityData()->NextLevelCost;
}

const std::string& Machines::GetEntityId() const {
    // The method returns a reference, so the empty id of an unbound device needs storage that
    // outlives the call.
    static const std::string                   none;
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    return entity != nullptr ? entity->EntityId() : none;
}

Engine::Transform* Machines::SeatPosition() const {
    return seatPosition.Get();
}

Quorvella::InteractionSystems::InteractableArea* Machines::InteractionArea() const {
    return interactionArea.Get();
}

bool Machines::IsAvailable() const {
    return !_isWorking && CurrentLevel() > 0;
}

// Level 3 reads levelData[2] and takes its first element. Level 0 throws as well, so a caller that
// may meet a device not bought yet has to test first, as GainXp does.
const MachineLevelData& Machines::CurrentLevelData() const {
    const int32_t level = CurrentLevel();
    if (level < 1 || static_cast<size_t>(level) > MachinesData.levelData.size() ||
        MachinesData.levelData[static_cast<size_t>(level - 1)].empty()) {
        throw Engine::InvalidOperationException(
            "The device " + GetEntityId() + " has no configuration for level " + std::to_string(level) + ".");
    }
    return MachinesData.levelData[static_cast<size_t>(level - 1)].front();
}

void Machines::Init(TembuPavro::Core::PavroEntity& entity) {
    const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record = entity.PavroEntityData();
    const std::string                                         config =
        record != nullptr && record->Definition != nullptr ? record->Definition->Config : "";
    // Parsed into a local and checked level by level before any member changes, so a throw leaves
    // an earlier binding as it was. With MaxLevels 5 and four entries, the loop throws at level 5.
    MachineData   parsed = MachineData::Parse(config, entity.EntityId());
    const int32_t maxLevels =
        record != nullptr && record->Definition != nullptr ? record->Definition->MaxLevels : 0;
    for (int32_t level = 1; level <= maxLevels; ++level) {
        if (static_cast<size_t>(level) > parsed.levelData.size() ||
            parsed.levelData[static_cast<size_t>(level - 1)].empty()) {
            // Reading past the list would give the level a made-up configuration; the device
            // stays unbound and the binding goes on with the others.
            throw Engine::InvalidOperationException(
                "The device " + entity.EntityId() + " has no entry for level " + std::to_string(level) +
                " in its configuration's \"levels\" (" + std::to_string(parsed.levelData.size()) + " of " +
                std::to_string(maxLevels) + ").");
        }
    }
    pavroEntity.Reset(&entity);
    MachinesData = std::move(parsed);
    if (deviceMeshes != nullptr) {
        Init();
    }
    Ledger();
    // Set once entity and configuration are in place, because InitializedEntityAsync polls this
    // flag and hands out the entity as soon as it is true. It also precedes the status check,
    // since an override of that check may wait for the binding.
    _isInitialized = true;
    CheckMachineStatus();
}

void Machines::Init() {
    // MachineMeshRefresh takes the normal models for a value of 0 or more, so a device that keeps
    // no wear of its own never shows as broken through this value.
    _currentDurability = 1;
    // A banner placed by the device's prefab cannot name the object it will be part of: it floats
    // above its own device.
    if (Scripts::Core::UI::NewDevicePopUp* const banner = newDevicePopup.Get();
        banner != nullptr && banner->targetTra.Get() == nullptr) {
        banner->targetTra.Reset(transform());
    }
    // The pay area receives plain pointers to these two objects, so the device has to keep them
    // for as long as the area may use them.
    _upgradeInteraction = std::make_unique<Quorvella::InteractionSystems::UpgradeInteraction>(*this);
    _buyInteraction = std::make_unique<Quorvella::InteractionSystems::BuyInteraction>(*this);
    // A device bought in an earlier session blocks the way from the start. One not bought yet is
    // left alone here and gets its blocking in OnUpgrade, on reaching level 1.
    if (CurrentLevel() > 0) {
        SetBlocking(true);
    }
}

void Machines::Cleanup() {
    // Cancelled before it is dropped, so that a play still waiting on the token is told to stop;
    // releasing the source alone would not tell it.
    if (cts.has_value() && !cts->IsCancellationRequested()) {
        cts->Cancel();
    }
    cts.reset();
}

// Switches the collider and the navigation obstacle together, so that physics and path finding
// agree on whether the device is in the way. Either may be absent.
void Machines::SetBlocking(bool enabled) {
    if (Engine::Collider* const collider = boxCollider.Get()) {
        collider->set_enabled(enabled);
    }
    if (Engine::NavMeshObstacle* const obstacle = navMeshObstacle.Get()) {
        obstacle->set_enabled(enabled);
    }
}

// Starts the ledger's upgrade and returns without waiting, so the level may still be the old one
// when the caller goes on. The counters, sounds and rewards of the new level belong to OnUpgrade.
void Machines::Upgrade() {
    UpgradeAsync().Forget();
}

Engine::Task<void> Machines::UpgradeAsync() {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    if (ledger == nullptr) {
        throw Engine::InvalidOperationException("The device " + GetEntityId() +
                                                " found no ledger to upgrade it.");
    }
    co_await Engine::Owned(this, ledger->UpgradeEntityAsync(GetEntityId()));
}

// Picks the player's document or the map's. Without a save system or document the count is 0, so
// the callers need no test of their own.
int32_t Machines::ReadCounter(bool playerDocument, const char* key,
                              const std::shared_ptr<SaveSystem>& saves) {
    SavedData* const document =
        saves == nullptr ? nullptr : (playerDocument ? saves->PlayerData() : saves->MapSavedData());
    return document != nullptr ? document->GetCount(key, 0, 0, SavedData::CounterLimit) : 0;
}

// Stores the value as given, so counting up means a ReadCounter with the same document flag and
// key first. Without a document the value is dropped silently.
void Machines::WriteCounter(bool playerDocument, const char* key, int32_t value,
                            const std::shared_ptr<SaveSystem>& saves) {
    SavedData* const document =
        saves == nullptr ? nullptr : (playerDocument ? saves->PlayerData() : saves->MapSavedData());
    if (document != nullptr) {
        document->SetData(key, SaveValue(value));
    }
}

// Expects the ledger's level to be the new one already: level 1 means just bought, anything else
// is treated as an upgrade. The final status check comes after the branch has set blocking and
// counters.
void Machines::OnUpgrade() {
    isUpgraded = true;
    const General::GameManager* const host = General::GameManager::Instance();
    if (host != nullptr) {
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>()) {
            haptics->Play(Systems::Haptic::HapticType::Success);
        }
    }
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    // Both counts are taken before either is written, because the total needs the old values. With
    // 3 unlocks and 5 upgrades the total is 9; a purchase then stores 4 unlocks and leaves the 5
    // upgrades.
    const int32_t                     unlocks = ReadCounter(true, UnlockProgressDataKey, saves);
    const int32_t                     upgrades = ReadCounter(true, UpgradeProgressDataKey, saves);
    // Read only: a map without prestige keeps no "PrestigeLevel".
    SavedData* const map = saves != nullptr ? saves->MapSavedData() : nullptr;
    const int32_t    prestige =
        map != nullptr ? map->FindCount(PrestigeLevelKey, 0, SavedData::CounterLimit).value_or(0) : 0;
    // Unlocks and upgrades together, this one included.
    const int32_t                                    total = unlocks + upgrades + 1;
    const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find();
    auto* const                                      sounds =
        host != nullptr ? host->GetSystem<Quorvella::Systems::Sound::SoundManager>() : nullptr;
    if (CurrentLevel() == 1) {
        if (sounds != nullptr) {
            sounds->PlaySound("DeviceOpen", 0.05f);
        }
        SetBlocking(true);
        WriteCounter(true, OpenedMachineCountKey, ReadCounter(true, OpenedMachineCountKey, saves) + 1, saves);
        WriteCounter(false, OpenedMachineCountInMapKey,
                     ReadCounter(false, OpenedMachineCountInMapKey, saves) + 1, saves);
        WriteCounter(false, CurrentOpenedMachineCountInMapKey,
                     ReadCounter(false, CurrentOpenedMachineCountInMapKey, saves) + 1, saves);
        // Not awaited, as it may pause before its recheck and the rest of the purchase should not
        // wait for that.
        UnlockTutorials().Forget();
        WriteCounter(true, UnlockProgressDataKey, unlocks + 1, saves);
        ++CentreRunCounters::Current().devicesBought;
        if (analytics != nullptr) {
            const std::string mapId = CustomGameAnalyticsSystem::CurrentMapId();
            analytics->DeviceUnlock(GetEntityId(), CustomGameAnalyticsSystem::DayState(), total,
                                    DayNightCycle::DayCounter, prestige, mapId);
            analytics->UnlockProgression(unlocks + 1, total, CustomGameAnalyticsSystem::NowMs(),
                                         DayNightCycle::DayCounter, prestige, mapId);
        }
        if (EventManager* const bus = EventManager::Instance()) {
            bus->TriggerEvent(NewMachineOpenedEvent);
        }
        Managers::AchievementManager::Report(AchievementProgressionType::NewDevice, 1);
    } else {
        if (sounds != nullptr) {
            sounds->PlaySound("UpgradeDevice", 0.05f);
        }
        WriteCounter(true, UpgradedMachineCountKey, ReadCounter(true, UpgradedMachineCountKey, saves) + 1,
                     saves);
        WriteCounter(true, UpgradeProgressDataKey, upgrades + 1, saves);
        ++CentreRunCounters::Current().devicesUpgraded;
        if (analytics != nullptr) {
            const std::string mapId = CustomGameAnalyticsSystem::CurrentMapId();
            analytics->DeviceUpgrade(GetEntityId(), CurrentLevel(), total,
                                     CustomGameAnalyticsSystem::DayState(), DayNightCycle::DayCounter,
                                     prestige, mapId);
            analytics->UpgradeProgression(upgrades + 1, total, CustomGameAnalyticsSystem::NowMs(),
                                          DayNightCycle::DayCounter, prestige, mapId);
        }
        Managers::AchievementManager::Report(AchievementProgressionType::UpgradeDevice, 1);
        StartCoroutine(UpgradeTutorials());
    }
    CheckNewDevicePopup();
    // The animation calls MachineMeshRefresh at its midpoint, so the refresh reads the level as it
    // is then, not as it is at this call.
    PlayMeshChange();
    GainXp();
    CheckMachineStatus();
    // Tested outside the branch above, so buying a device whose only level is 1 counts as reaching
    // the top too.
    if (CurrentLevel() >= MaxLevel()) {
        Managers::AchievementManager::Report(AchievementProgressionType::MaxDeviceLevel, 1);
    }
}

// Completes at most one tutorial per call: the first while it is open, otherwise the second. When
// both are done, it waits and then has the tutorials rechecked.
Engine::Task<void> Machines::UnlockTutorials() {
    static const std::string                                   First = "UnlockFirstMachineTutorial";
    static const std::string                                   Second = "UnlockSecondMachineTutorial";
    const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
        Quorvella::Managers::TutorialSystem::Find();
    if (tutorials == nullptr) {
        co_return;
    }
    if (!tutorials->IsTutorialCompleted(First)) {
        Quorvella::Tutorial::CompleteSpecificTutorial(First);
        co_return;
    }
    if (!tutorials->IsTutorialCompleted(Second)) {
        Quorvella::Tutorial::CompleteSpecificTutorial(Second);
        co_return;
    }
    try {
        co_await Engine::Owned(this, Engine::Delay(UnlockTutorialRecheckMs));
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled wait ends the task without the recheck.
        co_return;
    }
    Quorvella::Tutorial::RecheckTutorials();
}

// Waits, then completes the first uncompleted tutorial that targets this device. If none matches,
// it waits a second time and rechecks the tutorials; with no uncompleted tutorials at all it stops
// without a recheck.
Engine::Routine Machines::UpgradeTutorials() {
    co_await Engine::WaitForSeconds{UpgradeTutorialWaitSeconds};
    {
        // Kept inside its own block so that the shared pointer is released before the second wait
        // and the suspended routine does not keep the tutorial system alive.
        const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
            Quorvella::Managers::TutorialSystem::Find();
        if (tutorials == nullptr || !tutorials->UncompletedTutorials() ||
            tutorials->UncompletedTutorials()->IsEmpty()) {
            co_return;
        }
        // Completing one changes the table, so the walk reads the ids first.
        std::string match;
        for (const auto& [id, data] : *tutorials->UncompletedTutorials()) {
            if (data.targetEntityId == GetEntityId()) {
                match = id;
                break;
            }
        }
        if (!match.empty()) {
            Quorvella::Tutorial::CompleteSpecificTutorial(match);
            co_return;
        }
    }
    co_await Engine::WaitForSeconds{UpgradeTutorialWaitSeconds};
    Quorvella::Tutorial::RecheckTutorials();
}

void Machines::GainXp() {
    const int32_t level = CurrentLevel();
    // The same conditions make CurrentLevelData throw. Returning here lets OnUpgrade go on to its
    // status check for a level without configuration.
    if (level < 1 || static_cast<size_t>(level) > MachinesData.levelData.size() ||
        MachinesData.levelData[static_cast<size_t>(level - 1)].empty()) {
        return;
    }
    // Stars travel over the event bus and are skipped without one; the gamer-road tokens below do
    // not depend on it.
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(GainCenterLevelExpEvent,
                          CenterExp(CurrentLevelData().starAmount, transform()->position()));
    }
    GamerRoadLevelManager::RaiseGainExp(CurrentLevelData().gamerCoinAmount, transform()->position());
}

bool Machines::IsOnDay() const {
    return DayNightCycle::IsOnDay();
}

// True for a device at level 0 whose entity can be upgraded, if the host allows unlocking at the
// present time of day. By day the night flag is ignored, and the other way round; without a host
// nothing can be bought.
bool Machines::IsBuyableNow() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    if (entity == nullptr || !entity->IsUpgradable() || CurrentLevel() != 0) {
        return false;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    if (host == nullptr) {
        return false;
    }
    return IsOnDay() ? host->IsDeviceUnlockingOnDayTime : host->IsDeviceUnlockingOnNight;
}

// Meant for devices not bought yet: IsBuyableNow is false for a level above 0, so calling this on
// a bought device would hide its model. When the device cannot be bought, the pay area is left as
// it is.
void Machines::ApplyBuyableRule() {
    Engine::MeshRenderer* const renderer = meshRenderer.Get();
    const bool                  buyable = IsBuyableNow();
    if (renderer != nullptr) {
        renderer->gameObject()->SetActive(buyable);
    }
    if (buyable) {
        BuySituation();
    }
}

void Machines::ShowInteractionArea(bool show) {
    if (Quorvella::InteractionSystems::InteractableArea* const area = interactionArea.Get()) {
        area->gameObject()->SetActive(show);
    }
}

void Machines::BuySituation() {
    // At level 0 with sound durability this gives the level 1 model in the transparent material,
    // the ghost of what is for sale.
    MachineMeshRefresh();
    const std::string entityId = GetEntityId();
    if (Quorvella::InteractionSystems::InteractableArea* const area = interactionArea.Get()) {
        // Only these devices take part in the pay area's gem-or-video offer.
        const bool handOver = EndsWith(entityId, "4") || StartsWith(entityId, "vending");
        area->AssignInteraction(_buyInteraction.get(), UpgradeTotalCost(), entityId,
                                handOver ? this : nullptr);
    }
    ShowInteractionArea(true);
}

void Machines::UpgradeSituation() {
    // Returns without touching the pay area, so whatever it showed before stays; hiding it is up
    // to the caller.
    if (IsOnDay() || CurrentLevel() >= MaxLevel()) {
        return;
    }
    const std::string entityId = GetEntityId();
    if (Quorvella::InteractionSystems::InteractableArea* const area = interactionArea.Get()) {
        // Narrower than in BuySituation: an id ending in "4" hands the device over for the
        // purchase but not for upgrades.
        const bool handOver = StartsWith(entityId, "vending");
        area->AssignInteraction(_upgradeInteraction.get(), UpgradeTotalCost(), entityId,
                                handOver ? this : nullptr);
    }
    ShowInteractionArea(true);
}

void Machines::MachineMeshRefresh() {
    if (deviceMeshes == nullptr) {
        return;
    }
    const int32_t                              level = CurrentLevel();
    // Level 0 shares index 0 with level 1, so a device not bought yet is shown as its first level.
    const int32_t                              index = std::max(level - 1, 0);
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    const bool                                 upgradable = entity != nullptr && entity->IsUpgradable();
    std::shared_ptr<Engine::Mesh>              mesh;
    std::shared_ptr<Engine::Material>          material;
    if (_currentDurability >= 0) {
        if (static_cast<size_t>(index) < deviceMeshes->deviceMeshesByLevel.size()) {
            mesh = deviceMeshes->deviceMeshesByLevel[static_cast<size_t>(index)];
        }
        material = level > 0 ? deviceMeshes->DefaultMaterial : deviceMeshes->TransparentMaterial;
    } else {
        if (static_cast<size_t>(index) < deviceMeshes->deviceBrokenMeshesByLevel.size()) {
            mesh = deviceMeshes->deviceBrokenMeshesByLevel[static_cast<size_t>(index)];
        }
        material =
            level == 0 && upgradable ? deviceMeshes->TransparentMaterial : deviceMeshes->BrokenMaterial;
    }
    // Model and material are set independently, and a missing one leaves the former in place. At
    // level 4 with three models listed, the renderer keeps its present model but still receives
    // the material.
    if (Engine::MeshFilter* const filter = meshFilter.Get(); filter != nullptr && mesh != nullptr) {
        filter->set_sharedMesh(mesh);
    }
    if (Engine::MeshRenderer* const renderer = meshRenderer.Get();
        renderer != nullptr && material != nullptr) {
        renderer->set_sharedMaterial(material);
    }
}

bool Machines::MeshChangePlaying() const {
    return _meshChange.IsActive() && _meshChange.IsPlaying();
}

// Builds a half-second sequence: the model shrinks to 0.1 while turning by 180 degrees, changes
// its look, then grows and turns back. An angle of 30 goes to 210 and returns to 30. Without a
// renderer nothing is built, and no refresh comes from here.
void Machines::BuildMeshChange() {
    Engine::MeshRenderer* const renderer = meshRenderer.Get();
    if (renderer == nullptr) {
        return;
    }
    Engine::Transform* const model = renderer->transform();
    // Scale and angles read here become the end state of every replay, so the model should be at
    // rest when the sequence is built.
    _meshScale = model->localScale();
    const glm::vec3 euler = model->localEulerAngles();
    _meshRotationY = euler.y;
    const glm::vec3             turned(euler.x, euler.y + 180.0f, euler.z);
    // The callbacks hold a Ref instead of this, and test it, because they can run after the device
    // is gone.
    const Engine::Ref<Machines> self(this);
    _meshChange = Tweening::Tweens::Sequence();
    _meshChange.Append(Tweening::DOScale(model, 0.1f, 0.25f).SetEase(Tweening::Ease::InBack))
        .Join(Tweening::DOLocalRotate(model, turned, 0.25f, Tweening::RotateMode::FastBeyond360)
                  .SetEase(Tweening::Ease::InCubic))
        .AppendCallback([self]() {
            if (Machines* const device = self.Get()) {
                device->MachineMeshRefresh();
            }
        })
        .Append(Tweening::DOScale(model, _meshScale, 0.25f).SetEase(Tweening::Ease::OutBack))
        .Join(Tweening::DOLocalRotate(model, euler, 0.25f, Tweening::RotateMode::FastBeyond360)
                  .SetEase(Tweening::Ease::OutCubic));
    // Keeping the finished sequence lets PlayMeshChange restart it. The pending flag is cleared
    // before the restart, so one request leads to one replay.
    _meshChange.SetAutoKill(false).OnComplete([self]() {
        Machines* const device = self.Get();
        if (device != nullptr && device->_meshChangePending) {
            device->_meshChangePending = false;
            device->_meshChange.Restart();
        }
    });
}

// The first call builds the sequence; later ones restart the kept one.
void Machines::PlayMeshChange() {
    if (!_meshChange.IsActive()) {
        BuildMeshChange();
        return;
    }
    if (_meshChange.IsPlaying()) {
        // Requests made during a run merge into a single replay. Two more upgrades within the same
        // half second give one further run, not two.
        _meshChangePending = true;
        return;
    }
    _meshChange.Restart();
}

Engine::Task<void> Machines::StartWorking(bool isArcade, bool isRichCustomer) {
    return Serve(nullptr, isArcade, isRichCustomer);
}

// Works out from the customer's type whether it is a rich one. A null customer casts to null and
// counts as not rich.
Engine::Task<void> Machines::StartWorking(Customers::BaseCustomerAI* customer, bool isArcade) {
    return Serve(customer, isArcade, dynamic_cast<const Customers::RichCustomer*>(customer) != nullptr);
}

Engine::Task<void> Machines::Serve(Customers::BaseCustomerAI* customer, bool isArcade, bool isRichCustomer) {
    // A cancelled source cannot be used again, so each play gets a new one. It must exist before
    // Work starts, since the play is stopped through it.
    cts.reset();
    cts.emplace();
    _isWorking = true;
    // Copied to a local before the first wait, because after the waits the device itself may be
    // gone and its members must not be read to find that out.
    const Engine::CancellationToken alive = destroyCancellationToken();
    _activeCustomer = Engine::Ref<Customers::BaseCustomerAI>(customer);
    try {
        if (customer != nullptr) {
            customer->StartPlaying(isArcade);
        }
        co_await Engine::Owned(this, Work(isRichCustomer));
        // The customer may have been sent away (and even pooled) meanwhile: only a live one ends
        // its play.
        if (Customers::BaseCustomerAI* const served = _activeCustomer.Get()) {
            const std::string animation =
                deviceMeshes != nullptr ? deviceMeshes->AnimationName : std::string();
            co_await Engine::Owned(this, served->StopPlaying(animation, isArcade));
        }
    } catch (const Engine::OperationCanceledException&) {
        // A play cancelled (night, energy, a bad customer, the queue) ends quietly.
    } catch (const std::exception& error) {
        // The error is logged and not passed on, so a device that still exists runs through the
        // reset below and can serve again.
        Engine::Debug::LogError("The device " + GetEntityId() + " failed while serving: " + error.what());
    }
    if (alive.IsCancellationRequested()) {
        co_return;  // the device is going away: nothing of it may be touched
    }
    // Replaced so that whatever uses cts between plays does not meet a token that is already
    // cancelled.
    if (cts.has_value() && cts->IsCancellationRequested()) {
        cts.reset();
        cts.emplace();
    }
    _activeCustomer = nullptr;
    // Cleared before the status check, because IsAvailable is false while this flag is set.
    _isWorking = false;
    CheckMachineStatus();
}

// Ends a play early and sends its customer home directly. As _activeCustomer is emptied first,
// Serve finds no customer and skips StopPlaying. Does nothing while the device is idle.
void Machines::RemoveCustomerFromDevice() {
    if (!_isWorking) {
        return;
    }
    // Taken first: the cancellation may end the play (and forget its customer) at once.
    const Engine::Ref<Customers::BaseCustomerAI> customer = std::exchange(_activeCustomer, nullptr);
    CancelCts();
    // Cleared here as well, because the cancelled play may reach its own reset only later.
    _isWorking = false;
    if (Customers::BaseCustomerAI* const served = customer.Get()) {
        served->ImmediatelyReturnHome();
    }
}

Customers::BaseCustomerAI* Machines::GetActiveCustomer() const {
    return _activeCustomer.Get();
}

// Unlike Cleanup, leaves the cancelled source in place, so Serve can recognise the cancellation
// and put a new source there.
void Machines::CancelCts() {
    if (cts.has_value()) {
        cts->Cancel();
    }
}

// Returns the banner the first time this map sees a device of this type reach the level. With 2
// saved, another device reaching level 2 gets null, while one reaching 3 saves 3 and gets the
// banner. `icon` is written just when a banner is returned.
Scripts::Core::UI::NewDevicePopUp* Machines::NewLevelBanner(std::shared_ptr<Engine::Sprite>& icon) {
    const int32_t level = CurrentLevel();
    if (deviceMeshes == nullptr || level < 1) {
        return nullptr;
    }
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    SavedData* const                  map = saves != nullptr ? saves->MapSavedData() : nullptr;
    if (map == nullptr) {
        return nullptr;
    }
    const std::string key = std::string(DeviceMaxLevelKey) + deviceMeshes->DeviceType;
    if (map->GetCount(key, 0, 0, SavedData::CounterLimit) >= level) {
        return nullptr;
    }
    // Saved before the banner is looked up, so a device without a banner still uses up the
    // announcement for its whole type.
    map->SetData(key, SaveValue(level));
    Scripts::Core::UI::NewDevicePopUp* const banner = newDevicePopup.Get();
    if (banner == nullptr) {
        return nullptr;
    }
    const size_t index = static_cast<size_t>(level - 1);
    // A level beyond the icon list clears the icon instead of keeping what the caller passed in.
    icon =
        index < deviceMeshes->DeviceIconsByLevel.size() ? deviceMeshes->DeviceIconsByLevel[index] : nullptr;
    return banner;
}

Engine::Task<const TembuPavro::Core::PavroEntity*> Machines::InitializedEntityAsync() {
    while (!_isInitialized) {
        // Polls every 100 ms for as long as the device stays unbound, which includes one whose
        // configuration was refused. The token ends the wait when the device is destroyed.
        co_await Engine::Owned(this, Engine::Delay(100, destroyCancellationToken()));
    }
    co_return pavroEntity.Get();
}

}  // namespace QuorVella

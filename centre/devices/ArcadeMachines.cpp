/*
 * Runs one machine through buying, wear, breakdown, repair, night upgrades and energy cutoffs.
 * Init restores durability and energy from PlayerPrefs, and CheckMachineStatusAsync derives the
 * status from level, durability and time of day; upgrades, repairs and the change of day and night
 * run it again. Work drives a play: DropToken spaces the tokens out under the cancellation source
 * cts, then the play wears the machine. Energy moves separately through GrantEnergy and
 * SpendEnergy, and IsAvailable is true only when the base class, the working state and the energy
 * all agree.
 */
#include "centre/devices/ArcadeMachines.h"

#include "centre/core/ItemDropper.h"
#include "centre/customers/BaseCustomerAI.h"
#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/SecondSeatArcadeMachines.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/tokens/Token.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/NewDevicePopUp.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/SoundManager.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergySystemManager.h"
#include "rewards/achievements/AchievementManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/NavigationController.h"
#include "shop/NavigationItem.h"
#include "tutorials/TutorialSteps.h"
#include "tutorials/TutorialSystem.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(ArcadeMachines);

namespace {

using Quorvella::Systems::Pool::PoolType;

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr cuts the count to the text's length, so a text shorter than the prefix compares
    // unequal instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

// "<colour>_token_01" to "<colour>_token_07".
bool IsColourToken(std::string_view id, std::string_view colour) {
    // The exact length makes the two digit reads below valid and rejects longer ids:
    // "blue_token_010" has three characters after the prefix and fails.
    if (!StartsWith(id, colour) || id.size() != colour.size() + 2) {
        return false;
    }
    return id[colour.size()] == '0' && id[colour.size() + 1] >= '1' && id[colour.size() + 1] <= '7';
}

void PlaySound(const char* name) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, 0.05f);
}

// Without an event manager the event is dropped silently, so callers need no check of their own.
void Raise(const char* eventType, const std::any& payload = {}) {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(eventType, payload);
    }
}

int32_t CashInWallet() {
    const CurrencyManager* const wallet = CurrencyManager::Instance();
    return wallet != nullptr ? wallet->GetCash() : 0;
}

}  // namespace

void ArcadeMachines::Reflect(Engine::Fields& fields) {
    Machines::Reflect(fields);
    fields.Field("brokenEffect", brokenEffect);
    fields.Field("repairPin", repairPin);
    fields.Field("noEnergyPin", noEnergyPin);
    fields.Field("warnings", warnings);
    fields.Field("bigSmoke", bigSmoke);
    fields.Field("secondSeat", secondSeat);
}

SecondSeatArcadeMachines* ArcadeMachines::SecondSeat() const {
    return secondSeat.Get();
}

void ArcadeMachines::SetSecondSeat(SecondSeatArcadeMachines* seat) {
    secondSeat.Reset(seat);
}

void ArcadeMachines::CheckSecondSeat() {
    if (SecondSeatArcadeMachines* const seat = secondSeat.Get()) {
        seat->CheckMachineStatus();
    }
}

void ArcadeMachines::OnEntityUpgradabilityChanged() {
    CheckMachineStatus();
    CheckSecondSeat();
}

// Tells the tutorials that this machine, their target, now exists. Nothing is announced once both
// machine tutorials are complete, and a machine without an interaction area is announced with a
// null transform.
void ArcadeMachines::Start() {
    const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
        Quorvella::Managers::TutorialSystem::Find();
    if (tutorials == nullptr || !tutorials->UncompletedTutorials() ||
        (tutorials->IsTutorialCompleted("UnlockMachineTutorial") &&
         tutorials->IsTutorialCompleted("UpgradeMachineTutorial"))) {
        return;
    }
    const std::string& entityId = GetEntityId();
    if (entityId.empty()) {
        return;
    }
    // An announcement reaches the elements, which may change the table: the ids are taken first.
    std::vector<std::string> targeted;
    for (const auto& [id, data] : *tutorials->UncompletedTutorials()) {
        if (data.targetEntityId == entityId) {
            targeted.push_back(id);
        }
    }
    const Quorvella::InteractionSystems::InteractableArea* const payArea = InteractionArea();
    for (const std::string& id : targeted) {
        Quorvella::Tutorial::AnnounceTarget(id, payArea != nullptr ? payArea->transform() : nullptr);
    }
}

// The flag and the two token checks make this safe to run again without a matching OnDisable: a
// second call adds no second subscription, which would run each day and night handler twice.
void ArcadeMachines::OnEnable() {
    Machines::OnEnable();
    if (EventManager* const bus = EventManager::Instance(); bus != nullptr && !_listening) {
        bus->AddListener(PlayerAbilityStatChangesEvent, this);
        _listening = true;
    }
    const std::weak_ptr<const void> owner = gameObject()->SharedComponent(this);
    if (!_dayStartToken.IsValid()) {
        _dayStartToken = DayNightCycle::OnDayStart.Subscribe([this]() { OnDayStart(); }, owner);
    }
    if (!_nightStartToken.IsValid()) {
        _nightStartToken = DayNightCycle::OnNightStart.Subscribe([this]() { OnNightStart(); }, owner);
    }
}

void ArcadeMachines::OnDisable() {
    Machines::OnDisable();
    EventManager* const bus = EventManager::Instance();
    if (_listening && bus != nullptr && bus->HasEvent(PlayerAbilityStatChangesEvent)) {
        bus->RemoveListener(PlayerAbilityStatChangesEvent, this);
    }
    _listening = false;
    // exchange leaves an empty token behind, which is what lets the next OnEnable subscribe again.
    DayNightCycle::OnDayStart.Unsubscribe(std::exchange(_dayStartToken, Engine::SignalToken{}));
    DayNightCycle::OnNightStart.Unsubscribe(std::exchange(_nightStartToken, Engine::SignalToken{}));
}

void ArcadeMachines::OnDayStart() {
    CheckMachineStatus();
    // DropToken copies its cancellation token when a play starts, so plays begun from here on
    // belong to this new source.
    cts.reset();
    cts.emplace();
}

void ArcadeMachines::OnNightStart() {
    // The night ends a running play's drop; the machine may be upgraded once more this night.
    CancelCts();
    // Cleared before the status check, which would otherwise take the "already upgraded" branch
    // and offer nothing this night.
    isUpgraded = false;
    CheckMachineStatus();
}

void ArcadeMachines::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != PlayerAbilityStatChangesEvent) {
        return;
    }
    // The pointer form of any_cast gives null for a payload of another type, so such an event
    // leaves the last stats in place. New stats change what MaxDurability returns, while the
    // current durability stays as it is until the next reset.
    if (const ::Stat* const stat = std::any_cast<::Stat>(&eventData)) {
        _stat = *stat;
    }
}

const MachineLevelData& ArcadeMachines::LevelData() const {
    static const MachineLevelData none;
    // Levels count from 1 and the table from 0, so level 3 reads entry 2. Level 0, not bought yet,
    // is clamped and reads the first level's data. A level beyond the table gets the static empty
    // record, so the returned reference stays valid.
    const size_t                  index = static_cast<size_t>(std::max(CurrentLevel() - 1, 0));
    if (index >= MachinesData.levelData.size() || MachinesData.levelData[index].empty()) {
        return none;
    }
    return MachinesData.levelData[index].front();
}

// The player's ability adds a percentage of the level's own durability: 50 with a bonus of 20
// percent gives 50 + 0.2 * 50 = 60.
float ArcadeMachines::MaxDurability() const {
    const float durability = static_cast<float>(LevelData().durability);
    return durability + static_cast<float>(_stat.DeviceDurabilityPercent) / 100.0f * durability;
}

// Only the first listed cost is charged; a level without costs gives a default ResourceData.
ResourceData ArcadeMachines::RepairTotalCost() const {
    const std::vector<ResourceData>& costs = LevelData().repairCosts;
    return costs.empty() ? ResourceData{} : costs.front();
}

float ArcadeMachines::ConsumptionForEachSec() const {
    const int32_t             level = CurrentLevel();
    const std::vector<float>& usage = _energySystemConfig.EnergyUsagePerSec;
    // Level 2 reads usage[1]. Level 0, or a level past the end of the configured list, consumes
    // nothing, which also holds while the configuration has not been loaded and the list is empty.
    return level >= 1 && static_cast<size_t>(level) <= usage.size() ? usage[static_cast<size_t>(level - 1)]
                                                                    : 0.0f;
}

// Init passes false for a machine that is already owned, OnUpgrade passes true for one just
// bought. Each machine comes here by one of these two ways, since Init returns early at level 0.
void ArcadeMachines::RegisterEnergyUser(bool isNewUser) {
    General::GameManager* const host = General::GameManager::Instance();
    EnergySystemManager* const  energy = host != nullptr ? host->GetSystem<EnergySystemManager>() : nullptr;
    if (energy == nullptr) {
        // A scene without the centre's energy (a test or sample scene) leaves the machine unfilled.
        Engine::Debug::Log("The machine " + GetEntityId() +
                           " found no EnergySystemManager among the scene's systems: it is never filled.");
        return;
    }
    energy->AddUser(this, isNewUser);
}

bool ArcadeMachines::IsAvailable() const {
    return Machines::IsAvailable() && _canUseEnergy && _currentEnergyAmount > 0;
}

// Both divisions round down: 30 seconds and 5 tokens give 6 seconds per token and 10 tokens a
// minute, while 10 seconds and 20 tokens give 0 seconds per token and so 0.
int32_t ArcadeMachines::TokensPerMinute(int32_t processTime, int32_t outputAmount) {
    // A level that drops no tokens, or more tokens than seconds, has no whole play time per token.
    if (outputAmount <= 0) {
        return 0;
    }
    const int32_t secondsPerToken = processTime / outputAmount;
    return secondsPerToken != 0 ? 60 / secondsPerToken : 0;
}

// Rounds down, so a play of 25 seconds gives 2 and one longer than a minute gives 0.
int32_t ArcadeMachines::CustomersPerMinute(int32_t processTime) {
    return processTime != 0 ? 60 / processTime : 0;
}

// A rich customer's pool wins over the token id. Ids outside the three colour ranges, such as
// "blue_token_08" or an empty id, fall through to the red pool.
PoolType ArcadeMachines::PoolForToken(std::string_view tokenId, bool isRichCustomer) {
    if (isRichCustomer) {
        return PoolType::PurpleJeton;
    }
    if (IsColourToken(tokenId, "blue_token_")) {
        return PoolType::BlueJeton;
    }
    if (IsColourToken(tokenId, "green_token_")) {
        return PoolType::GreenJeton;
    }
    if (IsColourToken(tokenId, "orange_token_")) {
        return PoolType::OrangeJeton;
    }
    return PoolType::RedJeton;
}

void ArcadeMachines::SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) const {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(active);
    }
}

void ArcadeMachines::SaveDurability() const {
    Engine::PlayerPrefs::SetFloat(Key(DeviceDurabilityKey), _currentDurability);
}

// The key is needed on every energy save, so it is built once and kept. The entity id it was built
// for is stored beside it, and a changed id forces a rebuild, so one machine's energy is not
// written under another's key.
const std::string& ArcadeMachines::EnergyKey() const {
    if (_energyKey.empty() || _energyKeyOwner != GetEntityId()) {
        _energyKeyOwner = GetEntityId();
        _energyKey = Key(DeviceEnergyKey);
    }
    return _energyKey;
}

void ArcadeMachines::SaveEnergy() const {
    Engine::PlayerPrefs::SetFloat(EnergyKey(), _currentEnergyAmount);
}

// Full durability depends on the current level and stats, so after an upgrade this must run once
// the new level is in place.
void ArcadeMachines::ResetDurability() {
    _currentDurability = MaxDurability();
    SaveDurability();
}

// The order matters: durability and energy are restored before the mesh and status checks that
// read them, and the repair interaction is created before a check can hand its pointer to the
// interaction area.
void ArcadeMachines::Init() {
    Machines::Init();
    if (Engine::Transform* const marker = warnings.Get()) {
        // The identity rotation in world space keeps the marker from turning with the machine.
        marker->set_rotation(glm::quat(1, 0, 0, 0));
    }
    _lastBrokenTime = Engine::PlayerPrefs::GetInt(Key(DeviceBrokenTimeKey), 0);
    // A stored float that is not finite (a damaged store) would never wear down or run out.
    constexpr float most = std::numeric_limits<float>::max();
    // A machine with no stored value starts at full durability. Negative values are allowed
    // because the last wear before a breakdown can go below zero.
    _currentDurability =
        Engine::PlayerPrefs::GetFloatWithin(Key(DeviceDurabilityKey), MaxDurability(), -most, most);
    // Without a stored amount the energy keeps the value it already has.
    if (Engine::PlayerPrefs::HasKey(EnergyKey())) {
        _currentEnergyAmount = Engine::PlayerPrefs::GetFloatWithin(EnergyKey(), 0.0f, 0.0f, most);
    }
    _repairInteraction = std::make_unique<Quorvella::InteractionSystems::RepairInteraction>(*this);
    MachineMeshRefresh();
    CheckMachineStatus();
    CheckSecondSeat();
    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<RemoteConfigSystem> config =
        coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
    if (config != nullptr) {
        if (std::optional<RCData<EnergySystemConfig>> record =
                config->GetData<EnergySystemConfig>(EnergySystemManager::EnergySystemConfigKey)) {
            _energySystemConfig = std::move(record->data);
        }
    }
    // A machine not bought yet is no energy user and announces no customers; OnUpgrade does both
    // when it reaches level 1.
    if (CurrentLevel() == 0) {
        return;
    }
    if (_currentEnergyAmount <= 0) {
        EnterNoEnergyState();
    }
    RegisterEnergyUser(false);
    Raise(OnArcadeMachineInitEvent, CustomersPerMinute(LevelData().processTime));
}

void ArcadeMachines::CheckMachineStatus() {
    CheckMachineStatusAsync().Forget();
}

// Chooses in a fixed order: a machine at level 0 is for sale, one with durability left works or
// offers an upgrade, and the rest is broken. The interaction area is hidden first, so a branch
// that needs it must show it again. Level and durability are read after the wait, so the decision
// uses their values at that time.
Engine::Task<void> ArcadeMachines::CheckMachineStatusAsync() {
    ShowInteractionArea(false);
    const TembuPavro::Core::PavroEntity* const entity =
        co_await Engine::Owned(this, InitializedEntityAsync());
    if (entity == nullptr) {
        co_return;
    }
    const int32_t level = CurrentLevel();
    if (entity->IsUpgradable() && level == 0) {
        _currentStatus = IsBuyableNow() ? ArcadeMachineStatus::Buy : ArcadeMachineStatus::None;
        ApplyBuyableRule();
        co_return;
    }
    if (_currentDurability > 0) {
        // Must come before IsAvailable below, which reads this flag; a machine just repaired would
        // otherwise not be announced.
        UpdateCanUseEnergyState(true);
        // By day a bought machine serves customers and offers no upgrade. Upgrades wait for the
        // night and need an upgradable entity that has not been upgraded since the night began.
        if (IsOnDay() && level >= 1) {
            _currentStatus = ArcadeMachineStatus::None;
            if (IsAvailable()) {
                RaiseAvailable();
            }
        } else if (!entity->IsUpgradable() || isUpgraded) {
            _currentStatus = ArcadeMachineStatus::None;
        } else {
            _currentStatus = ArcadeMachineStatus::Upgrade;
            UpgradeSituation();
        }
        co_return;
    }
    // The breakdown is recorded only on the change into Repair. Later checks of a machine still
    // broken skip it, so the sound, the analytics and the host's counters do not repeat.
    if (_currentStatus != ArcadeMachineStatus::Repair) {
        _currentStatus = ArcadeMachineStatus::Repair;
        BrokenSituation();
    }
    // Needed when BrokenSituation was skipped, as the area was hidden at the start of this check.
    ShowInteractionArea(true);
}

// any_cast matches the stored type exactly, so the cast to IService* decides which type a listener
// has to ask for.
void ArcadeMachines::RaiseAvailable() {
    // The device queue reads the machine as the service it hands out.
    Raise(OnArcadeMachineAvailableEvent, static_cast<IService*>(this));
}

// Does everything that happens once per breakdown: shows the signs, offers the repair at the
// level's cost, stores the time and enters the machine in the host's list. The repair pin replaces
// the energy pin; Repair brings the latter back if the machine is still empty.
void ArcadeMachines::BrokenSituation() {
    SetActive(repairPin, true);
    SetActive(noEnergyPin, false);
    RaiseBrokenNavigationAsync().Forget();
    PlaySound("DeviceBroken");
    SetActive(brokenEffect, true);
    PlayMeshChange();
    const std::string  entityId = GetEntityId();
    const ResourceData cost = RepairTotalCost();
    if (Quorvella::InteractionSystems::InteractableArea* const area = InteractionArea()) {
        // The area receives a plain pointer; the interaction itself stays owned by this machine's
        // unique_ptr.
        area->AssignInteraction(_repairInteraction.get(),
                                Quorvella::InteractionSystems::InteractionType::Repair, cost, entityId);
    }
    ShowInteractionArea(true);
    _lastBrokenTime = static_cast<int32_t>(Engine::WallClock::UtcNowSeconds());
    Engine::PlayerPrefs::SetInt(Key(DeviceBrokenTimeKey), _lastBrokenTime);
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->DeviceBroken(entityId, CurrentLevel(), CashInWallet(), _lastBrokenTime);
    }
    if (General::GameManager* const host = General::GameManager::Instance()) {
        ++host->BrokenDeviceCount;
        // Repair later searches this list for the same cost converted to float in the same way, so
        // the exact comparison there finds the entry.
        host->BrokenDevicesRepairCosts.push_back(static_cast<float>(cost.value));
    }
    ++CentreRunCounters::Current().machinesBroken;
    // Makes IsAvailable false however much energy is left, and tells the subscribers.
    UpdateCanUseEnergyState(false);
}

Engine::Task<void> ArcadeMachines::RaiseBrokenNavigationAsync() {
    co_await Engine::Owned(this, Engine::Delay(BrokenNavigationDelayMs, destroyCancellationToken()));
    Engine::GameObject* const pin = repairPin.Get();
    if (pin == nullptr || !pin->activeSelf()) {
        co_return;  // repaired within the wait: nothing to point at
    }
    const std::shared_ptr<DeviceMeshData>& meshes = DeviceMeshes();
    // Level 3 reads icon 2, and level 0 is treated as level 1. A missing mesh set or a list too
    // short gives a null icon, and the alert is still raised.
    const size_t                           index = static_cast<size_t>(std::max(CurrentLevel(), 1) - 1);
    std::shared_ptr<Engine::Sprite> icon = meshes != nullptr && index < meshes->DeviceIconsByLevel.size()
                                               ? meshes->DeviceIconsByLevel[index]
                                               : nullptr;
    // Never withdrawn: the arrow drops the request once the pin is hidden by the repair.
    Raise(NavigationController::NavigationAlertEvent,
          std::make_shared<NavigationItem>(1, pin->transform(), std::move(icon), NavigationBackground::Red));
}

// The result may fall to zero or below and is saved at once. The status does not change here: the
// machine becomes broken at the next CheckMachineStatus.
void ArcadeMachines::ReduceDurability(float minDamage, float maxDamage) {
    _currentDurability -= Engine::Random::Range(minDamage, maxDamage);
    SaveDurability();
}

// Whether the machine was broken is noted at the start, because the status check further down may
// already replace the Repair status before the bookkeeping at the end needs it.
void ArcadeMachines::Repair() {
    // Only a machine recorded as broken leaves the scene host's broken list; a repair of a
    // working machine restores its durability and leaves the list as it is.
    const bool wasBroken = _currentStatus == ArcadeMachineStatus::Repair;
    cts.reset();
    cts.emplace();
    SetActive(repairPin, false);
    // The breakdown hid the energy pin, so a machine that is still empty has to show it again: a
    // repair restores durability, not energy.
    if (_currentEnergyAmount <= 0) {
        EnterNoEnergyState();
    }
    PlaySound("DeviceRepair");
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>()) {
            haptics->Play(Systems::Haptic::HapticType::Success);
        }
    }
    SetActive(brokenEffect, false);
    // Must precede the status check, which would find the durability still at zero or below and
    // keep the machine broken.
    ResetDurability();
    if (const Engine::GameObject* const smoke = bigSmoke.Get()) {
        // The smoke is a copy of the template, placed one unit above the machine and destroyed
        // after a second, so the template can serve again.
        Engine::GameObject* const puff =
            Engine::Instantiate(smoke, transform()->position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
        puff->SetActive(true);
        puff->transform()->set_localScale(glm::vec3(2));
        Engine::Destroy(puff, 1.0f);
    }
    PlayMeshChange();
    CheckMachineStatus();
    CheckSecondSeat();
    if (!wasBroken) {
        return;
    }
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->DeviceRepair(GetEntityId(), CurrentLevel(), _lastBrokenTime,
                                static_cast<int32_t>(CustomGameAnalyticsSystem::NowSeconds()), CashInWallet(),
                                CustomGameAnalyticsSystem::DayState());
    }
    const float cost = static_cast<float>(RepairTotalCost().value);
    if (General::GameManager* const host = General::GameManager::Instance()) {
        --host->BrokenDeviceCount;
        std::vector<float>& costs = host->BrokenDevicesRepairCosts;
        // Removes a single entry. Other broken machines may have the same cost, and with costs 50,
        // 50 and 80 a repair for 50 must leave 50 and 80.
        if (const auto entry = std::find(costs.begin(), costs.end(), cost); entry != costs.end()) {
            costs.erase(entry);
        }
    }
    ++CentreRunCounters::Current().repairs;
    Managers::AchievementManager::Report(AchievementProgressionType::RepairDevice, 1);
}

// Subscribers are told on every call, even when the value stays the same.
void ArcadeMachines::UpdateCanUseEnergyState(bool canUse) {
    _canUseEnergy = canUse;
    _onCanUseEnergyStateUpdate.Invoke(this);
}

// Shows the machine as out of energy and ends a running play. SpendEnergy gets here only on the
// step that empties the store, while Init and Repair call it for a machine that is already empty.
void ArcadeMachines::EnterNoEnergyState() {
    SetActive(noEnergyPin, true);
    if (deviceMeshes != nullptr) {
        if (Engine::MeshRenderer* const renderer = meshRenderer.Get()) {
            renderer->set_sharedMaterial(deviceMeshes->BrokenMaterial);
        }
    }
    if (_isWorking) {
        // The customer playing now leaves angry, not through the play's end; taken first, as the
        // cancellation may end the play at once.
        const Engine::Ref<Customers::BaseCustomerAI> customer = std::exchange(_activeCustomer, nullptr);
        CancelCts();
        if (Customers::BaseCustomerAI* const served = customer.Get()) {
            served->OnEnergyCutoff();
        }
    }
}

// Adding to a store that still holds energy only saves the sum, as 3 + 5 = 8. Only the step up
// from empty restores the look, announces the machine and has the second seat checked.
void ArcadeMachines::GrantEnergy(float energyAmount) {
    if (energyAmount <= 0) {
        return;
    }
    const float before = _currentEnergyAmount;
    _currentEnergyAmount += energyAmount;
    SaveEnergy();
    if (before > 0) {
        return;
    }
    SetActive(noEnergyPin, false);
    // A broken machine keeps its broken look even when energy arrives.
    if (_currentStatus != ArcadeMachineStatus::Repair && deviceMeshes != nullptr) {
        if (Engine::MeshRenderer* const renderer = meshRenderer.Get()) {
            renderer->set_sharedMaterial(deviceMeshes->DefaultMaterial);
        }
    }
    // Energy alone is not enough: a broken machine has its use flag off and is not announced here.
    if (IsAvailable()) {
        RaiseAvailable();
    }
    CheckSecondSeat();
}

void ArcadeMachines::SpendEnergy(float elapsedTime) {
    if (_currentEnergyAmount <= 0) {
        return;
    }
    // Stops at zero: with 0.7 left, 2 per second and half a second, 0.7 - 1 becomes 0. That exact
    // zero makes the early return above hold, so the shutdown is reported once until energy is
    // granted again.
    _currentEnergyAmount = std::max(0.0f, _currentEnergyAmount - ConsumptionForEachSec() * elapsedTime);
    SaveEnergy();
    if (_currentEnergyAmount <= 0) {
        EnterNoEnergyState();
        if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
            analytics->DeviceShutdown(GetEntityId(), CustomGameAnalyticsSystem::CurrentMapId(),
                                      DayNightCycle::DayCounter, CustomGameAnalyticsSystem::NowMs());
        }
    }
}

void ArcadeMachines::Upgrade() {
    UpgradeFlowAsync().Forget();
}

// An ordinary failure is kept aside so that both seats are checked again before it is thrown on. A
// cancellation passes straight through, skipping those checks.
Engine::Task<void> ArcadeMachines::UpgradeFlowAsync() {
    const int32_t      before = CurrentLevel();
    std::exception_ptr failure;
    try {
        co_await Engine::Owned(this, Machines::UpgradeAsync());
    } catch (const Engine::OperationCanceledException&) {
        throw;  // the machine is going away
    } catch (...) {
        failure = std::current_exception();
    }
    // A refused upgrade keeps the wear: paying for an upgrade that never happened repairs nothing.
    if (failure == nullptr && CurrentLevel() != before) {
        ResetDurability();
    }
    CheckMachineStatus();
    CheckSecondSeat();
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
}

// The base class goes first. Level 1 means the machine was just bought, so it joins the energy
// users and sends the init event that Init skipped at level 0; higher levels report an upgrade.
void ArcadeMachines::OnUpgrade() {
    Machines::OnUpgrade();
    CheckSecondSeat();
    ResetDurability();
    if (CurrentLevel() == 1) {
        RegisterEnergyUser(true);
        Raise(OnArcadeMachineInitEvent, CustomersPerMinute(LevelData().processTime));
        Raise(NewArcadeMachineBuyEvent);
    } else {
        Raise(MachineUpgradedEvent);
        Raise(UpgradeMachineEvent, static_cast<Machines*>(this));  // the gacha machine's token gift
    }
}

// NewLevelBanner fills in the icon through its reference and returns null when there is no banner
// to show. The rate shown comes from TokensPerMinute, so 30 seconds and 5 tokens read "10/MIN".
void ArcadeMachines::CheckNewDevicePopup() {
    std::shared_ptr<Engine::Sprite>          icon;
    Scripts::Core::UI::NewDevicePopUp* const banner = NewLevelBanner(icon);
    if (banner == nullptr) {
        return;
    }
    const MachineLevelData& data = LevelData();
    banner->SetUIInfoArcade(icon, data.output.id, data.deviceName,
                            std::to_string(TokensPerMinute(data.processTime, data.outputAmount)) + "/MIN");
}

// The base refresh runs first, so the material set here is the one that stays. Machines not
// bought, with durability below zero or with energy left keep what the base class chose.
void ArcadeMachines::MachineMeshRefresh() {
    Machines::MachineMeshRefresh();
    // A bought machine without energy wears the broken look on its normal model.
    if (deviceMeshes == nullptr || _currentDurability < 0 || CurrentLevel() == 0 ||
        _currentEnergyAmount > 0) {
        return;
    }
    if (Engine::MeshRenderer* const renderer = meshRenderer.Get(); renderer != nullptr) {
        renderer->set_sharedMaterial(deviceMeshes->BrokenMaterial);
    }
}

// Tokens normally land behind the machine, against its forward direction. For ids starting with
// "airhockey" they land to the left of the seat, but without a seat the machine's own position is
// used again.
glm::vec3 ArcadeMachines::DropTarget(std::string_view entityId, const Engine::Transform& machine,
                                     const Engine::Transform* seat) {
    if (seat != nullptr && StartsWith(entityId, "airhockey")) {
        return seat->position() - DropDistance * seat->right();
    }
    return machine.position() - DropDistance * machine.forward();
}

// Both pool checks throw before a token is taken, so a failed drop moves nothing and is not
// counted.
void ArcadeMachines::DropTokenFromPool(PoolType pool, std::string_view dropper, std::string_view entityId,
                                       glm::vec3 start, glm::vec3 target) {
    General::GameManager* const host = General::GameManager::Instance();
    auto* const pools = host != nullptr ? host->GetSystem<Quorvella::Systems::Pool::PoolManager>() : nullptr;
    if (pools == nullptr) {
        throw Engine::InvalidOperationException(
            std::string(dropper) + " " + std::string(entityId) +
            " found no PoolManager among the scene's systems to take tokens from.");
    }
    auto* const holder = pools->AccessPoolWithType<Collectables::Token>(pool);
    if (holder == nullptr || holder->Pool == nullptr) {
        throw Engine::InvalidOperationException("The pool of " + Quorvella::Systems::Pool::ToString(pool) +
                                                " does not hand out tokens.");
    }
    Collectables::Token* const token = holder->Pool->Get();
    // Gravity stays off during the flight so that physics does not pull the token away from its
    // tweened path; landing turns it on again.
    token->SetGravity(false);
    token->transform()->set_position(start);
    // The target is a point of the ground the machine stands on: the token lands lying on it.
    target.y += token->RestingLift();
    // The callback holds a Ref instead of the raw pointer, because the token may be gone when the
    // flight ends; Get then gives null and nothing happens.
    const Engine::Ref<Collectables::Token> dropped(token);
    Quorvella::Core::ItemDropper::Drop(token->transform(), target, 0.5f, true, Tweening::Ease::InQuad, 1, 1,
                                       [dropped]() {
                                           if (Collectables::Token* const landed = dropped.Get()) {
                                               landed->SetGravity(true);
                                           }
                                       });
    // Counted when the drop starts, whether or not the token lands.
    ++CentreRunCounters::Current().tokensDropped;
}

void ArcadeMachines::DropOneToken(PoolType pool) {
    DropTokenFromPool(pool, "The machine", GetEntityId(), transform()->position() + glm::vec3(0, 1, 0),
                      DropTarget(GetEntityId(), *transform(), SeatPosition()));
}

// Pool, count and interval are fixed before the first wait, so an upgrade during the play does not
// change them. The number of tokens comes from the two constants, while outputAmount only sets the
// pace.
Engine::Task<void> ArcadeMachines::DropToken(bool isRichCustomer) {
    const MachineLevelData& data = LevelData();
    const PoolType          pool = PoolForToken(data.output.id, isRichCustomer);
    const int32_t           count = isRichCustomer ? TokensPerRichPlay : TokensPerPlay;
    // Widened to 64 bits before the multiplication so it cannot overflow. 20 seconds and 3 tokens
    // give 20000 / 3 = 6666 ms; an output of 0 gives no wait, and the tokens drop one right after
    // another.
    const int64_t           waitMs =
        data.outputAmount != 0 ? static_cast<int64_t>(data.processTime) * 1000 / data.outputAmount : 0;
    // Copied once, so replacing cts during the play does not move this play to the new source.
    const Engine::CancellationToken play = cts.has_value() ? cts->Token() : Engine::CancellationToken{};
    for (int32_t i = 0; i < count; ++i) {
        // An ordinary play waits before each token, so a cancellation during the wait throws and
        // that token is not dropped. A rich customer's first token comes at once.
        if (!isRichCustomer) {
            if (waitMs > 0) {
                co_await Engine::Owned(this, Engine::Delay(waitMs, play));
            }
        } else if (i > 0) {
            // A rich customer's tokens keep coming once a second; only the check after each ends them.
            co_await Engine::Owned(this, Engine::Delay(RichTokenIntervalMs, destroyCancellationToken()));
        }
        DropOneToken(pool);
        // A rich play cancelled during a wait still drops the next token: cancelled after 2.5
        // seconds, it has dropped at 0, 1 and 2, drops once more at 3 and stops there, if its
        // count reaches that far.
        if (play.IsCancellationRequested()) {
            break;
        }
    }
}

// Wear follows a finished play, a cancelled one and one whose drop failed with a logged error
// alike. Only the machine's own destruction leaves without it.
Engine::Task<void> ArcadeMachines::Work(bool isRichCustomer) {
    try {
        co_await Engine::Owned(this, DropToken(isRichCustomer));
    } catch (const Engine::OperationCanceledException&) {
        // Both kinds of cancellation arrive as the same exception, so the destroy token is asked
        // which one it was.
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;
        }
        // A play cancelled by the night, the energy or a customer leaving still wore the machine.
    } catch (const std::exception& error) {
        Engine::Debug::LogError("The machine " + GetEntityId() +
                                " failed to drop its tokens: " + error.what());
    }
    ReduceDurability(WearMin, WearMax);
}

}  // namespace QuorVella

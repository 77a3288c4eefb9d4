#include "progression/EnergySystemManager.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/EnergySystemConfig.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EnergiesSystem.h"
#include "progression/CenterEnergyReport.h"
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergyModifiersGrantRequest.h"
#include "progression/EnergySystemUIHandler.h"
#include "progression/IEnergyUser.h"
#include "progression/NotEnoghEnergyPopup.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergySystemManager);

namespace {

template <class T>
std::shared_ptr<T> FindGlobal() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
}

// Releases the write-back slot however the write-back ends.
class SlotRelease {
public:
    explicit SlotRelease(Engine::SemaphoreSlim& slot) : _slot(slot) {}
    ~SlotRelease() { _slot.Release(); }
    SlotRelease(const SlotRelease&) = delete;
    SlotRelease& operator=(const SlotRelease&) = delete;

private:
    Engine::SemaphoreSlim& _slot;
};

}  // namespace

void EnergySystemManager::Reflect(Engine::Fields& fields) {
    fields.Field("UIHandler", UIHandler);
}

void EnergySystemManager::InitializeSystem() {
    if (_isInitialized) {
        return;
    }
    const std::shared_ptr<MetaKit::EnergiesSystem> energies = FindGlobal<MetaKit::EnergiesSystem>();
    const std::shared_ptr<RemoteConfigSystem>      remote = FindGlobal<RemoteConfigSystem>();
    const std::shared_ptr<SceneSystem>             scenes = FindGlobal<SceneSystem>();
    if (energies == nullptr || remote == nullptr || scenes == nullptr) {
        throw Engine::InvalidOperationException("EnergySystemManager needs the kit's EnergiesSystem, the "
                                                "RemoteConfigSystem and the SceneSystem among "
                                                "the global systems.");
    }
    const std::optional<RCData<EnergySystemConfig>> config =
        remote->GetData<EnergySystemConfig>(EnergySystemConfigKey);
    if (!config || config->data.EnergyUsageTime <= 0) {
        throw Engine::InvalidOperationException("EnergySystemManager needs the remote-config record "
                                                "\"EnergySystemConfig\" with an \"energyUsageTime\" "
                                                "above 0 seconds.");
    }
    const std::optional<RCData<CenterLevelConfig>> levels =
        remote->GetData<CenterLevelConfig>(CenterLevelExpKey);
    if (!levels || levels->data.levelDatas.empty()) {
        throw Engine::InvalidOperationException(
            "EnergySystemManager needs the remote-config record \"CenterLevelExp\" with its level records.");
    }
    _energiesSystem = energies;
    _cellPower = config->data.EnergyOfBattery;
    _percentageAmountOfBooster = config->data.PercentageAmountOfBooster;
    _energyConsumptionFrequency = config->data.EnergyUsageTime;
    _energyValuesByLevel.clear();
    for (const CenterLevelData& level : levels->data.levelDatas) {
        _energyValuesByLevel.push_back(level.EnergyValues);
    }
    _centerEnergyId = EnergyIdOfMapName(scenes->CurrentMapName());
    _isReleased = false;

    _disposable = energies->Subscribe(
        [this](MetaKit::EnergiesSystem& system) { OnEnergySystemUpdate(system); }, LifetimeToken());
    _dayStartToken = DayNightCycle::OnDayStart.Subscribe([this]() { OnDayStart(); }, LifetimeToken());
    _nightStartToken = DayNightCycle::OnNightStart.Subscribe([this]() { OnNightStart(); }, LifetimeToken());
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(CenterLevelUpEvent, this);
        _isListening = true;
    }

    const General::GameManager* const host = General::GameManager::Instance();
    CenterLevelManager* const centerLevel = host != nullptr ? host->GetSystem<CenterLevelManager>() : nullptr;
    if (centerLevel == nullptr) {
        Engine::Debug::LogWarning("EnergySystemManager: the scene has no CenterLevelManager; the centre "
                                  "level's energy settings are not "
                                  "sent. Add it to GameManager.systemRefs before the energy manager.");
    } else if (centerLevel->IsInitialized()) {
        OnCenterLevelManagerInitialize();
    } else {
        _centerLevelManager.Reset(centerLevel);
        // Chained after whatever already waits for the centre level; the handle reads none once
        // this manager is gone.
        ISceneSystem::InitializeCompleteCallback previous = std::move(centerLevel->OnInitializeComplete());
        const Engine::Ref<EnergySystemManager>   self(this);
        centerLevel->OnInitializeComplete() = [previous = std::move(previous), self](ISceneSystem* system) {
            if (previous) {
                previous(system);
            }
            if (EnergySystemManager* const manager = self.Get()) {
                manager->OnCenterLevelManagerInitialize();
            }
        };
    }
    AssignEntity();
    _pavroInitToken = TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.Subscribe(
        [this](TembuPavro::Core::PavroManager& manager) { OnPavroManagerInit(manager); }, LifetimeToken());

    CompleteInitialization();
    if (DayNightCycle::IsOnDay()) {
        OnDayStart();
    } else {
        StopAllCoroutines();
        FillTheUsers(true);
    }
}

void EnergySystemManager::ReleaseSystem() {
    Release();
}

void EnergySystemManager::OnDestroy() {
    Release();
}

void EnergySystemManager::Release() {
    if (_isReleased) {
        return;
    }
    _isReleased = true;
    for (User& entry : _allUsers) {
        if (IEnergyUser* const user = entry.user.Get()) {
            user->OnCanUseEnergyStateUpdate().Unsubscribe(entry.stateToken);
        }
    }
    _allUsers.clear();
    _disposable.Dispose();
    DayNightCycle::OnDayStart.Unsubscribe(_dayStartToken);
    DayNightCycle::OnNightStart.Unsubscribe(_nightStartToken);
    TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.Unsubscribe(_pavroInitToken);
    if (EventManager* const bus = EventManager::Instance(); bus != nullptr && _isListening) {
        if (bus->HasEvent(CenterLevelUpEvent)) {
            bus->RemoveListener(CenterLevelUpEvent, this);
        }
    }
    _isListening = false;
    if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
            FindGlobal<TembuPavro::Core::PavroSystem>()) {
        ledger->OnEntityUpgraded.Unsubscribe(_entityUpgradedToken);
    }
    _entityUpgradedToken = {};
}

std::shared_ptr<MetaKit::EnergiesSystem> EnergySystemManager::Energies() const {
    std::shared_ptr<MetaKit::EnergiesSystem> energies = _energiesSystem.lock();
    if (energies == nullptr) {
        throw Engine::InvalidOperationException("EnergySystemManager: the kit's energies system is gone.");
    }
    return energies;
}

// --- The kit's record ----------------------------------------------------------------------------

int32_t EnergySystemManager::TurnToServerValue(float value) {
    return static_cast<int32_t>(value * static_cast<float>(MULTIPLY_VALUE));
}

float EnergySystemManager::TurnToLocalValue(int32_t value) {
    return static_cast<float>(value / MULTIPLY_VALUE);
}

std::string EnergySystemManager::EnergyIdOfMapName(std::string_view mapName) {
    std::string id;
    id.reserve(mapName.size() + 7);
    for (const char c : mapName) {
        id += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    id += "_energy";
    return id;
}

void EnergySystemManager::OnEnergySystemUpdate(MetaKit::EnergiesSystem& energies) {
    const MetaKit::Energy* const record = energies.Find(_centerEnergyId);
    if (record == nullptr) {
        return;
    }
    _energy = *record;
    SetVariables();
    FillTheUsers(false);
    OnRefresh.Invoke(*_energy);
}

void EnergySystemManager::SetVariables() {
    // Spends not yet written back are still missing from the record.
    _currentEnergyAmount = std::max(TurnToLocalValue(_energy->Current) - _unsavedSpend, 0.0f);
    _maxEnergy = TurnToLocalValue(_energy->Max);
}

void EnergySystemManager::RefreshSystem() {
    const std::shared_ptr<MetaKit::EnergiesSystem> energies = Energies();
    Run(energies->RefreshAsync(), "re-reading the energies");
}

// --- Users ---------------------------------------------------------------------------------------

int32_t EnergySystemManager::UserCount() const {
    int32_t count = 0;
    for (const User& entry : _allUsers) {
        count += entry.user ? 1 : 0;
    }
    return count;
}

void EnergySystemManager::DropDeadUsers() {
    std::erase_if(_allUsers, [](const User& entry) { return !entry.user; });
}

void EnergySystemManager::AddUser(IEnergyUser* user, bool isNewUser) {
    if (user == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'user')");
    }
    if (dynamic_cast<const Engine::Object*>(user) == nullptr) {
        throw Engine::ArgumentException(
            "An energy user must be a scene component, so that the manager notices when it is destroyed.");
    }
    DropDeadUsers();
    for (const User& entry : _allUsers) {
        if (entry.user.Get() == user) {
            throw Engine::ArgumentException(UserAlreadyAddedMessage);
        }
    }
    User entry;
    entry.user.Reset(user);
    entry.stateToken = user->OnCanUseEnergyStateUpdate().Subscribe(
        [this](IEnergyUser* changed) { OnUserStateChange(changed); }, LifetimeToken());
    _allUsers.push_back(entry);
    if (isNewUser) {
        // A machine bought just now starts with a whole day's need, not taken from the pool.
        user->GrantEnergy(GetDailyConsumptionOfUser(*user, false) - user->CurrentEnergyAmount());
    }
}

float EnergySystemManager::GetDailyConsumptionOfUser(const IEnergyUser& user, bool isRemainingTime) const {
    const float tick = static_cast<float>(_energyConsumptionFrequency);
    if (tick <= 0) {
        return 0;
    }
    const float duration = isRemainingTime ? DayNightCycle::RemainingDayDuration : DayNightCycle::DayDuration;
    return user.ConsumptionForEachSec() * tick * std::ceil(duration / tick);
}

float EnergySystemManager::GetDailyEnergyConsumption() const {
    float perSecond = 0;
    for (const User& entry : _allUsers) {
        if (const IEnergyUser* const user = entry.user.Get()) {
            perSecond += user->ConsumptionForEachSec();
        }
    }
    // Whole seconds of the day, not whole ticks.
    const float tick = static_cast<float>(_energyConsumptionFrequency);
    return tick <= 0 ? 0 : perSecond * tick * DayNightCycle::DayDuration / tick;
}

int64_t EnergySystemManager::Hundredths(float amount) {
    return std::llround(static_cast<double>(amount) * MULTIPLY_VALUE);
}

float EnergySystemManager::FromHundredths(int64_t hundredths) {
    return static_cast<float>(static_cast<double>(hundredths) / MULTIPLY_VALUE);
}

void EnergySystemManager::FillTheUsers(bool isNewDay) {
    // Needs, holdings and the budget are compared and summed in the kit's hundredths: a float need
    // that exceeds what a machine holds by a rounding crumb is covered, so a day that draws
    // nothing spends nothing, and what a fill hands out is exactly what leaves the pool.
    const int64_t pool = Hundredths(_currentEnergyAmount);
    int64_t       budget = pool;
    // By index: a user's grant may set off a state change that spends, never a registration.
    for (size_t i = 0; i < _allUsers.size(); ++i) {
        IEnergyUser* const user = _allUsers[i].user.Get();
        if (user == nullptr) {
            continue;
        }
        const int64_t need = Hundredths(GetDailyConsumptionOfUser(*user, !isNewDay));
        if (budget <= 0) {
            break;
        }
        const int64_t held = Hundredths(user->CurrentEnergyAmount());
        if (user->CanUseEnergy() && need > held) {
            const int64_t give = std::min(need - held, budget);
            budget -= give;
            user->GrantEnergy(FromHundredths(give));
        }
    }
    if (budget != pool) {
        SpendEnergy(FromHundredths(pool - budget));
    }
}

void EnergySystemManager::OnUserStateChange(IEnergyUser* user) {
    if (user == nullptr || _currentEnergyAmount <= 0 || !DayNightCycle::IsOnDay()) {
        return;
    }
    const int64_t need = Hundredths(GetDailyConsumptionOfUser(*user, true));
    const int64_t held = Hundredths(user->CurrentEnergyAmount());
    if (user->CanUseEnergy() && need > held) {
        const float shortfall = FromHundredths(need - held);
        SpendEnergy(shortfall);
        user->GrantEnergy(shortfall);
    }
}

// --- Day and night -------------------------------------------------------------------------------

void EnergySystemManager::OnDayStart() {
    _dailyConsumption = 0;
    StopAllCoroutines();
    FillTheUsers(true);
    StartCoroutine(SpendEnergyOnUsers());
    _isTodayAsked = false;
}

void EnergySystemManager::OnNightStart() {
    // What the day took, before the night loads the machines for the next one.
    RecordDayEnergyConsumption(DayNightCycle::DayCounter, _dailyConsumption);
    StopAllCoroutines();
    FillTheUsers(true);
}

void EnergySystemManager::StartUsingEnergy() {
    StartCoroutine(SpendEnergyOnUsers());
}

Engine::Routine EnergySystemManager::SpendEnergyOnUsers() {
    if (!DayNightCycle::IsOnDay()) {
        co_return;
    }
    const float tick = static_cast<float>(_energyConsumptionFrequency);
    co_await Engine::WaitForSeconds(tick);
    while (true) {
        for (size_t i = 0; i < _allUsers.size(); ++i) {
            IEnergyUser* const user = _allUsers[i].user.Get();
            if (user != nullptr && user->CanUseEnergy() && user->HasEnergy()) {
                user->SpendEnergy(tick);
            }
        }
        if (!DayNightCycle::IsOnDay()) {
            co_return;
        }
        co_await Engine::WaitForSeconds(tick);
    }
}

// --- Grant and spend -----------------------------------------------------------------------------

void EnergySystemManager::GrantEnergy(float amountOfEnergy) {
    if (amountOfEnergy <= 0) {
        return;
    }
    Run(GrantEnergyAsync(amountOfEnergy), "granting energy");
}

void EnergySystemManager::SpendEnergy(float spendAmount) {
    if (spendAmount <= 0) {
        return;
    }
    Run(SpendEnergyAsync(spendAmount), "spending energy");
}

Engine::Task<void> EnergySystemManager::GrantEnergyAsync(float amountOfEnergy) {
    if (amountOfEnergy <= 0) {
        co_return;
    }
    const std::shared_ptr<MetaKit::EnergiesSystem> energies = Energies();
    // The kit's notification runs the re-read step before this resumes.
    co_await Engine::Owned(this, energies->GrantAsync(_centerEnergyId, TurnToServerValue(amountOfEnergy)));
    OnEnergyAmountChange.Invoke(_currentEnergyAmount);
}

Engine::Task<void> EnergySystemManager::MaximizeEnergyAsync() {
    co_await Engine::Owned(this, GrantEnergyAsync(_maxEnergy - _currentEnergyAmount));
}

Engine::Task<void> EnergySystemManager::SpendEnergyAsync(float spendAmount) {
    // A negative spend would fill the pool on the device only; spending 0 does nothing.
    if (spendAmount <= 0) {
        co_return;
    }
    const float before = _currentEnergyAmount;
    _currentEnergyAmount = std::max(_currentEnergyAmount - spendAmount, 0.0f);
    _unsavedSpend += before - _currentEnergyAmount;
    _dailyConsumption += spendAmount;
    co_await Engine::Owned(this, SaveEnergyAsync());
}

Engine::Task<void> EnergySystemManager::SaveEnergyAsync() {
    // One write-back at a time, each against the record the previous one left: two spends in one
    // frame must not both subtract from the same stale record.
    co_await Engine::Owned(this, _saveLock.WaitAsync(destroyCancellationToken()));
    const SlotRelease release(_saveLock);
    if (!_energy) {
        co_return;
    }
    const std::shared_ptr<MetaKit::EnergiesSystem> energies = Energies();
    // Whatever separates the kit from the local pool, so hundredths the last read dropped go too.
    const int32_t difference = _energy->Current - TurnToServerValue(_currentEnergyAmount);
    _unsavedSpend = 0;
    if (difference <= 0) {
        co_return;
    }
    co_await Engine::Owned(this, energies->SpendAsync(_centerEnergyId, difference));
    OnEnergyAmountChange.Invoke(_currentEnergyAmount);
}

void EnergySystemManager::ExhangeCell(int32_t cellAmount) {
    Run(ExhangeCellAsync(cellAmount), "loading energy cells");
}

Engine::Task<void> EnergySystemManager::ExhangeCellAsync(int32_t cellAmount) {
    co_await Engine::Owned(this,
                           GrantEnergyAsync(static_cast<float>(cellAmount) * static_cast<float>(_cellPower)));
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->EnergyCellLoad(cellAmount, static_cast<int32_t>(_currentEnergyAmount),
                                  DayNightCycle::DayCounter, CustomGameAnalyticsSystem::CurrentMapId(),
                                  CustomGameAnalyticsSystem::DayTimeState());
    }
}

bool EnergySystemManager::CanShowNotEnoughEnergy() {
    if (_isTodayAsked) {
        return false;
    }
    if (_currentEnergyAmount >= GetDailyEnergyConsumption()) {
        return false;
    }
    if (const EnergySystemUIHandler* const bar = UIHandler.Get()) {
        if (Scripts::Core::UI::AbstractPopup* const popup = bar->noEnergyPopup.Get()) {
            popup->TriggerShow();
        }
    }
    _isTodayAsked = true;
    return true;
}

// --- Level settings ------------------------------------------------------------------------------

std::string EnergySystemManager::ModifiersRequestText(const std::string&        energyId,
                                                      const CenterEnergyValues& values) {
    EnergyModifiersGrantRequest request;
    const auto                  add = [&request, &energyId](const char* op, int32_t value) {
        EnergyModifiersGrantRequestItem item;
        item.EnergyId = energyId;
        item.Operator = op;
        item.Value = TurnToServerValue(static_cast<float>(value));
        item.DurationSec = 0;
        request.Modifiers.push_back(std::move(item));
    };
    // The level record's maximum: the pool's own maximum is the old level's until the refresh.
    add("set_max_count", values.MaxEnergy);
    add("set_refill_sec", values.RefillSec);
    add("set_refill_count", values.RefillCount);
    return MetaKit::Json::Write(request);
}

Engine::Task<void> EnergySystemManager::SetModifiersAsync(int32_t level) {
    if (_energyValuesByLevel.empty()) {
        throw Engine::InvalidOperationException(
            "EnergySystemManager: no centre-level energy values are known.");
    }
    // A level past the last record uses the last one.
    const size_t index =
        static_cast<size_t>(std::clamp(level, 0, static_cast<int32_t>(_energyValuesByLevel.size()) - 1));
    std::string text = ModifiersRequestText(_centerEnergyId, _energyValuesByLevel[index]);
    const std::shared_ptr<MetaKit::BackendSystem> backend = FindGlobal<MetaKit::BackendSystem>();
    if (backend == nullptr || backend->Client() == nullptr) {
        throw Engine::InvalidOperationException("EnergySystemManager: the backend system is missing.");
    }
    const std::shared_ptr<MetaKit::EnergiesSystem> energies = Energies();
    co_await Engine::Owned(this, backend->Client()->RpcAsync(backend->CurrentSession(),
                                                             GrantEnergyModifiersRpc, std::move(text)));
    co_await Engine::Owned(this, energies->RefreshAsync());
}

void EnergySystemManager::OnCenterLevelManagerInitialize() {
    Run(CenterLevelManagerInitializeAsync(), "sending the centre level's energy settings");
}

Engine::Task<void> EnergySystemManager::CenterLevelManagerInitializeAsync() {
    const float lastMax = _maxEnergy;
    co_await Engine::Owned(this, SetModifiersAsync(CenterLevelManager::CenterLevel));
    if (lastMax > _maxEnergy && _currentEnergyAmount > lastMax - _maxEnergy) {
        SpendEnergy(lastMax - _maxEnergy);
    } else if (lastMax < _maxEnergy) {
        GrantEnergy(_maxEnergy - lastMax);
    }
}

void EnergySystemManager::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    if (eventType == CenterLevelUpEvent && _isInitialized) {
        Run(CenterLevelUpAsync(), "applying the new centre level's energy settings");
    }
}

Engine::Task<void> EnergySystemManager::CenterLevelUpAsync() {
    // What the pool holds above its maximum is kept on top of the new one.
    const float overflow = _currentEnergyAmount >= _maxEnergy ? _currentEnergyAmount - _maxEnergy : 0.0f;
    co_await Engine::Owned(this, SetModifiersAsync(CenterLevelManager::CenterLevel));
    co_await Engine::Owned(this, GrantEnergyAsync(_maxEnergy + overflow - _currentEnergyAmount));
}

// --- Battery and binding -------------------------------------------------------------------------

void EnergySystemManager::AssignEntity() {
    _generatorEntity = nullptr;
    const General::GameManager* const     host = General::GameManager::Instance();
    const TembuPavro::Core::PavroManager* manager = host != nullptr ? host->pavroManager.Get() : nullptr;
    if (manager != nullptr) {
        for (const Engine::Ref<TembuPavro::Core::AbstractPavroEntity>& entry : manager->PavroEntities) {
            TembuPavro::Core::AbstractPavroEntity* const entity = entry.Get();
            if (entity != nullptr && entity->EntityId().find(BatteryEntityIdPart) != std::string::npos) {
                _generatorEntity.Reset(dynamic_cast<TembuPavro::Core::PavroEntity*>(entity));
                break;
            }
        }
    }
    if (!_entityUpgradedToken.IsValid()) {
        if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
                FindGlobal<TembuPavro::Core::PavroSystem>()) {
            _entityUpgradedToken = ledger->OnEntityUpgraded.Subscribe(
                [this](const std::shared_ptr<TembuPavro::Core::PavroEntityData>& data) {
                    OnGeneratorUpgrade(data);
                },
                LifetimeToken());
        }
    }
}

void EnergySystemManager::OnGeneratorUpgrade(const std::shared_ptr<TembuPavro::Core::PavroEntityData>& data) {
    const TembuPavro::Core::PavroEntity* const battery = _generatorEntity.Get();
    if (battery == nullptr || data == nullptr || data->EntityId != battery->EntityId()) {
        return;
    }
    // Buying the battery fills the pool to its maximum.
    Run(MaximizeEnergyAsync(), "filling the pool for the battery");
}

void EnergySystemManager::OnPavroManagerInit(TembuPavro::Core::PavroManager& /*manager*/) {
    TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.Unsubscribe(_pavroInitToken);
    _pavroInitToken = {};
    // The entities are bound only now; at set-up the map may not have been built yet.
    if (!_generatorEntity) {
        AssignEntity();
    }
    FillTheUsers(true);
}

// --- Flows ---------------------------------------------------------------------------------------

void EnergySystemManager::Run(Engine::Task<void> flow, const char* what) {
    Logged(std::move(flow), what).Forget();
}

Engine::Task<void> EnergySystemManager::Logged(Engine::Task<void> flow, const char* what) {
    try {
        co_await Engine::Owned(this, std::move(flow));
    } catch (const Engine::OperationCanceledException&) {
        // The manager went away first: nothing is left to update.
    } catch (...) {
        Engine::Debug::LogErrorFormat("EnergySystemManager: {0} for {1} failed; the pool keeps {2}: {3}",
                                      what, _centerEnergyId, _currentEnergyAmount,
                                      Engine::Debug::Describe(std::current_exception()));
    }
}

}  // namespace QuorVella

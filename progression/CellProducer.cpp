/*
 * Makes cells over time, stands a model for each, and hands the stock to the wallet when it is
 * collected. Init must come first: it loads the level records, builds the save keys for the
 * current map, restores the stock with the time spent away, and starts the ProduceCell routine.
 * Changes of the stock go through SetCellAmount, which updates memory and PlayerPrefs and then
 * signals listeners such as the collect area. The routine ends when the stock is full, and
 * CollectCells starts it again. Level 0 means not owned; buying and upgrading run through the free
 * area and the ledger, and OnEntityUpgraded applies the result here.
 */
#include "progression/CellProducer.h"

#include "centre/interaction_systems/FreeArea.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Tweening.h"
#include "progression/CellProducerUI.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergySystemManager.h"
#include "progression/HudFlights.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/AdsManager.h"
#include "shop/Store.h"
#include "tutorials/TutorialAbstract.h"
#include "tutorials/TutorialSteps.h"
#include "tutorials/TutorialSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CellProducer);

// One value shared by all producers: SetCellAmount overwrites it, so it holds the amount set last,
// whichever producer set it.
int32_t CellProducer::s_cellStock = 0;

namespace {

// Sizes the models and is also passed to CalculatePositions as the spacing. The side-stacked
// arrangement used here has fixed offsets, so changing this value resizes the cells without moving
// them.
constexpr float   ModelScale = 0.75f;
constexpr int32_t ModelColumns = 3;

// A producer that read no level records still answers its properties: nothing to hold.
const CellProducerLevelData& NoLevel() {
    // Static, because callers keep a reference to the record.
    static const CellProducerLevelData none{};
    return none;
}

void PlaySound(const char* name) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, 0.05f);
}

void PlayHaptic(Systems::Haptic::HapticType type) {
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>()) {
            haptics->Play(type);
        }
    }
}

}  // namespace

void CellProducer::Reflect(Engine::Fields& fields) {
    fields.Field("cellRef", cellRef);
    fields.Field("producerUI", producerUI);
    fields.Field("freeArea", freeArea);
    fields.Field("animator", animator);
    fields.Field("matHandler", matHandler);
}

const CellProducerLevelData& CellProducer::CurrentData() const {
    if (_levelDatas.empty()) {
        return NoLevel();
    }
    // Level 1 reads record 0, and so does level 0. A level past the records reads the last one:
    // with 3 records, level 5 gives index 4, cut to 2.
    const size_t index = static_cast<size_t>(std::max(0, CurrentLevel() - 1));
    return _levelDatas[std::min(index, _levelDatas.size() - 1)];
}

// Read from the entity on each call and never cached here, so a ledger upgrade shows at once. A
// missing entity or missing data also reads as level 0, not owned.
int32_t CellProducer::CurrentLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = _entity.Get();
    return entity != nullptr && entity->PavroEntityData() != nullptr ? entity->PavroEntityData()->Level : 0;
}

int32_t CellProducer::MaxLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = _entity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        entity->PavroEntityData()->Definition == nullptr) {
        return 0;
    }
    return entity->PavroEntityData()->Definition->MaxLevels;
}

// OnEnable can ask before Init has run, hence the first test. The refill time must be above zero,
// or the target would already be reached at each check and the routine would make a batch every
// second.
bool CellProducer::CanProduce() const {
    return _isInitalized && CurrentLevel() >= 1 && !_isProducing && !IsFull() &&
           CurrentData().RefillTimeSec > 0 && gameObject()->activeInHierarchy();
}

// The order matters. The interactions must exist before OnEntityUpgradabilityChanged hands one to
// the free area, and the save keys before GetProducedCells reads them.
void CellProducer::Init(TembuPavro::Core::PavroEntity& entity) {
    _entity.Reset(&entity);
    _buyInteraction = std::make_unique<Quorvella::InteractionSystems::BuyInteraction>(*this);
    _upgradeInteraction = std::make_unique<Quorvella::InteractionSystems::UpgradeInteraction>(*this);
    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<RemoteConfigSystem> config =
        coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
    if (config != nullptr) {
        if (std::optional<RCData<EnergySystemConfig>> record =
                config->GetData<EnergySystemConfig>(EnergySystemManager::EnergySystemConfigKey)) {
            _levelDatas = std::move(record->data.CellProducerLevelDatas);
        }
    }
    if (_levelDatas.empty()) {
        Engine::Debug::LogWarning(
            "The cell producer " + entity.EntityId() +
            " found no \"cellProducerLevelData\" in \"EnergySystemConfig\"; it makes no cells.");
    }
    const std::shared_ptr<SceneSystem> scenes =
        coordinator != nullptr ? coordinator->GetSystem<SceneSystem>() : nullptr;
    // The map's number ends both save keys, so each map keeps its own stock and its own production
    // time. Without a scene system the keys are those of Map1.
    const std::string mapName =
        "Map" + std::to_string(
                    static_cast<int32_t>(scenes != nullptr ? scenes->CurrentMap() : SceneSystem::Maps::Map1));
    _producedCellAmountKey = std::string(ProducedCellAmountKey) + mapName;
    _lastProduceTimeKey = std::string(LastProduceTimeKey) + mapName;
    // Set before StartProducing below, since CanProduce refuses until then. The collect area's
    // Awake also reads it to decide whether the amount can be asked for.
    _isInitalized = true;
    if (entity.IsUpgradable()) {
        OnEntityUpgradabilityChanged();
    }
    // A producer not yet owned stops here. When it is bought, OnEntityUpgraded adds the listener,
    // shows the owned model and starts production.
    if (CurrentLevel() == 0) {
        return;
    }
    if (!_isListening) {
        EventManager::Instance()->AddListener(RewardAdsEvent, this);
        _isListening = true;
    }
    ShowModel(true);
    // Comes before GetProducedCells because a waiting collect area shows itself on this signal.
    // With an empty stock, the amount 0 sent next closes it again. The other way round, the 0
    // would reach a hidden area and be ignored, and the upgrade would then show an area with
    // nothing to collect.
    OnUpgrade.Invoke();
    // Restores the stock and the last production time, both of which the routine started next
    // relies on: the first for its full check, the second for its target.
    GetProducedCells();
    StartProducing();
    if (CurrentLevel() != MaxLevel()) {
        HookDayAndNight();
    }
}

void CellProducer::HookDayAndNight() {
    // A second subscription would overwrite the tokens, and the first could then no longer be
    // removed.
    if (_isHooked) {
        return;
    }
    _isHooked = true;
    // These signals are static and outlive the producer, while the lambdas hold this. Cleanup has
    // to unsubscribe them before the object goes.
    _dayToken = DayNightCycle::OnDayStart.Subscribe([this] { OnEntityUpgradabilityChanged(); });
    _nightToken = DayNightCycle::OnNightStart.Subscribe([this] { OnEntityUpgradabilityChanged(); });
}

void CellProducer::UnhookDayAndNight() {
    if (!_isHooked) {
        return;
    }
    _isHooked = false;
    DayNightCycle::OnDayStart.Unsubscribe(_dayToken);
    DayNightCycle::OnNightStart.Unsubscribe(_nightToken);
}

void CellProducer::OnEntityUpgradabilityChanged() {
    Quorvella::InteractionSystems::FreeArea* const area = freeArea.Get();
    const TembuPavro::Core::PavroEntity* const     entity = _entity.Get();
    if (area == nullptr || entity == nullptr) {
        return;
    }
    if (!entity->IsUpgradable()) {
        area->gameObject()->SetActive(false);
        return;
    }
    // The free area gets a plain pointer; the producer keeps ownership of both interactions
    // through its unique pointers.
    Quorvella::InteractionSystems::IInteraction* interaction = nullptr;
    if (CurrentLevel() == 0) {
        matHandler.SetTransparent();
        ShowModel(false);
        interaction = _buyInteraction.get();
    } else {
        // Upgrades are a night's work; by day the area keeps what it has.
        if (DayNightCycle::CurrentTimeState != DayNightEnum::NightTime) {
            return;
        }
        interaction = _upgradeInteraction.get();
    }
    area->AssignInteraction(interaction);
    area->ResetData();
}

// The caller does not wait for the ledger.
void CellProducer::Upgrade() {
    UpgradeAsync().Forget();
}

Engine::Task<void> CellProducer::UpgradeAsync() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
        coordinator != nullptr ? coordinator->GetSystem<TembuPavro::Core::PavroSystem>() : nullptr;
    const TembuPavro::Core::PavroEntity* const entity = _entity.Get();
    if (ledger == nullptr || entity == nullptr) {
        throw Engine::InvalidOperationException("The cell producer found no ledger or entity to upgrade.");
    }
    // Kept as a local of the coroutine, so the id stays valid across the await whatever happens to
    // the entity.
    const std::string entityId = entity->EntityId();
    co_await Engine::Owned(this, ledger->UpgradeEntityAsync(entityId));
    // Must follow the upgrade, because the tutorial's gift depends on CurrentLevel being above 0.
    CompleteSpecificTutorial(UnlockEnergyCellProducerId);
}

void CellProducer::Start() {
    Quorvella::InteractionSystems::FreeArea* const area = freeArea.Get();
    Quorvella::Tutorial::AnnounceTarget(UnlockEnergyCellProducerId,
                                        area != nullptr ? area->transform() : nullptr);
}

void CellProducer::CompleteSpecificTutorial(const std::string& tutorialKey) {
    const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
        Quorvella::Managers::TutorialSystem::Find();
    // Every upgrade comes through here, so once the key is reported as completed the call returns
    // before the gift below and does not repeat it.
    if (tutorials == nullptr || !tutorials->UncompletedTutorials() ||
        tutorials->UncompletedTutorials()->IsEmpty() || tutorials->IsTutorialCompleted(tutorialKey)) {
        return;
    }
    Quorvella::Tutorial::TutorialAbstract* const element = tutorials->FindElement(tutorialKey);
    if (element == nullptr) {
        tutorials->WarnMissingElement(tutorialKey);
        return;
    }
    element->CompleteTutorial();
    if (tutorialKey == UnlockEnergyCellProducerId && CurrentLevel() > 0) {
        // The gift is what the producer still has room for, paid to the wallet with the stock left
        // as it is. With a limit of 10 and 4 in stock, 6 cells are given. A stock at or above the
        // limit gives nothing, as GaveCell ignores zero and negative amounts.
        GaveCell(MaxProduceableAmount() - ProducedCellAmount());
    }
    tutorials->CheckAllUncompletedTutorials().Forget();
}

void CellProducer::OnEntityUpgraded() {
    if (Quorvella::InteractionSystems::FreeArea* const area = freeArea.Get()) {
        area->gameObject()->SetActive(false);
    }
    // Level 1 means the producer has just been bought, so this branch does what Init skipped at
    // level 0. Higher levels already have the listener and the model.
    if (CurrentLevel() == 1) {
        if (!_isListening) {
            EventManager::Instance()->AddListener(RewardAdsEvent, this);
            _isListening = true;
        }
        PlaySound("DeviceOpen");
        ShowModel(true);
        StartProducing();
    } else {
        PlaySound("UpgradeDevice");
    }
    if (const Engine::Animator* const model = animator.Get()) {
        PlayUpgradeFlip(model->transform(), matHandler);
    } else {
        // With no model to flip, the transparent look given to an unowned producer is cleared
        // directly.
        matHandler.SetDefault();
    }
    PlayHaptic(Systems::Haptic::HapticType::Success);
    OnUpgrade.Invoke();
    if (CurrentLevel() >= MaxLevel()) {
        UnhookDayAndNight();
    }
}

// Each hook has its own flag, so calling this twice, or before anything was hooked, does nothing.
// The event bus may already be gone at shutdown, and the flag is cleared even then.
void CellProducer::Cleanup() {
    if (_isListening) {
        if (EventManager* const bus = EventManager::Instance()) {
            bus->RemoveListener(RewardAdsEvent, this);
        }
        _isListening = false;
    }
    UnhookDayAndNight();
}

void CellProducer::OnDestroy() {
    Cleanup();
}

void CellProducer::OnEnable() {
    // Before Init this does nothing, since CanProduce is false. Afterwards it restarts the routine
    // that OnDisable stopped.
    StartProducing();
}

void CellProducer::OnDisable() {
    // The routine ends with the object; clearing the flag lets it start again when the object
    // comes back, so a producer hidden while it produced does not stay idle for good.
    StopCoroutine(_produceRoutine);
    _isProducing = false;
}

void CellProducer::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    // The pointer form of any_cast gives null for data of another type instead of throwing, so
    // events that carry no string are ignored, as are rewards for other placements.
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    if (placement != nullptr && *placement == SPEED_UP_ID) {
        GaveCell(1);
    }
}

void CellProducer::StartProducing() {
    // May be called at any time: while a routine runs, the stock is full or the object is hidden,
    // nothing happens.
    if (CanProduce() && !_produceRoutine.IsRunning()) {
        _produceRoutine = StartCoroutine(ProduceCell());
    }
}

void CellProducer::SetProduceAnimation(bool on) {
    if (Engine::Animator* const model = animator.Get()) {
        model->SetBool(ProduceParameter, on);
    }
}

void CellProducer::ShowModel(bool owned) {
    Engine::Animator* const model = animator.Get();
    if (model == nullptr) {
        return;
    }
    model->gameObject()->SetActive(true);
    // The collider is only ever switched on here. An unowned preview leaves it as it was.
    if (Engine::Collider* const collider = model->gameObject()->GetComponent<Engine::Collider>();
        collider && owned) {
        collider->set_enabled(true);
    }
}

void CellProducer::SetCellAmount(int32_t amount) {
    _producedCellAmount = amount;
    s_cellStock = amount;
    Engine::PlayerPrefs::SetInt(_producedCellAmountKey, amount);
    // Sent last, so listeners that read the producer back already find the new amount. It is sent
    // even when the amount has not changed, which Init relies on to close an empty collect area.
    OnProducedAmountChange.Invoke(amount);
}

void CellProducer::WriteLastProduceTime(Engine::DateTime when) {
    // The "o" format is the round-trip one: it keeps the fractions of a second and the time zone,
    // so the instant reads back unchanged.
    Engine::PlayerPrefs::SetString(_lastProduceTimeKey, when.ToString("o"));
}

Engine::DateTime CellProducer::ReadLastProduceTime() const {
    Engine::DateTime stored;
    if (!Engine::DateTime::TryParse(Engine::PlayerPrefs::GetString(_lastProduceTimeKey), stored)) {
        // A stored instant that does not read (edited by hand) restarts the period from now.
        return Engine::DateTime::UtcNow();
    }
    // Callers subtract this from UtcNow, so both must be in UTC.
    return stored.ToUniversalTime();
}

// Looks at the clock once a second and compares it with a fixed target instant, so slow frames do
// not stretch a period. The target comes from the saved time, which lets a period begun earlier go
// on: with a 60 second refill and a time saved 45 seconds ago, the first batch is due in 15.
Engine::Routine CellProducer::ProduceCell() {
    if (IsFull() || _isProducing) {
        co_return;
    }
    _isProducing = true;
    SetProduceAnimation(true);
    // The first production ever has no saved time, so its period begins now.
    if (!Engine::PlayerPrefs::HasKey(_lastProduceTimeKey)) {
        WriteLastProduceTime(Engine::DateTime::UtcNow());
    }
    Engine::DateTime target = ReadLastProduceTime().AddSeconds(CurrentData().RefillTimeSec);
    Engine::DateTime now = Engine::DateTime::UtcNow();
    while (true) {
        if (IsFull()) {
            // Cleared before the routine ends, or CanProduce would go on refusing and collecting
            // could not start production again.
            _isProducing = false;
            if (CellProducerUI* const panel = producerUI.Get()) {
                panel->SetMax();
            }
            SetProduceAnimation(false);
            co_return;
        }
        if (CellProducerUI* const panel = producerUI.Get()) {
            panel->UpdateTimer((target - now).TotalSeconds(), CurrentData().RefillTimeSec);
        }
        co_await Engine::WaitForSeconds{1.0f};
        now = Engine::DateTime::UtcNow();
        if ((target - now).TotalSeconds() <= 0) {
            const int32_t batch = CurrentData().RefillAmount;
            // The batch is added whole and may pass the limit: 4 cells of 5 with a batch of 2
            // become 6. The full check at the top of the loop then ends the routine without
            // another wait.
            SetCellAmount(_producedCellAmount + batch);
            CreateCellModel(batch);
            WriteLastProduceTime(now);
            // The next period counts from this check, not from the old target. However late the
            // check comes, it makes one batch; longer absences are counted only in
            // GetProducedCells.
            target = now.AddSeconds(CurrentData().RefillTimeSec);
        }
    }
}

void CellProducer::GetProducedCells() {
    // The stock stands as a model per cell. The last batch may pass a level's limit by up to a
    // batch; more than any level holds so (a damaged or edited store) would stand millions of models.
    int64_t most = 0;
    for (const CellProducerLevelData& data : _levelDatas) {
        // The sum is made in 64 bits so that large configured numbers cannot overflow. A level
        // holding 10 with a batch of 3 allows 13, and the highest such sum over the levels becomes
        // the bound.
        most = std::max(most, std::max(data.MaxCount, 0) + int64_t{std::max(data.RefillAmount, 0)});
    }
    // Without level records there is no known limit, so the saved amount is read unbounded.
    SetCellAmount(_levelDatas.empty() ? Engine::PlayerPrefs::GetInt(_producedCellAmountKey, 0)
                                      : Engine::PlayerPrefs::GetIntWithin(
                                            _producedCellAmountKey, 0, 0,
                                            static_cast<int32_t>(std::min<int64_t>(most, INT32_MAX))));
    if (!Engine::PlayerPrefs::HasKey(_lastProduceTimeKey)) {
        return;
    }
    const CellProducerLevelData& level = CurrentData();
    const Engine::DateTime       stored = ReadLastProduceTime();
    const double                 elapsed = (Engine::DateTime::UtcNow() - stored).TotalSeconds();
    // Only whole periods count: 150 seconds away with a 60 second refill gives 2. A clock set back
    // makes the elapsed time negative and gives 0, and a refill time of 0 is never divided by.
    const int64_t                periods =
        level.RefillTimeSec > 0 && elapsed > 0 ? static_cast<int64_t>(elapsed / level.RefillTimeSec) : 0;
    // Added in 64 bits and then cut to the limit, so a very long absence cannot overflow the
    // stock.
    const int32_t stock = static_cast<int32_t>(
        std::min<int64_t>(level.MaxCount, static_cast<int64_t>(_producedCellAmount) + periods));
    // A stock already above the limit (the last batch may pass it) is kept, not cut.
    if (stock > _producedCellAmount) {
        SetCellAmount(stock);
    }
    // Adds only the models still lacking. A difference of zero or less creates none.
    CreateCellModel(_producedCellAmount - CellModelCount());
    if (IsFull()) {
        if (CellProducerUI* const panel = producerUI.Get()) {
            panel->SetMax();
        }
    } else {
        // Moves the saved time on by the periods just counted, not to now, so the remainder is
        // kept. After 150 seconds with a 60 second refill it advances by 120, and the next cell is
        // due in 30. A full producer skips this, since CollectCells restarts its period.
        WriteLastProduceTime(stored.AddSeconds(static_cast<double>(periods) * level.RefillTimeSec));
    }
}

void CellProducer::CollectCells() {
    if (_producedCellAmount <= 0) {
        OnDoesntHasCell.Invoke();
        return;
    }
    // Both values are taken before SetCellAmount(0) below would change them.
    const int32_t stock = _producedCellAmount;
    const bool    wasFull = IsFull();
    CellModelCollectAnimationAsync(stock).Forget();
    GaveCell(stock);
    CentreRunCounters::Current().cellsCollected += stock;
    if (wasFull) {
        // A full producer has stood still since its last batch. Without a fresh start that idle
        // time would count, and a batch would appear about a second after collecting. If it was
        // not full, the saved time stays and the running period goes on.
        WriteLastProduceTime(Engine::DateTime::UtcNow());
    }
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->EnergyCellCollect(stock, CustomGameAnalyticsSystem::DayTimeState(),
                                     CustomGameAnalyticsSystem::CurrentMapId());
    }
    SetCellAmount(0);
    // Has to follow SetCellAmount(0), because a full stock blocks CanProduce. If the routine is
    // still running, this does nothing.
    StartProducing();
}

// Pays the wallet directly and leaves the producer's stock alone, which is why ad and gem rewards
// can use it too. Only the flying icons are capped; the wallet gets the whole amount.
void CellProducer::GaveCell(int32_t cellAmount) {
    if (cellAmount <= 0) {
        return;
    }
    FlyIconsToHud(transform()->position(), &General::GameAssets::CellResourceTransform,
                  Quorvella::Systems::Pool::PoolType::CellUIIcon, std::min(MaxFlyingIcons, cellAmount), 2.0f,
                  1.0f);
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        wallet->GrantEnergyCell(cellAmount);
    } else {
        Engine::Debug::LogError("The cell producer found no wallet; " + std::to_string(cellAmount) +
                                " cells were not given.");
    }
}

void CellProducer::OnAdClick() {
    // Its reward arrives as "RewardAdsEvent" and is handled in OnEvent.
    if (AdsManager* const ads = AdsManager::Instance()) {
        ads->Reward(SPEED_UP_ID);
    }
}

void CellProducer::OnGemClick() {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    if (wallet == nullptr) {
        return;
    }
    // Short of gems the shop opens at its gems.
    if (!wallet->HasEnoughGem(GemPrice, false)) {
        Scripts::Core::UI::Store::ShowSceneShop(Scripts::Core::UI::Store::GemsCategory);
        return;
    }
    if (wallet->ConsumeGem(GemPrice)) {
        GaveCell(1);
    }
}

void CellProducer::CreateCellModel(int32_t count) {
    const Engine::GameObject* const templateObject = cellRef.Get();
    if (count <= 0 || templateObject == nullptr) {
        return;
    }
    const int32_t                standing = CellModelCount();
    // Positions are worked out for the whole stack, but only the new ones are used: with 3
    // standing and 2 added, indices 3 and 4. This works because a side-stacked position depends on
    // its index alone. InvertedPyramid shifts with the total, so using it here would mean moving
    // the standing models as well.
    const std::vector<glm::vec3> positions = CalculatePositions(
        standing + count, ArrangementType::SideStackedHorizontal, ModelScale, ModelColumns);
    const glm::vec3 origin = transform()->position();
    for (int32_t i = standing; i < standing + count; ++i) {
        Engine::GameObject* const model =
            Engine::Instantiate(templateObject, origin + positions[static_cast<size_t>(i)],
                                templateObject->transform()->rotation(), transform());
        model->SetActive(true);
        model->transform()->set_localScale(glm::vec3(ModelScale));
        _cellStack.emplace_back(model);
    }
}

Engine::Task<void> CellProducer::CellModelCollectAnimationAsync(int32_t count) {
    // The collected models leave the stack at once, so a batch made meanwhile stands in its own
    // place; they shrink away one after another, the top first. A stock edited above the models
    // standing ends when no model is left.
    std::vector<Engine::Ref<Engine::GameObject>> collected;
    for (int32_t i = 0; i < count && !_cellStack.empty(); ++i) {
        // Taken from the back, where the newest and highest models are.
        collected.push_back(std::move(_cellStack.back()));
        _cellStack.pop_back();
    }
    for (size_t i = 0; i < collected.size(); ++i) {
        if (Engine::GameObject* const model = collected[i].Get()) {
            Tweening::DOScale(model->transform(), 0.0f, 0.5f)
                .SetEase(Tweening::Ease::InBack)
                .OnComplete([handle = collected[i]] {
                    // The handle is a Ref, as the model may be destroyed by something else during
                    // the half second of shrinking.
                    if (Engine::GameObject* const gone = handle.Get()) {
                        Engine::Destroy(gone);
                    }
                });
        }
        // No wait after the last model. Three models start to shrink at 0, 1 and 2 gaps, and the
        // gaps overlap with the shrinking.
        if (i + 1 < collected.size()) {
            co_await Engine::Owned(this, Engine::Delay(CollectGapMs, destroyCancellationToken()));
        }
    }
}

// Gives offsets from the producer, one per cell in stacking order, and an empty list for a total
// of zero or less. The arrangements differ in what they use: CustomGrid alone reads gridColumns,
// and SideStackedHorizontal ignores the spacing too.
std::vector<glm::vec3> CellProducer::CalculatePositions(int32_t totalCount, ArrangementType type,
                                                        float spacing, int32_t gridColumns) {
    std::vector<glm::vec3> positions;
    if (totalCount <= 0) {
        return positions;
    }
    positions.reserve(static_cast<size_t>(totalCount));
    switch (type) {
    case ArrangementType::CenteredLine:
        for (int32_t i = 0; i < totalCount; ++i) {
            // Cells alternate to the right and left, moving outwards, and the centre stays empty.
            // With a spacing of 0.75, x runs 0.75, -0.75, 1.5, -1.5.
            const float step = spacing * static_cast<float>(i / 2 + 1);
            positions.emplace_back(i % 2 == 0 ? step : -step, 0.0f, 0.0f);
        }
        break;
    case ArrangementType::InvertedPyramid: {
        // Finds the fewest rows whose triangle, rows * (rows + 1) / 2, holds the total. For 4
        // cells the root gives about 2.37, so 3 rows. The widest is filled first with 3 cells, and
        // the fourth starts the row of two at half a spacing to the left.
        const int32_t rows = static_cast<int32_t>(std::ceil((std::sqrt(8.0 * totalCount + 1.0) - 1.0) / 2.0));
        for (int32_t r = rows - 1; r >= 0 && static_cast<int32_t>(positions.size()) < totalCount; --r) {
            for (int32_t j = 0; j <= r && static_cast<int32_t>(positions.size()) < totalCount; ++j) {
                positions.emplace_back((static_cast<float>(j) - static_cast<float>(r) * 0.5f) * spacing, 0.0f,
                                       static_cast<float>(rows - r) * spacing);
            }
        }
        break;
    }
    case ArrangementType::CustomGrid: {
        // At least one column, since the row is found by dividing by it.
        const int32_t columns = std::max(1, gridColumns);
        for (int32_t i = 0; i < totalCount; ++i) {
            const int32_t row = i / columns;
            // With 3 columns x is -1, 0 or 1 spacings. Index 4 falls in row 1 at x 0 and z 0.75;
            // the row depth is fixed and does not follow the spacing.
            positions.emplace_back(static_cast<float>(i - row * columns - 1) * spacing, 0.0f,
                                   static_cast<float>(row) * 0.75f);
        }
        break;
    }
    case ArrangementType::SideStackedHorizontal:
        for (int32_t i = 0; i < totalCount; ++i) {
            // The first three cells stand at heights 0.28, 0.83 and 1.38. The rest go into a
            // second column behind, starting again at 0.28 and growing without limit: index 6 has
            // k = 3 and stands at 1.93.
            const int32_t k = i < 3 ? i : i - 3;
            positions.emplace_back(1.75f, 0.28f + static_cast<float>(k) * 0.55f, i < 3 ? 0.25f : -0.35f);
        }
        break;
    }
    return positions;
}

}  // namespace QuorVella

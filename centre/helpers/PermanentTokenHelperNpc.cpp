/*
 * Drives a token-gathering robot whose level is held by a ledger entity. Init binds the entity and
 * launches InitAsync, which parses the configuration, settles the level and starts the robot if
 * that level is above 0. Upgrade pays for and requests a level but does not apply it: OnUpgrade
 * reads the new level from the entity and hands it to SetLevel, which writes that level's speed
 * and capacity and then lays the gamer-road bonuses over them. GenerateStates wires the loop
 * between idling, walking and the market.
 */
#include "centre/helpers/PermanentTokenHelperNpc.h"

#include "centre/characters/FSMState.h"
#include "centre/characters/FSMTransition.h"
#include "centre/helpers/PermanentTokenNpcLevels.h"
#include "centre/tokens/TokenCollector.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/services/InventoryManager.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/rendering/Mesh.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EnergiesSystem.h"

namespace Helpers {

using FSM::FSMState;
using FSM::FSMTransition;
using Quorvella::Systems::Inventory::InventoryManager;

ENGINE_REGISTER_COMPONENT(PermanentTokenHelperNpc);

namespace {

InventoryManager* FindInventory() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
}

}  // namespace

void MeshIdData::Reflect(Engine::Fields& fields) {
    fields.Field("id", id);
    fields.Field("mesh", mesh);
}

void PermanentTokenHelperNpc::Reflect(Engine::Fields& fields) {
    TokenHelper::Reflect(fields);
    fields.Field("meshFilter", meshFilter);
    fields.Field("levelList", levelList);
    fields.Field("isGamerRoadHelper", isGamerRoadHelper);
    fields.Field("tokenColliders", tokenColliders);
    fields.Field("meshIdDatas", meshIdDatas);
    fields.Field("level", level);
}

void PermanentTokenHelperNpc::Awake() {
    TokenHelper::Awake();
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _saveSystem = coordinator->GetSystem<QuorVella::SaveSystem>();
    }
}

void PermanentTokenHelperNpc::OnEnable() {
    TokenHelper::OnEnable();
    // The token colliders stay off until StartHelper turns them on, so a robot that has not been
    // started does not touch tokens with them.
    SetCollidersState(false);
    // The flag keeps a repeated enable from adding this listener twice. It is set only once a bus
    // was found, so a later enable tries again.
    if (!_listeningForRewards) {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->AddListener(GamerRoadRewardEvent, this);
            _listeningForRewards = true;
        }
    }
}

void PermanentTokenHelperNpc::OnDisable() {
    TokenHelper::OnDisable();
    StopHelper();
    if (_listeningForRewards) {
        _listeningForRewards = false;
        QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        if (bus != nullptr && bus->HasEvent(GamerRoadRewardEvent)) {
            bus->RemoveListener(GamerRoadRewardEvent, this);
        }
    }
    // The item subscription holds a callback that captures this, so it must not outlive the
    // robot's active time.
    StopListeningForHelperItem();
}

void PermanentTokenHelperNpc::OnEvent(std::string_view eventType, const std::any& eventData) {
    TokenHelper::OnEvent(eventType, eventData);
    if (eventType != GamerRoadRewardEvent || !IsGamerRoadRobot()) {
        return;
    }
    // The pointer form of any_cast gives nullptr for a payload of another type, where the
    // reference form would throw; such an event is logged and dropped.
    const QuorVella::GamerRoadItemData* const reward =
        std::any_cast<QuorVella::GamerRoadItemData>(&eventData);
    if (reward == nullptr) {
        Engine::Debug::LogWarning(
            "PermanentTokenHelperNpc: \"GamerRoadReward\" carries no GamerRoadItemData; ignored.");
        return;
    }
    switch (reward->rewardType) {
    case QuorVella::GamerRoadRewardType::HelperRobot:
        CheckGamerRoadRobot();
        break;
    case QuorVella::GamerRoadRewardType::HelperRobotStackCapacity:
        // The sum is kept as well as applied, because SetLevel writes the capacity anew. After
        // rewards of 2 and 3, a level with capacity 10 is set as 10 and then adjusted by 5.
        _increaseCapacityAmount += reward->rewardAmount;
        if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get()) {
            stack->AdjustStackCapacity(reward->rewardAmount);
        }
        break;
    case QuorVella::GamerRoadRewardType::HelperRobotSpeed:
        _increaseSpeedRatio = reward->rewardAmount;
        UpgradeSpeed(reward->rewardAmount);
        break;
    default:
        break;
    }
}

void PermanentTokenHelperNpc::Init(TembuPavro::Core::PavroEntity& entity) {
    BaseHelperAI::Init(entity);
    // Init cannot wait for the ledger, so the rest runs as a coroutine: the level and the start of
    // the robot may come after Init has returned.
    InitAsync().Forget();
}

Engine::Task<void> PermanentTokenHelperNpc::InitAsync() {
    TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    if (entity == nullptr) {
        throw Engine::InvalidOperationException("The helper robot " + _helperId +
                                                " has no entity to start from.");
    }
    // UpgradeAsync needs this ledger and throws without it, so an upgrade can be asked for only
    // after this point.
    _pavroSystem = entity->PavroSystem();
    const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record = entity->PavroEntityData();
    _helperData = HelperData::Parse(
        record != nullptr && record->Definition != nullptr ? record->Definition->Config : "", _helperId);

    // A pass that ran out while the game was closed leaves a level the player no longer has.
    if (CurrentLevel() > 0 && IsPermanentRobot()) {
        // A permanent robot keeps its level through either the inventory item or a running pass.
        // With neither, level 1 is set back to 0; a missing inventory counts as not owning the
        // item.
        const InventoryManager* const inventory = FindInventory();
        const bool                    owned = inventory != nullptr && inventory->HasItem(RobotHelperItemId);
        if (!owned && !HasActiveHelperPass() && _pavroSystem != nullptr) {
            co_await Engine::Owned(this, _pavroSystem->SetEntityLevelAsync(_helperId, 0));
        }
    }
    // The level is read again here and not carried over the wait above, which may have lowered it
    // to 0. SetLevel comes before StartHelper so that the robot starts with the speed, capacity
    // and look of its level.
    SetLevel(CurrentLevel());
    if (CurrentLevel() > 0) {
        StartHelper(true);
    } else if (IsPermanentRobot()) {
        // A permanent robot at level 0 waits for its item to arrive; robots of other kinds get
        // their start from OnUpgrade or from a gamer-road reward.
        ListenForHelperItem();
    }
}

bool PermanentTokenHelperNpc::HasActiveHelperPass() const {
    const MetaKit::MetaKitCoordinator* const       coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::EnergiesSystem> energies =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::EnergiesSystem>() : nullptr;
    const MetaKit::Energy* const energy = energies != nullptr ? energies->Find(RobotHelperEnergyId) : nullptr;
    if (energy == nullptr) {
        return false;
    }
    // The start second belongs to the pass and the end second does not. A modifier from 100 to 200
    // is active at 100 and at 199 but not at 200; with an end of 0 it stays active from 100 on.
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    for (const MetaKit::EnergyModifier& modifier : energy->Modifiers) {
        // An end of 0 is the kit's modifier without an end.
        if (modifier.Operator == InfiniteOperator && modifier.StartTimeSec <= now &&
            (modifier.EndTimeSec == 0 || now < modifier.EndTimeSec)) {
            return true;
        }
    }
    return false;
}

void PermanentTokenHelperNpc::ListenForHelperItem() {
    InventoryManager* const inventory = FindInventory();
    // A second subscription would overwrite _itemToken and leave the first one with no token to
    // remove it by. Without an inventory the flag stays false, so a later call can still
    // subscribe.
    if (inventory == nullptr || _listeningForItem) {
        return;
    }
    _itemToken = inventory->HasRobotHelper.Subscribe([this]() { ControlHelperOwned(); });
    _listeningForItem = true;
}

void PermanentTokenHelperNpc::StopListeningForHelperItem() {
    if (!_listeningForItem) {
        return;
    }
    // The flag is cleared even when the inventory is already gone, since there is then nothing
    // left to unsubscribe from.
    _listeningForItem = false;
    if (InventoryManager* const inventory = FindInventory()) {
        inventory->HasRobotHelper.Unsubscribe(_itemToken);
    }
}

void PermanentTokenHelperNpc::ControlHelperOwned() {
    if (CurrentLevel() > 0) {
        return;
    }
    // Upgrade returns before the new level is certain. Dropping the subscription right after it
    // keeps another notification from requesting, and paying for, the same level again.
    Upgrade();
    StopListeningForHelperItem();
}

int32_t PermanentTokenHelperNpc::CurrentLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    // A robot with no entity or no record reads as level 0, the same as one not yet bought, so
    // callers need no null checks of their own.
    return entity != nullptr && entity->PavroEntityData() != nullptr ? entity->PavroEntityData()->Level : 0;
}

int32_t PermanentTokenHelperNpc::MaxLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        entity->PavroEntityData()->Definition == nullptr) {
        return 0;
    }
    return entity->PavroEntityData()->Definition->MaxLevels;
}

TembuPavro::Core::CostTable PermanentTokenHelperNpc::UpgradeTotalCost() const {
    const TembuPavro::Core::PavroEntity* const entity = pavroEntity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        !entity->PavroEntityData()->NextLevelCost.has_value()) {
        // An empty table stands for a missing entity or record as well as for a record without a
        // next-level cost, so it must not be read as a free upgrade.
        return {};
    }
    return *entity->PavroEntityData()->NextLevelCost;
}

void PermanentTokenHelperNpc::Upgrade() {
    UpgradeAsync().Forget();
}

Engine::Task<void> PermanentTokenHelperNpc::UpgradeAsync() {
    // The permanent robot has one working level: only the first is bought this way.
    if (CurrentLevel() > 0 && IsPermanentRobot()) {
        co_return;
    }
    // The local shared pointer keeps the ledger alive over the wait below, even if the member
    // changes meanwhile.
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = _pavroSystem;
    if (ledger == nullptr) {
        throw Engine::InvalidOperationException("The helper robot " + _helperId +
                                                " found no ledger to upgrade it.");
    }
    // The cash has to be in the wallet before the upgrade is requested, because the upgrade is
    // paid from it. The same amount is taken back below if the ledger refuses.
    ledger->GrantResources({{UpgradeCashId, UpgradeCash}});
    std::string refusal;
    try {
        co_await Engine::Owned(this, ledger->UpgradeEntityAsync(_helperId));
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed on and not recorded as a refusal, so neither the take-back nor
        // the error message below runs for it.
        throw;
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    // Nothing is applied on success: the level change reaches the robot through OnEntityUpgraded,
    // which runs OnUpgrade.
    if (refusal.empty()) {
        co_return;
    }
    // The grant only paid for this level: a refused upgrade must not leave it in the wallet.
    ledger->ConsumeResources({{UpgradeCashId, UpgradeCash}});
    Engine::Debug::LogErrorFormat(
        "The helper robot {} could not be upgraded; the {} {} granted for it were taken back: {}", _helperId,
        UpgradeCash, UpgradeCashId, refusal);
}

void PermanentTokenHelperNpc::OnUpgrade() {
    const int32_t current = CurrentLevel();
    // The level is applied on each change, even to a robot already at work: going from 1 to 2
    // while sold updates speed, capacity and look, then returns without a second start.
    SetLevel(current);
    if (_isSold || current <= 0) {
        return;
    }
    StartHelper(true);
    if (current == 1 && IsGamerRoadRobot() && _pavroSystem != nullptr) {
        _pavroSystem->GrantResources({{GamerRoadHelperResourceId, 1}});
    }
}

void PermanentTokenHelperNpc::SetLevel(int32_t n) {
    Engine::GameObject* const model = meshFilter.Get() != nullptr ? meshFilter->gameObject() : nullptr;
    // Levels count from 1 and need both a look in levelList and an entry in levelData. With 3
    // looks and 2 entries, level 2 is applied, level 3 is hidden with an error, and levels 0 and 4
    // are hidden silently. In the hidden cases level, speed and capacity keep their former values.
    if (n <= 0 || n > static_cast<int32_t>(levelList.size())) {
        if (model != nullptr) {
            model->SetActive(false);
        }
        return;
    }
    if (n > static_cast<int32_t>(_helperData.levelData.size())) {
        if (model != nullptr) {
            model->SetActive(false);
        }
        Engine::Debug::LogErrorFormat("The helper robot {} cannot take level {}: its configuration holds {} "
                                      "levels; it needs one for each of "
                                      "its {} looks. The robot is hidden.",
                                      _helperId, n, _helperData.levelData.size(), levelList.size());
        return;
    }
    if (model != nullptr) {
        model->SetActive(true);
    }
    level = n;
    // Both lists start at index 0, so level 1 uses entry 0. The checks above keep n - 1 within
    // both of them.
    const HelperLevelData& data = _helperData.levelData[static_cast<size_t>(n - 1)];
    if (Engine::NavMeshAgent* const agent = navMeshAgent.Get()) {
        // This write must come before UpgradeSpeed below, which multiplies the agent's current
        // speed. With speed 4 and a bonus of 25 the result is 5 on each call; without the reset a
        // second call would give 6.25.
        agent->set_speed(static_cast<float>(data.speed));
    }
    permanentHelperStackCount = data.capacity;
    const std::shared_ptr<PermanentTokenNpcLevels>& look = levelList[static_cast<size_t>(n - 1)];
    // A null look leaves the former mesh and position in place, while the speed and capacity of
    // the level still apply.
    if (Engine::MeshFilter* const filter = meshFilter.Get(); filter != nullptr && look != nullptr) {
        filter->set_sharedMesh(look->HelperMesh);
        filter->transform()->set_localPosition(look->MeshLocalPos);
    }
    if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get()) {
        stack->ChangeMaxCapacity(data.capacity);
    }
    // The bonuses come last because the writes above replace the agent's speed and the stack's
    // capacity with the level's plain values.
    UpgradeCapacity();
    UpgradeSpeed(_increaseSpeedRatio);
}

void PermanentTokenHelperNpc::CheckGamerRoadRobot() {
    if (!isGamerRoadHelper) {
        return;
    }
    Upgrade();
    if (!_isSold) {
        StartHelper(true);
    }
}

void PermanentTokenHelperNpc::UpgradeCapacity() {
    if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get()) {
        stack->AdjustStackCapacity(_increaseCapacityAmount);
    }
}

void PermanentTokenHelperNpc::UpgradeSpeed(int32_t ratio) {
    if (Engine::NavMeshAgent* const agent = navMeshAgent.Get()) {
        // The ratio is a percentage added to the current speed: 0 changes nothing and 25
        // multiplies by 1.25. The cast comes before the division, as whole-number division would
        // turn 25 / 100 into 0.
        agent->set_speed(agent->speed() * (1.0f + static_cast<float>(ratio) / 100.0f));
    }
}

void PermanentTokenHelperNpc::SetCollidersState(bool state) {
    for (const Engine::Ref<Engine::CapsuleCollider>& collider : tokenColliders) {
        if (Engine::CapsuleCollider* const capsule = collider.Get()) {
            capsule->set_enabled(state);
        }
    }
}

void PermanentTokenHelperNpc::StartHelper(bool isDefault) {
    TokenHelper::StartHelper(isDefault);
    // StopHelper and OnEnable disable these colliders, so each start has to enable them again.
    SetCollidersState(true);
}

void PermanentTokenHelperNpc::StopHelper() {
    TokenHelper::StopHelper();
    SetCollidersState(false);
}

std::vector<std::unique_ptr<FSMState>> PermanentTokenHelperNpc::GenerateStates() {
    std::vector<std::unique_ptr<FSMState>> states;
    // The vector owns the states, and s gives access to the shared ones for wiring. Returning the
    // vector moves the owning pointers without moving the states, so transitions that refer to a
    // state stay valid.
    const SharedStates                     s = AddSharedStates(states);
    AddWalkingActions(*s.walking);

    const auto toMarket = [this]() { GoToMarket(); };
    const auto toToken = [this]() { ChooseAndGoToToken(); };
    const auto deselect = [this]() { DeselectToken(); };
    // Collecting makes sense only with tokens on the floor and room in the stack. A full stack
    // therefore sends the robot to the market even while tokens remain.
    const auto work = [this]() { return HasFloorTokens() && HasSpace(); };

    // The two idle transitions exclude each other through work(), and both need _isSold, so an
    // unsold robot meets neither. A sold one with nothing to collect that is already at the market
    // also stays idle.
    s.idle->AddTransition(FSMTransition(s.walking)
                              .SetCondition([this, work]() { return _isSold && !work() && !IsAtMarket(); })
                              .AddTransitionUpdateAction(toMarket));
    s.idle->AddTransition(FSMTransition(s.walking)
                              .SetCondition([this, work]() { return _isSold && work(); })
                              .AddTransitionUpdateAction(toToken));

    s.walking->AddTransition(FSMTransition(s.walking)
                                 .SetCondition([this, work]() { return !work() && !IsAtMarket(); })
                                 .AddTransitionUpdateAction(toMarket));
    // IsAtMarket alone does not enter the market state; the destination must be reached too. The
    // last walking transition also holds at that moment, so the order in which these are added may
    // decide which one runs.
    s.walking->AddTransition(FSMTransition(s.market)
                                 .SetCondition([this]() { return IsAtMarket() && IsDestinationReached(); })
                                 .AddTransitionUpdateAction(deselect));
    // A new token is chosen only when none is selected or the selected one is gone, so a robot on
    // its way to a token that is still there keeps its target.
    s.walking->AddTransition(
        FSMTransition(s.walking)
            .SetCondition([this, work]() { return work() && (!IsTokenSelected || IsSelectedTokenGone()); })
            .AddTransitionUpdateAction(toToken));
    s.walking->AddTransition(FSMTransition(s.walking)
                                 .SetCondition([this]() { return IsDestinationReached(); })
                                 .AddTransitionUpdateAction(deselect));

    // Neither market transition holds while IsSpending is set, so the robot stays until spending
    // ends. Floor tokens then decide between walking and idling; stack space is not tested here,
    // but the walking conditions check it through work().
    s.market->AddTransition(
        FSMTransition(s.idle).SetCondition([this]() { return !IsSpending && !HasFloorTokens(); }));
    s.market->AddTransition(FSMTransition(s.walking)
                                .SetCondition([this]() { return !IsSpending && HasFloorTokens(); })
                                .AddTransitionUpdateAction(toToken));
    return states;
}

}  // namespace Helpers

/*
 * Runs a shopper as a state machine inside one coroutine: NPCLoop switches on _currentState, and a
 * walk passes through Travelling, which goes on to whatever _nextState holds. The base class's
 * Init calls FindTargets to fill the target lists and then AfterTargetsFound to tie the customer
 * to its parent entity, before the loop can start. Stands and counters are held as Refs and
 * fetched again after waits, because they can disappear while the routine is suspended. Outside
 * events reach the loop through plain fields it polls: _paused from the ledger subscription,
 * _currentTurnIndex from the counter's line, _transactionStarted from device callbacks.
 */
#include "arcade_components/characters/CustomerNPC.h"

#include "arcade_components/characters/CharacterGenerator.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/ResourceStock.h"
#include "arcade_components/exchange/ResourceExchangerCheckoutCounter.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/storage/ResourceStand.h"
#include "ledger/core/EntityChangeType.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <exception>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(CustomerNPC);

namespace {
// Where a customer home again faces: this far along the world's forward axis.
constexpr float kHomeLookDistance = 10.0f;

template <class Device>
int32_t LevelOf(const Device& device) {
    return DeviceConfig::EntityLevel(device.PavroEntity());
}

// One of the built devices of the list at random, equal chances; nullptr when none is built.
template <class Device>
Device* ChooseBuilt(const std::vector<Engine::Ref<Device>>& devices) {
    // Counting first lets a single draw give every built device the same chance; null entries and
    // level 0 devices take no share of it.
    int built = 0;
    for (const Engine::Ref<Device>& entry : devices) {
        const Device* const device = entry.Get();
        built += device != nullptr && LevelOf(*device) > 0 ? 1 : 0;
    }
    if (built == 0) {
        return nullptr;
    }
    int pick = Engine::Random::Range(0, built);
    for (const Engine::Ref<Device>& entry : devices) {
        Device* const device = entry.Get();
        // The order of the tests matters: pick is lowered only for built devices. With levels 1,
        // 0, 2, 1 the count is 3; a pick of 1 passes the first device (pick becomes 0), skips the
        // second untouched and returns the third.
        if (device != nullptr && LevelOf(*device) > 0 && pick-- == 0) {
            return device;
        }
    }
    return nullptr;
}
}  // namespace

void CustomerNPC::Reflect(Engine::Fields& fields) {
    ExchangeNPCBase::Reflect(fields);
    fields.Field("_stackingGrid", _stackingGrid);
}

ResourceStand* CustomerNPC::CurrentStandTarget() const {
    return _currentStandTarget.Get();
}

ResourceExchangerCheckoutCounter* CustomerNPC::CurrentExchangerTarget() const {
    return _currenResourceExchangerTarget.Get();
}

// The base class walks to line places and releases them through this, so
// _currenResourceExchangerTarget has to be set before a place is requested and stay set until the
// exchange has ended.
ResourceExchangerBase* CustomerNPC::CurrentExchanger() const {
    return _currenResourceExchangerTarget.Get();
}

Engine::Transform* CustomerNPC::ResourceStandingPoint() const {
    return _resourceStandingPoint.Get();
}

// Both lists must end up non-empty: two stands and no counter still returns false, and the
// customer never starts walking. The lists are cleared first so that a repeated Init does not add
// the same devices twice.
bool CustomerNPC::FindTargets() {
    _targetExchangers.clear();
    _targetResourceStands.clear();
    CollectTargets(_config.TargetExchangerIds(), _targetExchangers);
    CollectTargets(_config.TargetStandsIds(), _targetResourceStands);
    LogMissingTargets();
    return !_targetExchangers.empty() && !_targetResourceStands.empty();
}

void CustomerNPC::LogMissingTargets() const {
    if (_targetExchangers.empty()) {
        LogNoTargets(false, _config.TargetExchangerIdsDecoded);
    }
    if (_targetResourceStands.empty()) {
        LogNoTargets(true, _config.TargetStandsIdsDecoded);
    }
}

// Runs inside Init before the loop is started, so _paused already reflects the parent when the
// first stand is chosen. A customer whose entity has no parent property returns early and is not
// tied to any generator.
void CustomerNPC::AfterTargetsFound() {
    Core::PavroEntity* const entity = _pavroEntity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr) {
        return;
    }
    const std::string* const parent =
        entity->PavroEntityData()->AdditionalProperties.Find(CharacterGenerator::ParentIdProperty);
    _parentEntityId = parent != nullptr ? *parent : std::string();
    const std::shared_ptr<Core::PavroSystem>& ledger = entity->PavroSystem();
    if (_parentEntityId.empty() || ledger == nullptr) {
        return;
    }
    // The subscription ends by itself with this component, so a destroyed customer is never called.
    _parentLedger = ledger;
    // Subscribing covers later changes only; an upgrade already under way is read from the
    // parent's record below.
    _parentSubscription = ledger->SubscribeToEntityChanges(
        _parentEntityId,
        [this](const std::shared_ptr<Core::PavroEntityData>& /*record*/, Core::EntityChangeType flags) {
            OnParentChanged(flags);
        },
        LifetimeToken());
    // A parent the ledger does not hold leaves the customer unpaused.
    if (const auto* const record = ledger->PavroEntitiesData().Find(_parentEntityId);
        record != nullptr && *record != nullptr) {
        _paused = (*record)->IsBeingUpgraded || (*record)->IsTimedUpgradeClaimable;
    }
}

// Only two flags matter here: a started timed upgrade pauses, a finished one resumes, and other
// changes leave _paused alone. An upgrade that merely becomes claimable therefore keeps the pause.
// If one change carries both flags, the start wins.
void CustomerNPC::OnParentChanged(Core::EntityChangeType flags) {
    const bool started = Core::HasFlag(flags, Core::EntityChangeType::TimedUpgradeStarted);
    if (started || Core::HasFlag(flags, Core::EntityChangeType::Upgraded)) {
        _paused = started;
    }
}

// The ledger is held weakly, so the customer does not keep it alive; when it is already gone there
// is nothing to unsubscribe from and only the local fields are cleared.
void CustomerNPC::Cleanup() {
    if (const std::shared_ptr<Core::PavroSystem> ledger = _parentLedger.lock()) {
        ledger->UnsubscribeFromEntityChanges(_parentEntityId, _parentSubscription);
    }
    _parentLedger.reset();
    _parentSubscription = {};
}

void CustomerNPC::OnDestroy() {
    // The routine ends with the component; what the customer holds at the devices goes back.
    ReleaseStandingPoint();
}

// Gives the claimed point back if the stand still exists, and forgets it in either case.
// _currentStandTarget itself is left set.
void CustomerNPC::ReleaseStandingPoint() {
    if (ResourceStand* const stand = _currentStandTarget.Get()) {
        stand->ReleaseStandingPoint(_resourceStandingPoint.Get());
    }
    _resourceStandingPoint.Reset(nullptr);
}

Engine::Transform* CustomerNPC::GetResourceStandStandingPoint(ResourceStand& stand) {
    return stand.GetStandingPoint();
}

ResourceStand* CustomerNPC::ChooseStand() const {
    return ChooseBuilt(_targetResourceStands);
}

ResourceExchangerCheckoutCounter* CustomerNPC::ChooseCounter() const {
    return ChooseBuilt(_targetExchangers);
}

// Returns 0 without a level. Range excludes its upper bound for integers, hence the max + 1: Min 2
// and Max 5 draw from 2 to 5.
int32_t CustomerNPC::DrawItemCount() {
    const ExchangeNPCLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return 0;
    }
    int32_t max = level->ExchangeRequirment.Max;
    if (const Utils::Grid3D* const grid = _stackingGrid.Get(); grid != nullptr && max > grid->CellCount()) {
        // More could be drawn than the grid can show: the carried stack would throw when full.
        if (!_gridCapWarned) {
            // Warned once per customer, since the draw is repeated on every shopping cycle.
            _gridCapWarned = true;
            Engine::Debug::LogWarningFormat(
                "ResourceExchangeNPC [{0}]: exchange_requirement max {1} is more than the {2} cells of the "
                "stacking grid; a customer takes at most {2}.",
                EntityIdText(), max, grid->CellCount());
        }
        max = grid->CellCount();
        // The outer min matters when Min itself is above the cell count: with Min 6, Max 10 and 4
        // cells the result is still at most 4.
        return std::min(Engine::Random::Range(level->ExchangeRequirment.Min, max + 1), max);
    }
    return Engine::Random::Range(level->ExchangeRequirment.Min, max + 1);
}

// The amount is stored before the grid is looked at, so a customer without a grid still carries
// and pays for its items. The picture is rebuilt from nothing each time: old items are popped and
// destroyed, then new ones are shown for _carriedResourceId, which must therefore be set
// beforehand.
void CustomerNPC::SetCurrentResourceAmount(int32_t amount) {
    _currentResourceAmount = amount;
    Utils::Grid3D* const grid = _stackingGrid.Get();
    if (grid == nullptr) {
        return;
    }
    while (grid->ItemsCount > 0) {
        if (Engine::GameObject* const item = grid->PopItem()) {
            Engine::Destroy(item);
        }
    }
    if (amount <= 0 || _carriedResourceId.empty()) {
        return;
    }
    try {
        // Shows no more than fits: an amount of 7 on 5 cells shows 5 while _currentResourceAmount
        // stays 7. A failure to show the items is only logged, and the customer goes on with the
        // full amount.
        ResourceStock::ShowStock(*grid, _carriedResourceId, std::min(amount, grid->CellCount()),
                                 transform()->position());
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: cannot show the {1} carried {2}: {3}",
                                      EntityIdText(), amount, _carriedResourceId, error.what());
    }
}

// Every path through the switch waits at least once, which keeps this endless loop from freezing
// the frame; a new branch must do the same. States are usually changed before the closing pause,
// so CurrentState() may already name the next step while the customer is still pausing.
Engine::Routine CustomerNPC::NPCLoop() {
    while (true) {
        switch (_currentState) {
        case NPCState::WaitingIdleTime: {
            co_await Engine::WaitForSeconds(DrawIdleTime());
            _currentState = NPCState::ChooseTargetStand;
            co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
            break;
        }
        case NPCState::ChooseTargetStand: {
            // With nothing built the choice is repeated each frame, so a stand that gets its first
            // level later is found without any notification.
            ResourceStand* const chosen = ChooseStand();
            if (chosen == nullptr) {
                co_await Engine::WaitForNextFrame{};
                break;
            }
            _currentStandTarget.Reset(chosen);
            // The pause is checked before a standing point is claimed; a customer held here for a
            // whole upgrade would otherwise block a place at the stand.
            if (_paused) {
                co_await Engine::WaitWhile([this] { return _paused; });
            }
            // Fetched again through the Ref, since the stand may have been destroyed during the
            // pause and the pointer chosen before it would dangle.
            ResourceStand* const     stand = _currentStandTarget.Get();
            Engine::Transform* const point =
                stand != nullptr ? GetResourceStandStandingPoint(*stand) : nullptr;
            // No free point: the next frame draws again, possibly another stand, so customers do
            // not wait for one full stand.
            if (point == nullptr) {
                co_await Engine::WaitForNextFrame{};
                break;
            }
            _resourceStandingPoint.Reset(point);
            const glm::vec3 at = point->position();
            // The customer keeps its own height: a point at (4, 1.5, 7) and a customer at height 0
            // give the destination (4, 0, 7).
            SetDestination(glm::vec3(at.x, transform()->position().y, at.z));
            co_await Engine::WaitForNextFrame{};
            _currentState = NPCState::Travelling;
            _nextState = NPCState::TakingResource;
            break;
        }
        case NPCState::Travelling: {
            co_await Engine::WaitUntil([this] { return Arrived(); });
            if (_nextState == NPCState::TakingResource) {
                if (const Engine::Transform* const point = _resourceStandingPoint.Get()) {
                    const glm::vec3 at = point->position();
                    FacePoint(glm::vec3(at.x, transform()->position().y, at.z));
                }
            } else if (_nextState == NPCState::WaitingInLine) {
                // Second half of queuing: the place was requested before the walk, and only now,
                // on arrival, does the customer join the line.
                ResourceExchangerCheckoutCounter* const counter = _currenResourceExchangerTarget.Get();
                if (counter == nullptr || !JoinLineOnArrival(*counter)) {
                    // The counter went away: home, and a new cycle.
                    SetCurrentResourceAmount(0);
                    // _currentState stays Travelling here, so the next pass waits for the arrival
                    // at home and then continues with the idle state.
                    GoHome();
                    _nextState = NPCState::WaitingIdleTime;
                    co_await Engine::WaitForNextFrame{};
                    break;
                }
            } else if (const Engine::Transform* const look = _startingLookTransform.Get()) {
                // The look transform is the customer's own, so the point lies ahead of where it
                // stands now: at (3, 0, 2) it faces (3, 0, 12).
                FacePoint(look->position() + glm::vec3(0, 0, kHomeLookDistance));
            }
            _currentState = _nextState;
            co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
            break;
        }
        case NPCState::TakingResource: {
            ResourceStand* const stand = _currentStandTarget.Get();
            // The stand was destroyed during the walk. Nothing has been taken yet, so the customer
            // just picks another stand without idling first.
            if (stand == nullptr) {
                ReleaseStandingPoint();
                _currentState = NPCState::ChooseTargetStand;
                co_await Engine::WaitForNextFrame{};
                break;
            }
            // Drawn once and used for the announcement, the take and the carried amount, which
            // have to agree.
            const int32_t                   count = DrawItemCount();
            const ResourceStandLevel* const level = stand->CurrentLevelConfig();
            _carriedResourceId = stand->ResourceId();
            TransactionWaiting.Invoke(_carriedResourceId, count,
                                      level != nullptr ? level->ProcessTime : 0.0f);
            // Reset before the call, because the stand may run the callback from within
            // TakeResource and a later reset would erase its result.
            _transactionStarted = false;
            // The stand may call back after this customer is gone: the callback checks first.
            _pendingTask = stand->TakeResource(
                count,
                [self = Engine::Ref<CustomerNPC>(this)] {
                    if (CustomerNPC* const customer = self.Get()) {
                        customer->_transactionStarted = true;
                        customer->TransactionStarted.Invoke();
                    }
                },
                destroyCancellationToken());
            co_await Engine::WaitUntil([this] { return _pendingTask.IsCompleted(); });
            // Both conditions are needed: a task can complete without a fault although the
            // callback never ran, and that counts as a refusal. The result is read before the task
            // is cleared on the next line.
            const bool taken = PendingTaskSucceeded() && _transactionStarted;
            _pendingTask = {};
            ReleaseStandingPoint();
            if (!taken) {
                // The stand refused the take (it said why) or went away: a new cycle.
                _currentState = NPCState::WaitingIdleTime;
                co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
                break;
            }
            TransactionEnded.Invoke();
            SetCurrentResourceAmount(count);
            co_await Engine::WaitForNextFrame{};
            _currentState = NPCState::ChooseTargetExchange;
            co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
            break;
        }
        case NPCState::ChooseTargetExchange: {
            // The customer already carries its items here and keeps them while no counter is
            // built.
            ResourceExchangerCheckoutCounter* const counter = ChooseCounter();
            if (counter == nullptr) {
                co_await Engine::WaitForNextFrame{};
                break;
            }
            // Must come before the request: RequestLinePlace walks to the place through
            // CurrentExchanger, which returns this target.
            _currenResourceExchangerTarget.Reset(counter);
            if (!RequestLinePlace(*counter, "counter")) {
                co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
                break;
            }
            co_await Engine::WaitForNextFrame{};
            _currentState = NPCState::Travelling;
            _nextState = NPCState::WaitingInLine;
            break;
        }
        case NPCState::WaitingInLine: {
            // A counter that vanishes while the customer queues costs it the goods; they are
            // dropped and the cycle restarts from home.
            if (_currenResourceExchangerTarget.Get() == nullptr) {
                SetCurrentResourceAmount(0);
                GoHome();
                _currentState = NPCState::Travelling;
                _nextState = NPCState::WaitingIdleTime;
                co_await Engine::WaitForNextFrame{};
                break;
            }
            // Turn 0 is the front of the line. The counter lowers the turn through the base
            // class's refresh methods, so the loop only has to look at the field again.
            if (_currentTurnIndex != 0) {
                co_await Engine::WaitForNextFrame{};
                co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
                break;
            }
            _currentState = NPCState::ExchangingResources;
            co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
            break;
        }
        case NPCState::ExchangingResources: {
            ResourceExchangerCheckoutCounter* const counter = _currenResourceExchangerTarget.Get();
            // Copies are needed because the start callback empties the customer: with 3 items,
            // _currentResourceAmount is 0 once serving starts, while EndExchange still reports 3.
            const std::string                       resourceId = _carriedResourceId;
            const int32_t                           amount = _currentResourceAmount;
            if (counter != nullptr) {
                LogExchange(true, resourceId, amount);
                // The cast in the callback holds because StartExchange passes back the very
                // character it was called on. The counter is captured as a Ref, since it may be
                // gone when the callback runs; the announced time is then 0.
                StartExchange(*counter, resourceId, amount,
                              [device = Engine::Ref<ResourceExchangerCheckoutCounter>(counter), resourceId,
                               amount](ExchangeNPCBase& character) {
                                  auto& customer = static_cast<CustomerNPC&>(character);
                                  customer.SetCurrentResourceAmount(0);
                                  const ResourceExchangerCheckoutCounter* const served = device.Get();
                                  const ResourceExchangerLevel* const           level =
                                      served != nullptr ? served->CurrentLevelConfig() : nullptr;
                                  customer.TransactionWaiting.Invoke(
                                      resourceId, amount, level != nullptr ? level->ProcessTime : 0.0f);
                              });
                co_await Engine::WaitUntil([this] { return _pendingTask.IsCompleted(); });
                EndExchange(resourceId, amount);
            }
            // Goods the counter refused go with the customer no further.
            SetCurrentResourceAmount(0);
            // Comes after EndExchange has left the line, so home is the last destination set and
            // no line place overrides it.
            GoHome();
            co_await Engine::WaitForNextFrame{};
            _currentState = NPCState::Travelling;
            _nextState = NPCState::WaitingIdleTime;
            co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
            break;
        }
        }
    }
}

}  // namespace TembuPavro::Arcade

/*
 * Drives a buyer as one endless coroutine over a state member, one case per pass. Each case sets
 * the next state and awaits something before every break, which keeps a pass from spinning on the
 * spot. A round goes from idling to choosing an exchanger, walking, queueing, buying and walking
 * home; Travelling serves both walks, and _nextState tells them apart. The exchanger is held as a
 * reference and looked up again in each state that needs it, since it may be gone by then.
 */
#include "arcade_components/characters/ResourceExchangeNPC.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/exchange/ResourceExchanger.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

#include <string>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceExchangeNPC);

ResourceExchanger* ResourceExchangeNPC::CurrentExchangerTarget() const {
    return _currenResourceExchangerTarget.Get();
}

ResourceExchangerBase* ResourceExchangeNPC::CurrentExchanger() const {
    // The header only forward-declares ResourceExchanger; the conversion to its base needs the
    // full class, which is included here.
    return _currenResourceExchangerTarget.Get();
}

// Rebuilds the list from scratch, so a repeated call leaves no duplicates. NPCLoop draws an index
// into this list and therefore needs at least one entry, which a true result confirms.
bool ResourceExchangeNPC::FindTargets() {
    _targetExchangers.clear();
    CollectTargets(_config.TargetExchangerIds(), _targetExchangers);
    LogMissingTargets();
    return !_targetExchangers.empty();
}

void ResourceExchangeNPC::LogMissingTargets() const {
    if (_targetExchangers.empty()) {
        LogNoTargets(false, _config.TargetExchangerIdsDecoded);
    }
}

Engine::Routine ResourceExchangeNPC::NPCLoop() {
    while (true) {
        switch (_currentState) {
        case NPCState::WaitingIdleTime: {
            co_await Engine::WaitForSeconds(DrawIdleTime());
            // Paused is looked at only here, after the idle time. A pause set during a walk, a
            // queue or a purchase takes effect when the next round is due.
            if (_paused) {
                co_await Engine::WaitWhile([this] { return _paused; });
            }
            _currentState = NPCState::ChooseTargetExchange;
            co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
            break;
        }
        case NPCState::ChooseTargetExchange: {
            // Any of the targets, built or not: an unbuilt one is waited for.
            const int          pick = Engine::Random::Range(0, static_cast<int>(_targetExchangers.size()));
            ResourceExchanger* exchanger = _targetExchangers[static_cast<size_t>(pick)].Get();
            // The state stays ChooseTargetExchange, so the next frame draws again and may land on
            // a different exchanger.
            if (exchanger == nullptr || DeviceConfig::EntityLevel(exchanger->PavroEntity()) <= 0) {
                co_await Engine::WaitForNextFrame{};
                break;
            }
            _currenResourceExchangerTarget.Reset(exchanger);
            // Without a place in the line the state is unchanged as well: after the wait a new
            // target is drawn and replaces this one.
            if (!RequestLinePlace(*exchanger, "exchanger")) {
                co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
                break;
            }
            co_await Engine::WaitForNextFrame{};
            _currentState = NPCState::Travelling;
            _nextState = NPCState::WaitingInLine;
            break;
        }
        case NPCState::Travelling: {
            co_await Engine::WaitUntil([this] { return Arrived(); });
            if (_nextState == NPCState::WaitingInLine) {
                ResourceExchanger* const exchanger = _currenResourceExchangerTarget.Get();
                if (exchanger == nullptr || !JoinLineOnArrival(*exchanger)) {
                    // The state is still Travelling, so the same case runs again for the walk
                    // home; with _nextState at WaitingIdleTime that arrival skips the line and
                    // ends in idling.
                    GoHome();
                    _nextState = NPCState::WaitingIdleTime;
                    co_await Engine::WaitForNextFrame{};
                    break;
                }
            } else if (const Engine::Transform* const look = _startingLookTransform.Get()) {
                // The character's own transform: no direction, so it keeps its heading.
                FacePoint(look->position());
            }
            _currentState = _nextState;
            co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
            break;
        }
        case NPCState::WaitingInLine: {
            if (_currenResourceExchangerTarget.Get() == nullptr) {
                GoHome();
                _currentState = NPCState::Travelling;
                _nextState = NPCState::WaitingIdleTime;
                co_await Engine::WaitForNextFrame{};
                break;
            }
            // Polled until the turn comes. Each pass also repeats the check above, so an exchanger
            // lost meanwhile sends the buyer home.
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
            ResourceExchanger* const exchanger = _currenResourceExchangerTarget.Get();
            if (exchanger == nullptr) {
                GoHome();
                _currentState = NPCState::Travelling;
                _nextState = NPCState::WaitingIdleTime;
                co_await Engine::WaitForNextFrame{};
                break;
            }
            const ResourceAmounts requested = exchanger->RequestedResources();
            if (requested.IsEmpty()) {
                // Nothing to buy here now: give the place up and idle where it stands.
                exchanger->ReleaseLinePosition(this);
                _currentState = NPCState::WaitingIdleTime;
                co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
                break;
            }
            // Counts pick down while walking the entries, as they are reached by iteration only.
            // With three goods and a pick of 1, the first entry lowers it to 0 and the second is
            // taken.
            int         pick = Engine::Random::Range(0, static_cast<int>(requested.Count()));
            std::string resourceId;
            for (const auto& [id, room] : requested) {
                if (pick-- == 0) {
                    resourceId = id;
                    break;
                }
            }
            // Without a level record the amount is 0 and the exchange still runs its full course,
            // so the buyer gives up its turn in the usual way.
            const ExchangeNPCLevel* const mine = CurrentLevelConfig();
            const int32_t amount = mine != nullptr ? Engine::Random::Range(mine->ExchangeRequirment.Min,
                                                                           mine->ExchangeRequirment.Max)
                                                   : 0;
            LogExchange(true, resourceId, amount);
            const ResourceExchangerLevel* const level = exchanger->CurrentLevelConfig();
            TransactionWaiting.Invoke(resourceId, amount, level != nullptr ? level->ProcessTime : 0.0f);
            StartExchange(*exchanger, resourceId, amount, nullptr);
            // The local exchanger pointer is not used after this wait, during which the object
            // could disappear.
            co_await Engine::WaitUntil([this] { return _pendingTask.IsCompleted(); });
            EndExchange(resourceId, amount);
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

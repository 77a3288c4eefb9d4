/*
 * Moves resources between the world, the ledger and the sinks the player interacts with. Awake
 * looks up the interactor and the ledger; Initialize then subscribes the two interaction handlers
 * and starts the loop that polls for ground items. Items from the ground and from sources end in
 * the same step, which credits the ledger at once while they are still flying. Payments go the
 * other way, from the ledger's balance into a sink, at a rate that can climb while payments follow
 * each other closely. The flights are display only: no amount waits for a landing.
 */
#include "arcade_components/player/PlayerResourceController.h"

#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/resources/ItemFlight.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroHub.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <exception>
#include <span>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(PlayerResourceController);

// The quoted names tie the settings to their stored values, so they have to keep their exact
// spelling even when a member is renamed.
void PlayerResourceController::Reflect(Engine::Fields& fields) {
    fields.Field("_interactor", _interactor);
    fields.Field("_groundResourceLoopInterval", _groundResourceLoopInterval);
    fields.Field("_groundResourceCollectionRange", _groundResourceCollectionRange);
    fields.Field("_groundResourceeTravelDuration", _groundResourceeTravelDuration);
    fields.Field("_throwHeight", _throwHeight);
    fields.Field("_totalDuration", _totalDuration);
    fields.Field("_initialPaymentRate", _initialPaymentRate);
    fields.Field("_paymentRateMultiplier", _paymentRateMultiplier);
    fields.Field("_paymentRateLimit", _paymentRateLimit);
    fields.Field("_skipMultiplerForRounds", _skipMultiplerForRounds);
}

// An interactor that is already set wins over the one on the player's own object. The ledger may
// still be null afterwards, which Ledger() makes up for on first use.
void PlayerResourceController::Awake() {
    if (_interactor.Get() == nullptr) {
        _interactor.Reset(GetComponent<Interactor>());
    }
    _pavroSystem = Core::PavroManager::FindLedger();
    _currentPaymentRate = static_cast<float>(_initialPaymentRate);
}

// The interaction callbacks capture `this`, so they have to be removed before the controller is
// gone.
void PlayerResourceController::OnDestroy() {
    Leave();
    StopAllCoroutines();
    _groundLoop = {};
}

// Only stores the interactor. Subscriptions stay with the previous one until Initialize runs again
// and moves them.
void PlayerResourceController::set_Interactor(Interactor* interactor) {
    _interactor.Reset(interactor);
}

const std::shared_ptr<Core::PavroSystem>& PlayerResourceController::Ledger() {
    // The kit may register the ledger after the player was created.
    if (_pavroSystem == nullptr) {
        _pavroSystem = Core::PavroManager::FindLedger();
    }
    return _pavroSystem;
}

// Unsubscribes from the interactor that issued the tokens, which may differ from `_interactor`
// after set_Interactor. If that one has been destroyed, only the tokens are cleared. Calling it
// without a subscription does nothing.
void PlayerResourceController::Leave() {
    if (Interactor* const interactor = _subscribedInteractor.Get()) {
        interactor->UnSubscribeFromInteractions(
            _collectToken, Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE);
        interactor->UnSubscribeFromInteractions(_spendToken, Constants::INTERACTION_SPEND_RESOURCES);
    }
    _subscribedInteractor.Reset(nullptr);
    _collectToken = {};
    _spendToken = {};
}

void PlayerResourceController::Initialize() {
    Leave();  // a second call handles each interaction once, not twice
    if (Interactor* const interactor = _interactor.Get()) {
        _subscribedInteractor.Reset(interactor);
        _collectToken = interactor->SubscribeToInteractions(
            [this](InteractionArea* area) { ResourceCollectionHandler(area); },
            Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE);
        _spendToken = interactor->SubscribeToInteractions(
            [this](InteractionArea* area) { ResourcePaymentHandler(area); },
            Constants::INTERACTION_SPEND_RESOURCES);
    } else {
        Engine::Debug::LogErrorFormat(
            "PlayerResourceController on {0} has no Interactor: it collects from no source "
            "and pays no sink.",
            gameObject()->name());
    }
    // Without this a second call would leave two loops polling the same ground.
    if (_groundLoop.IsRunning()) {
        StopCoroutine(_groundLoop);
    }
    // Started with or without an Interactor, so ground items are picked up even when sources and
    // sinks are out of reach.
    _groundLoop = StartCoroutine(GroundResourceLoop());
}

// --- ground items ----------------------------------------------------------------------------------

Engine::Routine PlayerResourceController::GroundResourceLoop() {
    // Sized on the first run only; a restarted loop reuses the buffer. Its size caps how many
    // colliders one pass can see, and the rest wait for a later pass.
    if (_groundResourcesBuffer.size() != static_cast<size_t>(GroundResourcesBufferSize)) {
        _groundResourcesBuffer.assign(GroundResourcesBufferSize, nullptr);
    }
    while (true) {
        const int found = Engine::Physics::OverlapSphereNonAlloc(
            transform()->position(), _groundResourceCollectionRange,
            std::span<Engine::Collider*>(_groundResourcesBuffer), Constants::GROUND_RESOURCE_LAYER_MASK);
        _pickedUp.clear();
        for (int i = 0; i < found; ++i) {
            GroundResource* const item =
                _groundResourcesBuffer[static_cast<size_t>(i)]->GetComponent<GroundResource>();
            if (item != nullptr && item->IsCollectable) {
                item->IsCollectable =
                    false;  // claimed: a second collider of it, or another collector, skips it
                _pickedUp.push_back(item);
            }
        }
        if (!_pickedUp.empty()) {
            // A batch the ledger refuses (an item of a resource it does not know) is logged; the
            // pickups go on for the items that come later.
            try {
                AnimateAndCollectGroundResources(_pickedUp);
            } catch (const std::exception& error) {
                Engine::Debug::LogException(error);
            }
        }
        co_await Engine::WaitForSeconds(_groundResourceLoopInterval);
    }
}

// Fills one shared map to avoid building a new one per call. The returned reference holds its
// content only until the next call, so a caller must not keep it.
const ResourceAmounts& PlayerResourceController::OneResource(const std::string& resourceId, int64_t amount) {
    _singleResource.Clear();
    _singleResource[resourceId] = amount;
    return _singleResource;
}

// Works in three steps: claim and sum the items, start their flights, then credit the sums. Null
// entries are skipped throughout. Three items of one resource worth 1, 1 and 5 give a single grant
// of 7 but three flights.
void PlayerResourceController::AnimateAndCollectGroundResources(
    const std::vector<GroundResource*>& resources) {
    _collectedSums.Clear();
    for (GroundResource* const item : resources) {
        if (item == nullptr) {
            continue;
        }
        // Claimed: nobody credits it again, and it leaves the ground-item layer so that the items
        // still waiting get the pickup buffer's places while it flies.
        item->IsCollectable = false;
        item->gameObject()->set_layer(DefaultLayer);
        _collectedSums[item->ResourceId] += item->ResourceAmount;
    }
    // Read once for the batch, so the items fly to where the player stood at pickup and do not
    // follow.
    const glm::vec3 destination = transform()->position();
    int             index = 0;
    for (GroundResource* const item : resources) {
        if (item == nullptr) {
            continue;
        }
        item->OnCollectionBegin.Invoke();
        // The callback runs later, when the item may already be destroyed; the Ref then reads null
        // and the callback does nothing. The units are not lost, since crediting does not depend
        // on arrival.
        const Engine::Ref<GroundResource> flying(item);
        ItemFlight::Straight(item->transform(), destination, _groundResourceeTravelDuration,
                             static_cast<float>(index) * PickupStagger, [flying] {
                                 if (GroundResource* const arrived = flying.Get()) {
                                     arrived->OnCollectionEnd.Invoke();
                                     Engine::Destroy(arrived->gameObject());
                                 }
                             });
        // Counts flying items only, so a null entry leaves no gap in the stagger: the third item
        // shown starts after 2 * PickupStagger.
        ++index;
    }
    if (_collectedSums.Count() == 0) {
        return;
    }
    const std::shared_ptr<Core::PavroSystem>& ledger = Ledger();
    if (ledger == nullptr) {
        Engine::Debug::LogError("PlayerResourceController: no PavroSystem is registered with the kit; the "
                                "collected resources are not credited.");
        return;
    }
    // One grant per resource: the ledger refuses a whole grant that names a resource it does not
    // know, and the known ones of the same batch must not be lost with it.
    for (const auto& [resourceId, amount] : _collectedSums) {
        try {
            ledger->GrantResources(OneResource(resourceId, amount));
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
            continue;
        }
        // Reached only after the grant went through, so listeners hear of credited amounts and not
        // of refused ones.
        OnResourceCollected.Invoke(resourceId, amount);
    }
}

// --- sources ---------------------------------------------------------------------------------------------

void PlayerResourceController::ResourceCollectionHandler(InteractionArea* interactionArea) {
    // An area whose handler is not a source, or a null area, gives null here and is ignored.
    IResourceSource* const source =
        interactionArea != nullptr ? dynamic_cast<IResourceSource*>(interactionArea->InteractionHandler())
                                   : nullptr;
    if (source == nullptr) {
        return;
    }
    // The whole offer is requested back from the source below, so one interaction asks for
    // everything it has.
    const ResourceAmounts available = source->AvailableResources();
    const bool            offers =
        std::any_of(available.begin(), available.end(), [](const auto& entry) { return entry.second > 0; });
    if (!offers) {
        return;
    }
    // Gathers the items that still exist and counts their units now, before the flights that end
    // in destroying them.
    _takenItems.clear();
    int64_t units = 0;
    for (const Engine::Ref<GroundResource>& taken : source->TakeResources(available)) {
        if (GroundResource* const item = taken.Get()) {
            _takenItems.push_back(item);
            units += item->ResourceAmount;
        }
    }
    AnimateAndCollectGroundResources(_takenItems);
    // The signal passes a component, so a source that is not one raises nothing, nor does a take
    // of zero units.
    if (auto* const component = dynamic_cast<Engine::Component*>(source); component != nullptr && units > 0) {
        OnTakenFromSource.Invoke(*component, units);
    }
}

// --- sinks -------------------------------------------------------------------------------------------------

void PlayerResourceController::ResourcePaymentHandler(InteractionArea* interactionArea) {
    const float now = Engine::Time::time();
    // A long enough pause since the last payment ends the streak, and the rate falls back to its
    // start.
    if (now - _lastPaymentTime > StreakPauseSeconds) {
        _currentPaymentCounter = 0;
        _currentPaymentRate = static_cast<float>(_initialPaymentRate);
    }
    // With `_skipMultiplerForRounds` at 2, the first two payments of a streak go at the initial
    // rate and the multiplier first applies to the third.
    if (_currentPaymentCounter >= _skipMultiplerForRounds) {
        _currentPaymentRate =
            std::min(_currentPaymentRate * _paymentRateMultiplier, static_cast<float>(_paymentRateLimit));
    }
    IResourceSink* const sink = interactionArea != nullptr
                                    ? dynamic_cast<IResourceSink*>(interactionArea->InteractionHandler())
                                    : nullptr;
    if (sink == nullptr) {
        return;
    }
    const std::shared_ptr<Core::PavroSystem>& ledger = Ledger();
    if (ledger == nullptr) {
        return;
    }
    // The rate keeps its fraction between rounds and only the cap is cut to whole units: with a
    // rate of 5 and a multiplier of 1.5, the caps run 5, 7 (7.5), 11 (11.25).
    const int64_t cap = static_cast<int64_t>(_currentPaymentRate);
    _payments.Clear();
    for (const auto& [resourceId, requested] : sink->RequestedResources()) {
        // An id the ledger holds no balance for is paid nothing, as a zero balance.
        const int64_t balance = ledger->Resources().GetValueOrDefault(resourceId, 0);
        if (requested <= 0 || balance <= 0) {
            continue;
        }
        // The cap holds per resource, not for the round as a whole. A balance of 40, a cap of 7
        // and a request of 12 pay 7; a balance of 3 would pay 3.
        _payments[resourceId] = std::min({balance, cap, requested});
    }
    if (_payments.Count() == 0) {
        return;
    }
    const float count = static_cast<float>(_payments.Count());
    int         index = 0;
    for (const auto& [resourceId, amount] : _payments) {
        // Spreads the starts over the duration: with three resources and 0.6 seconds they begin at
        // 0, 0.2 and 0.4. Each throw itself lasts the full 0.6, so the last one lands at 1.0.
        PayResource(resourceId, amount, *sink, _totalDuration / count * static_cast<float>(index));
        // A sink that reports responsibility for consumption takes the units off the ledger
        // itself; deducting here as well would charge the player twice.
        if (!sink->ConsumptionResponsibility()) {
            ledger->ConsumeResources(OneResource(resourceId, amount));
        }
        ++index;
    }
    // Rounds that pay nothing return earlier, so they neither prolong the streak nor count towards
    // the skipped rounds.
    _lastPaymentTime = now;
    ++_currentPaymentCounter;
}

// Credits the sink first and shows the throw afterwards, so every early return below skips only
// the display. `delay` postpones the throw, not the credit.
void PlayerResourceController::PayResource(const std::string& resourceId, int64_t amount, IResourceSink& sink,
                                           float delay) {
    OnResourceFilled.Invoke(resourceId);
    sink.AddResources(OneResource(resourceId, amount));

    // The flying copy is only for show: a resource without a template in the registry is paid all the same.
    const std::shared_ptr<Core::PavroHub> hub = Core::PavroHub::Instance();
    const Core::ResourceData* const       data = hub != nullptr ? hub->Resources.Find(resourceId) : nullptr;
    Engine::Transform* const              target = sink.SinkTransform();
    if (data == nullptr || data->Template == nullptr || target == nullptr) {
        return;
    }
    Engine::GameObject* const copy =
        Engine::Instantiate(*data->Template, transform()->position(), Engine::Quaternion::identity);
    // Guards the landing callback against a copy that was destroyed on the way, for instance with
    // its scene.
    const Engine::Ref<Engine::GameObject> shown(copy);
    const glm::vec3                       start = copy->transform()->position();
    // Only the end point is lowered; the top of the arc is worked out from the sink's real
    // position.
    const glm::vec3 landing = target->position() - glm::vec3(0.0f, ItemFlight::LandingDrop, 0.0f);
    ItemFlight::Throw(copy->transform(), ItemFlight::ArcMiddle(start, target->position(), _throwHeight),
                      landing, _totalDuration, delay, [shown] {
                          if (shown.Get() != nullptr) {
                              Engine::Destroy(shown.Get());
                          }
                      });
}

}  // namespace TembuPavro::Arcade

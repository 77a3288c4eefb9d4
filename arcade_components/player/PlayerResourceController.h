#pragma once

#include "arcade_components/devices/ResourceAmounts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Collider;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

class GroundResource;
class IResourceSink;
class InteractionArea;
class Interactor;

// The player's hands. Standing in a source's area it takes everything the source offers; standing
// in a sink's area it pays from the ledger at a rate that grows while it keeps paying; and every
// quarter second it picks up the collectable ground items around it. What it collects goes into
// the ledger at once, then the items fly to the player.
//
// An item is claimed the moment the player takes it, whichever way it came: it is no longer
// collectable, so nobody credits it a second time while it flies, and it leaves the ground-item
// layer, so that a crowd of more items than one pickup takes is cleared pass by pass.
class PlayerResourceController : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerResourceController")

public:
    static constexpr int   GroundResourcesBufferSize = 24;  // items one pickup considers
    static constexpr float StreakPauseSeconds = 2.0f;       // a longer pause starts a new payment streak
    static constexpr float PickupStagger = 0.01f;           // seconds between the flights of one pickup
    static constexpr int   DefaultLayer = 0;  // where a claimed item flies, off the ground-item layer

    void Reflect(Engine::Fields& fields) override;
    // Takes the interactor from its own object when none is set, and looks up the ledger.
    void Awake() override;
    // Leaves the interactor and stops the pickups.
    void OnDestroy() override;

    // Handles the interactor's collections and payments, then starts the ground pickups.
    virtual void Initialize();
    // A source's area: takes everything the source behind it offers.
    void ResourceCollectionHandler(InteractionArea* interactionArea);
    // A sink's area: pays what the sink asks for, as far as the balances and the streak's cap allow.
    void ResourcePaymentHandler(InteractionArea* interactionArea);
    // One paid resource: the sink gets it at once; a copy of the resource flies to the sink after
    // `delay` for show.
    void PayResource(const std::string& resourceId, int64_t amount, IResourceSink& sink, float delay);
    // Credits the items' amounts to the ledger at once and flies the items to the player.
    void AnimateAndCollectGroundResources(const std::vector<GroundResource*>& resources);

    void set_Interactor(Interactor* interactor);
    void set_PavroSystem(std::shared_ptr<Core::PavroSystem> pavroSystem) {
        _pavroSystem = std::move(pavroSystem);
    }
    const std::shared_ptr<Core::PavroSystem>& PavroSystem() const { return _pavroSystem; }

    float CurrentPaymentRate() const { return _currentPaymentRate; }
    int   CurrentPaymentCounter() const { return _currentPaymentCounter; }
    float LastPaymentTime() const { return _lastPaymentTime; }
    bool  IsGroundLoopRunning() const { return _groundLoop.IsRunning(); }

    Engine::Signal<const std::string&, int64_t> OnResourceCollected;  // per resource id after a collection
    Engine::Signal<const std::string&>          OnResourceFilled;     // per resource paid into a sink
    // After a take at a source's area: the source's component and the units it handed over.
    Engine::Signal<Engine::Component&, int64_t> OnTakenFromSource;

protected:
    Engine::Routine GroundResourceLoop();

private:
    // The one-entry table of `amount` of `resourceId`, reused: valid until the next call.
    const ResourceAmounts&                    OneResource(const std::string& resourceId, int64_t amount);
    const std::shared_ptr<Core::PavroSystem>& Ledger();
    void                                      Leave();

    // Scene settings.
    Engine::Ref<Interactor> _interactor;
    float                   _groundResourceLoopInterval = 0.25f;  // seconds between pickups
    float                   _groundResourceCollectionRange = 1;   // pickup radius
    float                   _groundResourceeTravelDuration = 1;   // seconds an item flies to the player
    float                   _throwHeight = 2;                     // arc height of a paid item
    float                   _totalDuration = 0.5f;                // seconds a paid item flies
    int32_t                 _initialPaymentRate = 2;              // cap per resource as a streak starts
    float                   _paymentRateMultiplier = 1.1f;        // growth of the cap per payment
    int32_t                 _paymentRateLimit = 16;               // largest cap
    int32_t                 _skipMultiplerForRounds = 2;          // payments at the first cap

    // Run-time state. The lists and tables are reused from one pickup or payment to the next.
    std::vector<Engine::Collider*>     _groundResourcesBuffer;
    std::shared_ptr<Core::PavroSystem> _pavroSystem;
    float                              _lastPaymentTime = 0;  // game-clock seconds
    float                              _currentPaymentRate = 2;
    int                                _currentPaymentCounter = 0;
    Engine::Coroutine                  _groundLoop;
    std::vector<GroundResource*>       _pickedUp;        // of one pickup, used within the call
    ResourceAmounts                    _collectedSums;   // of one collection
    ResourceAmounts                    _singleResource;  // one resource, handed to the ledger or a sink
    ResourceAmounts                    _payments;        // of one payment
    std::vector<GroundResource*>       _takenItems;      // of one collection from a source

    Engine::Ref<Interactor> _subscribedInteractor;
    Engine::SignalToken     _collectToken{};
    Engine::SignalToken     _spendToken{};
};

}  // namespace TembuPavro::Arcade

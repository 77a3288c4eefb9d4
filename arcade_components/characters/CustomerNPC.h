#pragma once

#include "arcade_components/characters/ExchangeNPCBase.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroSystem;
struct PavroEntityData;
enum class EntityChangeType : int32_t;
}  // namespace TembuPavro::Core

namespace TembuPavro::Utils {
class Grid3D;
}  // namespace TembuPavro::Utils

namespace TembuPavro::Arcade {

class ResourceExchangerCheckoutCounter;
class ResourceStand;

// A shopper of the production floor, for ever: idles, walks to a standing point of a built stand,
// takes a few items and carries them visibly in its stacking grid, queues at a built checkout
// counter, pays there (the stack empties when the counter starts serving) and walks home.
//
// A customer spawned by a character generator follows its generator (the "parent_id" property of
// its entity): while the generator's timed upgrade runs or waits to be claimed, the customer that
// comes to choose its next stand waits before claiming a standing point; customers walking or
// queuing finish their cycle.
//
// The draw of items never exceeds what the stacking grid can show; a destroyed customer leaves its
// standing point (its line place is dropped by the device).
class CustomerNPC final : public ExchangeNPCBase, public Engine::Registered<CustomerNPC> {
    ENGINE_COMPONENT("CustomerNPC")

public:
    enum class NPCState : int32_t {
        ChooseTargetStand = 0,
        TakingResource = 1,
        ChooseTargetExchange = 2,
        Travelling = 3,
        WaitingInLine = 4,
        WaitingIdleTime = 5,
        ExchangingResources = 6,
    };

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    // Stops listening to the parent's changes.
    void Cleanup() override;

    // Shows `amount` items of the current stand's resource in the stacking grid, replacing what it
    // showed.
    void SetCurrentResourceAmount(int32_t amount);
    // Claims and returns the stand's first free standing point, or nullptr.
    static Engine::Transform* GetResourceStandStandingPoint(ResourceStand& stand);

    NPCState                          CurrentState() const { return _currentState; }
    NPCState                          NextState() const { return _nextState; }
    bool                              Paused() const { return _paused; }
    int32_t                           CurrentResourceAmount() const { return _currentResourceAmount; }
    const std::string&                ParentEntityId() const { return _parentEntityId; }
    ResourceStand*                    CurrentStandTarget() const;
    ResourceExchangerCheckoutCounter* CurrentExchangerTarget() const;
    Engine::Transform*                ResourceStandingPoint() const;
    Utils::Grid3D*                    StackingGrid() const { return _stackingGrid.Get(); }
    const std::vector<Engine::Ref<ResourceExchangerCheckoutCounter>>& TargetExchangers() const {
        return _targetExchangers;
    }
    const std::vector<Engine::Ref<ResourceStand>>& TargetResourceStands() const {
        return _targetResourceStands;
    }

protected:
    bool                   FindTargets() override;
    void                   LogMissingTargets() const override;
    void                   AfterTargetsFound() override;
    Engine::Routine        NPCLoop() override;
    ResourceExchangerBase* CurrentExchanger() const override;

private:
    // A built stand or counter of the targets at random, equal chances; nullptr when none is built.
    ResourceStand*                    ChooseStand() const;
    ResourceExchangerCheckoutCounter* ChooseCounter() const;
    // From Min to Max of the level, both included, at most what the stacking grid can show.
    int32_t DrawItemCount();
    void    ReleaseStandingPoint();
    void    OnParentChanged(Core::EntityChangeType flags);

    std::vector<Engine::Ref<ResourceExchangerCheckoutCounter>> _targetExchangers;
    std::vector<Engine::Ref<ResourceStand>>                    _targetResourceStands;
    Engine::Ref<ResourceExchangerCheckoutCounter>              _currenResourceExchangerTarget;
    Engine::Ref<ResourceStand>                                 _currentStandTarget;
    Engine::Ref<Engine::Transform>                             _resourceStandingPoint;
    NPCState                                                   _currentState = NPCState::WaitingIdleTime;
    NPCState                                                   _nextState = NPCState::WaitingIdleTime;
    int32_t                                                    _currentResourceAmount = 0;
    std::string                _carriedResourceId;  // the resource of the stand the carried items came from
    bool                       _paused = false;
    Engine::Ref<Utils::Grid3D> _stackingGrid;
    std::string                _parentEntityId;
    std::weak_ptr<Core::PavroSystem> _parentLedger;  // where the parent subscription is
    Engine::SignalToken              _parentSubscription;
    bool                             _gridCapWarned = false;
};

}  // namespace TembuPavro::Arcade

#pragma once

#include "foundation/utils/stack/ICollisionHandler.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

#include <any>
#include <memory>

namespace Engine {
class Collider;
}  // namespace Engine

namespace QuorVella::Scripts::StackSystem {

// The base of a carry stack's trigger handler. When another collider enters its trigger it asks
// CollectQueryChecker, and raises OnCollect with the object the query found when it answers true;
// when one leaves, it asks DropQueryChecker and raises OnDrop the same way. A concrete handler
// supplies the two queries and keeps the two range flags up to date (it may override the trigger
// handlers too, to note which collider came or went before calling these).
class CollisionHandler : public Engine::Behaviour, public ICollisionHandler {
public:
    Engine::SignalToken SubscribeOnCollect(ObjectAction action) override;
    Engine::SignalToken SubscribeOnCollect(ObjectAction action, std::weak_ptr<const void> owner) override;
    bool                UnsubscribeOnCollect(Engine::SignalToken token) override;
    Engine::SignalToken SubscribeOnDrop(ObjectAction action) override;
    Engine::SignalToken SubscribeOnDrop(ObjectAction action, std::weak_ptr<const void> owner) override;
    bool                UnsubscribeOnDrop(Engine::SignalToken token) override;

    bool IsPlayerInCollectRange() const override { return _isPlayerInCollectRange; }
    void set_IsPlayerInCollectRange(bool value) override { _isPlayerInCollectRange = value; }
    bool IsPlayerInDropRange() const override { return _isPlayerInDropRange; }
    void set_IsPlayerInDropRange(bool value) override { _isPlayerInDropRange = value; }

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    // True when there is something to collect; `obj` receives it (the source, as IItemGiveAble*).
    virtual bool CollectQueryChecker(std::any& obj) = 0;
    // True when there is somewhere to drop; `obj` receives it (the sink, as IItemTakeAble*).
    virtual bool DropQueryChecker(std::any& obj) = 0;

    Engine::Signal<const std::any&> OnDrop;
    Engine::Signal<const std::any&> OnCollect;

protected:
    CollisionHandler() = default;

private:
    bool _isPlayerInCollectRange = false;
    bool _isPlayerInDropRange = false;
};

}  // namespace QuorVella::Scripts::StackSystem

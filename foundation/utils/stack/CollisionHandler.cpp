/*
 * Turns trigger callbacks into collect and drop signals. Entering and leaving each pass an empty
 * std::any to their own query and raise their own signal only when it answers true. The subscribe
 * and unsubscribe methods forward to the same two signals, so a token goes back to the signal that
 * issued it.
 */
#include "foundation/utils/stack/CollisionHandler.h"

#include "platform/engine/physics/Collider.h"

#include <utility>

namespace QuorVella::Scripts::StackSystem {

Engine::SignalToken CollisionHandler::SubscribeOnCollect(ObjectAction action) {
    return OnCollect.Subscribe(std::move(action));
}

Engine::SignalToken CollisionHandler::SubscribeOnCollect(ObjectAction              action,
                                                         std::weak_ptr<const void> owner) {
    return OnCollect.Subscribe(std::move(action), std::move(owner));
}

bool CollisionHandler::UnsubscribeOnCollect(Engine::SignalToken token) {
    return OnCollect.Unsubscribe(token);
}

Engine::SignalToken CollisionHandler::SubscribeOnDrop(ObjectAction action) {
    return OnDrop.Subscribe(std::move(action));
}

Engine::SignalToken CollisionHandler::SubscribeOnDrop(ObjectAction action, std::weak_ptr<const void> owner) {
    return OnDrop.Subscribe(std::move(action), std::move(owner));
}

bool CollisionHandler::UnsubscribeOnDrop(Engine::SignalToken token) {
    return OnDrop.Unsubscribe(token);
}

void CollisionHandler::OnTriggerEnter(Engine::Collider* /*other*/) {
    std::any obj;
    if (CollectQueryChecker(obj)) {
        OnCollect.Invoke(obj);
    }
}

void CollisionHandler::OnTriggerExit(Engine::Collider* /*other*/) {
    std::any obj;
    // A true answer raises the signal even if `obj` was left empty; PlayerStackExample::Drop
    // throws for that, while its Collect ignores it.
    if (DropQueryChecker(obj)) {
        OnDrop.Invoke(obj);
    }
}

}  // namespace QuorVella::Scripts::StackSystem

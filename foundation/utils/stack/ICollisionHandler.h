#pragma once

#include "platform/engine/Signal.h"

#include <any>
#include <functional>
#include <memory>

namespace QuorVella::Scripts::StackSystem {

// The callbacks a collision handler raises, with the source or sink its query found.
using ObjectAction = std::function<void(const std::any&)>;

// Tells a carry stack when there is something to collect or somewhere to drop, and whether the
// player is in collect or drop range.
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;

    // Callbacks run in subscription order. With an owner, a callback is skipped and dropped once
    // the owner has expired.
    virtual Engine::SignalToken SubscribeOnCollect(ObjectAction action) = 0;
    virtual Engine::SignalToken SubscribeOnCollect(ObjectAction action, std::weak_ptr<const void> owner) = 0;
    virtual bool                UnsubscribeOnCollect(Engine::SignalToken token) = 0;
    virtual Engine::SignalToken SubscribeOnDrop(ObjectAction action) = 0;
    virtual Engine::SignalToken SubscribeOnDrop(ObjectAction action, std::weak_ptr<const void> owner) = 0;
    virtual bool                UnsubscribeOnDrop(Engine::SignalToken token) = 0;

    virtual bool IsPlayerInCollectRange() const = 0;
    virtual void set_IsPlayerInCollectRange(bool value) = 0;
    virtual bool IsPlayerInDropRange() const = 0;
    virtual void set_IsPlayerInDropRange(bool value) = 0;
};

}  // namespace QuorVella::Scripts::StackSystem

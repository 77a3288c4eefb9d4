#pragma once

#include "foundation/utils/stack/CollisionHandler.h"
#include "foundation/utils/stack/ICollectable.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace QuorVella::Scripts::StackSystem {

// The base of a stack of items a player carries, bottom first. When created it puts its collision
// handler on its own object and collects what the handler's OnCollect offers and drops into what
// its OnDrop offers. A concrete handler type is added; when the stack names the abstract handler
// base itself, the concrete handler must already be on the object (from the scene) and is used.
//
// Items are held by weak handle: an item destroyed while carried leaves the stack.
template <class T>
requires std::derived_from<T, CollisionHandler>
class PlayerStackBase : public Engine::Behaviour {
public:
    void Reflect(Engine::Fields& fields) override {
        Engine::Behaviour::Reflect(fields);
        fields.Field("parentObj", parentObj);
        fields.Field("_maxStack", _maxStack);
    }

    // The creation step: finds or adds the handler and subscribes Collect and Drop to it.
    void Awake() override {
        T* handler = nullptr;
        if constexpr (std::is_abstract_v<T>) {
            handler = GetComponent<T>();
            if (handler == nullptr) {
                throw Engine::InvalidOperationException(
                    "The carry stack on " + gameObject()->name() +
                    " needs a concrete collision handler (with its two query checkers) on the same object.");
            }
        } else {
            handler = gameObject()->template AddComponent<T>();
        }
        _collisionHandler.Reset(handler);
        handler->SubscribeOnCollect([this](const std::any& giveAble) { Collect(giveAble); }, LifetimeToken());
        handler->SubscribeOnDrop([this](const std::any& takeAble) { Drop(takeAble); }, LifetimeToken());
    }

    virtual void SetMaxStackCount(int32_t count) { _maxStack = count; }

    // Collects from a source (`IItemGiveAble*`) / drops into a sink (`IItemTakeAble*`).
    virtual void Collect(const std::any& giveAble) = 0;
    virtual void Drop(const std::any& takeAble) = 0;

    bool CanCollect() const { return static_cast<int32_t>(LiveCount()) < _maxStack; }
    bool HasObject() const { return LiveCount() > 0; }
    // The height the top item adds to the stack; 0 for an empty stack.
    float DistanceBetweenObjects() const {
        const std::vector<ICollectable*> items = CollectedObjects();
        return items.empty() ? 0.0f : items.back()->DistanceValue();
    }

    // The carried items, bottom first (destroyed ones left out).
    std::vector<ICollectable*> CollectedObjects() const {
        std::vector<ICollectable*> items;
        for (const Engine::Ref<ICollectable>& item : _collectedObjects) {
            if (ICollectable* const live = item.Get()) {
                items.push_back(live);
            }
        }
        return items;
    }
    int32_t MaxStack() const { return _maxStack; }
    // True while a drop step runs (from the item leaving until the pause after it ends).
    bool IsDropping() const { return _isDropping; }
    T*   collisionHandler() const { return _collisionHandler.Get(); }

    Engine::Ref<Engine::Transform> parentObj;  // where carried items sit, set in the scene

    // Raised with the item around each collect and drop.
    Engine::Signal<ICollectable*> OnCollectBegin;
    Engine::Signal<ICollectable*> OnCollectEnd;
    Engine::Signal<ICollectable*> OnDropBegin;
    Engine::Signal<ICollectable*> OnDropEnd;

protected:
    PlayerStackBase() = default;

    virtual void CollectBeginEvent(ICollectable* item) { OnCollectBegin.Invoke(item); }
    virtual void CollectEndEvent(ICollectable* item) { OnCollectEnd.Invoke(item); }
    virtual void DropBeginEvent(ICollectable* item) { OnDropBegin.Invoke(item); }
    virtual void DropEndEvent(ICollectable* item) { OnDropEnd.Invoke(item); }

    // Forgets items destroyed while carried.
    void PruneDestroyed() {
        std::erase_if(_collectedObjects,
                      [](const Engine::Ref<ICollectable>& item) { return item == nullptr; });
    }
    void RemoveItem(const ICollectable* item) {
        const auto found =
            std::find_if(_collectedObjects.begin(), _collectedObjects.end(),
                         [item](const Engine::Ref<ICollectable>& each) { return each.Get() == item; });
        if (found != _collectedObjects.end()) {
            _collectedObjects.erase(found);
        }
    }

    int32_t                                _maxStack = 0;
    bool                                   _isDropping = false;
    std::vector<Engine::Ref<ICollectable>> _collectedObjects;  // bottom first
    Engine::Ref<T>                         _collisionHandler;

private:
    size_t LiveCount() const {
        return static_cast<size_t>(
            std::count_if(_collectedObjects.begin(), _collectedObjects.end(),
                          [](const Engine::Ref<ICollectable>& item) { return item != nullptr; }));
    }
};

}  // namespace QuorVella::Scripts::StackSystem

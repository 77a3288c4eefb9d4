#pragma once

#include "centre/tokens/ICollectableItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace Quorvella::Interfaces {

// Something that takes collectables of type T (a component) into itself.
template <class T>
class ICollector {
public:
    virtual ~ICollector() = default;

    virtual void Collect(T* collectable) = 0;
    virtual void TryToCollect(T* collectable) = 0;
    virtual void SetCollectorRadius(float radius) = 0;

    // A collider that met the collector's pick-up volume: when it carries a T that is a collectable
    // not yet taken, the collector takes it and the answer is true.
    static bool TriggerEnter(Engine::Collider* other, ICollector<T>& collector) {
        if (other == nullptr) {
            return false;
        }
        T* const                      item = other->gameObject()->template GetComponent<T>();
        const ICollectableItem* const collectable = item;
        if (collectable == nullptr || collectable->IsCollected()) {
            return false;
        }
        collector.Collect(item);
        return true;
    }
};

}  // namespace Quorvella::Interfaces

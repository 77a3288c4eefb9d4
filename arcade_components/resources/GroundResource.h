#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <string>

namespace TembuPavro::Arcade {

// A resource item in the world: which ledger resource and how much it stands for, whether it may be
// picked up now, and the moments it lands and is collected. Ground items live on the ground-item
// physics layer, where collectors look for them.
class GroundResource : public Engine::Behaviour {
    ENGINE_COMPONENT("GroundResource")

public:
    void Reflect(Engine::Fields& fields) override;
    // Stores the four values and moves the item's object to the ground-item layer.
    virtual void Configure(std::string resourceId, int64_t resourceAmount, bool isCollectable,
                           int32_t collectionPriority);
    // The first frame: the scale factor applies to the item's local scale.
    void Start() override;
    // Stops the value animations still moving the item.
    void OnDestroy() override;

    std::string ResourceId;
    int64_t     ResourceAmount = 0;
    bool        IsCollectable = false;  // a collector clears it the moment it claims the item
    int32_t     CollectionPriority = 0;

    Engine::Signal<> OnDropped;          // whoever dropped the item, once it has landed
    Engine::Signal<> OnCollectionBegin;  // the collector, as the item starts moving to it
    Engine::Signal<> OnCollectionEnd;    // the collector, on arrival, just before destroying it

protected:
    float _scaleFactor = 1;
};

}  // namespace TembuPavro::Arcade

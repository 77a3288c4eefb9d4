/*
 * Holds an item's ledger data and ties its object to the ground-item layer, its starting scale and
 * the end of its tweens.
 */
#include "arcade_components/resources/GroundResource.h"

#include "ledger/core/Constants.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(GroundResource);

void GroundResource::Reflect(Engine::Fields& fields) {
    fields.Field("ResourceId", ResourceId);
    fields.Field("ResourceAmount", ResourceAmount);
    fields.Field("IsCollectable", IsCollectable);
    fields.Field("CollectionPriority", CollectionPriority);
    fields.Field("_scaleFactor", _scaleFactor);
}

void GroundResource::Configure(std::string resourceId, int64_t resourceAmount, bool isCollectable,
                               int32_t collectionPriority) {
    ResourceId = std::move(resourceId);
    ResourceAmount = resourceAmount;
    IsCollectable = isCollectable;
    CollectionPriority = collectionPriority;
    // Pickups look on this layer, so configuring an item that was moved off it makes it findable
    // again.
    gameObject()->set_layer(Constants::GROUND_RESOURCE_LAYER);
}

void GroundResource::Start() {
    Engine::Transform* const own = transform();
    // Multiplies the scale the object already has: a local scale of 2 with a factor of 0.5 becomes
    // 1. Running it again would shrink the item further.
    own->set_localScale(own->localScale() * _scaleFactor);
}

void GroundResource::OnDestroy() {
    // Tweens that target this transform, such as an item's flight, must not go on writing to it
    // once it is destroyed.
    Tweening::DOKill(transform());
}

}  // namespace TembuPavro::Arcade

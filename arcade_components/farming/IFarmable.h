#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

class GroundResource;

// Something in the world that farmers (the player, workers) wear away with their equipment.
class IFarmable {
public:
    virtual ~IFarmable() = default;

    virtual Engine::Transform* FarmableTransform() = 0;
    virtual std::string        ResourceId() const = 0;
    // What can be farmed now.
    virtual int64_t ResourceAmount() const = 0;
    // The equipment types that can farm it.
    virtual const std::vector<std::string>& EquipmentTypes() const = 0;
    // The equipment skill level it takes to farm it.
    virtual int32_t RequiredSkillLevel() const = 0;
    // One farm action of `amount` units: the items it drops, or an empty list when it drops none.
    virtual std::vector<Engine::Ref<GroundResource>> Farm(float amount, Engine::Transform* farmer) = 0;
    // A swing that farms nothing: only the hit reaction.
    virtual void DryRunFarm(float amount, Engine::Transform* farmer) = 0;
    // Raised once per farm action; listeners add and remove their own handlers.
    virtual Engine::Signal<>& OnFarmed() = 0;
    // Raised when a farm action empties it; one settable slot.
    virtual std::function<void()>& OnZeroResourcesLeft() = 0;
};

}  // namespace TembuPavro::Arcade

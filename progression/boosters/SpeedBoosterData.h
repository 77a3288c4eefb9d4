#pragma once

#include "platform/engine/Ref.h"

#include <memory>
#include <string>

namespace Engine {
class Animator;
class Fields;
class GameObject;
class RuntimeAnimatorController;
class Sprite;
}  // namespace Engine

namespace Quorvella::VehicleSystem {

// One vehicle of the hoverboard booster (scene data on the booster): its model and trail under
// the booster, the animators the player rides it with, and the map it belongs to by display name.
struct SpeedBoosterData {
    std::string                                        BoosterId;  // the vehicle's name: header and placement
    std::shared_ptr<Engine::Sprite>                    PopupIcon;
    Engine::Ref<Engine::GameObject>                    VehicleObject;  // shown while this vehicle is chosen
    Engine::Ref<Engine::Animator>                      Animator;       // the vehicle's own animator
    std::shared_ptr<Engine::RuntimeAnimatorController> PlayerAnimatorController;  // the rider's
    Engine::Ref<Engine::GameObject>                    Trail;      // shown while ridden; none for no trail
    std::string                                        TargetMap;  // the map's display name ("City Center")

    void Reflect(Engine::Fields& fields);
};

}  // namespace Quorvella::VehicleSystem

#pragma once

#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Ref.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella {

// A reward flying from a point of the centre into the HUD counter it feeds: `count` icons of the
// pool, scaled from `startScale` to `endScale`, a light haptic at each launch and a rigid one at
// each arrival. `hudTarget` names the registry's counter (e.g. &General::GameAssets::CellResourceTransform);
// a scene without it logs a warning and flies nothing.
void FlyIconsToHud(const glm::vec3& from, Engine::Ref<Engine::Transform> General::GameAssets::*hudTarget,
                   Quorvella::Systems::Pool::PoolType pool, int32_t count, float startScale, float endScale);

}  // namespace QuorVella

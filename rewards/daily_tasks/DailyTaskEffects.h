#pragma once

#include "foundation/services/HapticType.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace QuorVella {
class UIFlyAnimation;
}  // namespace QuorVella

// What the task rows and the popup play alike when something is claimed.
namespace Quorvella::DailyTaskSystem::Effects {

// On the loaded map's haptic system; nothing outside a map.
void PlayHaptic(QuorVella::Systems::Haptic::HapticType type);

// Nothing when the object is gone.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active);

// The tick shows from nothing, overshoots to 1.5 and settles at 1.
void PopInTick(Engine::GameObject* tick);

// `amount` icons of `icons` fly from `from` to `to`, made on first use in `fly`. The task ends
// after the last launch, as the fly animation's does.
Engine::Task<void> FlyRewardIcons(std::unique_ptr<QuorVella::UIFlyAnimation>& fly, const glm::vec3& from,
                                  const glm::vec3& to, Quorvella::Systems::Pool::PoolType icons,
                                  int64_t amount);

}  // namespace Quorvella::DailyTaskSystem::Effects

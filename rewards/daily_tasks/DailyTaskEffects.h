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

namespace MetaKit {
class EconomySystem;
}  // namespace MetaKit

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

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

// After a claim the kit's balances, then the ledger's, are fetched again and the HUD's counters
// redrawn; a system that is missing is skipped.
Engine::Task<void> RefreshWallet(std::shared_ptr<MetaKit::EconomySystem>        economy,
                                 std::shared_ptr<TembuPavro::Core::PavroSystem> ledger);

}  // namespace Quorvella::DailyTaskSystem::Effects

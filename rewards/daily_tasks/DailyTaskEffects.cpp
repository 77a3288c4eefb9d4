/*
 * Holds the feedback shared by daily task claims: haptics, the tick's pop, the flying reward icons
 * and the wallet refresh. The functions keep no state of their own; the caller owns the fly
 * animation and passes in the systems to refresh. The two that return a task leave it to the
 * caller to await it.
 */
#include "rewards/daily_tasks/DailyTaskEffects.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Quorvella::DailyTaskSystem::Effects {

using QuorVella::Systems::Haptic::HapticType;

void PlayHaptic(HapticType type) {
    const General::GameManager* const host = General::GameManager::Instance();
    if (auto* const haptics =
            host != nullptr ? host->GetSystem<QuorVella::Systems::Haptic::HapticSystem>() : nullptr) {
        haptics->Play(type);
    }
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* const live = object.Get()) {
        live->SetActive(active);
    }
}

void PopInTick(Engine::GameObject* tick) {
    // The scale is zeroed before the tick becomes active, so it does not flash at its old size.
    tick->transform()->set_localScale(glm::vec3(0.0f));
    tick->SetActive(true);
    // The second step starts 0.3 s later, when the tick may be gone, hence a Ref in place of the
    // raw pointer.
    const Engine::Ref<Engine::GameObject> tickRef(tick);
    Tweening::DOScale(tick->transform(), 1.5f, 0.3f).SetEase(Tweening::Ease::OutBack).OnComplete([tickRef] {
        if (Engine::GameObject* const live = tickRef.Get()) {
            Tweening::DOScale(live->transform(), 1.0f, 0.2f);
        }
    });
}

Engine::Task<void> FlyRewardIcons(std::unique_ptr<QuorVella::UIFlyAnimation>& fly, const glm::vec3& from,
                                  const glm::vec3& to, Quorvella::Systems::Pool::PoolType icons,
                                  int64_t amount) {
    if (fly == nullptr) {
        fly = std::make_unique<QuorVella::UIFlyAnimation>();
    }
    // The icon count is 32-bit: an amount of 3,000,000,000 is cut to 2,147,483,647 instead of
    // wrapping round.
    const auto count = static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
    QuorVella::FlyAnimationUIData data =
        QuorVella::FlyAnimationUIData(from, to, icons, count, 1.5f, 2.0f, 1.2f)
            .SetHaptics(HapticType::Light, HapticType::Rigid);
    return fly->DisperseFromUICordinateWithScaleAsync(std::move(data));
}

// Both systems come in by value so that the coroutine keeps them alive across its waits. An
// exception from one refresh skips the steps after it, the counters' redraw included.
Engine::Task<void> RefreshWallet(std::shared_ptr<MetaKit::EconomySystem>        economy,
                                 std::shared_ptr<TembuPavro::Core::PavroSystem> ledger) {
    if (economy) {
        co_await economy->RefreshAsync();
    }
    if (ledger) {
        co_await ledger->RefreshAsync();
    }
    if (QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance()) {
        wallet->UpdateAllResourcesText();
    }
}

}  // namespace Quorvella::DailyTaskSystem::Effects

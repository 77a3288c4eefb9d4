/*
 * Fills a milestone's bubble with reward rows and runs its opening and closing. CreateItems copies
 * the row template for each reward and hands the rows it keeps to the PeriodicDailyReward marker.
 * Open and Close share one tween, an open flag and a counter: each stops the tween in progress
 * before starting its own, and each moves the counter on, so that a pending CloseLater can tell
 * whether its opening is still the current one.
 */
#include "rewards/daily_reward/PeriodicRewardInfo.h"

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "rewards/daily_reward/PeriodicDailyReward.h"
#include "rewards/daily_reward/PeriodicDailyRewardUI.h"
#include "rewards/daily_reward/PeriodicRewardInfoItem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(PeriodicRewardInfo);

using QuorVella::PeriodicDailyRewardItemData;
using QuorVella::PeriodicRewardType;

namespace {

constexpr float kOpenSeconds = 0.25f;
constexpr float kCloseSeconds = 0.2f;

// The whole-number text of the cash value: its 32-bit integer part.
std::string CashText(float cashReward) {
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max());
    return std::to_string(static_cast<int32_t>(std::clamp(std::trunc(cashReward), -kLimit, kLimit)));
}

}  // namespace

void PeriodicRewardInfo::Reflect(Engine::Fields& fields) {
    fields.Field("infoItemRef", infoItemRef);
}

void PeriodicRewardInfo::CreateItems(PeriodicDailyReward& mainReward, const PeriodicDailyRewardUI& rewardUI,
                                     const std::vector<PeriodicDailyRewardItemData>& rewards,
                                     float                                           cashReward) {
    const PeriodicRewardInfoItem* const rowTemplate = infoItemRef.Get();
    if (rowTemplate == nullptr) {
        throw Engine::MissingReferenceException("PeriodicRewardInfo needs its infoItemRef row template.");
    }
    // Copies go beside the template, under the same parent; a template without a parent puts them
    // straight under the bubble.
    Engine::Transform* const parent = rowTemplate->transform()->parent();
    for (const PeriodicDailyRewardItemData& reward : rewards) {
        PeriodicRewardInfoItem* const row =
            Engine::Instantiate(rowTemplate, parent != nullptr ? parent : transform(), false);
        if (reward.RewardType == PeriodicRewardType::Skin) {
            // The copy already exists when ownership is checked, so it has to be destroyed here;
            // otherwise an unfilled row would stay behind without the marker knowing it.
            if (PeriodicDailyReward::SkinOwned(reward.SkinId, "its bubble shows no row for it")) {
                Engine::Destroy(row->gameObject());
                continue;
            }
            row->UpdateUI(rewardUI.GetInfoSpriteByType(reward.RewardType), "");
        } else {
            // Cash shows the cashReward passed in, not the entry's own RewardAmount; the remaining
            // kinds show RewardAmount.
            row->UpdateUI(rewardUI.GetInfoSpriteByType(reward.RewardType),
                          reward.RewardType == PeriodicRewardType::Cash
                              ? CashText(cashReward)
                              : std::to_string(reward.RewardAmount));
        }
        row->gameObject()->SetActive(true);
        mainReward.AddInfoItem(row, reward);
    }
}

void PeriodicRewardInfo::Open(bool setClose) {
    // A shrink still in progress would go on pulling the scale to 0 and then hide the reopened
    // bubble, so it is stopped first.
    _activeTween.Kill();
    _isOpened = true;
    const uint64_t opening = ++_opening;
    transform()->set_localScale(glm::vec3(0.0f));
    gameObject()->SetActive(true);
    _activeTween = Tweening::DOScale(transform(), 1.0f, kOpenSeconds).SetEase(Tweening::Ease::OutBack);
    if (setClose) {
        QuorVella::Scripts::Core::UI::AbstractPopup::PlayPopupSound(OpenSound);
        CloseLater(opening).Forget();
    }
}

void PeriodicRewardInfo::Close() {
    // A second Close during the shrink leaves here, so the shrink runs on to its end and hides the
    // bubble.
    if (!_isOpened) {
        return;
    }
    _activeTween.Kill();
    _isOpened = false;
    ++_opening;
    // Hiding waits until the scale has reached 0. The callback holds a Ref because the bubble may
    // be destroyed while the tween runs.
    _activeTween = Tweening::DOScale(transform(), 0.0f, kCloseSeconds)
                       .SetEase(Tweening::Ease::InBack)
                       .OnComplete([bubble = Engine::Ref<PeriodicRewardInfo>(this)] {
                           if (PeriodicRewardInfo* const alive = bubble.Get()) {
                               alive->gameObject()->SetActive(false);
                           }
                       });
}

Engine::Task<void> PeriodicRewardInfo::CloseLater(uint64_t opening) {
    try {
        co_await Engine::Owned(this, Engine::Delay(AutoCloseMs, destroyCancellationToken()));
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // Say an opening moves the counter to 1, a close to 2 and a new opening to 3: the wait begun
    // at 1 now finds 3 and leaves the bubble open.
    if (_opening == opening) {
        Close();
    }
}

}  // namespace Quorvella::DailyReward

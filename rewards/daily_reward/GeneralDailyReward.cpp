/*
 * Runs the calendar tile that holds a single reward. Initalize picks that reward from the entry
 * and draws it, and the grant and the animation later use the same stored copy, so what is shown
 * is what is paid. The amount label follows the tile's state, visible when the gift unlocks and
 * hidden once it is received.
 */
#include "rewards/daily_reward/GeneralDailyReward.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/TextLabel.h"
#include "rewards/daily_reward/DailyRewardItem.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(GeneralDailyReward);

void GeneralDailyReward::Reflect(Engine::Fields& fields) {
    DailyReward::Reflect(fields);
    fields.Field("dailyRewardItem", dailyRewardItem);
    fields.Field("amountText", amountText);
}

void GeneralDailyReward::Initalize(DailyRewardUI* mainUI, const QuorVella::DailyRewardDatas& giftData,
                                   DailyRewardSystem* system) {
    DailyReward::Initalize(mainUI, giftData, system);
    // Only an empty entry is refused. An entry with three items is accepted, and its first item
    // alone is shown and granted.
    if (giftData.DailyRewardItems.empty()) {
        throw Engine::ContentException(
            "DailyRewardConfig has a calendar entry without items for an ordinary day: give it one reward.");
    }
    activeItem = giftData.DailyRewardItems.front();
    if (DailyRewardItem* const row = dailyRewardItem.Get()) {
        row->UpdateVirtuality(activeItem, *mainUI, static_cast<float>(system->CashRewardAmount()));
    }
}

void GeneralDailyReward::UnlockTheGift() {
    if (Engine::TextLabel* const text = amountText.Get()) {
        text->gameObject()->SetActive(true);
    }
    DailyReward::UnlockTheGift();
}

void GeneralDailyReward::MakeGiftReceived() {
    DailyReward::MakeGiftReceived();
    // The received look is applied on top of the base tile's. Both references are optional, so a
    // tile without a canvas group or an amount label is still marked as received.
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_alpha(ReceivedAlpha);
    }
    if (Engine::TextLabel* const text = amountText.Get()) {
        text->gameObject()->SetActive(false);
    }
}

void GeneralDailyReward::GrantRewards(float multiplier) {
    // The final day passes false for this last argument; here player coins do bring up a hidden
    // counter. ClaimAnimationAsync passes the same value, so the grant and its animation agree.
    GrantItem(activeItem, multiplier, true);
}

Engine::Task<void> GeneralDailyReward::ClaimAnimationAsync(float multiplier) {
    // The reward's own animation finishes before the base tile's closing one starts.
    co_await Engine::Owned(this, ItemAnimationAsync(activeItem, multiplier, dailyRewardItem.Get(), true));
    co_await Engine::Owned(this, DailyReward::ClaimAnimationAsync(multiplier));
}

Engine::Task<void> GeneralDailyReward::UIClaimAnimationAsync() {
    co_await Engine::Owned(this, DailyReward::UIClaimAnimationAsync());
}

}  // namespace Quorvella::DailyReward

/*
 * Builds, pays and animates the calendar tile that holds several rewards. CreateItems fills two
 * lists in step, the rows on screen and the items behind them, so one index means the same reward
 * in both. Paying and showing are separate passes: GrantRewards goes through the items alone, and
 * ClaimAnimationAsync walks both lists, one item after another, before the base tile's own
 * animation.
 */
#include "rewards/daily_reward/FinalDailyReward.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "rewards/daily_reward/DailyRewardItem.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(FinalDailyReward);

void FinalDailyReward::Reflect(Engine::Fields& fields) {
    DailyReward::Reflect(fields);
    fields.Field("rewardItemsParent", rewardItemsParent);
    fields.Field("rewardItemRef", rewardItemRef);
}

void FinalDailyReward::Initalize(DailyRewardUI* mainUI, const QuorVella::DailyRewardDatas& giftData,
                                 DailyRewardSystem* system) {
    // CreateItems reads _mainUI, _dailyRewardSystem and _dailyGiftData instead of taking
    // arguments, so the base call has to come first.
    DailyReward::Initalize(mainUI, giftData, system);
    CreateItems();
}

void FinalDailyReward::CreateItems() {
    const DailyRewardItem* const   rowTemplate = rewardItemRef.Get();
    DailyRewardUI* const           ui = _mainUI.Get();
    const DailyRewardSystem* const system = _dailyRewardSystem.Get();
    Engine::Transform* const       parent = rewardItemsParent.Get();
    if (rowTemplate == nullptr || ui == nullptr || system == nullptr) {
        throw Engine::MissingReferenceException(
            "FinalDailyReward needs its rewardItemRef row template and the popup to build its rows.");
    }
    // A repeated build starts from nothing. Items left in the list would be paid a second time by
    // GrantRewards, and old rows would stay on screen beside the new ones.
    for (const Engine::Ref<DailyRewardItem>& old : _dailyRewardItems) {
        if (DailyRewardItem* const row = old.Get()) {
            Engine::Destroy(row->gameObject());
        }
    }
    _dailyRewardItems.clear();
    _items.clear();
    for (const QuorVella::DailyRewardItemData& item : _dailyGiftData.DailyRewardItems) {
        DailyRewardItem* const row =
            Engine::Instantiate(rowTemplate, parent != nullptr ? parent : transform(), false);
        // The template is kept hidden, so its copy has to be switched on.
        row->gameObject()->SetActive(true);
        row->UpdateVirtuality(item, *ui, static_cast<float>(system->CashRewardAmount()));
        _dailyRewardItems.emplace_back(row);
        _items.push_back(item);
    }
}

void FinalDailyReward::GrantRewards(float multiplier) {
    // The final day's player coins neither show a hidden counter nor wait for it.
    for (const QuorVella::DailyRewardItemData& item : _items) {
        GrantItem(item, multiplier, false);
    }
}

Engine::Task<void> FinalDailyReward::ClaimAnimationAsync(float multiplier) {
    for (size_t i = 0; i < _dailyRewardItems.size() && i < _items.size(); ++i) {
        // Copied, because the wait below suspends this coroutine and a reference into _items would
        // dangle if CreateItems rebuilt the list meanwhile. The loop condition reads both sizes
        // again on each pass for the same reason.
        const QuorVella::DailyRewardItemData item = _items[i];
        co_await Engine::Owned(this, ItemAnimationAsync(item, multiplier, _dailyRewardItems[i].Get(), false));
    }
    co_await Engine::Owned(this, DailyReward::ClaimAnimationAsync(multiplier));
}

Engine::Task<void> FinalDailyReward::UIClaimAnimationAsync() {
    co_await Engine::Owned(this, DailyReward::UIClaimAnimationAsync());
}

}  // namespace Quorvella::DailyReward

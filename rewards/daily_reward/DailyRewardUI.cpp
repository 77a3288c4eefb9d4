/*
 * Fills the calendar popup and offers the tiles what they share: icons by reward kind, a canvas
 * fade, an input switch and the particle references. Initalize has to come first, because it
 * stores the system and a copy of the calendar entries before it hands entry i to tile i. Only the
 * tiles are required to be set in the scene: the other references are checked where they are used,
 * and the plain accessors may return null. The fade is a task because a milestone's booster
 * animation waits for it before it switches the popup off.
 */
#include "rewards/daily_reward/DailyRewardUI.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/daily_reward/DailyReward.h"
#include "rewards/daily_reward/DailyRewardSpriteData.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUIAnimation.h"

#include <fmt/format.h>

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(DailyRewardUI);

void DailyRewardUI::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("rewardSpriteDatas", rewardSpriteDatas);
    fields.Field("dailyRewards", dailyRewards);
    fields.Field("claimButtons", claimButtons);
    fields.Field("timer", timer);
    fields.Field("ballParticleTarget", ballParticleTarget);
    fields.Field("flameParticle", flameParticle);
    fields.Field("canvasGroup", canvasGroup);
    fields.Field("animationUI", animationUI);
}

std::vector<Engine::Ref<DailyReward>> DailyRewardUI::Initalize(DailyRewardSystem* system) {
    if (system == nullptr) {
        throw Engine::ArgumentNullException("DailyRewardUI.Initalize needs the daily reward system.");
    }
    SetTimer();
    _dailyRewardSystem.Reset(system);
    _dailyRewardDatas = system->ReadConfig().dailyRewardDatas;
    // Checked before the loop, so a configuration that is too short fails before a single tile is
    // built. Extra entries are accepted: with 7 tiles and 9 entries the last two reach no tile.
    if (_dailyRewardDatas.size() < dailyRewards.size()) {
        throw Engine::ContentException(fmt::format(
            "DailyRewardConfig gives {} calendar entries for the popup's {} tiles: give one entry per tile.",
            _dailyRewardDatas.size(), dailyRewards.size()));
    }
    for (size_t i = 0; i < dailyRewards.size(); ++i) {
        DailyReward* const tile = dailyRewards[i].Get();
        if (tile == nullptr) {
            throw Engine::MissingReferenceException(
                fmt::format("DailyRewardUI: tile {} of dailyRewards is not set in the scene.", i));
        }
        // The call is virtual: an ordinary tile keeps only the first item of its entry, while the
        // final tile builds a row for each item. Both read the system's cash amount during this
        // call, so that amount has to be worked out before the popup is built.
        tile->Initalize(this, _dailyRewardDatas[i], system);
    }
    return dailyRewards;
}

std::string DailyRewardUI::TimerText(Engine::DateTime now) {
    // At 21:15:30 the next midnight is 2h 44m 30s away and the text reads "2h 44m": seconds are
    // dropped, so the last minute of the day reads "0h 0m".
    const Engine::TimeSpan left = now.Date().AddDays(1) - now;
    // Whole hours, so that a popup built at midnight shows 24h rather than the hour part's 0.
    return fmt::format("{}h {}m", left.Days() * 24 + left.Hours(), left.Minutes());
}

void DailyRewardUI::SetTimer() {
    if (Engine::TextLabel* const label = timer.Get()) {
        label->SetText(TimerText(Engine::DateTime::Now()));
    }
}

void DailyRewardUI::CloseAdsButton() {
    // A popup laid out with the normal button alone has no index 1, so the size is checked before
    // the reference.
    if (claimButtons.size() > 1) {
        if (Engine::Button* const button = claimButtons[1].Get()) {
            button->gameObject()->SetActive(false);
        }
    }
}

Engine::Task<void> DailyRewardUI::ClosePopupAsync() {
    TriggerHide();
    co_return;
}

Engine::Task<void> DailyRewardUI::SetCanvasAlphaAsync(float targetAmount, float time) {
    Engine::CanvasGroup* const group = canvasGroup.Get();
    // Without a canvas group the task completes at once, so a claim that awaits the fade simply
    // goes on.
    if (group == nullptr) {
        co_return;
    }
    Tweening::Tweener fade = Tweening::DOFade(group, targetAmount, time);
    co_await Engine::Owned(this, fade.AsyncWaitForCompletion());
}

std::shared_ptr<Engine::Sprite> DailyRewardUI::GetSpriteByType(QuorVella::DailyRewardType rewardType) const {
    // The first match wins, so a second entry of the same kind is never reached. Null entries are
    // skipped.
    for (const std::shared_ptr<DailyRewardSpriteData>& data : rewardSpriteDatas) {
        if (data != nullptr && data->RewardType == rewardType) {
            return data->Sprite;
        }
    }
    throw Engine::ContentException(fmt::format(
        "DailyRewardUI has no sprite for reward kind {}: add a DailyRewardSpriteData of that kind to "
        "rewardSpriteDatas.",
        static_cast<int32_t>(rewardType)));
}

void DailyRewardUI::SetUIInteractability(bool isInteractable) {
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_interactable(isInteractable);
    }
}

Engine::Transform* DailyRewardUI::BallParticleTarget() const {
    return ballParticleTarget.Get();
}

Engine::ParticleSystem* DailyRewardUI::FlameParticle() const {
    return flameParticle.Get();
}

Engine::CanvasGroup* DailyRewardUI::CanvasGroup() const {
    return canvasGroup.Get();
}

}  // namespace Quorvella::DailyReward

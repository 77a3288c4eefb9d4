/*
 * Shows an achievement's title, description and rewards in a banner that unfolds, stays a while
 * and folds away. Init empties the banner, fills it and returns Show's task, which ends after Hide
 * has finished or once the component is disabled. The two tween sequences are built on first use
 * and replayed afterwards; OnDisable drops them and cancels _enabledSource, and OnEnable supplies
 * a new one.
 */
#include "rewards/achievements/AchievementInfoPopup.h"

#include "foundation/animation/IconData.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/systems/Achievement.h"
#include "platform/kit/systems/Reward.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/achievements/AchievementRewardContent.h"
#include "shop/StoreItem.h"

#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

ENGINE_REGISTER_COMPONENT(AchievementInfoPopup);

namespace {

using QuorVella::Scripts::Areas::Interfaces::IUITextUpdate;
using QuorVella::Scripts::Core::UI::StoreItem;

// The shop icon a reward shows, as the shop's cards pick it; -1 for a reward without one.
int IconNumberOf(StoreItem::RewardKind kind, std::string_view id) {
    const std::string_view text = StoreItem::IconIdOf(kind, id);
    int                    number = -1;
    // A leading number is enough: "12" and "12a" both give 12, while "a12", an empty text or a
    // number too large for int gives -1. A negative number passes through, and the callers drop it
    // with their icon >= 0 test.
    if (text.empty() || std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) {
        return -1;
    }
    return number;
}

void SetShown(Engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject()->SetActive(shown);
    }
}

}  // namespace

void AchievementInfoPopup::Reflect(Engine::Fields& fields) {
    fields.Field("popup", popup);
    fields.Field("popupCanvasGroup", popupCanvasGroup);
    fields.Field("rewardArea", rewardArea);
    fields.Field("title", title);
    fields.Field("description", description);
    fields.Field("rewardContentTemplate", rewardContentTemplate);
}

void AchievementInfoPopup::OnEnable() {
    // A cancelled source stays cancelled, so each enabling needs its own; with the old one, the
    // stay in Show would be cancelled at once.
    _enabledSource = Engine::CancellationTokenSource();
    ResetPopup();
}

void AchievementInfoPopup::OnDisable() {
    ShowAnimation.Kill();
    HideAnimation.Kill();
    // Emptied so that the next Show and Hide build new sequences instead of restarting killed
    // ones.
    ShowAnimation = nullptr;
    HideAnimation = nullptr;
    // A banner waiting to fold away ends its wait now, so whoever awaits it goes on.
    _enabledSource.Cancel();
}

Engine::Task<void> AchievementInfoPopup::Init(const MetaKit::Achievement& achievement) {
    return Init(achievement.Reward, achievement.Name, achievement.Description);
}

Engine::Task<void> AchievementInfoPopup::Init(const MetaKit::SubAchievement& subAchievement) {
    return Init(subAchievement.Reward, subAchievement.Name, subAchievement.Description);
}

Engine::Task<void> AchievementInfoPopup::Init(const MetaKit::RewardContents& reward, std::string titleText,
                                              std::string descriptionText) {
    // The reset comes first: it hides the labels, so the new texts are set out of sight and appear
    // together when Show's callback runs.
    ResetPopup();
    SetTitle(titleText);
    SetDescription(descriptionText);
    FillRewardArea(reward);
    return Show();
}

void AchievementInfoPopup::ResetPopup() {
    if (Engine::CanvasGroup* const group = popupCanvasGroup.Get()) {
        group->set_alpha(0);
    }
    if (Engine::RectTransform* const banner = popup.Get()) {
        banner->set_sizeDelta(glm::vec2(0, Height));
    }
    SetTextsShown(false);
}

void AchievementInfoPopup::SetTextsShown(bool shown) {
    SetShown(title.Get(), shown);
    SetShown(rewardArea.Get(), shown);
    SetShown(description.Get(), shown);
}

void AchievementInfoPopup::FillRewardArea(const MetaKit::RewardContents& rewards) {
    Engine::Transform* const area = rewardArea.Get();
    if (area == nullptr) {
        return;
    }
    // Runs backwards, so that the indexes still to come stay valid whether a destroyed child
    // leaves the list at once or later.
    for (int i = area->childCount() - 1; i >= 0; --i) {
        Engine::Destroy(area->GetChild(i)->gameObject());
    }
    // A reward given as a range shows its lower end, and a reward without an icon number gets no
    // entry at all.
    for (const auto& [id, range] : rewards.Items) {
        if (const int icon = IconNumberOf(StoreItem::RewardKind::Item, id); icon >= 0) {
            AddEntry(icon, "+" + IUITextUpdate::ShortTheMoneyText(static_cast<double>(range.Min)));
        }
    }
    for (const auto& [id, range] : rewards.Currencies) {
        if (const int icon = IconNumberOf(StoreItem::RewardKind::Currency, id); icon >= 0) {
            AddEntry(icon, "+" + IUITextUpdate::ShortTheMoneyText(static_cast<double>(range.Min)));
        }
    }
    for (const MetaKit::RewardEnergyModifier& modifier : rewards.EnergyModifiers) {
        if (const int icon = IconNumberOf(StoreItem::RewardKind::EnergyModifier, modifier.Id); icon >= 0) {
            AddEntry(icon, StoreItem::HoursText(modifier.Duration.Min));
        }
    }
}

void AchievementInfoPopup::AddEntry(int iconNumber, std::string text) {
    const AchievementRewardContent* const entryTemplate = rewardContentTemplate.Get();
    if (entryTemplate == nullptr) {
        Engine::Debug::LogWarning(
            "AchievementInfoPopup: rewardContentTemplate is not set, so the banner shows no rewards.");
        return;
    }
    AchievementRewardContent* const entry = Engine::Instantiate(entryTemplate, rewardArea.Get(), false);
    // A copy takes over the template's active state, so a template kept inactive would otherwise
    // give an invisible entry.
    entry->gameObject()->SetActive(true);
    const General::GameManager* const host = General::GameManager::Instance();
    const QuorVella::IconData* const  icons = host != nullptr ? host->ShopIcons.get() : nullptr;
    if (icons == nullptr) {
        Engine::Debug::LogWarning(
            "AchievementInfoPopup: the host has no ShopIcons, so rewards show no icon.");
        entry->SetCount(std::move(text));
        return;
    }
    // The number goes back to text for the lookup, so leading zeros are lost: "07" is looked up as
    // "7".
    entry->SetIcon(icons->GetIcon(std::to_string(iconNumber))).SetCount(std::move(text));
}

Engine::Task<void> AchievementInfoPopup::Show() {
    if (Engine::CanvasGroup* const group = popupCanvasGroup.Get()) {
        group->set_alpha(1);
    }
    if (ShowAnimation) {
        // Possible because SetAutoKill(false) keeps the finished sequence; the replay includes the
        // callback that shows the texts.
        ShowAnimation.Restart();
    } else {
        const Engine::Ref<AchievementInfoPopup> self(this);
        ShowAnimation = Tweening::Tweens::Sequence().SetAutoKill(false);
        if (Engine::RectTransform* const banner = popup.Get()) {
            // The tween grows the banner from this width of 0. The callback is appended after it,
            // so the texts appear only once the banner is fully open.
            banner->set_sizeDelta(glm::vec2(0, Height));
            ShowAnimation.Append(Tweening::DOSizeDelta(banner, glm::vec2(ShownWidth, Height), ShowSeconds));
        }
        ShowAnimation.AppendCallback([self]() {
            if (AchievementInfoPopup* const live = self.Get()) {
                live->SetTextsShown(true);
            }
        });
    }
    // Taken before the first wait: if the component is disabled and enabled again meanwhile,
    // _enabledSource is a new one, and its token would not tell this older run to end.
    const Engine::CancellationToken enabled = _enabledSource.Token();
    try {
        co_await Engine::Owned(this, ShowAnimation.AsyncWaitForCompletion());
        co_await Engine::Owned(this, Engine::Delay(StayMs, enabled));
    } catch (const Engine::OperationCanceledException&) {
        // Disabled or destroyed while it showed: the banner has gone, and nothing of it is touched.
        co_return;
    }
    co_await Hide();
}

Engine::Task<void> AchievementInfoPopup::Hide() {
    if (HideAnimation) {
        HideAnimation.Restart();
    } else {
        const Engine::Ref<AchievementInfoPopup> self(this);
        // The reverse order of Show: the texts go first and the width shrinks after, so they are
        // not squeezed by the folding banner.
        HideAnimation = Tweening::Tweens::Sequence().SetAutoKill(false).AppendCallback([self]() {
            if (AchievementInfoPopup* const live = self.Get()) {
                live->SetTextsShown(false);
            }
        });
        if (Engine::RectTransform* const banner = popup.Get()) {
            HideAnimation.Append(Tweening::DOSizeDelta(banner, glm::vec2(0, Height), HideSeconds));
        }
    }
    try {
        co_await Engine::Owned(this, HideAnimation.AsyncWaitForCompletion());
    } catch (const Engine::OperationCanceledException&) {
        // The component may be gone, so the alpha below is left alone; ResetPopup sets it to 0 at
        // the next enabling.
        co_return;
    }
    if (Engine::CanvasGroup* const group = popupCanvasGroup.Get()) {
        group->set_alpha(0);
    }
}

void AchievementInfoPopup::SetTitle(const std::string& text) {
    if (Engine::TextLabel* const label = title.Get()) {
        label->set_text(text);
    }
}

void AchievementInfoPopup::SetDescription(const std::string& text) {
    if (Engine::TextLabel* const label = description.Get()) {
        label->set_text(text);
    }
}

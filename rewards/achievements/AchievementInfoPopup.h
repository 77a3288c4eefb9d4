#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Sequence.h"

#include <string>

namespace Engine {
class CanvasGroup;
class Fields;
class RectTransform;
class TextLabel;
class Transform;
}  // namespace Engine

namespace MetaKit {
struct Achievement;
struct RewardContents;
struct SubAchievement;
}  // namespace MetaKit

class AchievementRewardContent;

// The banner that announces an achievement (or sub-achievement) the kit has just claimed on its
// own: it unfolds sideways, shows the name, the description and one entry per known reward, stays
// two seconds and folds away. Init's task completes once the banner has gone again, so a caller
// that awaits it shows banners one after another.
//
// Disabling the banner kills both sequences (they are built again on the next Show) and ends a
// running banner's wait, so its Init completes at once and an awaiting caller goes on.
class AchievementInfoPopup final : public Engine::Behaviour {
    ENGINE_COMPONENT("AchievementInfoPopup")

public:
    static constexpr float   Height = 300;
    static constexpr float   ShownWidth = 850;
    static constexpr float   ShowSeconds = 0.25f;
    static constexpr float   HideSeconds = 0.2f;
    static constexpr int64_t StayMs = 2000;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Task<void> Init(const MetaKit::Achievement& achievement);
    Engine::Task<void> Init(const MetaKit::SubAchievement& subAchievement);
    Engine::Task<void> Init(const MetaKit::RewardContents& reward, std::string title,
                            std::string description);

    void ResetPopup();
    // One entry per reward whose id the banner knows: items, then currencies, then energy
    // modifiers, each in the kit's order.
    void               FillRewardArea(const MetaKit::RewardContents& rewards);
    Engine::Task<void> Show();
    Engine::Task<void> Hide();

    void SetTitle(const std::string& text);
    void SetDescription(const std::string& text);

    Engine::Ref<Engine::RectTransform>    popup;
    Engine::Ref<Engine::CanvasGroup>      popupCanvasGroup;
    Engine::Ref<Engine::Transform>        rewardArea;
    Engine::Ref<Engine::TextLabel>        title;
    Engine::Ref<Engine::TextLabel>        description;
    Engine::Ref<AchievementRewardContent> rewardContentTemplate;  // kept outside rewardArea
    Tweening::Sequence                    HideAnimation;
    Tweening::Sequence                    ShowAnimation;

private:
    void SetTextsShown(bool shown);
    void AddEntry(int iconNumber, std::string text);

    Engine::CancellationTokenSource _enabledSource;  // cancelled when the banner is disabled
};

#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Fields;
class ParticleSystem;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace Quorvella::DailyReward {

class DailyReward;
class DailyRewardSpriteData;
class DailyRewardSystem;
class DailyRewardUIAnimation;

// The calendar popup: seven tiles in day order (six ordinary, the last the final one), a
// countdown to the next local midnight and two claim buttons (0 the normal claim, 1 the doubled
// one). The system builds it once per scene start; it is queued above ordinary popups and hides
// the HUD's currency plus buttons while it shows.
class DailyRewardUI final : public QuorVella::Scripts::Core::UI::AbstractPopup {
    ENGINE_COMPONENT("DailyRewardUI")

public:
    static constexpr const char* Id = "DailyRewardUI";

    void Reflect(Engine::Fields& fields) override;

    int32_t     Priority() const override { return 2; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }

    // Builds the popup for the system: the countdown, then every tile from its entry of the
    // configuration. Throws ContentException when there are fewer entries than tiles, and
    // MissingReferenceException for a tile the scene data does not give.
    std::vector<Engine::Ref<DailyReward>> Initalize(DailyRewardSystem* system);
    // Writes the time left to the next local midnight, once.
    void SetTimer();
    // "{0}h {1}m" of the time from `now` to the next local midnight, in whole hours and minutes.
    static std::string TimerText(Engine::DateTime now);

    // Hides the doubled-claim button.
    void CloseAdsButton();
    // Asks the popup queue to hide the popup on show; completes at once.
    Engine::Task<void> ClosePopupAsync();
    // Fades the popup's canvas group to the alpha over the seconds.
    Engine::Task<void> SetCanvasAlphaAsync(float targetAmount, float time);
    // The icon of a reward kind. Throws ContentException when rewardSpriteDatas has none.
    std::shared_ptr<Engine::Sprite> GetSpriteByType(QuorVella::DailyRewardType rewardType) const;
    void                            SetUIInteractability(bool isInteractable);

    Engine::Transform*      BallParticleTarget() const;
    Engine::ParticleSystem* FlameParticle() const;
    Engine::CanvasGroup*    CanvasGroup() const;
    DailyRewardSystem*      System() const { return _dailyRewardSystem.Get(); }

    std::vector<std::shared_ptr<DailyRewardSpriteData>> rewardSpriteDatas;
    std::vector<Engine::Ref<DailyReward>>               dailyRewards;  // in day order
    std::vector<Engine::Ref<Engine::Button>>            claimButtons;  // normal, doubled
    Engine::Ref<Engine::TextLabel>                      timer;
    Engine::Ref<Engine::Transform>                      ballParticleTarget;
    Engine::Ref<Engine::ParticleSystem>                 flameParticle;
    Engine::Ref<Engine::CanvasGroup>                    canvasGroup;
    Engine::Ref<DailyRewardUIAnimation>                 animationUI;

private:
    Engine::Ref<DailyRewardSystem>           _dailyRewardSystem;
    std::vector<QuorVella::DailyRewardDatas> _dailyRewardDatas;
};

}  // namespace Quorvella::DailyReward

/*
 * Shows the centre level's progress on the HUD and turns awarded stars into arrival events.
 * SetCenterLevelUI redraws both texts and the slider from totals its caller passes in; no star
 * total is kept here. StarAnimationStart sends the stars off, and every landing goes through
 * SendEvent, which raises the event that the counting side answers. Widget handles are tested at
 * each use, so a HUD that lacks one widget still gets the others updated.
 */
#include "progression/CenterLevelUI.h"

#include "foundation/animation/FlyAnimationWorldData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/CenterExp.h"

#include <string>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {
namespace {

using Systems::Haptic::HapticSystem;
using Systems::Haptic::HapticType;

void PlayHaptic(HapticSystem* haptics, HapticType type) {
    if (haptics != nullptr) {
        haptics->Play(type);
    }
}

}  // namespace

CenterLevelUI::CenterLevelUI(Engine::Ref<Engine::TextLabel> sliderText,
                             Engine::Ref<Engine::TextLabel> levelText,
                             Engine::Ref<Engine::Slider>    levelSlider,
                             Engine::Ref<Engine::Transform> starTransform)
    : _sliderText(std::move(sliderText)), _levelText(std::move(levelText)),
      _levelSlider(std::move(levelSlider)), _centerLevelStarTransform(std::move(starTransform)),
      _flyAnimation(std::make_unique<UIFlyAnimation>()) {
    // Looked up once. If there is no GameManager at this moment the handle stays empty, and
    // PlayHaptic skips the haptics for the life of this object.
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        _hapticSystem.Reset(host->GetSystem<HapticSystem>());
    }
}

// Without the kill, a slider move begun in the last 0.25 s could outlive this object. The
// destructor is defined here because unique_ptr needs the complete UIFlyAnimation to delete it,
// and the header only declares that class.
CenterLevelUI::~CenterLevelUI() {
    _sliderTween.Kill();
}

// The two targets and currentExp are totals on one running scale; they do not restart at 0 with
// each level.
void CenterLevelUI::SetCenterLevelUI(int32_t currentExp, int32_t targetValue, int32_t level,
                                     int32_t lastTarget, bool isLevelMax) {
    UpdateText(currentExp, targetValue, isLevelMax);
    UpdateLevel(level, isLevelMax);
    UpdateSlider(targetValue, lastTarget, currentExp, isLevelMax);
}

void CenterLevelUI::UpdateText(int32_t currentExp, int32_t targetValue, bool isLevelMax) {
    if (Engine::TextLabel* const text = _sliderText.Get()) {
        text->set_text(isLevelMax ? std::string(FullText) : fmt::format("{0}/{1}", currentExp, targetValue));
    }
}

void CenterLevelUI::UpdateLevel(int32_t level, bool isLevelMax) {
    if (Engine::TextLabel* const text = _levelText.Get()) {
        text->set_text(isLevelMax ? std::string(MaxText) : std::to_string(level));
    }
}

void CenterLevelUI::UpdateSlider(int32_t targetValue, int32_t lastTarget, int32_t currentExp,
                                 bool isLevelMax) {
    // Killed before the null test, so an old move ends even when the slider is gone, and two
    // tweens never pull the slider towards different shares.
    _sliderTween.Kill();
    Engine::Slider* const slider = _levelSlider.Get();
    if (slider == nullptr) {
        return;
    }
    // A level whose target equals the previous one has no stars of its own: it reads as full.
    const int32_t span = targetValue - lastTarget;
    // With lastTarget 10, targetValue 30 and currentExp 15 the text reads 15/30, but the slider
    // goes to (15 - 10) / (30 - 10) = 0.25. The casts keep integer division from cutting that to
    // 0.
    const float   share = isLevelMax || span <= 0
                              ? 1.0f
                              : static_cast<float>(currentExp - lastTarget) / static_cast<float>(span);
    // A completed tween kills itself, so the handle then reads as none.
    _sliderTween = Tweening::DOValue(slider, share, SliderTime);
}

void CenterLevelUI::StarAnimationStart(const CenterExp& star) {
    PlayHaptic(_hapticSystem.Get(), HapticType::Soft);
    const Engine::Transform* const target = _centerLevelStarTransform.Get();
    if (target == nullptr) {
        // The stars are saved already: without a HUD star to fly to they land at once, so the
        // level they complete is reached in this session as well.
        if (!_missingStarLogged) {
            _missingStarLogged = true;
            Engine::Debug::LogWarning(
                "CenterLevelUI: the HUD star is missing, so awarded stars land without "
                "their flight; set centerLevelStarTransform on the CenterLevelManager.");
        }
        // One event per star, as with a flight, so the listener counts the same number either way.
        // An amount of 0 sends none.
        for (int32_t i = 0; i < star.starAmount; ++i) {
            SendEvent(_hapticSystem);
        }
        return;
    }
    // The arrival step holds only a weak handle: stars may still land after this UI is gone.
    const Engine::Ref<HapticSystem> haptics = _hapticSystem;
    _flyAnimation->DisperseFromWorldCordinateWithScale(
        FlyAnimationWorldData(star.starPos, target->position(), Quorvella::Systems::Pool::PoolType::StarUI,
                              star.starAmount, StarStartScale, StarEndScale)
            .SetOnComplete([haptics]() { SendEvent(haptics); })
            .SetHaptics(HapticType::Soft, HapticType::None));
}

// Static, so the flight's callback can run it without this object. The two tests are independent:
// a missing haptic system does not keep the star from being counted.
void CenterLevelUI::SendEvent(const Engine::Ref<HapticSystem>& haptics) {
    PlayHaptic(haptics.Get(), HapticType::Medium);
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(StarReachEvent);
    }
}

}  // namespace QuorVella

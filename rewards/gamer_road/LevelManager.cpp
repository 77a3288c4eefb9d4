/*
 * Compares a running token total with a list of thresholds and shows the result on a slider and
 * two labels. Create first raises the level as far as the total allows and then draws; a subclass
 * that adds tokens repeats the same two steps. Level and total are read through virtual getters,
 * so the arithmetic works wherever a subclass stores them.
 */
#include "rewards/gamer_road/LevelManager.h"

#include "foundation/animation/Animations.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/UiShortcuts.h"

#include <fmt/format.h>

namespace QuorVella {

void LevelManager::Reflect(Engine::Fields& fields) {
    fields.Field("expForLevelUpList", expForLevelUpList);
    fields.Field("levelSlider", levelSlider);
    fields.Field("sliderProgressText", sliderProgressText);
    fields.Field("sliderInLevelText", sliderInLevelText);
    fields.Field("levelWarning", levelWarning);
    fields.Field("gameAssets", gameAssets);
}

void LevelManager::Awake() {
    Create();
}

void LevelManager::OnDestroy() {
    _sliderTween.Kill();
}

void LevelManager::Create() {
    CheckLevelProgress();
    UpdateUI();
}

General::GameAssets* LevelManager::Assets() const {
    General::GameAssets* const assets = gameAssets.Get();
    return assets != nullptr ? assets : General::GameAssets::Instance();
}

// With 5 thresholds this holds from stored level 4, shown as 5. It also holds for an empty list,
// which keeps the progress methods from indexing it.
bool LevelManager::IsMaxLevel() const {
    return Level() + 1 >= MaxLevel();
}

bool LevelManager::CanLevelUp() const {
    const int32_t level = Level();
    // The range test must stay first, as it guards the list access after it.
    return level >= 0 && level < MaxLevel() &&
           CurrentLevelToken() >= expForLevelUpList[static_cast<size_t>(level)];
}

// A level-up does not spend tokens, so one total can pass several thresholds: with 10, 30, 60 and
// a total of 35, level 0 goes to 2 and stops.
void LevelManager::CheckLevelProgress() {
    while (CanLevelUp()) {
        LevelUp();
    }
}

float LevelManager::GetLevelProgression() const {
    if (IsMaxLevel()) {
        return 1.0f;
    }
    const int32_t level = Level();
    const auto    total = static_cast<float>(CurrentLevelToken());
    // The first level has no previous threshold, so it fills from 0.
    if (level <= 0) {
        const auto first = static_cast<float>(expForLevelUpList.front());
        return first > 0 ? total / first : 1.0f;
    }
    const auto from = static_cast<float>(expForLevelUpList[static_cast<size_t>(level - 1)]);
    const auto to = static_cast<float>(expForLevelUpList[static_cast<size_t>(level)]);
    // With thresholds 10 and 30, a total of 15 at level 1 gives (15 - 10) / (30 - 10) = 0.25,
    // while the text shows the running total as 15/30.
    return to - from > 0 ? (total - from) / (to - from) : 1.0f;
}

std::string LevelManager::GetLevelProgressionText() const {
    if (IsMaxLevel()) {
        return MaxText;
    }
    return fmt::format("{0}/{1}", CurrentLevelToken(), expForLevelUpList[static_cast<size_t>(Level())]);
}

void LevelManager::LevelUp() {
    const int32_t level = Level();
    if (level >= MaxLevel()) {
        return;
    }
    // Stored before the redraw, because UpdateUI reads the new level back through Level.
    set_Level(level + 1);
    SetWarningSign(true);
    UpdateUI();
}

void LevelManager::UpdateUI() {
    const float progression = GetLevelProgression();
    // Stops the previous slide so that two tweens never drive the slider together.
    _sliderTween.Kill();
    if (Engine::Slider* const slider = levelSlider.Get()) {
        _sliderTween = Tweening::DOValue(slider, progression, SliderSeconds);
    }
    if (Engine::TextLabel* const text = sliderProgressText.Get()) {
        text->set_text(GetLevelProgressionText());
    }
    if (Engine::TextLabel* const text = sliderInLevelText.Get()) {
        text->set_text(std::to_string(Level() + 1));
    }
}

void LevelManager::SetWarningSign(bool status) {
    if (Engine::GameObject* const sign = levelWarning.Get()) {
        sign->SetActive(status);
    }
}

void LevelManager::SetWarningSignAnimation() {
    if (Engine::GameObject* const sign = levelWarning.Get()) {
        Extensions::Animations::GrowInAnimation(sign->transform(), 1.25f, 0.3f, Tweening::Ease::InOutSine, 0,
                                                -1, Tweening::LoopType::Yoyo);
    }
}

}  // namespace QuorVella

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class Slider;
class TextLabel;
}  // namespace Engine

namespace General {
class GameAssets;
}  // namespace General

namespace QuorVella {

// A level bar driven by a list of thresholds: entry i is the running token total at which level i
// is left for level i + 1, so the list's length is the number of levels. Level is 0-based (the
// player sees Level + 1); CurrentLevelToken is the total compared with the thresholds. Here both
// are plain stored numbers; a subclass may keep them elsewhere.
class LevelManager : public Engine::Behaviour {
public:
    static constexpr float       SliderSeconds = 0.5f;
    static constexpr const char* MaxText = "MAX";

    void Reflect(Engine::Fields& fields) override;
    // The creation step: levels up as far as the total allows, then draws.
    void Awake() override;
    void OnDestroy() override;

    virtual int32_t Level() const { return _level; }
    virtual void    set_Level(int32_t value) { _level = value; }
    virtual int32_t CurrentLevelToken() const { return _currentLevelToken; }

    bool    IsMaxLevel() const;
    int32_t MaxLevel() const { return static_cast<int32_t>(expForLevelUpList.size()); }
    bool    CanLevelUp() const;
    void    CheckLevelProgress();
    // 0 to 1 within the current level; 1 at the last level and for a level whose threshold equals
    // the previous one (it has nothing to fill).
    float        GetLevelProgression() const;
    std::string  GetLevelProgressionText() const;
    virtual void LevelUp();
    virtual void UpdateUI();
    // Shows or hides levelWarning; nothing without one.
    void SetWarningSign(bool status);
    // The sign pulses to 1.25 and back without end, also while the game is paused.
    void SetWarningSignAnimation();

    std::vector<int32_t>             expForLevelUpList;  // increasing running totals, one per level
    Engine::Ref<Engine::Slider>      levelSlider;
    Engine::Ref<Engine::TextLabel>   sliderProgressText;
    Engine::Ref<Engine::TextLabel>   sliderInLevelText;
    Engine::Ref<Engine::GameObject>  levelWarning;  // may be absent
    Engine::Ref<General::GameAssets> gameAssets;

protected:
    virtual void Create();
    // The scene's registry: the field, else the live one.
    General::GameAssets* Assets() const;

    int32_t _currentLevelToken = 0;

private:
    Tweening::Tweener _sliderTween;
    int32_t           _level = 0;
};

}  // namespace QuorVella

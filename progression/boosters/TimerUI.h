#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace Boosters {

class Booster;

// The HUD countdown of an active booster: created off screen, it flies to its HUD place, then
// counts down with its bar and text, pulses red in the last 10 seconds, and at zero runs its end
// action, shrinks away and destroys itself. Time added restarts it (StartFillTimerBar).
class TimerUI final : public Engine::Behaviour {
    ENGINE_COMPONENT("TimerUI")

public:
    static constexpr float WarningSeconds = 10.0f;
    static constexpr float FlyInSeconds = 1.0f;
    static constexpr float EndSeconds = 0.3f;
    static constexpr float OffScreenHeight = 1000.0f;

    using CompletedAction = std::function<void()>;

    void Reflect(Engine::Fields& fields) override;
    // The end check: a countdown at or below zero ends (once).
    void Update() override;
    void OnDestroy() override;

    // Sets the widget up for a taken booster: its timerIcon, its activityDuration, the fly-in.
    void InitializeBooster(Booster* booster, Engine::Transform* timerTargetTransform,
                           CompletedAction onTimerCompleted);
    // What every kind of set-up shares: off screen, the icon, the duration shown, then the fly-in
    // to `timerTargetTransform`, where the countdown starts. `onArrived` runs on arrival.
    void InitializeCommon(std::shared_ptr<Engine::Sprite> icon, float duration,
                          Engine::Transform* timerTargetTransform, CompletedAction onTimerCompleted,
                          CompletedAction onArrived = {});
    // Restarts the countdown at `duration` seconds.
    void StartFillTimerBar(float duration);

    // 3725 -> "1h02m", 125 -> "02:05", 9.7 -> "00:09".
    static std::string FormatTime(float seconds);

    float CurrentPlayTime() const { return _currentPlayTime; }
    float PlayTime() const { return _playTime; }
    bool  IsWarningPlaying() const { return _warningTween.has_value() && _warningTween->IsActive(); }
    bool  IsTimerCompleted() const { return _timerOnCompleted; }

    Engine::Ref<Engine::TextLabel> timerText;
    Engine::Ref<Engine::Image>     fillTimerBar;
    Engine::Ref<Engine::Image>     timerInIcon;

private:
    void StopWarning();
    void StepCountdown();
    void CompleteTimer();
    // What the bar's fill is a share of: the booster's duration, else the set-up duration.
    float FillTotal() const;

    std::optional<Tweening::TweenHandle> _fillBarTween;
    std::optional<Tweening::TweenHandle> _warningTween;
    Engine::Ref<Engine::Transform>       _timerTargetPos;
    float                                _playTime = 0;         // seconds it was set up with
    float                                _currentPlayTime = 0;  // seconds left
    bool                                 _isCounting = false;   // arrived at the HUD place
    Engine::Ref<Booster>                 _booster;
    bool                                 _timerOnCompleted = false;
    CompletedAction                      _onTimerCompleted;
};

}  // namespace Boosters

/*
 * Runs a countdown widget through its whole life with tweens. Set-up stores the duration and end
 * action and starts the flight; arrival calls StartFillTimerBar, whose tween ticks StepCountdown
 * on its updates. The end can be seen both by Update, from the seconds left, and by the fill
 * tween's completion, so both check _timerOnCompleted before calling CompleteTimer. Set-up has to
 * come before the first Update, because the seconds left start at 0 and would count as finished.
 */
#include "progression/boosters/TimerUI.h"

#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/boosters/Booster.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace Boosters {

ENGINE_REGISTER_COMPONENT(TimerUI);

void TimerUI::Reflect(Engine::Fields& fields) {
    fields.Field("timerText", timerText);
    fields.Field("fillTimerBar", fillTimerBar);
    fields.Field("timerInIcon", timerInIcon);
}

// Every part is rounded down, so 59.9 reads "00:59". From an hour up the seconds are dropped: 7325
// gives 2 hours with 125 seconds over, which is 2 whole minutes, hence "2h02m".
std::string TimerUI::FormatTime(float seconds) {
    const double t = seconds;
    if (t >= 3600) {
        const auto hours = static_cast<int64_t>(std::floor(t / 3600));
        const auto minutes = static_cast<int64_t>(std::floor(std::fmod(t, 3600) / 60));
        return fmt::format("{}h{:02}m", hours, minutes);
    }
    if (t >= 60) {
        const auto minutes = static_cast<int64_t>(std::floor(t / 60));
        const auto rest = static_cast<int64_t>(std::floor(std::fmod(t, 60)));
        return fmt::format("{:02}:{:02}", minutes, rest);
    }
    // A countdown that overshot zero still reads 00:00.
    const auto whole = static_cast<int64_t>(std::floor(t < 0 ? 0 : t));
    return fmt::format("00:{:02}", whole);
}

void TimerUI::InitializeBooster(Booster* booster, Engine::Transform* timerTargetTransform,
                                CompletedAction onTimerCompleted) {
    // Set before the common set-up, since FillTotal measures the bar against this booster. A null
    // booster gives no icon and a duration of 0.
    _booster.Reset(booster);
    const Engine::Ref<Booster> target(booster);
    InitializeCommon(booster != nullptr ? booster->timerIcon : nullptr,
                     booster != nullptr ? booster->activityDuration : 0, timerTargetTransform,
                     std::move(onTimerCompleted), [target]() {
                         // Runs on arrival, so the booster is marked active once the countdown has
                         // started, not while the widget is still flying. The reference covers a
                         // booster destroyed during the flight.
                         if (Booster* const active = target.Get()) {
                             active->isTimerActive = true;
                         }
                     });
}

void TimerUI::InitializeCommon(std::shared_ptr<Engine::Sprite> icon, float duration,
                               Engine::Transform* timerTargetTransform, CompletedAction onTimerCompleted,
                               CompletedAction onArrived) {
    _timerTargetPos.Reset(timerTargetTransform);
    _onTimerCompleted = std::move(onTimerCompleted);
    _timerOnCompleted = false;
    _isCounting = false;
    Engine::Transform* const own = transform();
    own->set_localPosition(glm::vec3(0, OffScreenHeight, 0));
    if (Engine::Image* const iconImage = timerInIcon.Get()) {
        iconImage->set_sprite(std::move(icon));
        iconImage->SetNativeSize();
    }
    _playTime = duration;
    _currentPlayTime = duration;
    if (Engine::TextLabel* const text = timerText.Get()) {
        text->set_text(FormatTime(_currentPlayTime));
    }

    if (_fillBarTween) {
        _fillBarTween->Kill();
        _fillBarTween.reset();
    }
    StopWarning();
    // Read after the move off screen: without a target the widget flies to where it already is and
    // stays out of view, yet the countdown still starts on completion.
    const glm::vec3 destination =
        timerTargetTransform != nullptr ? timerTargetTransform->position() : own->position();
    const Engine::Ref<TimerUI> self(this);
    Tweening::DOMove(own, destination, FlyInSeconds)
        .SetEase(Tweening::Ease::InOutSine)
        .OnComplete([self, onArrived = std::move(onArrived)]() {
            TimerUI* const widget = self.Get();
            if (widget == nullptr) {
                return;
            }
            // The flight aimed at a position read once at the start. As a child of its place the
            // widget follows it from now on; `true` keeps the world position, so it doesn't jump.
            if (Engine::Transform* const place = widget->_timerTargetPos.Get()) {
                widget->transform()->SetParent(place, true);
            }
            widget->StartFillTimerBar(widget->_currentPlayTime);
            if (onArrived) {
                onArrived();
            }
        });
}

// Sets the seconds left but not _playTime, so the bar's full length stays the same after a
// restart.
void TimerUI::StartFillTimerBar(float duration) {
    _currentPlayTime = duration;
    _isCounting = true;
    // A tween left alive would go on calling StepCountdown beside the new one, and each frame's
    // time would be taken off twice.
    if (_fillBarTween) {
        _fillBarTween->Kill();
        _fillBarTween.reset();
    }
    StopWarning();
    const Engine::Ref<TimerUI> self(this);
    // Without a bar the value is simply 0; the tween still runs and its updates keep the text
    // counting.
    auto                       getter = [self]() {
        const TimerUI* const       widget = self.Get();
        const Engine::Image* const bar = widget != nullptr ? widget->fillTimerBar.Get() : nullptr;
        return bar != nullptr ? bar->fillAmount() : 0.0f;
    };
    auto setter = [self](float value) {
        TimerUI* const       widget = self.Get();
        Engine::Image* const bar = widget != nullptr ? widget->fillTimerBar.Get() : nullptr;
        if (bar != nullptr) {
            bar->set_fillAmount(value);
        }
    };
    _fillBarTween =
        Tweening::Tweens::To(getter, setter, 0.0f, duration)
            .SetEase(Tweening::Ease::Linear)
            .SetTarget(this)
            .OnUpdate([self]() {
                if (TimerUI* const widget = self.Get()) {
                    widget->StepCountdown();
                }
            })
            .OnComplete([self]() {
                if (TimerUI* const widget = self.Get(); widget != nullptr && !widget->_timerOnCompleted) {
                    widget->CompleteTimer();
                }
            });
}

// With a 60 second booster, 15 seconds left fill a quarter of the bar. If the booster is gone, the
// set-up duration takes over.
float TimerUI::FillTotal() const {
    if (const Booster* const booster = _booster.Get()) {
        return booster->activityDuration;
    }
    return _playTime;
}

void TimerUI::StepCountdown() {
    _currentPlayTime -= Engine::Time::deltaTime();
    if (Engine::TextLabel* const text = timerText.Get()) {
        text->set_text(FormatTime(_currentPlayTime));
    }
    if (Engine::Image* const bar = fillTimerBar.Get()) {
        const float total = FillTotal();
        bar->set_fillAmount(total > 0 ? _currentPlayTime / total : 0.0f);
    }
    // The playing check keeps one endless pulse; without it a new sequence would be added on each
    // tick of the last 10 seconds.
    if (_currentPlayTime <= WarningSeconds && !IsWarningPlaying()) {
        Engine::TextLabel* const text = timerText.Get();
        Engine::Transform* const own = transform();
        Tweening::Sequence       pulse = Tweening::Tweens::Sequence();
        if (text != nullptr) {
            pulse.Append(
                Tweening::DOColor(text, Engine::Color::red, 0.2f).SetEase(Tweening::Ease::InOutQuad));
            // Joined to the colour step before it, so red and growth run together for 0.2 s, then
            // white and shrinking for another 0.2 s.
            pulse.Join(Tweening::DOScale(own, 1.15f, 0.2f).SetEase(Tweening::Ease::InOutQuad));
            pulse.Append(
                Tweening::DOColor(text, Engine::Color::white, 0.2f).SetEase(Tweening::Ease::InOutQuad));
            pulse.Join(Tweening::DOScale(own, 1.0f, 0.2f).SetEase(Tweening::Ease::InOutQuad));
        } else {
            pulse.Append(Tweening::DOScale(own, 1.15f, 0.2f).SetEase(Tweening::Ease::InOutQuad));
            pulse.Append(Tweening::DOScale(own, 1.0f, 0.2f).SetEase(Tweening::Ease::InOutQuad));
        }
        pulse.SetLoops(-1, Tweening::LoopType::Yoyo);
        _warningTween = pulse;
    }
}

// Killing the pulse can leave the text half red and the widget half grown, so colour and scale are
// put back by hand.
void TimerUI::StopWarning() {
    if (_warningTween) {
        _warningTween->Kill();
        _warningTween.reset();
    }
    if (Engine::TextLabel* const text = timerText.Get()) {
        text->set_color(Engine::Color::white);
    }
    transform()->set_localScale(glm::vec3(1));
}

void TimerUI::Update() {
    if (_currentPlayTime <= 0 && !_timerOnCompleted) {
        CompleteTimer();
    }
}

void TimerUI::CompleteTimer() {
    // Set before the end action runs, so neither Update nor the fill tween can end the timer a
    // second time.
    _timerOnCompleted = true;
    if (_warningTween) {
        _warningTween->Kill();
        _warningTween.reset();
    }
    if (_fillBarTween) {
        _fillBarTween->Kill();
        _fillBarTween.reset();
    }
    if (_onTimerCompleted) {
        // Taken out first: the end action may destroy what it belongs to.
        CompletedAction action = std::move(_onTimerCompleted);
        action();
    }
    // The callback holds the object by reference, not the widget, and destroys it when the shrink
    // is over.
    const Engine::Ref<Engine::GameObject> object(gameObject());
    Tweening::DOScale(transform(), 0.0f, EndSeconds).SetEase(Tweening::Ease::InBack).OnComplete([object]() {
        Engine::Destroy(object);
    });
}

// The pulse works on plain pointers to the label and transform, so it must not outlive them.
void TimerUI::OnDestroy() {
    if (_fillBarTween) {
        _fillBarTween->Kill();
    }
    if (_warningTween) {
        _warningTween->Kill();
    }
}

}  // namespace Boosters

/*
 * Runs the rating window's opening as a coroutine that starts tweens and waits on two of them, the
 * window's fade and the growth of the "rate us" button. Show poses the parts, activates the popup
 * and starts the coroutine. Each reset raises _showing, so an opening or callback started earlier
 * finds a different number and stops. A part whose reference is empty is skipped, along with its
 * wait.
 */
#include "foundation/events_and_popups/InAppReviewPopUp.h"

#include "foundation/animation/TweenWait.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"

#include <initializer_list>
#include <utility>

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(InAppReviewPopUp);

namespace {

using QuorVella::Extensions::WaitForTween;

}  // namespace

void InAppReviewPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("canvasGrp", canvasGrp);
    fields.Field("closeButton", closeButton);
    fields.Field("glowEffect", glowEffect);
    fields.Field("stars", stars);
    fields.Field("background", background);
    fields.Field("icon", icon);
    fields.Field("rateUsButton", rateUsButton);
}

// Posing the parts before the base's Show means the window is activated already transparent, not
// as its last showing left it.
void InAppReviewPopUp::Show() {
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
}

void InAppReviewPopUp::ResetAnimation() {
    // The previous opening, if it still runs, sees that it is no longer the current one when the
    // kills below resume it, and ends.
    ++_showing;
    // Stopped before the parts are posed, or a running tween would write its own value over the
    // starting pose.
    StopShowingTweens();

    if (Engine::CanvasGroup* const window = canvasGrp.Get()) {
        window->set_alpha(0.0f);
    }
    if (Engine::CanvasGroup* const close = closeButton.Get()) {
        close->set_alpha(0.0f);
        close->set_interactable(false);
    }
    if (Engine::Transform* const starsPart = stars.Get()) {
        starsPart->set_localScale(glm::vec3(0.0f));
        starsPart->set_eulerAngles(glm::vec3(0.0f, 0.0f, StarsStartAngle));
    }
    for (const Engine::Ref<Engine::Transform>* const part :
         {&glowEffect, &background, &icon, &rateUsButton}) {
        if (Engine::Transform* const transform = part->Get()) {
            transform->set_localScale(glm::vec3(0.0f));
        }
    }
}

void InAppReviewPopUp::Animate() {
    // The opening takes the count by value and so keeps the number its reset gave it.
    AnimateAsync(_showing, destroyCancellationToken()).Forget();
}

void InAppReviewPopUp::StopShowingTweens() {
    _loopTween.Kill();
    _loopTween = nullptr;
    // Moved out first: a kill resumes the previous opening inline, and nothing may change the list
    // under this walk.
    const std::vector<Tweening::Tween> tweens = std::move(_showTweens);
    // A moved-from vector has no guaranteed content, so it is emptied before new tweens are added.
    _showTweens.clear();
    for (const Tweening::Tween& tween : tweens) {
        tween.Kill();
    }
}

void InAppReviewPopUp::StartPulse() {
    Engine::Transform* const starsPart = stars.Get();
    if (starsPart == nullptr) {
        return;
    }
    _loopTween.Kill();
    // Starts from scale 1, where the growth ended: 3 s up to 1.1 and 3 s back, a 6 s cycle. It
    // never completes, so it has to be killed.
    _loopTween = Tweening::DOScale(starsPart, PulseScale, PulseTime)
                     .SetEase(Tweening::Ease::InOutSine)
                     .SetLoops(-1, Tweening::LoopType::Yoyo);
}

Engine::Task<void> InAppReviewPopUp::AnimateAsync(uint32_t showing, Engine::CancellationToken token) {
    // After every wait: a destroyed popup (token cancelled) is gone, and a popup reset since this
    // opening began plays a newer one.
    if (Engine::CanvasGroup* const window = canvasGrp.Get()) {
        const Tweening::Tween fade = Tweening::DOFade(window, 1.0f, FadeInTime);
        // Listed before the wait so that a reset during the fade can kill it.
        _showTweens.push_back(fade);
        Engine::Task<void> faded = WaitForTween(fade, token);
        co_await Engine::Owned(this, faded);
        // The token is tested first because _showing must not be read once the popup is destroyed.
        // For example, opening 1 is interrupted by a second Show, which raises _showing to 2; it
        // resumes, finds 1 != 2 and leaves the parts alone.
        if (token.IsCancellationRequested() || showing != _showing) {
            co_return;
        }
    }

    // From here the tweens overlap, with delays counted from the end of the fade: background 0 to
    // 0.4 s, icon 0.2 to 0.6 s, stars and glow 0.4 to 1.4 s, "rate us" button 0.4 to 0.8 s.
    if (Engine::Transform* const part = background.Get()) {
        _showTweens.push_back(Tweening::DOScale(part, 1.0f, BackgroundTime).SetEase(Tweening::Ease::OutBack));
    }
    if (Engine::Transform* const part = icon.Get()) {
        _showTweens.push_back(
            Tweening::DOScale(part, 1.0f, IconTime).SetDelay(IconDelay).SetEase(Tweening::Ease::OutBack));
    }
    if (Engine::Transform* const part = stars.Get()) {
        const Engine::Ref<InAppReviewPopUp> self(this);
        _showTweens.push_back(Tweening::DOScale(part, 1.0f, StarsTime)
                                  .SetDelay(StarsDelay)
                                  .SetEase(Tweening::Ease::OutBack)
                                  .OnComplete([self, showing] {
                                      InAppReviewPopUp* const popup = self.Get();
                                      if (popup != nullptr && popup->_showing == showing) {
                                          popup->StartPulse();
                                      }
                                  }));
    }
    if (Engine::Transform* const part = glowEffect.Get()) {
        _showTweens.push_back(
            Tweening::DOScale(part, 1.0f, StarsTime).SetDelay(StarsDelay).SetEase(Tweening::Ease::OutBack));
    }
    // The turn is a separate tween over the same second, so it eases to 0 degrees without the
    // overshoot of the growth.
    if (Engine::Transform* const part = stars.Get()) {
        _showTweens.push_back(
            Tweening::DOLocalRotate(part, glm::vec3(0.0f), StarsTime, Tweening::RotateMode::Fast)
                .SetDelay(StarsDelay)
                .SetEase(Tweening::Ease::InOutSine));
    }

    if (Engine::Transform* const part = rateUsButton.Get()) {
        const Tweening::Tween grow =
            Tweening::DOScale(part, 1.0f, RateUsTime).SetDelay(RateUsDelay).SetEase(Tweening::Ease::OutBack);
        _showTweens.push_back(grow);
        Engine::Task<void> grown = WaitForTween(grow, token);
        co_await Engine::Owned(this, grown);
        if (token.IsCancellationRequested() || showing != _showing) {
            co_return;
        }
    }

    // Without a "rate us" button there is no second wait, and this follows the fade directly. The
    // button accepts clicks from the start of its own fade.
    if (Engine::CanvasGroup* const close = closeButton.Get()) {
        close->set_interactable(true);
        _showTweens.push_back(Tweening::DOFade(close, 1.0f, FadeInTime));
    }
}

}  // namespace QuorVella::Scripts::Core::UI

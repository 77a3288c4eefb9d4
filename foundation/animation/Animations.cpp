/*
 * Builds short tweens and sequences on scene objects and hands them to the tween library, which
 * drives them after the call has returned. The helpers keep no state, so two calls on one
 * transform meet only through the tweens still running on it, which three of the helpers kill
 * before they start. Follow-up steps are chained through OnPlay and OnComplete closures. A closure
 * that touches the transform later holds it as an Engine::Ref and tests it first, because the
 * object may be destroyed while the tween waits or plays. The two endless helpers return their
 * tween so that the caller can stop it.
 */
#include "foundation/animation/Animations.h"

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace QuorVella::Extensions {

namespace {

constexpr int   kOneJump = 1;
constexpr float kRandomRotateYSeconds = 0.15f;

// The big-icon pop.
constexpr float kIconStartScale = 0.8f;
constexpr float kIconShownScale = 1.5f;
constexpr float kIconScatterSeconds = 0.5f;
constexpr int   kIconScreenFraction = 7;  // the sideways drift is at most width / 7 pixels
constexpr float kIconExtraDrop = 150.0f;  // pixels the icon may drop beyond the drift
constexpr float kIconLandingScale = 0.75f;
// Shorter than kIconFlySeconds, so the icon reaches its landing scale 0.05 s before it arrives.
constexpr float kIconShrinkSeconds = 0.7f;
constexpr float kIconFlySeconds = 0.75f;

// Stops the transform's tweens where they stand, so the new tween starts from what is shown now.
void KillFirst(const Engine::Transform* transform) {
    Tweening::DOKill(transform);
}

}  // namespace

// Append puts the jump on the sequence and Join starts the turn at the same moment, so the
// sequence completes after one duration, not two. The final snap belongs to the sequence: if a
// later helper kills the tweens midway, the transform stays where it was stopped.
void Animations::LocalJumpWithRotate(Engine::Transform* transform, const glm::vec3& targetPoint,
                                     float jumpPower, float duration, const glm::vec3& rotateAngle) {
    KillFirst(transform);
    // The closure outlives this call, so it holds a Ref it can test instead of the raw pointer.
    const Engine::Ref<Engine::Transform> target(transform);
    Tweening::Tweens::Sequence()
        .Append(Tweening::DOLocalJump(transform, targetPoint, jumpPower, kOneJump, duration))
        .Join(Tweening::DORotate(transform, rotateAngle, duration))
        .OnComplete([target, targetPoint] {
            // The eased arc may leave a rounding error; the token must rest exactly on its slot.
            if (target) {
                target->set_localPosition(targetPoint);
            }
        });
}

void Animations::JumpWithRotateAndAction(Engine::Transform*       transform,
                                         const Engine::Transform* targetTransform, float jumpPower,
                                         float duration, const glm::vec3& rotateValue, Callback onComplete) {
    KillFirst(transform);
    // Read once, at the call. If the target object moves during the jump, the arc still ends at
    // the old position, and the target may even be destroyed meanwhile.
    const glm::vec3          end = targetTransform->position();
    const Tweening::Sequence sequence =
        Tweening::Tweens::Sequence()
            .Append(Tweening::DOJump(transform, end, jumpPower, kOneJump, duration))
            .Join(Tweening::DORotate(transform, rotateValue, duration));
    // Appended after the joined pair, so it runs when both the jump and the turn are over. Only a
    // callback that holds something is added to the sequence.
    if (onComplete) {
        sequence.AppendCallback(std::move(onComplete));
    }
}

// Leaves running tweens alone. The jump carries OnCompleted, while the turn is a tween of its own
// that nothing waits for: with a jump shorter than 0.15 s, OnCompleted runs while the object is
// still turning.
void Animations::JumpWithRandomRotateY(Engine::Transform* transform, const glm::vec3& targetPoint,
                                       float jumpPower, float duration, float minRandomValue,
                                       float maxRandomValue, Callback OnCompleted) {
    const Engine::Ref<Engine::Transform> target(transform);
    Tweening::DOJump(transform, targetPoint, jumpPower, kOneJump, duration)
        .OnPlay([target, minRandomValue, maxRandomValue] {
            if (!target) {
                return;
            }
            const float y = Engine::Random::Range(minRandomValue, maxRandomValue);
            // The end rotation is absolute, so any tilt about x or z is turned back to 0 along the
            // way. With a range of -30 to 30, a draw of 12 ends the object at (0, 12, 0).
            Tweening::DORotate(target.Get(), glm::vec3(0.0f, y, 0.0f), kRandomRotateYSeconds);
        })
        .OnComplete(std::move(OnCompleted));
}

// Deactivation comes before OnCompleted, so the callback finds the object already inactive and may
// reuse it at once. If the object was destroyed during the jump, only the deactivation is skipped
// and OnCompleted still runs.
void Animations::JumpWithDestroy(Engine::Transform* transform, const glm::vec3& targetPoint, float jumpPower,
                                 float duration, Callback OnCompleted) {
    const Engine::Ref<Engine::Transform> target(transform);
    Tweening::DOJump(transform, targetPoint, jumpPower, kOneJump, duration)
        .OnComplete([target, OnCompleted = std::move(OnCompleted)] {
            if (target) {
                target->gameObject()->SetActive(false);
            }
            // Calling an empty std::function throws, so this direct call needs its own test.
            if (OnCompleted) {
                OnCompleted();
            }
        });
}

Tweening::Tween Animations::InfiniteLinearFastRotate(Engine::Transform* transform, const glm::vec3& angle,
                                                     float duration) {
    // FastBeyond360 keeps a full turn as a real turn: from rest, (0, 360, 0) spins once, where the
    // short way would see no difference and stand still. Incremental then carries on from 360 to
    // 720 and so on, without a jump back. The loop count of -1 means endless.
    return Tweening::DORotate(transform, angle, duration, Tweening::RotateMode::FastBeyond360)
        .SetEase(Tweening::Ease::Linear)
        .SetLoops(-1, Tweening::LoopType::Incremental);
}

Tweening::Tween Animations::InfiniteInOutSineMoveY(Engine::Transform* transform, float endValueY,
                                                   float duration) {
    // Yoyo plays each second loop backwards, so a full cycle takes twice the duration: 0.5 s up
    // and 0.5 s down for a duration of 0.5. The tween never completes by itself; besides the
    // returned handle, any helper that kills first on this transform also ends it.
    return Tweening::DOMoveY(transform, endValueY, duration)
        .SetEase(Tweening::Ease::InOutSine)
        .SetLoops(-1, Tweening::LoopType::Yoyo);
}

void Animations::RescaleWithEase(Engine::Transform* transform, float endValue, float duration,
                                 Tweening::Ease ease, Callback onComplete, Callback onPlay) {
    // Stops moves and turns on this transform as well, not just an earlier scale, and their
    // completion callbacks are lost with them.
    KillFirst(transform);
    Tweening::DOScale(transform, endValue, duration)
        .SetEase(ease)
        .OnPlay(std::move(onPlay))
        .OnComplete(std::move(onComplete));
}

void Animations::LocalRotate(Engine::Transform* transform, const glm::vec3& targetRotate, float duration) {
    // The short way means that a turn from 350 to 10 degrees covers 20 degrees, not 340.
    Tweening::DOLocalRotate(transform, targetRotate, duration);
}

void Animations::MoveWithEaseAndDelay(Engine::Transform* transform, const glm::vec3& targetPos,
                                      float duration, Tweening::Ease ease, float delay, Callback onComplete) {
    Tweening::DOMove(transform, targetPos, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .OnComplete(std::move(onComplete));
}

// The scale is created inside the move's OnPlay, so onComplete hangs on the scale and not on the
// move. If the transform is gone before the move starts playing, no scale is made and onComplete
// never runs.
void Animations::MoveOnPlayScale(Engine::Transform* transform, const Engine::Transform* targetTransform,
                                 float duration, Callback onComplete) {
    const Engine::Ref<Engine::Transform> target(transform);
    Tweening::DOMove(transform, targetTransform->position(), duration)
        .OnPlay([target, duration, onComplete = std::move(onComplete)] {
            if (!target) {
                return;
            }
            Tweening::DOScale(target.Get(), glm::vec3(1.0f), duration).OnComplete(onComplete);
        });
}

void Animations::CanvasGroupFadeAnimation(Engine::CanvasGroup* canvasGroup, float targetValue, float duration,
                                          Tweening::Ease ease, Callback onComplete) {
    Tweening::DOFade(canvasGroup, targetValue, duration).SetEase(ease).OnComplete(std::move(onComplete));
}

void Animations::CanvasGroupScaleAnimation(Engine::GameObject* popup, float targetValue, float duration,
                                           Tweening::Ease ease, Callback onComplete) {
    Tweening::DOScale(popup->transform(), targetValue, duration)
        .SetEase(ease)
        .OnComplete(std::move(onComplete));
}

void Animations::ImageFadeAnimation(Engine::Image* background, float targetValue, float duration,
                                    Tweening::Ease ease, float waitFadeTime, Callback onComplete) {
    // The wait adds to the fade: with waitFadeTime 1 and duration 0.5, onComplete comes about 1.5
    // s after the call.
    Tweening::DOFade(background, targetValue, duration)
        .SetEase(ease)
        .SetDelay(waitFadeTime)
        .OnComplete(std::move(onComplete));
}

// Runs in two stages. The scatter is a local move from wherever the image stands; its completion
// starts the shrink and the world-space flight together. onComplete is attached to the flight, so
// it does not run if the image is destroyed during the scatter.
void Animations::CreateImage(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite,
                             const glm::vec3& targetPos, Callback onComplete) {
    // Tested before anything is changed, so a throw leaves the image as it was.
    if (!sprite) {
        throw Engine::ArgumentNullException("CreateImage needs a sprite to show.");
    }
    // Must be read before the next line, which moves the pointer away and leaves sprite empty.
    const Engine::Rect spriteRect = sprite->rect();
    image->set_sprite(std::move(sprite));
    if (Engine::RectTransform* rect = image->rectTransform(); rect != nullptr) {
        rect->set_sizeDelta(glm::vec2(spriteRect.width, spriteRect.height));
    }
    image->SetNativeSize();

    Engine::Transform* transform = image->transform();
    // Set before activation, so the image does not appear with a scale left from an earlier use.
    transform->set_localScale(glm::vec3(kIconStartScale));
    image->gameObject()->SetActive(true);
    // Zero duration: the icon shows at full size from the next tween step.
    Tweening::DOScale(transform, kIconShownScale, 0.0f);

    // A seventh of the screen width in whole pixels (the fraction dropped); the draws are real numbers.
    const int       w = Engine::Screen::width() / kIconScreenFraction;
    // On a screen 1080 pixels wide, w is 154, so x lies between -154 and 154 and y between -304
    // and 0. The icon therefore drifts either way but never upwards.
    const float     x = Engine::Random::Range(static_cast<float>(-w), static_cast<float>(w));
    const float     y = Engine::Random::Range(-kIconExtraDrop - static_cast<float>(w), 0.0f);
    const glm::vec3 scatterEnd = transform->localPosition() + glm::vec3(x, y, 0.0f);

    const Engine::Ref<Engine::Transform> target(transform);
    Tweening::DOLocalMove(transform, scatterEnd, kIconScatterSeconds)
        .OnComplete([target, targetPos, onComplete = std::move(onComplete)] {
            if (!target) {
                return;
            }
            // Both tweens start together from the end of the scatter. Only the flight reports
            // completion, as it is the longer of the two.
            Tweening::DOScale(target.Get(), kIconLandingScale, kIconShrinkSeconds);
            Tweening::DOMove(target.Get(), targetPos, kIconFlySeconds)
                .SetEase(Tweening::Ease::InSine)
                .OnComplete(onComplete);
        });
}

void Animations::UISlideOnXAnimation(Engine::RectTransform* rectTransform, float xPos, float duration,
                                     Tweening::Ease ease, float delay, Callback onPlay, Callback onComplete) {
    // Touches the x coordinate only, so the anchored y keeps its value or can be driven by another
    // tween.
    Tweening::DOAnchorPosX(rectTransform, xPos, duration, false)
        .SetEase(ease)
        .SetDelay(delay)
        .OnPlay(std::move(onPlay))
        .OnComplete(std::move(onComplete));
}

void Animations::ShakeAnimation(Engine::Transform* transform, float duration, float strength, int vibrato,
                                Tweening::Ease ease, Callback onComplete) {
    // Randomness and fade-out are fixed here; callers shape the shake through duration, strength,
    // vibrato and ease.
    constexpr float kRandomness = 90.0f;
    constexpr bool  kFadeOut = true;
    Tweening::DOShakeScale(transform, duration, glm::vec3(strength), vibrato, kRandomness, kFadeOut,
                           Tweening::ShakeRandomnessMode::Full)
        .SetEase(ease)
        .OnComplete(std::move(onComplete));
}

void Animations::SliderValueAnimation(Engine::Slider* slider, float targetValue, float duration,
                                      Tweening::Ease ease, Callback onComplete) {
    Tweening::DOValue(slider, targetValue, duration, false).SetEase(ease).OnComplete(std::move(onComplete));
}

// The last loop decides where the scale rests: with Yoyo and a loopCount of 2, a scale from 0 to 1
// ends back at 0. With -1 there is no last loop, so onComplete never runs.
void Animations::GrowInAnimation(Engine::Transform* transform, float endValue, float duration,
                                 Tweening::Ease ease, float delay, int loopCount, Tweening::LoopType loopType,
                                 Callback onComplete) {
    Tweening::DOScale(transform, endValue, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetLoops(loopCount, loopType)
        .OnComplete(std::move(onComplete));
}

// Gives 0 at t = 0, about 0.293 at 0.5 and 1 at 1, so it starts slowly. t is not clamped: callers
// keep it within 0 to 1, as a t of 2 returns 2.
float Animations::EaseInSine(float t) {
    return 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f);
}

}  // namespace QuorVella::Extensions

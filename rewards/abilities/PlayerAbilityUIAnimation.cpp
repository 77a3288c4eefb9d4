/*
 * Moves the ability panel with tweens and per-frame coroutines. OpenAnimation resets the moving
 * parts, places the column and awaits the fade, then lets the arrows, the bottom and the panel run
 * side by side; the end of the panel's growth starts ScrollAnimation, which unlocks the panel.
 * Openings are told apart by _openings, so work left from an earlier one can notice that it is
 * stale. StartPosition decides where the column begins and TargetPosition where it ends, and the
 * scrolls of a purchase use the latter too.
 */
#include "rewards/abilities/PlayerAbilityUIAnimation.h"

#include "foundation/animation/Easings.h"
#include "foundation/animation/UIExtensions.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/abilities/AbilityUI.h"
#include "rewards/abilities/AbilityUIController.h"

#include <algorithm>
#include <cmath>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(PlayerAbilityUIAnimation);

namespace {

using QuorVella::Extensions::Easings;
using QuorVella::Extensions::UIExtensions;

// The clamp keeps a rounding error in the curve from pushing a part past either end. The duration
// is a divisor and must be above zero.
float Eased(float elapsed, float duration) {
    return std::clamp(Easings::EaseInOutSine(elapsed / duration), 0.0f, 1.0f);
}

}  // namespace

void PlayerAbilityUIAnimation::Reflect(Engine::Fields& fields) {
    fields.Field("canvasGroup", canvasGroup);
    fields.Field("scrollRect", scrollRect);
    fields.Field("scrollingPanel", scrollingPanel);
    fields.Field("bgArrows", bgArrows);
    fields.Field("panel", panel);
    fields.Field("top", top);
    fields.Field("bottom", bottom);
    fields.Field("abilityUIController", abilityUIController);
    fields.Field("canvas", canvas);
}

void PlayerAbilityUIAnimation::OnDestroy() {
    KillTweens();
}

// Covers the tweens OpenAnimation starts: the fade on the canvas group and the two growths on the
// transforms. The slides and the opening scroll are coroutines, which ResetElements stops
// separately.
void PlayerAbilityUIAnimation::KillTweens() {
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        Tweening::DOKill(group);
    }
    for (const Engine::Ref<Engine::RectTransform>& part : {bottom, panel}) {
        if (Engine::RectTransform* const rect = part.Get()) {
            Tweening::DOKill(rect->transform());
        }
    }
}

// ---- positions ----

float PlayerAbilityUIAnimation::TargetPosition(float y, float h, float H) {
    // The negated comparison also catches a NaN height, which `H <= 0` would let through.
    if (!(H > 0.0f)) {
        return 0.0f;  // an empty column has one position
    }
    // With H = 1000 and h = 200, a card at y = -300 gives |-100 - 300| / 1000 = 0.4, and one at y
    // = -700 gives |100 - 700| / 1000 = 0.6. A card exactly at half the height takes -0.5. The
    // result is not clamped here.
    const float s = std::abs(y) <= H / 2.0f ? -0.5f : 0.5f;
    return std::abs(s * h + y) / H;
}

float PlayerAbilityUIAnimation::StartPosition(Engine::RectTransform* abilityRect) {
    Engine::RectTransform* const column = scrollingPanel.Get();
    if (abilityRect == nullptr || column == nullptr) {
        return 0.0f;
    }
    // Positions and heights are current only once the layout has run; cards added or resized this
    // frame would otherwise be measured at their old places.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // In a column 1000 high, a card at y = -300 starts the column at 1, the top, and one at y =
    // -700 starts it at 0, the bottom.
    return std::abs(abilityRect->localPosition().y) <= column->rect().height / 2.0f ? 1.0f : 0.0f;
}

float PlayerAbilityUIAnimation::TargetFor(Engine::RectTransform* abilityRect) {
    Engine::RectTransform* const column = scrollingPanel.Get();
    if (abilityRect == nullptr || column == nullptr) {
        return 1.0f;
    }
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    return TargetPosition(abilityRect->localPosition().y, abilityRect->rect().height, column->rect().height);
}

float PlayerAbilityUIAnimation::CanvasHeight() {
    Engine::RectTransform* const rect = canvas.Get();
    return rect != nullptr ? rect->rect().height : 0.0f;
}

void PlayerAbilityUIAnimation::SetColumn(float position) {
    if (Engine::ScrollRect* const scroll = scrollRect.Get()) {
        scroll->set_verticalNormalizedPosition(position);
    }
}

float PlayerAbilityUIAnimation::Column() {
    Engine::ScrollRect* const scroll = scrollRect.Get();
    return scroll != nullptr ? scroll->verticalNormalizedPosition() : 0.0f;
}

// ---- the opening ----

void PlayerAbilityUIAnimation::OnShow() {
    OpenAnimation().Forget();
}

void PlayerAbilityUIAnimation::ResetElements() {
    // Running tweens and coroutines go first; one still alive would overwrite the values set below
    // on its next step.
    KillTweens();
    StopAllCoroutines();
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_alpha(0.0f);
        group->set_interactable(false);
    }
    for (const Engine::Ref<Engine::RectTransform>& part : {top, bgArrows}) {
        if (Engine::RectTransform* const rect = part.Get()) {
            UIExtensions::SetTop(rect, 0.0f);
        }
    }
    for (const Engine::Ref<Engine::RectTransform>& part : {bottom, panel}) {
        if (Engine::RectTransform* const rect = part.Get()) {
            rect->transform()->set_localScale(glm::vec3(0.0f));
        }
    }
}

Engine::Task<void> PlayerAbilityUIAnimation::OpenAnimation() {
    // Numbered before the reset, so that an earlier opening that resumes at any later point finds
    // _openings changed and gives up.
    const uint64_t opening = ++_openings;
    _isAnimationOver = false;
    ResetElements();
    const AbilityUIController* const   controller = abilityUIController.Get();
    const AbilityUI* const             card = controller != nullptr ? controller->LastUI() : nullptr;
    // Held as a reference, not a raw pointer: the card is needed again after the fade and the
    // panel's growth, when it may be gone.
    Engine::Ref<Engine::RectTransform> target(
        card != nullptr ? card->gameObject()->GetComponent<Engine::RectTransform>() : nullptr);
    SetColumn(StartPosition(target.Get()));
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        Engine::Task<void> fade = Tweening::DOFade(group, 1.0f, FadeSeconds).AsyncWaitForCompletion();
        co_await Engine::Owned(this, fade);
    }
    if (opening != _openings || !isActiveAndEnabled()) {
        co_return;  // hidden, or opened again, meanwhile
    }
    // Counted from the end of the fade, the arrows run from 0 to 0.5 s, the bottom from 0.2 to 0.7
    // s, the panel from 0.4 to 0.9 s and the scroll from 0.9 to 1.9 s. With the 0.25 s fade, the
    // panel can be used about 2.15 s after the start.
    StartCoroutine(ArrowAnimations());
    if (Engine::RectTransform* const rect = bottom.Get()) {
        Tweening::DOScale(rect->transform(), 1.0f, GrowSeconds)
            .SetDelay(BottomDelay)
            .SetEase(Tweening::Ease::InOutSine);
    }
    const Engine::Ref<PlayerAbilityUIAnimation> self(this);
    if (Engine::RectTransform* const rect = panel.Get()) {
        Tweening::DOScale(rect->transform(), 1.0f, GrowSeconds)
            .SetDelay(PanelDelay)
            .SetEase(Tweening::Ease::InOutSine)
            .OnComplete([self, target, opening] {
                // The tween ends 0.9 s after it was made, so the component may by then be
                // destroyed, disabled or on a newer opening; this scroll must not start in those
                // cases.
                PlayerAbilityUIAnimation* const animation = self.Get();
                if (animation != nullptr && animation->_openings == opening &&
                    animation->isActiveAndEnabled()) {
                    animation->StartCoroutine(animation->ScrollAnimation(target));
                }
            });
    } else {
        StartCoroutine(ScrollAnimation(target));
    }
}

Engine::Routine PlayerAbilityUIAnimation::ArrowAnimations() {
    const float from = CanvasHeight();
    float       elapsed = 0.0f;
    while (elapsed < ArrowSeconds) {
        if (Engine::RectTransform* const rect = bgArrows.Get()) {
            UIExtensions::SetTop(rect, from + (0.0f - from) * Eased(elapsed, ArrowSeconds));
        }
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    // The loop ends before the curve reaches its end, so the final position is set exactly.
    if (Engine::RectTransform* const rect = bgArrows.Get()) {
        UIExtensions::SetTop(rect, 0.0f);
    }
}

Engine::Routine PlayerAbilityUIAnimation::ScrollAnimation(Engine::Ref<Engine::RectTransform> abilityRect) {
    // A card destroyed since the opening chose it is treated like no card. With none from the
    // start, StartPosition gave 0, so the column travels from the bottom to the top.
    const float target = abilityRect.Get() != nullptr ? TargetFor(abilityRect.Get()) : 1.0f;
    const float start = Column();
    float       elapsed = 0.0f;
    while (elapsed < ScrollSeconds) {
        SetColumn(start + (target - start) * Eased(elapsed, ScrollSeconds));
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    // Lands exactly on the target whatever the last frame's length. The unlocking and the flag
    // below are set nowhere else in this class, so an opening stopped earlier leaves both false
    // until a later one gets here.
    SetColumn(target);
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_interactable(true);
    }
    _isAnimationOver = true;
}

Engine::Routine PlayerAbilityUIAnimation::TopAnimation() {
    const AbilityUIController* const   controller = abilityUIController.Get();
    const AbilityUI* const             card = controller != nullptr ? controller->LastUI() : nullptr;
    Engine::Ref<Engine::RectTransform> target(
        card != nullptr ? card->gameObject()->GetComponent<Engine::RectTransform>() : nullptr);
    SetColumn(StartPosition(target.Get()));
    const float from = CanvasHeight();
    float       elapsed = 0.0f;
    while (elapsed < TopSeconds) {
        if (Engine::RectTransform* const rect = top.Get()) {
            UIExtensions::SetTop(rect, from + (0.0f - from) * Eased(elapsed, TopSeconds));
        }
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    if (Engine::RectTransform* const rect = top.Get()) {
        UIExtensions::SetTop(rect, 0.0f);
    }
    StartCoroutine(ScrollAnimation(target));
}

// ---- the scrolls of a purchase ----

Engine::Task<void> PlayerAbilityUIAnimation::ScrollingTheTargetAsync(Engine::RectTransform* abilityRect,
                                                                     float                  time) {
    Engine::ScrollRect* const scroll = scrollRect.Get();
    if (scroll == nullptr || abilityRect == nullptr) {
        co_return;
    }
    // The card is measured once, before the wait, and its pointer is not used afterwards; a later
    // layout change does not move the goal.
    const float        target = TargetFor(abilityRect);
    Engine::Task<void> move = Tweening::DOVerticalNormalizedPos(scroll, target, time, false)
                                  .SetEase(Tweening::Ease::InOutSine)
                                  .AsyncWaitForCompletion();
    co_await Engine::Owned(this, move);
}

}  // namespace PlayerAbilitySystem

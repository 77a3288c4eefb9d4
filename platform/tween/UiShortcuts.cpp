/*
 * Tweens single properties of UI widgets and materials. Each shortcut gives Make two lambdas that
 * convert the property to and from a glm::vec4, and Make installs them on a core that
 * NewTargetTweener has tied to the target. The mask says which components the tween owns, which
 * lets two tweens drive different parts of one property at once. The lambdas hold the raw target
 * pointer, so they depend on the core calling them only while the target lives.
 */
#include "platform/tween/UiShortcuts.h"

#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/tween/detail/HandleAccess.h"
#include "platform/tween/detail/ShortcutSupport.h"
#include "platform/tween/detail/TweenManager.h"

#include <utility>

namespace Tweening {

using detail::HandleAccess;
using detail::NewTargetTweener;
using detail::TweenerCore;
using Scope = detail::TweenManager::Scope;

namespace {

// Which components a tween owns; the others are read live. A setter that writes only what its
// value has owns everything.
constexpr unsigned kX = 0x1;
constexpr unsigned kY = 0x2;
// One bit per vec4 component, lowest bit for x. Alpha is 0x8 because FromColor places it in w, the
// fourth component.
constexpr unsigned kAlpha = 0x8;
constexpr unsigned kWhole = TweenerCore::kAllComponents;

// Must keep the same channel order as ToColor: a masked tween reads a colour, changes one
// component and writes the whole colour back.
glm::vec4 FromColor(const Engine::Color& c) {
    return glm::vec4(c.r, c.g, c.b, c.a);
}
Engine::Color ToColor(const glm::vec4& v) {
    return Engine::Color(v.x, v.y, v.z, v.w);
}

// A tween of `target` through an accessor pair the caller gives; both may hold the raw target.
template <class Getter, class Setter>
Tweener Make(const Engine::Object* target, const char* name, float duration, unsigned mask, bool snapping,
             const glm::vec4& endValue, Getter getter, Setter setter) {
    const Scope  scope;
    // Throws on a null target before the accessors are stored, so the lambdas never run with a
    // null pointer. The name is used in that error.
    TweenerCore* core = NewTargetTweener(target, name, duration);
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->mask = mask;
    core->snapping = snapping;
    core->endValue = endValue;
    return HandleAccess::Make(core);
}

// The unused components are zero in both the getter's result and the end value, so they have
// nothing to travel even under kWhole.
glm::vec4 Scalar(float value) {
    return glm::vec4(value, 0.0f, 0.0f, 0.0f);
}
glm::vec4 Pair(const glm::vec2& value) {
    return glm::vec4(value, 0.0f, 0.0f);
}

}  // namespace

// Alpha is a plain number here, so it travels in x with the whole mask, unlike the Graphic and
// Material overloads, which carry it in w.
Tweener DOFade(Engine::CanvasGroup* target, float endValue, float duration) {
    return Make(
        target, "DOFade", duration, kWhole, false, Scalar(endValue),
        [target] { return Scalar(target->alpha()); },
        [target](const glm::vec4& v) { target->set_alpha(v.x); });
}

// The zeros for red, green and blue are never aimed at, since the mask leaves them out. The setter
// still writes a full colour, so the getter has to return the current one: (1, 0.5, 0, 1) faded to
// 0 ends at (1, 0.5, 0, 0) if nothing else changes it.
Tweener DOFade(Engine::Graphic* target, float endValue, float duration) {
    return Make(
        target, "DOFade", duration, kAlpha, false, glm::vec4(0.0f, 0.0f, 0.0f, endValue),
        [target] { return FromColor(target->color()); },
        [target](const glm::vec4& v) { target->set_color(ToColor(v)); });
}

// Owns alpha as well as red, green and blue, so running it beside DOFade on the same graphic makes
// both write alpha, and the later write stands.
Tweener DOColor(Engine::Graphic* target, const Engine::Color& endValue, float duration) {
    return Make(
        target, "DOColor", duration, kWhole, false, FromColor(endValue),
        [target] { return FromColor(target->color()); },
        [target](const glm::vec4& v) { target->set_color(ToColor(v)); });
}

Tweener DOFillAmount(Engine::Image* target, float endValue, float duration) {
    return Make(
        target, "DOFillAmount", duration, kWhole, false, Scalar(endValue),
        [target] { return Scalar(target->fillAmount()); },
        [target](const glm::vec4& v) { target->set_fillAmount(v.x); });
}

Tweener DOAnchorPos(Engine::RectTransform* target, const glm::vec2& endValue, float duration, bool snapping) {
    return Make(
        target, "DOAnchorPos", duration, kWhole, snapping, Pair(endValue),
        [target] { return Pair(target->anchoredPosition()); },
        [target](const glm::vec4& v) { target->set_anchoredPosition(glm::vec2(v)); });
}

// Reads and writes both axes but owns only x: from (10, 40) to 100 it ends at (100, 40). That
// leaves y free for a DOAnchorPosY running at the same time.
Tweener DOAnchorPosX(Engine::RectTransform* target, float endValue, float duration, bool snapping) {
    return Make(
        target, "DOAnchorPosX", duration, kX, snapping, Scalar(endValue),
        [target] { return Pair(target->anchoredPosition()); },
        [target](const glm::vec4& v) { target->set_anchoredPosition(glm::vec2(v)); });
}

// The end value has to sit in y to match kY; Scalar would put it in x, which this tween does not
// own.
Tweener DOAnchorPosY(Engine::RectTransform* target, float endValue, float duration, bool snapping) {
    return Make(
        target, "DOAnchorPosY", duration, kY, snapping, glm::vec4(0.0f, endValue, 0.0f, 0.0f),
        [target] { return Pair(target->anchoredPosition()); },
        [target](const glm::vec4& v) { target->set_anchoredPosition(glm::vec2(v)); });
}

Tweener DOSizeDelta(Engine::RectTransform* target, const glm::vec2& endValue, float duration, bool snapping) {
    return Make(
        target, "DOSizeDelta", duration, kWhole, snapping, Pair(endValue),
        [target] { return Pair(target->sizeDelta()); },
        [target](const glm::vec4& v) { target->set_sizeDelta(glm::vec2(v)); });
}

Tweener DOValue(Engine::Slider* target, float endValue, float duration, bool snapping) {
    return Make(
        target, "DOValue", duration, kWhole, snapping, Scalar(endValue),
        [target] { return Scalar(target->value()); },
        [target](const glm::vec4& v) { target->set_value(v.x); });
}

// With snapping, a tween from 0 to 1 has no value in between to show, so the position jumps
// instead of gliding.
Tweener DONormalizedPos(Engine::ScrollRect* target, const glm::vec2& endValue, float duration,
                        bool snapping) {
    return Make(
        target, "DONormalizedPos", duration, kWhole, snapping, Pair(endValue),
        [target] { return Pair(target->normalizedPosition()); },
        [target](const glm::vec4& v) { target->set_normalizedPosition(glm::vec2(v)); });
}

// Uses the one-axis property, so the other axis is neither read nor written here, and the whole
// mask does not get in the way of DOVerticalNormalizedPos.
Tweener DOHorizontalNormalizedPos(Engine::ScrollRect* target, float endValue, float duration, bool snapping) {
    return Make(
        target, "DOHorizontalNormalizedPos", duration, kWhole, snapping, Scalar(endValue),
        [target] { return Scalar(target->horizontalNormalizedPosition()); },
        [target](const glm::vec4& v) { target->set_horizontalNormalizedPosition(v.x); });
}

Tweener DOVerticalNormalizedPos(Engine::ScrollRect* target, float endValue, float duration, bool snapping) {
    return Make(
        target, "DOVerticalNormalizedPos", duration, kWhole, snapping, Scalar(endValue),
        [target] { return Scalar(target->verticalNormalizedPosition()); },
        [target](const glm::vec4& v) { target->set_verticalNormalizedPosition(v.x); });
}

// Packs two separate properties into x and y, so a single tween moves width and height with the
// same ease and timing.
Tweener DOPreferredSize(Engine::LayoutElement* target, const glm::vec2& endValue, float duration,
                        bool snapping) {
    return Make(
        target, "DOPreferredSize", duration, kWhole, snapping, Pair(endValue),
        [target] { return glm::vec4(target->preferredWidth(), target->preferredHeight(), 0.0f, 0.0f); },
        [target](const glm::vec4& v) {
            // Two separate writes: between them the element has the new width and the old height.
            target->set_preferredWidth(v.x);
            target->set_preferredHeight(v.y);
        });
}

Tweener DOColor(Engine::Material* target, const Engine::Color& endValue, float duration) {
    return Make(
        target, "DOColor", duration, kWhole, false, FromColor(endValue),
        [target] { return FromColor(target->color()); },
        [target](const glm::vec4& v) { target->set_color(ToColor(v)); });
}

// Both lambdas capture `property` by value, because the caller's string may be gone by the time
// the tween first runs.
Tweener DOColor(Engine::Material* target, const Engine::Color& endValue, const std::string& property,
                float duration) {
    return Make(
        target, "DOColor", duration, kWhole, false, FromColor(endValue),
        [target, property] { return FromColor(target->GetColor(property)); },
        [target, property](const glm::vec4& v) { target->SetColor(property, ToColor(v)); });
}

// Works as the Graphic fade does, on the material's main colour: only w is owned, and the rest is
// read live and written back.
Tweener DOFade(Engine::Material* target, float endValue, float duration) {
    return Make(
        target, "DOFade", duration, kAlpha, false, glm::vec4(0.0f, 0.0f, 0.0f, endValue),
        [target] { return FromColor(target->color()); },
        [target](const glm::vec4& v) { target->set_color(ToColor(v)); });
}

}  // namespace Tweening

/*
 * Shows and hides a popup by driving two values, the panel's local scale and the backdrop's alpha,
 * between 0 and 1. Open and Close either build a tween sequence and hand back its completion task,
 * or, with animate false, go through Set and return a finished task. Each path checks both
 * pointers before it uses them, and no state is kept between calls.
 */
#include "ui_template/popups/PopupPanel.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

#include <glm/vec3.hpp>

namespace Lirra::UI::Template {

namespace {

void Require(const Engine::RectTransform* content, const Engine::CanvasGroup* backdrop) {
    if (content == nullptr || backdrop == nullptr) {
        throw Engine::InvalidOperationException(
            "A template popup needs its _content panel and its _backdrop group set in the scene data.");
    }
}

}  // namespace

void PopupPanel::Set(Engine::RectTransform* content, Engine::CanvasGroup* backdrop, bool shown) {
    Require(content, backdrop);
    const float value = shown ? 1.0f : 0.0f;
    content->transform()->set_localScale(glm::vec3(value));
    backdrop->set_alpha(value);
}

Engine::Task<void> PopupPanel::Open(Engine::RectTransform* content, Engine::CanvasGroup* backdrop,
                                    bool animate) {
    if (!animate) {
        Set(content, backdrop, true);
        return Engine::Task<void>::CompletedTask();
    }
    // Set makes this check on the path above; here it makes a null pointer throw before a sequence
    // is built.
    Require(content, backdrop);
    // The joined scale waits for Offset, so the whole opening lasts 0.05 + 0.1 = 0.15 s.
    const Tweening::Sequence sequence =
        Tweening::Tweens::Sequence()
            .Append(Tweening::DOFade(backdrop, 1.0f, Duration))
            .Join(Tweening::DOScale(content->transform(), 1.0f, Duration).SetDelay(Offset));
    return sequence.AsyncWaitForCompletion();
}

Engine::Task<void> PopupPanel::Close(Engine::RectTransform* content, Engine::CanvasGroup* backdrop,
                                     bool animate) {
    if (!animate) {
        Set(content, backdrop, false);
        return Engine::Task<void>::CompletedTask();
    }
    Require(content, backdrop);
    const Tweening::Sequence sequence =
        Tweening::Tweens::Sequence()
            .Append(Tweening::DOScale(content->transform(), 0.0f, Duration))
            .Join(Tweening::DOFade(backdrop, 0.0f, Duration).SetDelay(Offset));
    return sequence.AsyncWaitForCompletion();
}

MetaKit::ILogger& PopupLogger() {
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        return coordinator->Container()->Logger();
    }
    // Built on the first call that finds no coordinator and reused afterwards, so the returned
    // reference outlives the call. The coordinator is looked up again on each call.
    static MetaKit::EngineLogger engineLog;
    return engineLog;
}

}  // namespace Lirra::UI::Template

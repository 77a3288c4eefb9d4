/*
 * Delays a loading overlay's appearance and lets a close call off a show that is still waiting.
 * Initialize picks the content, finds its animation and makes the group transparent; Open then
 * starts ShowContentAfterDelay without waiting for it. The two sides meet in _cts: Open makes a
 * new source each time, and Close or another Open cancels the one before. Close then hides the
 * animations, fades the group and destroys the object, in that order.
 */
#include "ui_template/popups/LoadingPopup.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "ui_template/popups/ILoadingAnimation.h"

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(LoadingPopup);

namespace {

// The first loading animation of a content's active objects: a hidden content has none.
ILoadingAnimation* AnimationOf(const Engine::GameObject* content) {
    return content != nullptr ? content->GetComponentInChildren<ILoadingAnimation>() : nullptr;
}

}  // namespace

void LoadingPopup::Reflect(Engine::Fields& fields) {
    fields.Field("_canvasGroup", _canvasGroup);
    fields.Field("_transparentLoadingContent", _transparentLoadingContent);
    fields.Field("_opaqueLoadingContent", _opaqueLoadingContent);
    fields.Field("_showContentDelayMs", _showContentDelayMs);
}

Engine::CanvasGroup* LoadingPopup::Group() const {
    Engine::CanvasGroup* const group = _canvasGroup.Get();
    // Throwing here lets Initialize, the delayed show and Close use the result unchecked.
    if (group == nullptr) {
        throw Engine::InvalidOperationException(
            "The loading popup needs its _canvasGroup set in the scene data: its opacity fades the popup.");
    }
    return group;
}

void LoadingPopup::Initialize(bool seeThrough) {
    if (Engine::GameObject* const content = _transparentLoadingContent.Get()) {
        content->SetActive(seeThrough);
    }
    if (Engine::GameObject* const content = _opaqueLoadingContent.Get()) {
        content->SetActive(!seeThrough);
    }
    // Looked up after the contents are switched, because the search covers active objects only:
    // with seeThrough true the opaque content is hidden and gives null.
    _transparentloadingAnimationComponent.Reset(AnimationOf(_transparentLoadingContent.Get()));
    _opaqueloadingAnimationComponent.Reset(AnimationOf(_opaqueLoadingContent.Get()));
    Engine::CanvasGroup* const group = Group();
    group->set_alpha(0);
    Tweening::DOKill(group);
    // Set last: if Group throws on the first call, the popup stays uninitialised and Open refuses
    // it.
    _isInitialized = true;
}

void LoadingPopup::Initialize(bool seeThrough, int32_t showContentDelayMs) {
    _showContentDelayMs = showContentDelayMs;
    Initialize(seeThrough);
}

Engine::Task<void> LoadingPopup::Open(bool /*animate*/) {
    if (!_isInitialized) {
        throw Engine::InvalidOperationException("[Loading Popup] must be initialized first.");
    }
    // An earlier Open may still be waiting; its show is called off before the new one starts its
    // own full delay.
    if (_cts != nullptr) {
        _cts->Cancel();
    }
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    ShowContentAfterDelay(_cts->Token()).Forget();
    co_return;
}

Engine::Task<void> LoadingPopup::ShowContentAfterDelay(Engine::CancellationToken token) {
    // With a delay of 300 the fade starts 300 ms after Open and ends 0.2 seconds later, about 500
    // ms in all. Zero or less skips the wait.
    if (_showContentDelayMs > 0) {
        bool cancelled = false;
        try {
            co_await Engine::Owned(this, Engine::Delay(_showContentDelayMs, token));
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        }
        // Closed (or destroyed) during the delay: the content never shows.
        if (cancelled || token.IsCancellationRequested()) {
            co_return;
        }
    }
    if (ILoadingAnimation* const animation = _transparentloadingAnimationComponent.Get()) {
        animation->Show().Forget();
    }
    if (ILoadingAnimation* const animation = _opaqueloadingAnimationComponent.Get()) {
        animation->Show().Forget();
    }
    Tweening::DOFade(Group(), 1.0f, FadeSeconds);
}

Engine::Task<void> LoadingPopup::Close(bool /*animate*/, MetaKit::Tembu::UI::Popups::PopupCloseReason) {
    if (_cts != nullptr) {
        // Cancelled before the first wait; otherwise the delayed show could start fading the popup
        // in while it is closing.
        _cts->Cancel();
    }
    if (ILoadingAnimation* const animation = _transparentloadingAnimationComponent.Get()) {
        co_await Engine::Owned(this, animation->Hide());
    }
    if (ILoadingAnimation* const animation = _opaqueloadingAnimationComponent.Get()) {
        co_await Engine::Owned(this, animation->Hide());
    }
    // Awaited so that the object is destroyed only after the fade has ended.
    co_await Engine::Owned(this, Tweening::DOFade(Group(), 0.0f, FadeSeconds).AsyncWaitForCompletion());
    Engine::Destroy(gameObject());
}

}  // namespace Lirra::UI::Template

#pragma once

#include "foundation/events_and_popups/popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"

#include <cstdint>
#include <memory>

namespace Engine {
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace Lirra::UI::Template {

class ILoadingAnimation;

// A blocking loading overlay, see-through or opaque. Opening it shows nothing at first: its
// content fades in only once `_showContentDelayMs` has passed, so that a short wait shows
// nothing. Closing it cancels a pending show, stops the animations, fades it out and destroys it.
// Nobody waits for its selection; it never selects anything.
class LoadingPopup final : public MetaKit::Tembu::UI::Popups::AbstractPopup<bool> {
    ENGINE_COMPONENT("LoadingPopup")

public:
    static constexpr float FadeSeconds = 0.2f;

    void Reflect(Engine::Fields& fields) override;

    // Shows the see-through content when `seeThrough` and the opaque content otherwise, takes
    // the loading animation of the content shown, makes the popup invisible and stops any fade of
    // it.
    virtual void Initialize(bool seeThrough);
    // The same, after keeping `showContentDelayMs` as the delay before the content shows.
    virtual void Initialize(bool seeThrough, int32_t showContentDelayMs);

    // Starts the delayed show and completes at once (`animate` is not used). Throws
    // InvalidOperationException "[Loading Popup] must be initialized first." before Initialize.
    Engine::Task<void> Open(bool animate) override;
    // Cancels the delayed show, hides the animations, fades the popup out and destroys it.
    Engine::Task<void> Close(bool animate, MetaKit::Tembu::UI::Popups::PopupCloseReason reason) override;

    bool IsInitialized() const { return _isInitialized; }

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::GameObject>  _transparentLoadingContent;
    Engine::Ref<Engine::GameObject>  _opaqueLoadingContent;
    int32_t                          _showContentDelayMs = 0;

private:
    Engine::Task<void>   ShowContentAfterDelay(Engine::CancellationToken token);
    Engine::CanvasGroup* Group() const;

    Engine::Ref<ILoadingAnimation>                   _transparentloadingAnimationComponent;
    Engine::Ref<ILoadingAnimation>                   _opaqueloadingAnimationComponent;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    bool                                             _isInitialized = false;
};

}  // namespace Lirra::UI::Template

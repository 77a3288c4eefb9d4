#pragma once

#include "platform/engine/async/Task.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine
namespace MetaKit {
class ILogger;
}

namespace Lirra::UI::Template {

// The open and close that the template's panel popups share: the backdrop (a widget group behind
// the panel) fades while the panel (the popup's content rectangle) scales, each over 0.1 s; opening,
// the scaling starts 0.05 s after the fade, and closing, the fade 0.05 s after the scaling.
class PopupPanel {
public:
    static constexpr float Duration = 0.1f;
    static constexpr float Offset = 0.05f;

    // Animated: the backdrop fades in, joined by the panel growing to scale 1; the task completes
    // with that sequence (or when it is killed). Not animated: both at once, the task complete.
    static Engine::Task<void> Open(Engine::RectTransform* content, Engine::CanvasGroup* backdrop,
                                   bool animate);
    // Animated: the panel shrinks to scale 0, joined by the backdrop fading out. Not animated: both
    // at once.
    static Engine::Task<void> Close(Engine::RectTransform* content, Engine::CanvasGroup* backdrop,
                                    bool animate);
    // Panel scale 0 and backdrop opacity 0, or 1 and 1.
    static void Set(Engine::RectTransform* content, Engine::CanvasGroup* backdrop, bool shown);
};

// Where the template's popups write their warnings and errors: the kit coordinator's logger, or
// the engine log while there is no coordinator (in tests, or before the boot has made one).
MetaKit::ILogger& PopupLogger();

}  // namespace Lirra::UI::Template

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "ui_template/popups/ILoadingAnimation.h"

namespace Engine {
class RectTransform;
}

namespace Lirra::UI::Template {

// A loading icon that turns for ever: a full turn backwards about its facing axis every
// `_convolutionDuration` seconds, easing in and out, each turn starting again from the start.
class LoadingRotatingIconAnimation final : public Engine::Behaviour, public ILoadingAnimation {
    ENGINE_COMPONENT("LoadingRotatingIconAnimation")

public:
    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    // Starts the turning; completes at once.
    Engine::Task<void> Show() override;
    // Stops every animation of the icon where it stands; completes at once.
    Engine::Task<void> Hide() override;

    Engine::Ref<Engine::RectTransform> _loadingIcon;
    float                              _convolutionDuration = 1.0f;  // seconds a turn
};

}  // namespace Lirra::UI::Template

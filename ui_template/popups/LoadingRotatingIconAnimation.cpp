/*
 * Spins an icon with one endless tween on its transform. Show starts it and returns a finished
 * task, so awaiting Show does not wait for the spinning. Hide and OnDestroy both end it by killing
 * the tweens on that transform.
 */
#include "ui_template/popups/LoadingRotatingIconAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/TweenEnums.h"
#include "platform/tween/Tweens.h"

#include <glm/vec3.hpp>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(LoadingRotatingIconAnimation);

void LoadingRotatingIconAnimation::Reflect(Engine::Fields& fields) {
    fields.Field("_loadingIcon", _loadingIcon);
    fields.Field("_convolutionDuration", _convolutionDuration);
}

Engine::Task<void> LoadingRotatingIconAnimation::Show() {
    if (Engine::RectTransform* const icon = _loadingIcon.Get()) {
        // FastBeyond360 lets the tween travel the full 360 degrees; the shortest route to -360
        // would be no movement. The loop count of -1 repeats it without end, at the default
        // duration one turn a second.
        Tweening::DORotate(icon->transform(), glm::vec3(0.0f, 0.0f, -360.0f), _convolutionDuration,
                           Tweening::RotateMode::FastBeyond360)
            .SetEase(Tweening::Ease::InOutCubic)
            .SetLoops(-1, Tweening::LoopType::Restart);
    }
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> LoadingRotatingIconAnimation::Hide() {
    if (Engine::RectTransform* const icon = _loadingIcon.Get()) {
        Tweening::DOKill(icon->transform());
    }
    return Engine::Task<void>::CompletedTask();
}

void LoadingRotatingIconAnimation::OnDestroy() {
    if (Engine::RectTransform* const icon = _loadingIcon.Get()) {
        // The endless tween must not outlive this component when Hide was not called.
        Tweening::DOKill(icon->transform());
    }
}

}  // namespace Lirra::UI::Template

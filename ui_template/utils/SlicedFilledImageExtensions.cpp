#include "ui_template/utils/SlicedFilledImageExtensions.h"

#include "platform/engine/Errors.h"
#include "platform/engine/ui/SlicedFilledImage.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Lirra::Utils {

Tweening::Tweener SlicedFilledImageExtensions::DOFillAmount(Engine::SlicedFilledImage* target, float endValue,
                                                            float duration) {
    if (target == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'target')");
    }
    const float end = std::clamp(endValue, 0.0f, 1.0f);
    // The tween dies with its target, so the raw pointer is never used after the image is gone.
    return Tweening::Tweens::To([target] { return target->fillAmount(); },
                                [target](float value) { target->set_fillAmount(value); }, end, duration)
        .SetTarget(target);
}

}  // namespace Lirra::Utils

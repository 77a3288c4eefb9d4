#pragma once

#include "platform/tween/Tweener.h"

namespace Engine {
class SlicedFilledImage;
}

namespace Lirra::Utils {

// The value-animation library knows nothing of the sliced filled image, so the template adds the
// one tween it needs for its loading bars.
class SlicedFilledImageExtensions {
public:
    // A tween of the image's fill amount from its current value (read when the tween starts) to
    // `endValue` clamped to 0 ... 1, over `duration` seconds with the library's default ease. The
    // image is the tween's target: killing the image's tweens stops it, and it ends with the image.
    static Tweening::Tweener DOFillAmount(Engine::SlicedFilledImage* target, float endValue, float duration);
};

}  // namespace Lirra::Utils

#pragma once

#include "platform/tween/Tween.h"

#include <cstddef>

namespace Tweening {

// A handle to a tween of one value: a property of a target (the DO... shortcuts) or any value
// through a getter and a setter (Tweens::To).
class Tweener : public TweenSettings<Tweener> {
public:
    Tweener() = default;
    Tweener(std::nullptr_t) {}

private:
    friend struct detail::HandleAccess;
    explicit Tweener(detail::TweenCore* core) : TweenSettings<Tweener>(core) {}
};

}  // namespace Tweening

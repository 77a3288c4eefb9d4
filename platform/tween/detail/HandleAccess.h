/*
 * Converts between public handles and the cores behind them, so the code that spawns a core can
 * hand it out as a Tweener or Sequence through one place.
 */
#pragma once

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/detail/SequenceCore.h"
#include "platform/tween/detail/TweenerCore.h"

namespace Tweening::detail {

// The library's own way between handles and cores.
struct HandleAccess {
    static TweenCore* Core(const TweenHandle& handle) { return handle.Core(); }
    static Tweener    Make(TweenerCore* core) { return Tweener(core); }
    static Sequence   Make(SequenceCore* core) { return Sequence(core); }
};

}  // namespace Tweening::detail

#pragma once

// The value-animation library: tweens of transforms, UI widgets and any value, grouped into
// sequences, stepped by the engine's frame loop in its tween phase (after LateUpdate).
//
// How calls read. The shortcuts (DOMove, DOScale, DOFade, ...) are free functions in namespace
// Tweening that take their target first and return a handle by value; settings chain on the
// handle with '.', each returning the handle again:
//
//     using namespace Tweening;
//     DOMove(transform, end, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
//     Sequence s = Tweens::Sequence();
//     s.Append(DOScale(icon, 1.0f, 0.4f)).Join(DOFade(group, 1.0f, 0.4f)).AppendCallback(done);
//     Tween pulse = DOScale(stars, 1.1f, 3.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//     Engine::Task<void> landed = DOMoveY(transform, 4.0f, 0.8f).AsyncWaitForCompletion();
//     co_await landed;
//     DOKill(transform);              // every tween of the transform, where it stands
//
// Handles (Tween for any, Tweener for one value, Sequence) are weak: the library owns the tweens,
// and the handle of a killed tween reads as none and ignores calls, so keeping one in a field and
// killing it later is always safe. Entry points that are not about one tween are statics of
// Tweens (To, Sequence, Kill by target or id, KillAll, SetTweensCapacity).
//
// Behaviour every caller may rely on:
// - A tween starts playing when created and first runs in the next tween phase; its start value
//   is read then (after its delay), not when it is created. A zero duration lands on the end value
//   at that first run.
// - Scaled tweens follow Time::deltaTime and stand still while the time scale is 0; SetUpdate(true)
//   tweens follow unscaled time. A frame that overshoots the end of a loop carries the rest into
//   the next loop, and a sequence passes its segments in order within one frame.
// - The default ease is out-quad for tweens and linear for sequences.
// - OnStart then OnPlay fire when the delay is over, OnUpdate after each step, OnComplete after the
//   last loop, OnKill when the tween ends by any means. Awaiting completion also resumes on kill.
// - A tween whose engine-object target has been destroyed ends at its next step without touching
//   it (OnKill fires, OnComplete does not).
// - Killing by target also kills any sequence holding a tween of that target.
// - Kill by target or id, and KillAll, affect tweens that exist when they are called.

#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEnums.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

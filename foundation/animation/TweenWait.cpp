/*
 * Suspends a coroutine until a tween completes or is killed through its token.
 */
#include "foundation/animation/TweenWait.h"

namespace QuorVella::Extensions {

Engine::Task<void> WaitForTween(Tweening::Tween tween, Engine::CancellationToken token) {
    // Held in a local so the registration lasts through the wait.
    const Engine::CancellationTokenRegistration registration = token.Register([tween] { tween.Kill(); });
    Engine::Task<void>                          ended = tween.AsyncWaitForCompletion();
    co_await ended;
}

}  // namespace QuorVella::Extensions

#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>

namespace Engine {
class Behaviour;
}  // namespace Engine

namespace QuorVella {

// Lets a component hear the scene's player controller start and stop walking. The host learns of
// the player when the player's object is created, which may come after the component in the
// scene, so the follower looks for him every PollMs until there is one; the wait ends with the
// component, and so do the subscriptions.
class PlayerMoveFollower {
public:
    static constexpr int64_t PollMs = 250;

    void Start(Engine::Behaviour& owner, std::function<void()> onMove, std::function<void()> onStop);
    void Stop();

private:
    Engine::Task<void> FollowAsync(Engine::Behaviour* owner, std::function<void()> onMove,
                                   std::function<void()> onStop, Engine::CancellationToken token);

    Engine::ScopedSignalConnection _onMove;
    Engine::ScopedSignalConnection _onStop;
};

}  // namespace QuorVella

/*
 * Connects two callbacks to the player's move and stop signals once a player can be found. Start
 * launches FollowAsync and returns without waiting for it; that task looks for the player, sleeps
 * PollMs between tries, and on success stores the connections that Stop later cuts.
 */
#include "foundation/animation/PlayerMoveFollower.h"

#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"

#include <utility>

namespace QuorVella {

void PlayerMoveFollower::Start(Engine::Behaviour& owner, std::function<void()> onMove,
                               std::function<void()> onStop) {
    FollowAsync(&owner, std::move(onMove), std::move(onStop), owner.destroyCancellationToken()).Forget();
}

void PlayerMoveFollower::Stop() {
    _onMove.Disconnect();
    _onStop.Disconnect();
}

// The callbacks and token are taken by value, so the coroutine keeps its own across the waits,
// after Start has returned.
Engine::Task<void> PlayerMoveFollower::FollowAsync(Engine::Behaviour* owner, std::function<void()> onMove,
                                                   std::function<void()>     onStop,
                                                   Engine::CancellationToken token) {
    while (true) {
        const General::GameManager* const host = General::GameManager::Instance();
        if (QuorVella::Scripts::PlayerMovement::PlayerController* const player =
                host != nullptr ? host->PlayerController.Get() : nullptr) {
            const std::weak_ptr<const void> alive = owner->gameObject()->SharedComponent(owner);
            // Moving the callbacks out inside a loop works only because this branch ends in
            // co_return; another pass would have nothing left to subscribe.
            _onMove = player->OnMove.SubscribeScoped(std::move(onMove), alive);
            _onStop = player->OnStop.SubscribeScoped(std::move(onStop), alive);
            co_return;
        }
        Engine::Task<void> wait = Engine::Delay(PollMs, token);
        co_await Engine::Owned(owner, std::move(wait));
    }
}

}  // namespace QuorVella

/*
 * Carries a token through its time on the floor: it waits after each enabling before announcing
 * the drop, switches its physics off when a stack takes it, and switches them back on when it is
 * disabled, so a pooled token starts its next outing as a loose body. _isCollected links these
 * steps: Collected sets it, the pending announcement reads it and OnDisable clears it. Release
 * returns the token to its pool or destroys it, while leaving the registry is OnDisable's work.
 * Where the game manager, the event bus or a physics component is absent, the step that needs it
 * is skipped.
 */
#include "centre/tokens/Token.h"

#include "centre/helpers/TokenHelper.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/tokens/TokenManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"

#include <cmath>

#include <fmt/format.h>

namespace Collectables {

using Quorvella::InteractionSystems::CollectInteraction;
using Quorvella::InteractionSystems::IInteraction;
using Quorvella::InteractionSystems::RuntimeType;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

ENGINE_REGISTER_COMPONENT(Token);

void Token::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("moneyCount", moneyCount);
    fields.Field("Id", id);
    fields.Field("Name", itemName);
    fields.Field("poolType", poolType);
    fields.Field("tokenCollider", tokenCollider);
    fields.Field("tokenRb", tokenRb);
}

void Token::Awake() {
    // A reference already set in the scene data wins; the token's own component only fills an
    // empty one.
    if (tokenCollider.Get() == nullptr) {
        tokenCollider = GetComponent<Engine::BoxCollider>();
    }
    if (tokenRb.Get() == nullptr) {
        tokenRb = GetComponent<Engine::Rigidbody>();
    }
}

const RuntimeType& Token::InteractionType() const {
    return RuntimeType::Of<CollectInteraction, IInteraction>();
}

void Token::OnEnable() {
    // Counted before the wait starts, so each wait carries its own number. Enabled at 0 ms (1) and
    // again at 400 ms (2), the first wait ends at 1000 ms, finds 1 != 2 and stops; the second
    // announces at 1400 ms.
    ++_enabling;
    AnnounceDropAsync(_enabling).Forget();
}

Engine::Task<void> Token::AnnounceDropAsync(uint64_t enabling) {
    Engine::Task<void> wait = Engine::Delay(RegistrationDelayMs, destroyCancellationToken());
    co_await Engine::Owned(this, wait);
    // A later enabling has its own wait; a token taken or put away meanwhile is not on the floor.
    if (enabling != _enabling || _isCollected || !isActiveAndEnabled()) {
        co_return;
    }
    Raise(TokenDroppedEvent, this);
}

void Token::Collected() {
    // Set before the event below, so its listeners already see the token as taken. Every physics
    // change made here needs its reverse in OnDisable.
    _isCollected = true;
    if (Engine::BoxCollider* const collider = tokenCollider.Get()) {
        collider->set_enabled(false);
    }
    SetGravity(false);
    IsKinematic(true);
    ReleaseSelectingRobot();
    Raise(TokenCollectedEvent, this);
}

void Token::OnDisable() {
    // A token off the floor, collected or put away, is nobody's target any more.
    ReleaseSelectingRobot();
    // Only Collected switches the physics off, so an uncollected token has nothing to restore.
    if (_isCollected) {
        _isCollected = false;
        IsKinematic(false);
        SetGravity(true);
        if (Engine::BoxCollider* const collider = tokenCollider.Get()) {
            collider->set_enabled(true);
        }
    }
    // A token put away uncollected (a pool's return, the lost-earnings claim) is no longer on the
    // floor: the registry forgets it so its value and the robots' targets stay true.
    if (_isRegistered) {
        const General::GameManager* const host = General::GameManager::Instance();
        QuorVella::TokenManager* const    registry =
            host != nullptr ? host->GetSystem<QuorVella::TokenManager>() : nullptr;
        if (registry != nullptr) {
            registry->RemoveFromTokenStorage(this);
        }
        _isRegistered = false;
    }
}

void Token::ReleaseSelectingRobot() {
    // The robot may have chosen another token since; it is told to deselect only while its choice
    // is still this one.
    if (Helpers::TokenHelper* const robot = selectedNpc.Get();
        robot != nullptr && robot->GetSelectedToken() == this) {
        robot->DeselectToken();
    }
    selectedNpc = nullptr;
}

void Token::Release() {
    if (poolType != PoolType::None) {
        const General::GameManager* const host = General::GameManager::Instance();
        PoolManager* const                pools = host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
        if (pools != nullptr) {
            // Asking for a type the scene does not pool throws, so callers putting away several
            // tokens must catch it per token. The warning below covers a missing pool manager or
            // an empty pool entry.
            ObjectPools::Poolable<Token>* const pool = pools->AccessPoolWithType<Token>(poolType);
            if (pool != nullptr && pool->Pool != nullptr) {
                pool->Pool->Release(Engine::Ref<Token>(this));
                return;
            }
        }
        Engine::Debug::LogWarning(fmt::format(
            "Token: no token pool serves {} in this scene; the token is destroyed instead.", poolType));
    }
    Engine::Destroy(gameObject());
}

void Token::SetGravity(bool gravity) {
    if (Engine::Rigidbody* const body = tokenRb.Get()) {
        body->set_useGravity(gravity);
    }
}

float Token::RestingLift() const {
    const Engine::BoxCollider* const collider = tokenCollider.Get();
    if (collider == nullptr) {
        return 0;
    }
    // Half the box's world height: size 0.2 at scale 0.5 gives 0.05. The absolute value keeps a
    // mirrored (negative) scale from turning the lift downwards.
    return 0.5f * collider->size().y * std::abs(collider->transform()->lossyScale().y);
}

void Token::IsKinematic(bool kinematic) {
    if (Engine::Rigidbody* const body = tokenRb.Get()) {
        body->set_isKinematic(kinematic);
    }
}

void Token::Raise(const char* eventType, Token* token) {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(eventType, token);
    }
}

}  // namespace Collectables

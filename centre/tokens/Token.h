#pragma once

#include "centre/tokens/ICollectableItem.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <string>

namespace Engine {
class BoxCollider;
class Rigidbody;
}  // namespace Engine

namespace Helpers {
class TokenHelper;
}  // namespace Helpers

namespace QuorVella {
class TokenManager;
}  // namespace QuorVella

namespace Collectables {

// A token on the centre's floor: machines, customers and boosters drop it, the stacks pick it up
// and the exchange turns it into moneyCount cash bills. One second after it is enabled, if nobody
// took it meanwhile, it announces itself as dropped ("TokenDropped") and the map's registry
// counts it; taking it announces "TokenCollected". It leaves the registry when it is disabled (back
// in its pool), so the registry only ever holds tokens that lie on the floor.
//
// The one-second wait belongs to the enabling that started it: a token released and handed out
// again within the second announces itself once, a second after its last enabling.
class Token final : public Engine::Behaviour, public Quorvella::Interfaces::ICollectableItem {
    ENGINE_COMPONENT("Token")

public:
    static constexpr const char* TokenDroppedEvent = "TokenDropped";
    static constexpr const char* TokenCollectedEvent = "TokenCollected";
    static constexpr int64_t     RegistrationDelayMs = 1000;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ICollectableItem: taken by a stack, which calls Collected once it has accepted the token.
    bool IsCollected() const override { return _isCollected; }
    void Collected() override;
    // IItem.
    const std::string& Id() const override { return id; }
    const std::string& Name() const override { return itemName; }
    // IInteractable: a token names the collect interaction and does nothing itself.
    const Quorvella::InteractionSystems::RuntimeType& InteractionType() const override;
    void                                              Interact() override {}

    // Back to the pool that handed it out (the pool manager throws for a type the scene does not
    // pool); a token placed in the scene itself (poolType None) is destroyed instead.
    void Release();
    void SetGravity(bool gravity);
    void IsKinematic(bool kinematic);
    // How far above the ground its centre is when it lies flat on it: a drop aimed at a point on
    // the floor lands it resting there, never sunk into the floor's box.
    float RestingLift() const;

    // The cash the token turns into: moneyCount bills of 5.
    int32_t CashValue() const { return moneyCount * 5; }
    // True while the floor registry holds it.
    bool IsRegistered() const { return _isRegistered; }

    int32_t                            moneyCount = 1;  // cash bills at the exchange
    std::string                        id;              // item id (scene data)
    std::string                        itemName;        // item name (scene data)
    Quorvella::Systems::Pool::PoolType poolType = Quorvella::Systems::Pool::PoolType::None;
    Engine::Ref<Engine::BoxCollider>   tokenCollider;  // the pick-up collider
    Engine::Ref<Engine::Rigidbody>     tokenRb;        // the token's body
    Engine::Ref<Helpers::TokenHelper>  selectedNpc;    // the robot that chose it as its target, or none

private:
    friend class QuorVella::TokenManager;  // keeps _isRegistered

    Engine::Task<void> AnnounceDropAsync(uint64_t enabling);
    static void        Raise(const char* eventType, Token* token);
    // The robot that chose this token gives up its choice.
    void ReleaseSelectingRobot();

    bool     _isCollected = false;
    bool     _isRegistered = false;
    uint64_t _enabling = 0;  // counts enablings; a wait that started earlier announces nothing
};

}  // namespace Collectables

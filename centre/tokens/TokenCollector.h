#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/player/IStatUser.h"
#include "centre/tokens/ITokenCollector.h"
#include "foundation/animation/SoundExtensions.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Task.h"
#include "rewards/Stat.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Engine {
class AudioSource;
class CapsuleCollider;
class Collider;
class Component;
class GameObject;
class Transform;
}  // namespace Engine

class IWaitable;

namespace QuorVella::Scripts::PlayerMovement {
class PlayerController;
}  // namespace QuorVella::Scripts::PlayerMovement

namespace Quorvella::Systems::Sound {
class SoundManager;
}  // namespace Quorvella::Systems::Sound

namespace QuorVella::Systems::Haptic {
class HapticSystem;
}  // namespace QuorVella::Systems::Haptic

namespace TokenAndMoneySystem {

class TokenExchange;

// How picked tokens fly onto the stack.
struct TokenCollectorAnimationVariables {
    Engine::Ref<Engine::Transform> StackParent;       // the tokens are parented here
    float                          Offset = 0.1f;     // height of one token in the stack
    float                          Duration = 0.2f;   // jump time of the first ten
    float                          JumpPower = 1.0f;  // height of the jump

    void Reflect(Engine::Fields& fields);
};

// The token stack of the player or of a helper robot. Tokens that touch its pick-up capsule jump
// onto the stack up to its capacity; at a token exchange, while the carrier stands still, the
// stack hands its tokens over from the top, one every 55 ms. The player's stack follows his
// ability stats (extra places, a wider radius) from "PlayerAbilityStatChanges".
class TokenCollector final : public Engine::Behaviour,
                             public ITokenCollector,
                             public ::IStatUser,
                             public QuorVella::IEventListener {
    ENGINE_COMPONENT("TokenCollector")

public:
    static constexpr const char* PlayerAbilityStatChangesEvent = "PlayerAbilityStatChanges";
    static constexpr const char* CollectSound = "CollectJeton";
    static constexpr const char* TokenExchangeTutorialId = "TokenExchangeTutorial";
    static constexpr int64_t     MovingPollMs = 200;  // the exchange loop's wait while the carrier moves

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // ICollector.
    void Collect(Collectables::Token* token) override;
    void TryToCollect(Collectables::Token* token) override;
    // Throws ArgumentOutOfRangeException for a negative radius.
    void SetCollectorRadius(float radius) override;
    void UseStatRadius();
    void ReturnOriginalRadius();

    // ITokenCollector.
    Engine::Signal<>&     OnItemAmountChange() override { return _onItemAmountChange; }
    Engine::Signal<>&     OnTokenBagEmpty() override { return _onTokenBagEmpty; }
    Engine::Signal<>&     OnCapacityUpdate() override { return _onCapacityUpdate; }
    Engine::Signal<bool>& OnInteractTokenExchangeArea() override { return _onInteractTokenExchangeArea; }
    TokenStack&           TokenStorage() override { return *_tokenStorage; }
    bool                  IsWaiting() const override;
    bool                  IsPlayer() const override { return !isNPC; }
    void                  CheckTutorials() override;
    bool                  CanCollectToken() const override { return _canCollect; }
    int32_t               GetStorageAmount() const override { return _tokenStorage->GetStorageCount(); }
    bool                  HasItem() const override { return _tokenStorage->HasAnyItem(); }
    bool HasSpace() const override { return _tokenStorage->GetStorageCount() < tokenMaxCapacity; }
    void ChangeMaxCapacity(int32_t capacity) override;
    void AdjustStackCapacity(int32_t amount) override;
    void SetCanCollectToken(bool canCollect) override { _canCollect = canCollect; }
    Collectables::Token* GetLastToken() override;
    Collectables::Token* GetToken(int32_t index) override;
    void                 TryToExchangeToken() override;

    // IStatUser: applied on the player's stack only.
    const ::Stat& Stat() const override { return _stat; }
    void          UpdateStat(const ::Stat& stat) override;

    // The pick-up jump time of the n-th token on the stack: Duration up to ten, then n / 3 * 0.05 s.
    float          JumpTimeFor(int32_t count) const;
    float          Radius() const;
    int32_t        BaseCapacity() const { return _baseCapacity; }
    bool           InExchange() const { return _inExchange; }
    TokenExchange* CurrentTokenExchange() const;

    // Tokens taken off the floor by every stack since the process started (the run's report).
    static int64_t TokensCollectedThisRun() {
        return QuorVella::CentreRunCounters::Current().tokensCollected;
    }

    Engine::Ref<QuorVella::Scripts::PlayerMovement::PlayerController> playerController;
    Engine::Ref<Engine::GameObject>      IWaitableRef;  // the carrier, whose IWaitable says it stands still
    int32_t                              tokenMaxCapacity = 10;
    bool                                 isNPC = false;
    TokenCollectorAnimationVariables     animationVariables;
    Engine::Ref<Engine::CapsuleCollider> tokenCollectorCapsuleCol;  // the pick-up volume

private:
    Engine::Task<void>   ExchangeLoopAsync();
    Engine::Routine      ExchangeSoundRoutine();
    void                 EnterExchange(TokenExchange* exchange);
    void                 LeaveExchange(TokenExchange* exchange);
    bool                 IsMagnetActive() const;
    Collectables::Token* TakeAt(int32_t index);

    Engine::Signal<>     _onItemAmountChange;
    Engine::Signal<>     _onTokenBagEmpty;
    Engine::Signal<>     _onCapacityUpdate;
    Engine::Signal<bool> _onInteractTokenExchangeArea;

    glm::vec3                                             _targetPos{0, 0, 0};
    float                                                 tokenCollectDurationRegulator = 0;
    int32_t                                               _baseCapacity = 0;
    std::unique_ptr<TokenStack>                           _tokenStorage;
    Engine::Ref<Engine::Component>                        _waitableOwner;  // keeps _iWaitable's liveness
    ::IWaitable*                                          _iWaitable = nullptr;
    bool                                                  _canCollect = true;
    ::Stat                                                _stat;
    float                                                 _tokColOriginalRadius = 0;
    Engine::Ref<Engine::AudioSource>                      _exchangeSound;
    bool                                                  _makingSound = false;
    QuorVella::Extensions::SoundPitchData                 _soundPitchData{0.07f, 1.0f, 0.8f, 0.01f};
    Engine::Ref<Quorvella::Systems::Sound::SoundManager>  _soundManager;
    Engine::Ref<QuorVella::Systems::Haptic::HapticSystem> _hapticSystem;  // the player's only
    Engine::Ref<TokenExchange>                            _currentTokenExchange;
    bool                                                  _inExchange = false;
    bool                                                  _listening = false;
};

}  // namespace TokenAndMoneySystem

#pragma once

#include "centre/player/ICashCollector.h"
#include "centre/player/IStatUser.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "rewards/Stat.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Joystick;
class RuntimeAnimatorController;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

namespace Quorvella::SkinSystem {
class PlayerSkinProperties;
}  // namespace Quorvella::SkinSystem

namespace TokenAndMoneySystem {
class TokenCollector;
}  // namespace TokenAndMoneySystem

namespace Boosters {
class Booster;
}  // namespace Boosters

namespace QuorVella::Scripts::Areas::Interfaces {
class IMovementProvider;
class IPlayerProvider;
class IResourceFeedback;
}  // namespace QuorVella::Scripts::Areas::Interfaces

namespace QuorVella::Scripts::PlayerMovement {

class IAnimationProvider;
class IInputProvider;
class ISkinProvider;

// A start or a stop of the player's movement.
using MovementAction = std::function<void()>;

// The player character. Every physics step it reads the on-screen joystick, moves its rigid body
// relative to the camera at PlayerSpeed, turns toward its velocity, drives the animator and
// announces each start (OnMove) and stop (OnStop) of movement once. The ground areas take its
// providers on entry and test CanInteract, which follows the joystick lock. It hears the ability
// stats ("PlayerAbilityStatChanges"), skins ("SetNewSkin") and gamer-road rewards
// ("GamerRoadReward") on the event bus while it is enabled.
//
// When it is created it registers with the map scene's host (GameManager.PlayerTransform and
// PlayerController) and reads the host's joystick.
class PlayerController final : public Engine::Behaviour,
                               public IEventListener,
                               public IStatUser,
                               public ICashCollector {
    ENGINE_COMPONENT("PlayerController")

public:
    static constexpr const char* PlayerAbilityStatChangesEvent = "PlayerAbilityStatChanges";
    static constexpr const char* GamerRoadRewardEvent = "GamerRoadReward";
    static constexpr const char* SetNewSkinEvent = "SetNewSkin";
    static constexpr const char* MovementTutorialId = "MovementTutorial";
    static constexpr float       MovementTutorialInterval = 0.1f;  // seconds between tests
    static constexpr float       VehicleRise = 0.2f;               // how far the model rises on a vehicle

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Starts the movement tutorial's routine.
    void Start() override;
    void FixedUpdate() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // The speed: movementSpeed + base * ExtraMovementSpeedPercent / 100 + base * (B + X), with B the
    // booster speed (1 without a booster) and X = -1 while no speed booster is active, else
    // B * (boostSpeedEffect + ExtraVehicleSpeedPercent / 100). Whether one is active decides, not
    // B's value: a vehicle whose effect is 1 speeds the player up like any other.
    float PlayerSpeed() const;

    // Cleared while the joystick is locked; the areas take nothing then.
    void SetCanInteract(bool canInteract) { CanInteract = canInteract; }

    // Reward boosts, in percent of the values the component was created with.
    void IncreasePlayerSpeed(int ratio);
    void IncreaseHoverboardSpeed(int ratio);
    void IncreaseMagnetRadius(int ratio);

    // The magnet booster's start and end: a taken magnet widens the token stack by
    // increaseStorageAmount and the pick-up radius to colliderRadius x (1 + MagnetRadiusPercent /
    // 100); its end takes both back (reward raises of colliderRadius end with it).
    void MagnetBoosterEffect(Boosters::Booster* booster);
    void MagnetOnDestroy(Boosters::Booster* booster);

    // The hoverboard's start and end: riding, B takes boostSpeedEffect, the model rises by 0.2, the
    // vehicle's animator and rider controller play and the own trail hides when the vehicle has
    // one; the end puts everything back (reward raises of boostSpeedEffect end with it) and gives
    // the animator the last skin's controller (the one it had, when no skin was chosen).
    void SpeedBoosterEffect(Boosters::Booster* booster);
    void SpeedBoosterOnDestroy(Boosters::Booster* booster);
    bool HasSpeedBooster() const { return _hasSpeedBooster; }

    // IStatUser: the whole record is copied.
    const ::Stat& Stat() const override { return _stat; }
    void          UpdateStat(const ::Stat& stat) override { _stat = stat; }

    // IWaitable / ICashCollector.
    bool      IsWaiting() const override { return _isWaiting; }
    void      set_IsWaiting(bool value) override { _isWaiting = value; }
    glm::vec3 PocketPosition() const override;

    // The horizontal distance the body has covered while moving, in world units.
    double                                DistanceWalked() const { return _distanceWalked; }
    bool                                  IsMovingAnnounced() const { return _isMoving; }
    float                                 BaseMovementSpeed() const { return _baseMovementSpeed; }
    float                                 BoostSpeed() const { return _boostSpeed; }
    const std::shared_ptr<ISkinProvider>& SkinProvider() const { return _skinProvider; }

    // The providers the areas take on entry (none before the component is created).
    std::shared_ptr<Areas::Interfaces::IMovementProvider> MovementProvider;
    std::shared_ptr<Areas::Interfaces::IPlayerProvider>   PlayerProvider;
    std::shared_ptr<Areas::Interfaces::IResourceFeedback> ResourceFeedback;

    float movementSpeed = 400;      // the speed term; raised by gamer-road speed rewards
    float boostSpeedEffect = 0.5f;  // a speed booster's effect; raised by reward boosts
    bool  CanInteract = true;
    Engine::Ref<Engine::Transform>  magnetTakenPos;             // where a taken magnet booster attaches
    Engine::Ref<Engine::Transform>  hoverboardTakenPos;         // where a taken hoverboard attaches
    float                           colliderRadius = 4;         // the token collector's radius with a magnet
    int32_t                         increaseStorageAmount = 5;  // extra stack places with a magnet
    bool                            isMagnetActive = false;
    Engine::Ref<Engine::Transform>  modelMesh;  // the character model, raised on a vehicle
    Engine::Ref<Engine::GameObject> trail;      // the player's own trail effect
    Engine::Ref<Engine::SkinnedMeshRenderer>         meshRenderer;
    Engine::Ref<Engine::Transform>                   pocketPos;       // where collected cash flies to
    Engine::Ref<TokenAndMoneySystem::TokenCollector> tokenCollector;  // the player's token stack

    Engine::Signal<> OnMove;  // once when the player starts moving
    Engine::Signal<> OnStop;  // once when he stops

private:
    // Every 0.1 s until "MovementTutorial" is recorded: a move completes it. A move made before
    // the step is shown is not recorded, so the routine keeps testing until one made while it is
    // shown is.
    Engine::Routine MovementTutorial();

    void OnSetSkin(std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties> skin);
    void OnGamerRoadReward(const std::any& eventData);
    void TrackDistance();

    std::shared_ptr<IInputProvider>     _inputProvider;
    std::shared_ptr<IAnimationProvider> _animationProvider;
    std::shared_ptr<ISkinProvider>      _skinProvider;
    float                               _baseMovementSpeed = 0;
    float                               _baseBoostSpeedEffectValue = 0;
    float                               _boostSpeed = 1;  // 1 without a speed booster
    float                               _baseColliderRadiusValue = 0;
    bool                                _hasSpeedBooster = false;
    std::shared_ptr<Engine::RuntimeAnimatorController>
                                  _controllerBeforeRide;  // kept while riding without a skin
    Engine::Ref<Engine::Joystick> _dynamicJoystick;
    ::Stat                        _stat;
    bool                          _isWaiting = true;   // the joystick input is zero
    bool                          _isMoving = false;   // last state announced
    bool                          _listening = false;  // registered on the event bus
    glm::vec3                     _lastPosition{0, 0, 0};
    double                        _distanceWalked = 0;
};

}  // namespace QuorVella::Scripts::PlayerMovement

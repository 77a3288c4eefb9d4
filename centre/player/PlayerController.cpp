/*
 * Builds the player's input, movement, animation and skin providers and drives them in each
 * physics step, while events, rewards and boosters change the numbers they work with. Awake must
 * run first: it creates the providers the other methods rely on and stores the base values that
 * percentages are taken of. _hasSpeedBooster ties a ride together, as it selects the speed
 * formula, guards against a double start or end, and keeps a new skin from replacing the vehicle's
 * animator controller.
 */
#include "centre/player/PlayerController.h"

#include "centre/player/AnimationProvider.h"
#include "centre/player/InputProvider.h"
#include "centre/player/MovementProvider.h"
#include "centre/player/PlayerProvider.h"
#include "centre/player/SkinProvider.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/wallet/ResourceFeedback.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"
#include "platform/engine/physics/Rigidbody.h"
#include "progression/boosters/SpeedBooster.h"
#include "rewards/PlayerSkinProperties.h"
#include "tutorials/TutorialAbstract.h"
#include "tutorials/TutorialSystem.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace QuorVella::Scripts::PlayerMovement {

ENGINE_REGISTER_COMPONENT(PlayerController);

void PlayerController::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("movementSpeed", movementSpeed);
    fields.Field("boostSpeedEffect", boostSpeedEffect);
    fields.Field("magnetTakenPos", magnetTakenPos);
    fields.Field("hoverboardTakenPos", hoverboardTakenPos);
    fields.Field("colliderRadius", colliderRadius);
    fields.Field("increaseStorageAmount", increaseStorageAmount);
    fields.Field("modelMesh", modelMesh);
    fields.Field("trail", trail);
    fields.Field("meshRenderer", meshRenderer);
    fields.Field("pocketPos", pocketPos);
    fields.Field("tokenCollector", tokenCollector);
}

void PlayerController::Awake() {
    General::GameManager* const host = General::GameManager::Instance();
    if (host != nullptr) {
        host->PlayerTransform.Reset(transform());
        host->PlayerController.Reset(this);
        _dynamicJoystick = host->joystick;
    } else {
        Engine::Debug::LogWarning("PlayerController on " + gameObject()->name() +
                                  " found no GameManager: it reads the first joystick of the scene and "
                                  "the joystick lock cannot reach it.");
    }
    // Also covers a GameManager that has no joystick set. The input provider below takes its own
    // copy of the reference, so the fallback has to be settled before it is made.
    if (_dynamicJoystick == nullptr) {
        _dynamicJoystick.Reset(Engine::FindObjectOfType<Engine::Joystick>(true));
    }
    _inputProvider = std::make_shared<InputProvider>(_dynamicJoystick);

    // The camera's ground axes are taken now, once; the scene's registry names the main camera even
    // before the camera itself is enabled.
    const Engine::Camera* camera = nullptr;
    if (const General::GameAssets* const assets = General::GameAssets::Instance()) {
        camera = assets->MainCam.Get();
    }
    // This may still yield null; the movement provider then steers along the world axes.
    if (camera == nullptr) {
        camera = Engine::Camera::main();
    }
    MovementProvider = std::make_shared<PlayerMovement::MovementProvider>(
        Engine::Ref<Engine::Rigidbody>(GetComponent<Engine::Rigidbody>()), camera);
    PlayerProvider = std::make_shared<::PlayerProvider>(Engine::Ref<Engine::GameObject>(gameObject()));
    ResourceFeedback = std::make_shared<QuorVella::ResourceFeedback>(
        Engine::Ref<Engine::AudioSource>(GetComponent<Engine::AudioSource>()), destroyCancellationToken());
    _animationProvider =
        std::make_shared<AnimationProvider>(Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>()));
    _skinProvider = std::make_shared<PlayerMovement::SkinProvider>(meshRenderer);

    // Taken before any reward or booster changes the fields, so that percentage bonuses add up
    // instead of compounding: two speed rewards of 10% on a base of 5 give 6, not 6.05.
    _baseMovementSpeed = movementSpeed;
    _baseBoostSpeedEffectValue = boostSpeedEffect;
    _baseColliderRadiusValue = colliderRadius;
    // Starts as standing, so the tutorial routine cannot mistake the time before the first
    // FixedUpdate for movement.
    _isWaiting = true;
    _lastPosition = transform()->position();
}

void PlayerController::OnEnable() {
    EventManager* const bus = EventManager::Instance();
    // The flag keeps a repeated enable from registering twice. Without a bus it stays false, so a
    // later enable tries again.
    if (bus == nullptr || _listening) {
        return;
    }
    bus->AddListener(PlayerAbilityStatChangesEvent, this);
    bus->AddListener(GamerRoadRewardEvent, this);
    bus->AddListener(SetNewSkinEvent, this);
    _listening = true;
}

void PlayerController::OnDisable() {
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr || !_listening) {
        return;
    }
    _listening = false;
    for (const char* eventType : {PlayerAbilityStatChangesEvent, GamerRoadRewardEvent, SetNewSkinEvent}) {
        // The try sits inside the loop so that one missing list does not leave the remaining
        // events registered.
        try {
            bus->RemoveListener(eventType, this);
        } catch (const NotExistEventException&) {
            // A bus that replaced the one this controller registered with has no list for it.
        }
    }
}

void PlayerController::Start() {
    StartCoroutine(MovementTutorial());
}

// Polls until the movement tutorial is recorded as completed or the tutorial system is gone or
// uninitialised. Completing the element does not end the routine by itself; the next pass does,
// once the system reports the id as completed.
Engine::Routine PlayerController::MovementTutorial() {
    // Found once: the routine tests ten times a second for as long as the step is open.
    const std::weak_ptr<Quorvella::Managers::TutorialSystem> found =
        Quorvella::Managers::TutorialSystem::Find();
    bool warned = false;
    for (;;) {
        {
            // The strong reference lives only in this inner block and is released before the wait.
            // Held across co_await, it would keep the system alive between tests.
            const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials = found.lock();
            // An uninitialised system (a disabled record) never records anything.
            if (tutorials == nullptr || !tutorials->IsInitialized() ||
                tutorials->IsTutorialCompleted(MovementTutorialId)) {
                co_return;
            }
            // Sampled once per interval, so a push that starts and ends between two tests goes
            // unnoticed.
            if (!_isWaiting) {
                if (Quorvella::Tutorial::TutorialAbstract* const element =
                        tutorials->FindElement(MovementTutorialId)) {
                    element->CompleteTutorial();
                    tutorials->CheckAllUncompletedTutorials().Forget();
                } else if (!warned) {
                    tutorials->WarnMissingElement(MovementTutorialId);
                    warned = true;
                }
            }
        }
        co_await Engine::WaitForSeconds{MovementTutorialInterval};
    }
}

void PlayerController::FixedUpdate() {
    // Runs before the new input is read: _isMoving still holds the last step's state, under which
    // the distance since then was covered.
    TrackDistance();
    const glm::vec3 direction = _inputProvider->GetInputDirection();
    _isWaiting = IsZeroDirection(direction);
    MovementProvider->Move(direction, PlayerSpeed());
    _animationProvider->SetAnimations(direction);
    // _isMoving lags one step behind _isWaiting, so each event fires once per change rather than
    // in every step. The flag is set before the call, so listeners already see the new state.
    if (_isWaiting && _isMoving) {
        _isMoving = false;
        OnStop.Invoke();
    } else if (!_isWaiting && !_isMoving) {
        _isMoving = true;
        OnMove.Invoke();
    }
}

void PlayerController::TrackDistance() {
    // The way covered since the last step, on the ground plane: falling onto the floor is no walk.
    const glm::vec3 position = transform()->position();
    if (_isMoving) {
        _distanceWalked += glm::length(glm::vec2(position.x - _lastPosition.x, position.z - _lastPosition.z));
    }
    // Updated while standing too; otherwise a shift of a standing player would be counted as
    // walking at the next move.
    _lastPosition = position;
}

// Adds the stat bonus and the boost, both as shares of the base, to the current movementSpeed.
// Without a booster extra is -1 and cancels a _boostSpeed of 1, so no boost remains. With one, a
// base and movementSpeed of 5, _boostSpeed and boostSpeedEffect of 0.5 and no stat bonuses give 5
// + 5 * (0.5 + 0.5 * 0.5) = 8.75.
float PlayerController::PlayerSpeed() const {
    const float boost = _boostSpeed;
    const float base = _baseMovementSpeed;
    const float extra =
        !_hasSpeedBooster
            ? -1.0f
            : boost * (boostSpeedEffect + static_cast<float>(_stat.ExtraVehicleSpeedPercent) / 100.0f);
    return movementSpeed + base * static_cast<float>(_stat.ExtraMovementSpeedPercent) / 100.0f +
           base * (boost + extra);
}

// There is no sign check here, so a negative ratio slows the player, whereas the hoverboard and
// magnet methods ignore one.
void PlayerController::IncreasePlayerSpeed(int ratio) {
    movementSpeed += _baseMovementSpeed * static_cast<float>(ratio) / 100.0f;
}

void PlayerController::IncreaseHoverboardSpeed(int ratio) {
    if (ratio > 0) {
        // During a ride this acts at once through PlayerSpeed's extra term, while _boostSpeed
        // takes it up at the next SpeedBoosterEffect. The end of a ride resets it to the base.
        boostSpeedEffect += _baseBoostSpeedEffectValue * static_cast<float>(ratio) / 100.0f;
    }
}

void PlayerController::IncreaseMagnetRadius(int ratio) {
    if (ratio > 0) {
        // Changes only the stored radius: the collector receives it at the next
        // MagnetBoosterEffect, and MagnetOnDestroy drops the gain.
        colliderRadius += _baseColliderRadiusValue * static_cast<float>(ratio) / 100.0f;
    }
}

void PlayerController::SpeedBoosterEffect(Boosters::Booster* booster) {
    const bool alreadyRiding = _hasSpeedBooster;
    // Set before the early return, so a booster started during a ride still refreshes the strength
    // without raising the model again.
    _boostSpeed = boostSpeedEffect;
    _hasSpeedBooster = true;
    if (alreadyRiding) {
        return;  // the model is up and the vehicle's animators play already
    }
    if (Engine::Transform* const model = modelMesh.Get()) {
        model->set_localPosition(model->localPosition() + glm::vec3(0.0f, VehicleRise, 0.0f));
    }
    // A null booster or one of another kind gives null here. The speed boost and the raised model
    // then stay, without any vehicle animation.
    const auto* const speed = dynamic_cast<const Quorvella::VehicleSystem::SpeedBooster*>(booster);
    const Quorvella::VehicleSystem::SpeedBoosterData* vehicle =
        speed != nullptr ? speed->ActiveBoosterValues() : nullptr;
    if (vehicle == nullptr) {
        return;
    }
    _animationProvider->SetVehicleAnimator(vehicle->Animator);
    // With no skin worn there is no skin controller to return to, so the present one is
    // remembered. It has to be read before the vehicle's controller replaces it.
    if (_skinProvider->LastSkinPropertie() == nullptr) {
        const Engine::Animator* const animator = GetComponent<Engine::Animator>();
        _controllerBeforeRide = animator != nullptr ? animator->runtimeAnimatorController() : nullptr;
    }
    _animationProvider->SetAnimatorController(vehicle->PlayerAnimatorController);
    // The player's own trail gives way only to a vehicle that brings one.
    if (vehicle->Trail.Get() != nullptr) {
        if (Engine::GameObject* const own = trail.Get()) {
            own->SetActive(false);
        }
    }
}

void PlayerController::SpeedBoosterOnDestroy(Boosters::Booster* /*booster*/) {
    if (!_hasSpeedBooster) {
        return;  // ended already: the model must not sink twice
    }
    // 1 is the neutral value: together with an extra of -1 it leaves no boost in PlayerSpeed.
    _boostSpeed = 1;
    boostSpeedEffect = _baseBoostSpeedEffectValue;
    _hasSpeedBooster = false;
    if (Engine::Transform* const model = modelMesh.Get()) {
        // Subtracts the same rise instead of restoring a saved position, so other shifts of the
        // model made during the ride are kept.
        model->set_localPosition(model->localPosition() - glm::vec3(0.0f, VehicleRise, 0.0f));
    }
    if (Engine::GameObject* const own = trail.Get()) {
        own->SetActive(true);
    }
    _animationProvider->SetVehicleAnimator({});
    // Looked up at the end of the ride, so a skin put on meanwhile gets its own controller.
    const std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties> skin =
        _skinProvider->LastSkinPropertie();
    _animationProvider->SetAnimatorController(skin != nullptr ? skin->RuntimeAnimationController
                                                              : _controllerBeforeRide);
    _controllerBeforeRide = nullptr;
}

void PlayerController::MagnetBoosterEffect(Boosters::Booster* /*booster*/) {
    if (TokenAndMoneySystem::TokenCollector* const collector = tokenCollector.Get()) {
        collector->AdjustStackCapacity(increaseStorageAmount);
        // The stat widens the radius by a percentage: a colliderRadius of 2 with a
        // MagnetRadiusPercent of 50 gives 3.
        collector->SetCollectorRadius(colliderRadius *
                                      static_cast<float>(1.0 + _stat.MagnetRadiusPercent / 100.0));
    }
    isMagnetActive = true;
}

void PlayerController::MagnetOnDestroy(Boosters::Booster* /*booster*/) {
    colliderRadius = _baseColliderRadiusValue;
    if (TokenAndMoneySystem::TokenCollector* const collector = tokenCollector.Get()) {
        // Takes back what MagnetBoosterEffect added, which balances only if increaseStorageAmount
        // has not changed in between.
        collector->AdjustStackCapacity(-increaseStorageAmount);
        collector->UseStatRadius();
    }
    isMagnetActive = false;
}

glm::vec3 PlayerController::PocketPosition() const {
    const Engine::Transform* const pocket = pocketPos.Get();
    return pocket != nullptr ? pocket->position() : transform()->position();
}

void PlayerController::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == PlayerAbilityStatChangesEvent) {
        // The pointer form of any_cast gives null on a mismatch instead of throwing, and it needs
        // the exact type.
        if (const ::Stat* const stat = std::any_cast<::Stat>(&eventData)) {
            UpdateStat(*stat);
        } else {
            Engine::Debug::LogWarning(
                "PlayerController: \"PlayerAbilityStatChanges\" carries no Stat; ignored.");
        }
    } else if (eventType == GamerRoadRewardEvent) {
        OnGamerRoadReward(eventData);
    } else if (eventType == SetNewSkinEvent) {
        using Skin = std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties>;
        // The skin must arrive as this very shared_ptr type; a raw pointer or a shared_ptr to
        // const is refused with the warning.
        if (const Skin* const skin = std::any_cast<Skin>(&eventData); skin != nullptr && *skin != nullptr) {
            OnSetSkin(*skin);
        } else {
            Engine::Debug::LogWarning(
                "PlayerController: \"SetNewSkin\" carries no PlayerSkinProperties; ignored.");
        }
    }
}

void PlayerController::OnGamerRoadReward(const std::any& eventData) {
    const auto* const reward = std::any_cast<QuorVella::GamerRoadItemData>(&eventData);
    if (reward == nullptr) {
        Engine::Debug::LogWarning(
            "PlayerController: \"GamerRoadReward\" carries no GamerRoadItemData; ignored.");
        return;
    }
    if (reward->rewardType == QuorVella::GamerRoadRewardType::PlayerSpeed) {
        // A rewardAmount of 10 on a base of 5 adds 0.5. The end of a ride does not reset
        // movementSpeed, so the gain outlasts it.
        movementSpeed += _baseMovementSpeed * static_cast<float>(reward->rewardAmount) / 100.0f;
    } else if (reward->rewardType == QuorVella::GamerRoadRewardType::PlayerStackCapacity) {
        if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get()) {
            stack->AdjustStackCapacity(reward->rewardAmount);
        }
    }
}

// skin must not be null, since its controller is read below; OnEvent checks this before calling.
void PlayerController::OnSetSkin(std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties> skin) {
    _skinProvider->SetNewSkin(skin);
    // While a vehicle is ridden its own controller plays; the ride's end restores the skin's.
    if (!_hasSpeedBooster) {
        _animationProvider->SetAnimatorController(skin->RuntimeAnimationController);
    }
}

}  // namespace QuorVella::Scripts::PlayerMovement

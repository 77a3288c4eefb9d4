/*
 * Chooses which vehicle the hoverboard shows and keeps its name, icon, model and trail in step
 * with that choice. Awake narrows the scene's list to the current map, and each HandleGroundState
 * has UpdateBooster pick an index through PickIndex. Everything else reads the choice through
 * ActiveBoosterValues, so changing _activeBoosterIndex switches all of it at once. WhenTaken
 * subscribes the player controller to the effect and destroy signals, AttachToParentTransform
 * lines the vehicle up with its new parent, and the trail appears only in
 * OnRewardAnimationComplete.
 */
#include "progression/boosters/SpeedBooster.h"

#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/utils/SceneRefs.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CenterLevelManager.h"
#include "progression/boosters/BoosterUIController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Quorvella::VehicleSystem {

ENGINE_REGISTER_COMPONENT(SpeedBooster);

using Player = QuorVella::Scripts::PlayerMovement::PlayerController;

namespace {

using QuorVella::Utils::SetActive;

// Puts a transform exactly on its parent: no offset, no rotation, scale 1. glm's quaternion
// constructor takes w first, so (1, 0, 0, 0) is the identity.
void ResetLocal(Engine::Transform* transform) {
    if (transform == nullptr) {
        return;
    }
    transform->set_localPosition(glm::vec3(0.0f));
    transform->set_localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform->set_localScale(glm::vec3(1.0f));
}

}  // namespace

void SpeedBooster::Reflect(Engine::Fields& fields) {
    Booster::Reflect(fields);
    fields.Field("_boosterDatas", _boosterDatas);
}

void SpeedBooster::Awake() {
    Booster::Awake();
    const MetaKit::MetaKitCoordinator* const      coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SceneSystem> scenes =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SceneSystem>() : nullptr;
    // Without a coordinator or scene system the name of Map1 is used, so the filter below still
    // has a map to match.
    const std::string mapName =
        scenes != nullptr
            ? scenes->CurrentMapName()
            : QuorVella::SceneSystem::GetSceneNameFromMapsEnum(QuorVella::SceneSystem::Maps::Map1);
    _usableBoosters.clear();
    for (SpeedBoosterData& data : _boosterDatas) {
        if (data.TargetMap == mapName) {
            // Moving leaves the source entry hollow, which is why _boosterDatas is cleared after
            // the loop and must not be read for vehicles from then on.
            _usableBoosters.push_back(std::move(data));
        }
    }
    _boosterDatas.clear();
    if (_usableBoosters.empty()) {
        Engine::Debug::LogError("SpeedBooster has no vehicle for \"" + mapName +
                                "\": give its template a vehicle whose TargetMap is the map's name. "
                                "No hoverboard is placed.");
        Engine::Destroy(gameObject());
    }
}

// The pointer leads into _usableBoosters, which nothing in this class changes after Awake, so it
// stays valid across later picks. An index of -1, or one past the end, gives null, and callers
// have to check for it.
const SpeedBoosterData* SpeedBooster::ActiveBoosterValues() const {
    if (_activeBoosterIndex < 0 || _activeBoosterIndex >= static_cast<int32_t>(_usableBoosters.size())) {
        return nullptr;
    }
    return &_usableBoosters[static_cast<size_t>(_activeBoosterIndex)];
}

std::string SpeedBooster::boosterName() const {
    const SpeedBoosterData* const active = ActiveBoosterValues();
    return active != nullptr ? active->BoosterId : FallbackName;
}

std::shared_ptr<Engine::Sprite> SpeedBooster::PopupIcon() const {
    const SpeedBoosterData* const active = ActiveBoosterValues();
    return active != nullptr ? active->PopupIcon : nullptr;
}

Engine::Transform* SpeedBooster::_targetTransform() const {
    const Player* player = _playerController.Get();
    // Falls back to the game manager's player, so a target can be found even while the booster
    // holds no player of its own.
    if (player == nullptr) {
        const General::GameManager* const host = General::GameManager::Instance();
        player = host != nullptr ? host->PlayerController.Get() : nullptr;
    }
    return player != nullptr ? player->hoverboardTakenPos.Get() : nullptr;
}

int32_t SpeedBooster::PickIndex(const QuorVella::CenterLevelManager& levels, int32_t count) {
    // An empty list has to leave here: the draw below would have nothing to choose from, and
    // std::clamp is undefined when its upper bound, here -1, lies under its lower one.
    if (count <= 0) {
        return -1;
    }
    if (levels.IsLevelMax()) {
        // The draw is used as an index unclamped, so it relies on Range leaving out its upper
        // bound.
        return Engine::Random::Range(0, count);
    }
    int32_t level = QuorVella::CenterLevelManager::CenterLevel;
    int32_t cap = levels.GetCurrentMaxLevel();
    if (levels.PrestigeLevel() > 0) {
        const int32_t previous = levels.GetPreviousMaxLevel();
        level -= previous;
        cap -= previous;
    }
    // Also keeps a zero cap out of the division below.
    if (cap <= 0 || level <= 0) {
        return 0;  // below the band (or a band without levels): the first vehicle
    }
    // Converted to float before dividing, since integer division would give 0 for each level below
    // the cap.
    const float   position = static_cast<float>(level) / static_cast<float>(cap) * static_cast<float>(count);
    const int32_t index = static_cast<int32_t>(std::trunc(position));
    // A level equal to the cap lands exactly on count, one past the last vehicle; the clamp brings
    // it back to count - 1.
    return std::clamp(index, 0, count - 1);
}

void SpeedBooster::UpdateBooster() {
    // Has to run before the index changes, because afterwards the old vehicle could no longer be
    // found and would stay visible beside the new one. On the first placement the index is -1 and
    // nothing is hidden.
    if (const SpeedBoosterData* const shown = ActiveBoosterValues()) {
        SetActive(shown->VehicleObject, false);
        SetActive(shown->Trail, false);
    }
    const int32_t                              count = static_cast<int32_t>(_usableBoosters.size());
    const General::GameManager* const          host = General::GameManager::Instance();
    const QuorVella::CenterLevelManager* const levels =
        host != nullptr ? host->GetSystem<QuorVella::CenterLevelManager>() : nullptr;
    if (levels == nullptr) {
        Engine::Debug::LogWarning(
            "SpeedBooster found no CenterLevelManager; it shows the map's first vehicle.");
        _activeBoosterIndex = count > 0 ? 0 : -1;
    } else {
        _activeBoosterIndex = PickIndex(*levels, count);
    }
    if (const SpeedBoosterData* const chosen = ActiveBoosterValues()) {
        SetActive(chosen->VehicleObject, true);
        SetActive(chosen->Trail, false);
    }
}

void SpeedBooster::HandleGroundState() {
    // Picked ahead of the base's step, so the name and icon read from there on belong to the new
    // vehicle.
    UpdateBooster();
    Booster::HandleGroundState();
}

void SpeedBooster::OnPlayerStayHandler() {
    Booster::OnPlayerStayHandler();
    const Player* const player = _playerController.Get();
    // A special spawn is taken on contact; the return keeps the popup from opening as well.
    if (isSpecialSpawn) {
        WhenTaken(player != nullptr ? player->transform() : nullptr);
        return;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    if (Boosters::BoosterUIController* const hud =
            host != nullptr ? host->GetSystem<Boosters::BoosterUIController>() : nullptr) {
        hud->ShowBoosterPopUp(this, player != nullptr ? player->hoverboardTakenPos.Get() : nullptr);
    }
}

void SpeedBooster::WhenTaken(Engine::Transform* parentTransform) {
    // Captured by copy and resolved on each call, so the callbacks depend on neither the booster
    // nor a raw player pointer. They are subscribed before the base's take so that signals raised
    // during it are not missed.
    const Engine::Ref<Player> player = _playerController;
    OnEffect.Subscribe(
        [player](Boosters::Booster* booster) {
            if (Player* const controller = player.Get()) {
                controller->SpeedBoosterEffect(booster);
            }
        },
        LifetimeToken());
    OnDestroyed.Subscribe(
        [player](Boosters::Booster* booster) {
            if (Player* const controller = player.Get()) {
                controller->SpeedBoosterOnDestroy(booster);
            }
        },
        LifetimeToken());
    Booster::WhenTaken(parentTransform);
}

void SpeedBooster::OnRewardAnimationComplete(Engine::Transform* parent) {
    Booster::OnRewardAnimationComplete(parent);
    if (const SpeedBoosterData* const chosen = ActiveBoosterValues()) {
        SetActive(chosen->Trail, true);
    }
}

void SpeedBooster::AttachToParentTransform(Engine::Transform* parentTransform) {
    Booster::AttachToParentTransform(parentTransform);
    // Local values are relative to the parent, so they are reset after the base has attached the
    // booster. Model and vehicle are reset too, since an offset left on either would still shift
    // the board away from the mount point.
    ResetLocal(transform());
    if (Engine::GameObject* const shown = model.Get()) {
        ResetLocal(shown->transform());
    }
    if (const SpeedBoosterData* const chosen = ActiveBoosterValues()) {
        if (Engine::GameObject* const vehicle = chosen->VehicleObject.Get()) {
            ResetLocal(vehicle->transform());
        }
    }
}

}  // namespace Quorvella::VehicleSystem

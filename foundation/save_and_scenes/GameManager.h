#pragma once

#include "foundation/save_and_scenes/ISceneSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Joystick;
class Transform;
}  // namespace Engine

namespace QuorVella {
class BaseSystemAbstract;
class IconData;
}  // namespace QuorVella

namespace TembuPavro::Core {
class PavroManager;
}  // namespace TembuPavro::Core

namespace QuorVella::Scripts::PlayerMovement {
class PlayerController;
}  // namespace QuorVella::Scripts::PlayerMovement

namespace General {

// The host of a map scene's own systems, one per map scene. When it is created it registers as
// the scene's Instance (a second host destroys its own scene object and does nothing else), raises
// the tween capacity, initialises the systems of systemRefs in their order and reads the two
// unlocking flags from remote configuration. On its first frame it awaits the scene's entity
// manager; when it is destroyed it releases its systems in their order and stops counting as the
// Instance, so the next scene's host registers itself.
//
// It also keeps the scene-wide pause and joystick requests and the broken-device bookkeeping that
// gameplay reads and writes.
class GameManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("GameManager")

public:
    static constexpr int         TweensCapacity = 1250;
    static constexpr int         SequencesCapacity = 780;
    static constexpr const char* UnlockingDaytimeKey = "UnlockingDaytime";
    static constexpr const char* UnlockingNightTimeKey = "UnlockingNightTime";

    // The live host of the loaded map scene, or nullptr when there is none.
    static GameManager* Instance();

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    // The first frame: awaits the entity manager (see IsMapLoaded).
    void Start() override;
    void OnDestroy() override;
    // The application gained or lost focus, went to the background or came back: reported to
    // analytics with the time (by the registered host only).
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

    // The first system in systemRefs order that is a T, or nullptr when none is. The pointer is
    // valid within the current call only.
    template <class T>
    T* GetSystem() const;

    // One pause request more (true) or one fewer (false); the count never goes below 0.
    void SetPauseCount(bool pause);
    bool IsGamePaused() const { return _pauseCount > 0; }

    // A request to show (true) or hide (false) the joystick. A request equal to the joystick's
    // current state is ignored and not counted, so hides do not stack: one show after any number
    // of hides shows it again. Hiding also zeroes its input. The player may interact again once a
    // show brings the count to 0, and no longer after a hide. Without a joystick it only warns.
    void SetJoystick(bool activness);

    // The smallest of BrokenDevicesRepairCosts; the list is left as it is. Throws
    // InvalidOperationException when no device is broken.
    float GetSmallestRepairValue() const;

    int32_t PauseCount() const { return _pauseCount; }
    int32_t JoystickRequestCount() const { return _joystickRequestCount; }
    // True once the first-frame await of the entity manager has ended, also when it failed (the
    // failure is logged and the map is played as it is).
    bool IsMapLoaded() const { return _isMapLoaded; }
    // The systems found through systemRefs, in their order (entries of destroyed systems read none).
    const std::vector<Engine::Ref<QuorVella::ISceneSystem>>& Systems() const { return _systems; }

    Engine::Ref<Engine::Transform> PlayerTransform;  // set by the player's code
    Engine::Ref<QuorVella::Scripts::PlayerMovement::PlayerController> PlayerController;  // ... and this
    Engine::Ref<Engine::Joystick>                                     joystick;
    std::vector<Engine::Ref<QuorVella::BaseSystemAbstract>>           systemRefs;  // initialisation order
    Engine::Ref<TembuPavro::Core::PavroManager>                       pavroManager;
    std::shared_ptr<QuorVella::IconData>                              IconDatas;  // the general icons
    std::shared_ptr<QuorVella::IconData>                              ShopIcons;  // the shop's icons
    int32_t            BrokenDeviceCount = 0;                                     // kept by gameplay
    std::vector<float> BrokenDevicesRepairCosts;            // kept by gameplay, one per broken device
    bool               IsDeviceUnlockingOnDayTime = false;  // locked devices may be bought by day
    bool               IsDeviceUnlockingOnNight = false;    // ... and at night

private:
    void BuildSystems();
    void InitializeSystems();
    void ReadUnlockingFlags();
    void ReleaseSystems();
    // Reads the destroy token after the await, before it touches the host again.
    Engine::Task<void> InitializePavroManagerAsync(Engine::CancellationToken token);

    static Engine::Ref<GameManager> s_instance;

    std::vector<Engine::Ref<QuorVella::ISceneSystem>> _systems;
    int32_t                                           _joystickRequestCount = 0;  // never below 0
    int32_t                                           _pauseCount = 0;            // never below 0
    bool _isRegistered = false;  // false for a second host, which only goes away
    bool _isMapLoaded = false;
};

template <class T>
T* GameManager::GetSystem() const {
    for (const Engine::Ref<QuorVella::ISceneSystem>& system : _systems) {
        if (T* const typed = dynamic_cast<T*>(system.Get())) {
            return typed;
        }
    }
    return nullptr;
}

}  // namespace General

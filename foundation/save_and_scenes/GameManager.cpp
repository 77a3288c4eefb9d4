/*
 * Runs a map scene's own systems from creation to teardown and keeps the counters and flags that
 * gameplay reads. Awake claims the shared instance, turns the scene's references into a working
 * list, initialises each live entry and only then reads the remote flags. Start launches the
 * entity manager's initialisation as a coroutine, whose end marks the map as loaded. OnDestroy
 * walks the same list again to release it and then gives up the instance. A host that did not win
 * the instance in Awake stays unregistered, and its later engine callbacks return at once.
 */
#include "foundation/save_and_scenes/GameManager.h"

#include "centre/player/PlayerController.h"
#include "foundation/animation/IconData.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/input/Joystick.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Tweens.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace General {

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {

// The length is compared first, so " true", "1" and a missing value all give false, while "TRUE"
// and "True" give true.
bool IsTrueIgnoringCase(const std::optional<std::string>& text) {
    constexpr std::string_view expected = "true";
    if (!text.has_value() || text->size() != expected.size()) {
        return false;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char holds for non-ASCII bytes where char is signed.
        if (std::tolower(static_cast<unsigned char>((*text)[i])) != expected[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

Engine::Ref<GameManager> GameManager::s_instance;

GameManager* GameManager::Instance() {
    return s_instance.Get();
}

void GameManager::Reflect(Engine::Fields& fields) {
    fields.Field("joystick", joystick);
    fields.Field("systemRefs", systemRefs);
    fields.Field("pavroManager", pavroManager);
    fields.Field("IconDatas", IconDatas);
    fields.Field("ShopIcons", ShopIcons);
}

void GameManager::Awake() {
    const GameManager* const live = s_instance.Get();
    if (live != nullptr && live != this) {
        Engine::Destroy(gameObject());
        return;
    }
    // Registered before the systems are built and initialised, so a system that asks for
    // Instance() during its own initialisation finds this host.
    s_instance.Reset(this);
    _isRegistered = true;
    Tweening::Tweens::SetTweensCapacity(TweensCapacity, SequencesCapacity);
    BuildSystems();
    InitializeSystems();
    ReadUnlockingFlags();
}

void GameManager::BuildSystems() {
    _systems.clear();
    // The referenced component itself: with two systems on one object, each entry names its own.
    // An entry that is none (unset in the scene, or destroyed) is skipped.
    for (const Engine::Ref<QuorVella::BaseSystemAbstract>& entry : systemRefs) {
        if (QuorVella::BaseSystemAbstract* const system = entry.Get()) {
            // Stored through the interface, so the later loops and GetSystem need nothing of the
            // concrete type.
            _systems.emplace_back(static_cast<QuorVella::ISceneSystem*>(system));
        }
    }
}

// Runs the systems one after another in list order. An exception from one is caught and logged
// here, so it neither leaves Awake nor keeps later systems from starting.
void GameManager::InitializeSystems() {
    for (const Engine::Ref<QuorVella::ISceneSystem>& entry : _systems) {
        QuorVella::ISceneSystem* const system = entry.Get();
        // Checked at each step, not just when the list was built, because an earlier system's
        // initialisation may have destroyed this one.
        if (system == nullptr) {
            continue;
        }
        try {
            system->InitializeSystem();
        } catch (...) {
            // Kept in a variable because the nested handler below has a current exception of its
            // own; the final log still needs the first one.
            const std::exception_ptr error = std::current_exception();
            // The system stays in the list (GetSystem still finds it); the others go on.
            try {
                system->OnInitializeFailed(error);
            } catch (...) {
                Engine::Debug::LogError("OnInitializeFailed of " + system->SystemName() +
                                        " threw: " + Engine::Debug::Describe(std::current_exception()));
            }
            Engine::Debug::LogError("An exception happened while Initalizing " + system->SystemName() +
                                    ". Exception : \n " + Engine::Debug::Describe(error));
        }
    }
}

void GameManager::ReadUnlockingFlags() {
    // Both flags are cleared first, so the early return below leaves them false. A missing key or
    // any text other than "true" also yields false.
    IsDeviceUnlockingOnDayTime = false;
    IsDeviceUnlockingOnNight = false;
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remoteConfig =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::RemoteConfigSystem>() : nullptr;
    if (remoteConfig == nullptr) {
        Engine::Debug::LogWarning(
            "GameManager found no RemoteConfigSystem in the kit's systems; devices stay locked by day "
            "and at night.");
        return;
    }
    IsDeviceUnlockingOnDayTime = IsTrueIgnoringCase(remoteConfig->GetData(UnlockingDaytimeKey));
    IsDeviceUnlockingOnNight = IsTrueIgnoringCase(remoteConfig->GetData(UnlockingNightTimeKey));
}

void GameManager::Start() {
    if (!_isRegistered) {
        return;
    }
    // Not awaited: Start returns while the initialisation may still be pending, so other code must
    // check IsMapLoaded instead of assuming the entities are ready after the first frame.
    InitializePavroManagerAsync(destroyCancellationToken()).Forget();
}

Engine::Task<void> GameManager::InitializePavroManagerAsync(Engine::CancellationToken token) {
    TembuPavro::Core::PavroManager* const manager = pavroManager.Get();
    if (manager == nullptr) {
        Engine::Debug::LogError(
            "GameManager has no pavroManager: set it to the scene's PavroManager so the map's entities "
            "are bound to the ledger.");
        // Set even without a manager, so code that waits for the map to load is not held up
        // forever.
        _isMapLoaded = true;
        co_return;
    }
    std::exception_ptr failure;
    try {
        // The named task lives in the coroutine frame, so it stays alive for the whole await.
        Engine::Task<void> initialize = manager->Initialize();
        co_await Engine::Owned(this, initialize);
    } catch (...) {
        failure = std::current_exception();
    }
    // The host may have been destroyed during the await. The token is a by-value parameter held in
    // the coroutine frame, so it can be read without touching the host, and this test must stay
    // ahead of every member access below. A failure that arrives after cancellation is not logged.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (failure) {
        Engine::Debug::LogError("The map's entity manager failed to initialise: " +
                                Engine::Debug::Describe(failure));
    }
    _isMapLoaded = true;
}

void GameManager::OnDestroy() {
    if (!_isRegistered) {
        return;
    }
    _isRegistered = false;
    // Released while this is still the Instance: a system may reach the host as it lets go.
    ReleaseSystems();
    // Cleared only if it still names this host, so another host's registration is never wiped.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (!_isRegistered) {
        return;
    }
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->AppFocus(hasFocus, CustomGameAnalyticsSystem::NowMs());
    }
}

void GameManager::OnApplicationPause(bool pauseStatus) {
    if (!_isRegistered) {
        return;
    }
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->AppBackground(pauseStatus, CustomGameAnalyticsSystem::NowMs());
    }
}

// Also releases systems whose initialisation threw, since they stay in the list, so ReleaseSystem
// must cope with a half-initialised system. An exception is logged and the loop moves on to the
// next one.
void GameManager::ReleaseSystems() {
    // A system freed before the host (an earlier root of an unloading scene) has nothing left to
    // release.
    for (const Engine::Ref<QuorVella::ISceneSystem>& entry : _systems) {
        QuorVella::ISceneSystem* const system = entry.Get();
        if (system == nullptr) {
            continue;
        }
        try {
            system->ReleaseSystem();
        } catch (...) {
            Engine::Debug::LogError("An exception happened while Releasing " + system->SystemName() +
                                    ". Exception : \n " + Engine::Debug::Describe(std::current_exception()));
        }
    }
}

void GameManager::SetPauseCount(bool pause) {
    _pauseCount += pause ? 1 : -1;
    // An unmatched false at 0 gives -1 and is set back to 0, so the next true makes 1 and pauses
    // the game; without the clamp that request would be lost.
    if (_pauseCount < 0) {
        _pauseCount = 0;
    }
}

void GameManager::SetJoystick(bool activness) {
    Engine::Joystick* const stick = joystick.Get();
    if (stick == nullptr) {
        Engine::Debug::LogWarning("GameManager has no joystick: set its joystick field to the scene's "
                                  "on-screen joystick. The request is ignored.");
        return;
    }
    Engine::GameObject* const object = stick->gameObject();
    if (activness == object->activeSelf()) {
        return;
    }
    // From a visible stick, hide makes the count 1, a second hide has already returned above, and
    // show brings it to 0. Showing a stick that started out inactive gives -1, which is clamped to
    // 0 so that it still appears.
    _joystickRequestCount += activness ? -1 : 1;
    if (_joystickRequestCount < 0) {
        _joystickRequestCount = 0;
    }
    if (activness) {
        if (_joystickRequestCount == 0) {
            object->SetActive(true);
            if (QuorVella::Scripts::PlayerMovement::PlayerController* const player = PlayerController.Get()) {
                player->SetCanInteract(true);
            }
        }
        return;
    }
    object->SetActive(false);
    stick->SetInput(glm::vec2(0, 0));
    if (QuorVella::Scripts::PlayerMovement::PlayerController* const player = PlayerController.Get()) {
        player->SetCanInteract(false);
    }
}

float GameManager::GetSmallestRepairValue() const {
    // On an empty list min_element returns the end iterator, which must not be dereferenced. The
    // list itself is tested, not BrokenDeviceCount. With costs 30, 12.5 and 40 the result is 12.5.
    if (BrokenDevicesRepairCosts.empty()) {
        throw Engine::InvalidOperationException(
            "GetSmallestRepairValue needs a broken device: check BrokenDeviceCount before asking.");
    }
    return *std::min_element(BrokenDevicesRepairCosts.begin(), BrokenDevicesRepairCosts.end());
}

}  // namespace General

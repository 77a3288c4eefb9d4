/*
 * Runs the map changes one at a time and translates between map numbers, ids, display names and
 * cash ids through one table. The public entry points pack their arguments into a ChangeRequest
 * and pass it to RunChangeAsync, which waits for the change lock, runs the matching variant and
 * cleans up after a failure. The variants share the steps for closing the transition, saving and
 * switching, loading the scene and opening, but order them differently. The current map changes
 * between the two save hooks, so the first sees the old id and the second the new one. The lock is
 * released either by RunChangeAsync or by the load it was handed to, never by both.
 */
#include "foundation/save_and_scenes/SceneSystem.h"

#include "foundation/save_and_scenes/CloudAnimationController.h"
#include "foundation/save_and_scenes/MapSceneRequirements.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/prestige/PrestigeController.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <array>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {

Engine::Signal<const std::string&> SceneSystem::OnMapRefused;

namespace {

// The position in the table is the map number minus one, so the rows must stay in the order of the
// Maps enum. The id doubles as the name under which the loaded scene is looked up and as the key
// handed to the save hooks.
struct MapEntry {
    const char* id;
    const char* name;
    const char* cash;
};

// Maps 1 to 7, in order.
constexpr std::array<MapEntry, SceneSystem::MapCount> MapTable{{
    {"map01", "City Center", "cash_map01"},
    {"map02", "Summer Center", "cash_map02"},
    {"map03", "Cyber Center", "cash_map03"},
    {"map04", "Wild West Center", "cash_map04"},
    {"map05", "Candy Center", "cash_map05"},
    {"map06", "Retro Center", "cash_map06"},
    {"map07", "Space Center", "cash_map07"},
}};

bool IsMap(int32_t value) {
    return value >= 1 && value <= SceneSystem::MapCount;
}

// Map 3 gives row 2, "map03"; a value outside 1 to 7, such as 0 or 8, gives row 0, so the index
// stays inside the table.
const MapEntry& EntryOrFirst(SceneSystem::Maps map) {
    const auto value = static_cast<int32_t>(map);
    return MapTable[IsMap(value) ? static_cast<size_t>(value - 1) : 0];
}

// The save system of the running game, looked up when a change needs it; none is logged, and the
// change then goes on without saving.
std::shared_ptr<SaveSystem> FindSaveSystem() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    if (coordinator == nullptr) {
        Engine::Debug::LogWarning(
            "SceneSystem: there is no coordinator, so no save system; the map change goes on "
            "without saving.");
        return nullptr;
    }
    std::shared_ptr<SaveSystem> save = coordinator->GetSystem<SaveSystem>();
    if (save == nullptr) {
        Engine::Debug::LogWarning(
            "SceneSystem: the coordinator holds no SaveSystem; the map change goes on without saving.");
    }
    return save;
}

}  // namespace

SceneSystem::SceneSystem(std::shared_ptr<CustomGameAnalyticsSystem> analyticsSystem)
    : _analyticsSystem(std::move(analyticsSystem)) {}

Engine::Task<void> SceneSystem::InitializeAsync() {
    // Without this guard a second call would read the preference again and could replace the map a
    // change has since made current.
    if (!_isInitilazed) {
        _currentMap = GetMapEnumFromMapId(Engine::PlayerPrefs::GetString(LastActiveSceneKey, DefaultMapId));
        _isInitilazed = true;
    }
    co_return;
}

Engine::Task<void> SceneSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                      std::exception_ptr /*error*/) {
    co_return;
}

Engine::Task<void> SceneSystem::ShutdownAsync() {
    co_return;
}

std::string SceneSystem::GetMapIdFromMapsEnum(Maps map) {
    return EntryOrFirst(map).id;
}

std::string SceneSystem::GetSceneNameFromMapsEnum(Maps map) {
    return EntryOrFirst(map).name;
}

SceneSystem::Maps SceneSystem::GetMapEnumFromMapId(const std::optional<std::string>& mapId) {
    if (mapId.has_value()) {
        // The search starts at 2 because map 1 is already the result when nothing matches:
        // "map01", an unknown id and no id all end at the return below.
        for (int32_t value = 2; value <= MapCount; ++value) {
            if (*mapId == MapTable[static_cast<size_t>(value - 1)].id) {
                return static_cast<Maps>(value);
            }
        }
    }
    return Maps::Map1;
}

std::optional<std::string> SceneSystem::GetCashNameFromMapEnum(Maps map) const {
    const auto value = static_cast<int32_t>(map);
    // Unlike the id and the display name, the cash id has no fallback to the first map, so callers
    // must handle an empty result.
    if (!IsMap(value)) {
        return std::nullopt;
    }
    return std::string(MapTable[static_cast<size_t>(value - 1)].cash);
}

void SceneSystem::SetCloudAnimationController(Engine::Ref<CloudAnimationController> controller) {
    cloudAnimationController = controller;
}

Engine::Task<void> SceneSystem::SceneLoad(std::optional<std::string> mapId) {
    ChangeRequest request;
    request.kind = ChangeKind::ById;
    request.mapId = std::move(mapId);
    return RunChangeAsync(std::move(request));
}

void SceneSystem::SceneLoad(int32_t sceneIndex) {
    ChangeRequest request;
    request.kind = ChangeKind::ByNumber;
    request.sceneIndex = sceneIndex;
    RunChangeAsync(std::move(request)).Forget();
}

// The target is fixed when this is called, not when the change gets its turn: two calls on map 3
// made before the first has switched both ask for map 4. On map 7 it asks for 8, which becomes map
// 1.
void SceneSystem::NextSceneLoad() {
    SceneLoad(static_cast<int32_t>(_currentMap) + 1);
}

// On map 1 this asks for 0, which again becomes map 1: it reloads the first map and does not wrap
// round to the last.
void SceneSystem::PreviousSceneLoad() {
    SceneLoad(static_cast<int32_t>(_currentMap) - 1);
}

void SceneSystem::SceneLoadImmediate() {
    ChangeRequest request;
    request.kind = ChangeKind::Immediate;
    RunChangeAsync(std::move(request)).Forget();
}

void SceneSystem::SceneLoadPrestigeIncrease(std::optional<std::string> mapId, int32_t prestigeLevel) {
    ChangeRequest request;
    request.kind = ChangeKind::Prestige;
    request.mapId = std::move(mapId);
    request.prestigeLevel = prestigeLevel;
    RunChangeAsync(std::move(request)).Forget();
}

Engine::Task<void> SceneSystem::RunChangeAsync(ChangeRequest request) {
    // None when the system is not held by a shared pointer (then its owner keeps it alive).
    const std::shared_ptr<SceneSystem> self = weak_from_this().lock();
    // Counted before the wait for the lock, so IsChanging is already true while the change is
    // still queued. EndChange takes it off again.
    ++_pendingChanges;
    Engine::Task<void> turn = _changeLock.WaitAsync();
    co_await turn;

    // Shared with the variant's coroutine, which records here how far it got, so the cleanup below
    // can still read it after the variant has thrown.
    const auto         progress = std::make_shared<ChangeProgress>();
    // The error is stored and dealt with after the handler because C++ does not allow co_await
    // inside a catch block, and the cleanup has to await the reopening.
    std::exception_ptr failure;
    try {
        switch (request.kind) {
        case ChangeKind::ById: {
            Engine::Task<void> change = ChangeByIdAsync(std::move(request.mapId), progress);
            co_await change;
            break;
        }
        case ChangeKind::ByNumber: {
            Engine::Task<void> change = ChangeByNumberAsync(request.sceneIndex, progress);
            co_await change;
            break;
        }
        case ChangeKind::Prestige: {
            Engine::Task<void> change =
                ChangeWithPrestigeAsync(std::move(request.mapId), request.prestigeLevel, progress);
            co_await change;
            break;
        }
        case ChangeKind::Immediate: {
            // Passes false because this coroutine awaits the load and releases the lock itself
            // below; passing true would release it twice.
            Engine::Task<void> change = LoadAndOpenAsync(false);
            co_await change;
            break;
        }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The reopening is awaited while the lock is still held, so the next change cannot start
    // closing a transition that is still being opened.
    if (failure && progress->closed) {
        Engine::Task<void> reopen = ReopenAfterFailureAsync();
        co_await reopen;
    }
    // After a hand-over the launched load still runs and calls EndChange at its own end. Doing it
    // here as well would let the next change in during that load and lower the count twice.
    if (!progress->handedOn) {
        EndChange();
    }
    // Rethrown last, so an error reaches the caller with the lock already passed on and later
    // changes are not blocked.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Saves the map being left, switches the current map and loads the new map's documents. The
// target is a map id (none: the last active map, read once the old map is saved) or a build
// number, of which only 2 to 7 are taken as they are: past the last map, and below the second,
// is the first.
Engine::Task<void> SceneSystem::SwitchMapWithSavesAsync(std::optional<std::string> mapId,
                                                        std::optional<int32_t>     sceneIndex) {
    const std::shared_ptr<SaveSystem> save = FindSaveSystem();
    // Taken before the switch, since CurrentSceneId follows _currentMap and would name the new map
    // afterwards.
    const std::string                 oldMapId = CurrentSceneId();
    if (save != nullptr) {
        Engine::Task<void> before = save->BeforeSceneLoad(oldMapId);
        co_await before;
    }
    // Reached only when the save hook did not throw, so a failed save leaves both the last and the
    // current map untouched.
    _lastMap = oldMapId;

    if (sceneIndex.has_value()) {
        const int32_t index = *sceneIndex;
        // 5 gives map 5, while 0, 1 and 8 all give map 1; the check keeps the cast within the
        // enum's named values.
        SwitchCurrentMap(index >= 2 && index <= MapCount ? static_cast<Maps>(index) : Maps::Map1);
    } else {
        if (!mapId.has_value()) {
            mapId = Engine::PlayerPrefs::GetString(LastActiveSceneKey, DefaultMapId);
        }
        SwitchCurrentMap(GetMapEnumFromMapId(mapId));
    }

    if (save != nullptr) {
        // Runs after the switch, so the id is the new map's. If this hook throws, the new map
        // stays current and is already stored in the preference.
        Engine::Task<void> entered = save->OnSceneLoad(CurrentSceneId());
        co_await entered;
    }
}

Engine::Task<void> SceneSystem::ChangeByIdAsync(std::optional<std::string>      mapId,
                                                std::shared_ptr<ChangeProgress> progress) {
    // Set before the closing is awaited, so a closing that fails halfway is also followed by a
    // reopening.
    progress->closed = true;
    Engine::Task<void> closing = CloseTransitionAsync();
    co_await closing;

    Engine::Task<void> switched = SwitchMapWithSavesAsync(std::move(mapId), std::nullopt);
    co_await switched;
    // The system holds analytics weakly, so the report is skipped once its owner has let it go. By
    // now _lastMap is the map left and CurrentSceneId the one entered.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = _analyticsSystem.lock()) {
        analytics->ScreenViewed(CurrentSceneId(),
                                _lastMap.empty() ? std::string(CustomGameAnalyticsSystem::LoadingScreenName)
                                                 : _lastMap);
    }
    // The load is not awaited, so the caller's task can complete while the scene is still loading
    // and the lock is still held.
    LaunchLoadAndOpen(*progress);
}

Engine::Task<void> SceneSystem::ChangeByNumberAsync(int32_t                         sceneIndex,
                                                    std::shared_ptr<ChangeProgress> progress) {
    // The transition is still open during the save and switch, so an error here leaves the closed
    // flag unset and no reopening follows.
    Engine::Task<void> switched = SwitchMapWithSavesAsync(std::nullopt, sceneIndex);
    co_await switched;

    // This variant closes the transition only once the documents are saved and loaded.
    progress->closed = true;
    Engine::Task<void> closing = CloseTransitionAsync();
    co_await closing;
    LaunchLoadAndOpen(*progress);
}

Engine::Task<void> SceneSystem::ChangeWithPrestigeAsync(std::optional<std::string>      mapId,
                                                        int32_t                         prestigeLevel,
                                                        std::shared_ptr<ChangeProgress> progress) {
    // This variant hands nothing on: it awaits both loads and the opening itself, and
    // RunChangeAsync releases the lock afterwards.
    progress->closed = true;
    Engine::Task<void> closing = CloseTransitionAsync();
    co_await closing;

    Engine::Task<void> switched = SwitchMapWithSavesAsync(std::move(mapId), std::nullopt);
    co_await switched;

    Engine::Task<void> firstLoad = LoadCurrentSceneAsync();
    co_await firstLoad;
    Engine::Task<void> settle = Engine::Delay(PrestigeSettleMs);
    co_await settle;
    // A reset that fails is logged and the centre is loaded again all the same: the game is never
    // left on the first load, whose scene was built before the reset.
    std::exception_ptr resetFailure;
    try {
        Engine::Task<void> reset = PrestigeController::IncreasePrestige(prestigeLevel);
        co_await reset;
    } catch (...) {
        resetFailure = std::current_exception();
    }
    if (resetFailure) {
        Engine::Debug::LogError("SceneSystem: the prestige reset failed; the map is loaded again as it is.");
        Engine::Debug::LogException(resetFailure);
    }
    // If this load throws, the closed flag is still set, so RunChangeAsync opens the transition
    // before passing the error on.
    Engine::Task<void> reload = LoadCurrentSceneAsync();
    co_await reload;

    // A failing opening is not retried.
    progress->closed = false;
    Engine::Task<void> opening = OpenTransitionAsync();
    co_await opening;
}

void SceneSystem::LaunchLoadAndOpen(ChangeProgress& progress) {
    // Marks the lock as the launched load's to release; without it RunChangeAsync would release it
    // too.
    progress.handedOn = true;
    LoadAndOpenAsync(true).Forget();
}

Engine::Task<void> SceneSystem::LoadAndOpenAsync(bool holdsLock) {
    // A launched load can outlive the RunChangeAsync call that started it, so it needs its own
    // reference to keep the system alive until it ends.
    const std::shared_ptr<SceneSystem> self = weak_from_this().lock();
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = _analyticsSystem.lock()) {
        analytics->SetUserPropertyCurrentMap(std::to_string(static_cast<int32_t>(_currentMap)));
    }
    std::exception_ptr failure;
    try {
        Engine::Task<void> load = LoadCurrentSceneAsync();
        co_await load;
        Engine::Task<void> opening = OpenTransitionAsync();
        co_await opening;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike, and before the rethrow, so a failed load still lets
    // the next change start.
    if (holdsLock) {
        EndChange();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Engine::Task<void> SceneSystem::LoadCurrentSceneAsync() {
    // The map that loads is the one the next run resumes on, also when the device preferences
    // were cleared since the current map was read (a new account keeps playing where it is).
    const std::string mapId = CurrentSceneId();
    // Skips the write and the flush when the preference already names this map, as it does
    // straight after SwitchCurrentMap.
    if (Engine::PlayerPrefs::GetString(LastActiveSceneKey, "") != mapId) {
        Engine::PlayerPrefs::SetString(LastActiveSceneKey, mapId);
        Engine::PlayerPrefs::Save();
    }
    // A load that fails (content missing) is logged by the scene manager and reports done.
    const std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(static_cast<int>(_currentMap), Engine::LoadSceneMode::Single);
    // A centre that cannot be played is refused in the frame its scene is built, before anything
    // in it starts: its objects are switched off, so its map never announces itself ready.
    const auto                           refused = std::make_shared<std::string>();
    // The scoped connection lasts until this coroutine ends, which covers the whole wait below.
    // The message is shared with the handler, and an empty one means the scene was accepted.
    const Engine::ScopedSignalConnection check =
        operation->completed.SubscribeScoped([refused, mapId](Engine::AsyncOperation* done) {
            const Engine::Scene scene = Engine::SceneManager::GetSceneByName(mapId);
            // With no loaded scene there is nothing to check, so the message stays empty and the
            // wait below ends without an error.
            if (done->failed() || !scene.isLoaded()) {
                return;
            }
            *refused = MapSceneRequirements::Problem(scene);
            if (refused->empty()) {
                return;
            }
            for (Engine::GameObject* root : scene.GetRootGameObjects()) {
                root->SetActive(false);
            }
        });
    // Checks once a frame, so the game keeps running while the scene loads.
    while (!operation->isDone()) {
        Engine::Task<void> frame = Engine::NextFrame();
        co_await frame;
    }
    // The refusal is raised here and not in the handler, so the exception travels through the
    // awaiting change. Listeners of OnMapRefused get the message before it is thrown.
    if (!refused->empty()) {
        const std::string message = fmt::format("The map {} cannot be played: {}.", mapId, *refused);
        OnMapRefused.Invoke(message);
        throw Engine::ContentException(message);
    }
}

Engine::Task<void> SceneSystem::CloseTransitionAsync() {
    CloudAnimationController* const controller = cloudAnimationController.Get();
    if (controller == nullptr) {
        Engine::Debug::LogWarning(
            "SceneSystem: no cloud transition has registered; the map change goes on without closing it.");
        co_return;
    }
    Engine::Task<void> closing = controller->LoadAnimation();
    co_await closing;
}

Engine::Task<void> SceneSystem::OpenTransitionAsync() {
    CloudAnimationController* const controller = cloudAnimationController.Get();
    if (controller == nullptr) {
        Engine::Debug::LogWarning(
            "SceneSystem: no cloud transition has registered; the map change goes on without opening it.");
        co_return;
    }
    Engine::Task<void> opening = controller->StartAnimation();
    co_await opening;
}

// Swallows its own error after logging it, so that RunChangeAsync still rethrows the one that made
// the change fail.
Engine::Task<void> SceneSystem::ReopenAfterFailureAsync() {
    std::exception_ptr failure;
    try {
        Engine::Task<void> opening = OpenTransitionAsync();
        co_await opening;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Engine::Debug::LogError(
            "SceneSystem: the cloud transition could not be opened after a failed map change.");
        Engine::Debug::LogException(failure);
    }
}

// Memory and preference change together and are flushed at once, so a run that ends before the
// scene has loaded resumes on the new map.
void SceneSystem::SwitchCurrentMap(Maps map) {
    _currentMap = map;
    Engine::PlayerPrefs::SetString(LastActiveSceneKey, GetMapIdFromMapsEnum(map));
    Engine::PlayerPrefs::Save();
}

void SceneSystem::EndChange() {
    // Lowered before the release because the next change runs inside that call: with one change
    // waiting the count goes from 2 to 1 first, and the finished change is no longer counted.
    --_pendingChanges;
    // Hands the lock to the next change, which starts inline.
    _changeLock.Release();
}

}  // namespace QuorVella

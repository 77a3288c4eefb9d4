#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

class CustomGameAnalyticsSystem;

namespace QuorVella {

class CloudAnimationController;
class SaveSystem;

// The global system that knows the current map and performs every map change: it closes the
// cloud transition, saves the map that is left, switches the current map, loads the documents of
// the new map, loads its scene and opens the transition again. The current map survives runs in
// the device preference "LastActiveScene".
//
// The save hooks are the save system's, found through the kit's registry when a change runs; the
// transition is the cloud controller that registered itself. A change without a save system (or
// without a coordinator) goes on without saving, and one without a controller without the
// transition; both log a warning.
//
// One map change runs at a time: a change asked for while another runs waits for it to end and
// then runs (changes run in the order they were asked for). A change counts as running until the
// new map's scene has loaded and the transition has opened again, even when its caller's task has
// completed before (the map change by id completes once the new map's documents are loaded). The
// loading screen's direct scene load (SceneLoadImmediate) waits its turn the same way.
//
// A change that fails (a save hook, the transition) ends where it failed, and its error reaches
// the caller of the map change by id, or the engine log for the other variants. The current map
// is switched only after the map that is left has been saved, so a failed save leaves it as it
// was. A change that fails once the closing transition has begun opens the transition again
// before it ends, so a failure never leaves the screen covered and catching input.
//
// The map change by id reports the screen view (the new map, the map left) once the new map's
// documents are loaded, and every load that ends with the transition opening (the change by id or
// by number, the loading screen's) first sets the current map's number as a user property; the
// prestige change reports neither. Without an analytics catalogue (tests) nothing is reported.
//
// Held by std::shared_ptr; a running change keeps the system alive until it ends.
class SceneSystem final : public MetaKit::IGlobalSystem, public std::enable_shared_from_this<SceneSystem> {
public:
    enum class Maps : int32_t { Map1 = 1, Map2 = 2, Map3 = 3, Map4 = 4, Map5 = 5, Map6 = 6, Map7 = 7 };

    static constexpr int32_t     MapCount = 7;
    static constexpr const char* LastActiveSceneKey = "LastActiveScene";
    static constexpr const char* DefaultMapId = "map01";
    // The pause after the prestige map's first load, before the reset.
    static constexpr int64_t PrestigeSettleMs = 1000;

    explicit SceneSystem(std::shared_ptr<CustomGameAnalyticsSystem> analyticsSystem = nullptr);

    std::string Name() const override { return "SceneSystem"; }
    bool        IsInitialized() const override { return _isInitilazed; }
    // Reads the current map from "LastActiveScene"; completes at once, and a second call changes
    // nothing.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    Maps        CurrentMap() const { return _currentMap; }
    std::string CurrentSceneId() const { return GetMapIdFromMapsEnum(_currentMap); }
    std::string CurrentMapName() const { return GetSceneNameFromMapsEnum(_currentMap); }
    // The cash currency id of the current map; none outside the seven maps.
    std::optional<std::string> SceneCashName() const { return GetCashNameFromMapEnum(_currentMap); }
    // The id of the map left by the latest map change (empty before the first).
    const std::string& LastMap() const { return _lastMap; }

    // "map02" to "map07" for maps 2 to 7; anything else is "map01".
    static std::string GetMapIdFromMapsEnum(Maps map);
    // The display name of maps 2 to 7; anything else is "City Center".
    static std::string GetSceneNameFromMapsEnum(Maps map);
    // "map02" to "map07" (exact) give maps 2 to 7; any other text, or none, gives map 1.
    static Maps GetMapEnumFromMapId(const std::optional<std::string>& mapId);
    // The cash currency id of `map`, "cash_map01" to "cash_map07"; none outside the seven maps.
    std::optional<std::string> GetCashNameFromMapEnum(Maps map) const;

    // The map change by id; none reloads the map stored in "LastActiveScene".
    Engine::Task<void> SceneLoad(std::optional<std::string> mapId);
    // The map change by number (2 to 7; anything else is map 1); started, not awaited.
    void SceneLoad(int32_t sceneIndex);
    void NextSceneLoad();
    void PreviousSceneLoad();
    // Loads the current map's scene and opens the transition; started, not awaited.
    void SceneLoadImmediate();
    // The map change that performs a prestige of `prestigeLevel`; started, not awaited. It loads
    // the map, runs the prestige reset inside it and loads it again; a reset that fails is logged
    // and the map is loaded again and the transition opened all the same.
    void SceneLoadPrestigeIncrease(std::optional<std::string> mapId, int32_t prestigeLevel);

    // The transition the map changes run; set by the controller itself when it is enabled.
    void SetCloudAnimationController(Engine::Ref<CloudAnimationController> controller);
    Engine::Ref<CloudAnimationController> cloudAnimationController;

    // True while a map change runs or waits to run.
    bool IsChanging() const { return _pendingChanges > 0; }

    // Raised with the error when a map's scene is refused: a scene that holds the scene-systems
    // host but not what every centre needs (MapSceneRequirements). The refused scene stays loaded
    // with its objects switched off, so nothing of it starts and its map never becomes ready; the
    // change that loaded it fails with the same error (a ContentException).
    static Engine::Signal<const std::string&> OnMapRefused;

private:
    enum class ChangeKind { ById, ByNumber, Prestige, Immediate };
    struct ChangeRequest {
        ChangeKind                 kind = ChangeKind::Immediate;
        std::optional<std::string> mapId;
        int32_t                    sceneIndex = 0;
        int32_t                    prestigeLevel = 0;
    };
    // How far a change got: whether it began closing the transition, and whether it handed the
    // change lock on to the scene load it launched.
    struct ChangeProgress {
        bool closed = false;
        bool handedOn = false;
    };

    Engine::Task<void> RunChangeAsync(ChangeRequest request);
    Engine::Task<void> ChangeByIdAsync(std::optional<std::string>      mapId,
                                       std::shared_ptr<ChangeProgress> progress);
    Engine::Task<void> ChangeByNumberAsync(int32_t sceneIndex, std::shared_ptr<ChangeProgress> progress);
    Engine::Task<void> ChangeWithPrestigeAsync(std::optional<std::string> mapId, int32_t prestigeLevel,
                                               std::shared_ptr<ChangeProgress> progress);
    // Loads the current map's scene and opens the transition; releases the change lock at its end
    // when `holdsLock`.
    Engine::Task<void> LoadAndOpenAsync(bool holdsLock);
    // Starts LoadAndOpenAsync with the change lock handed on to it, without awaiting it.
    Engine::Task<void> SwitchMapWithSavesAsync(std::optional<std::string> mapId,
                                               std::optional<int32_t>     sceneIndex);
    void               LaunchLoadAndOpen(ChangeProgress& progress);
    Engine::Task<void> LoadCurrentSceneAsync();
    Engine::Task<void> CloseTransitionAsync();
    Engine::Task<void> OpenTransitionAsync();
    // Opens the transition after a failed change; a failure of its own is only logged.
    Engine::Task<void> ReopenAfterFailureAsync();
    // Makes `map` current, writes its id to "LastActiveScene" and flushes the preferences.
    void SwitchCurrentMap(Maps map);
    // Ends the running change and lets the next one start.
    void EndChange();

    std::weak_ptr<CustomGameAnalyticsSystem> _analyticsSystem;  // none in tests
    Maps                                     _currentMap = Maps::Map1;
    bool                                     _isInitilazed = false;
    std::string                              _lastMap;
    Engine::SemaphoreSlim _changeLock{1, 1};    // one map change at a time, first come first served
    int32_t               _pendingChanges = 0;  // running and waiting changes
};

}  // namespace QuorVella

#pragma once

#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/entities/CategorizedObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Scene.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace MetaKit {
class ILogger;
}

namespace TembuPavro::Core {

class AbstractPavroMapManager;
class PavroSystem;

// The scene entity manager of a map scene: before the map becomes playable it lets the map manager
// switch the map's layers on, binds every scene entity to its ledger record (asking the ledger to
// create the records it lacks) and initialises it, initialises ObjectsToInitialize and announces
// the prepared scene through PavroEvents::OnPavroManagerInitialized. While the scene lives it can
// synchronise the ledger every _autoSyncTime seconds of game time, and it synchronises once when
// its own scene unloads.
//
// The scene host awaits Initialize from its own first frame. Initialize runs the manager's
// first-frame preparation itself (logger, ledger, sync clock, unload watch) when the manager's
// Start has not run yet, so the order of the two first-frame steps does not matter.
//
// The engine reports a scene's unload after the scene's objects are gone, so the unload watch is a
// small record that outlives the manager; it reacts to the manager's own scene only.
class PavroManager : public Engine::Behaviour, public Engine::Registered<PavroManager> {
    ENGINE_COMPONENT("PavroManager")

public:
    PavroManager();
    ~PavroManager() override;

    void Reflect(Engine::Fields& fields) override;
    // The first frame: the preparation above, unless Initialize has run it already.
    void Start() override;
    // The periodic synchronisation.
    void Update() override;
    // Tears every entity of PavroEntities down.
    void OnDestroy() override;

    // Prepares the scene; awaited once by the scene host. A second call logs a warning and
    // completes at once. Fails with what the map manager, the ledger or an entity's initialisation
    // throws, and with InvalidOperationException when no ledger is registered with the kit.
    virtual Engine::Task<void> Initialize();
    // Binds and initialises the scene's entities; entities without id or type are dropped from
    // PavroEntities with an error, and those the ledger has no record of get a warning. On a ledger
    // that is not initialised it logs an error and prepares nothing until the ledger's
    // initialisation succeeds.
    virtual Engine::Task<void> SetupEntities();
    // The engine's scene-unloaded event: for the manager's own scene, starts an unforced
    // synchronisation (when _syncOnSceneUnload) and stops listening; other scenes are ignored.
    virtual void SyncBeforeUnload(Engine::Scene scene);

    // Category -> object, filled at the end of Initialize (after the announcement).
    const Engine::Dictionary<std::string, Engine::Ref<Engine::Object>>& CategorizedObjects() const {
        return _categorizedObjects;
    }

    // The kit coordinator's logger, or one that writes to the engine log when there is no
    // coordinator. Scene entities log their changes here too.
    static std::shared_ptr<MetaKit::ILogger> CoordinatorLogger();

    // The scene's entities (set in the scene, or found when preparing); after preparation only
    // those with an id and a type. Entries of destroyed entities read none.
    std::vector<Engine::Ref<AbstractPavroEntity>> PavroEntities;
    // Components initialised after the entities; those that do not implement IInitializeObject
    // are logged and skipped.
    std::vector<Engine::Ref<Engine::Component>> ObjectsToInitialize;

    // The ledger registered with the kit, or none.
    static std::shared_ptr<PavroSystem> FindLedger();

private:
    struct UnloadWatch;

    // The first-frame preparation; runs once, from Start or from Initialize, whichever is first.
    void                                Prepare();
    const std::shared_ptr<PavroSystem>& RequireLedger();
    void                                InitializeObjects();
    // Takes the destroy token by value and checks it after every await, so a manager destroyed
    // meanwhile is never touched again.
    Engine::Task<void> InitializeAsync(Engine::CancellationToken token);
    Engine::Task<void> SetupEntitiesAsync(Engine::CancellationToken token);

    // Scene settings.
    bool                                 _prepareInactiveEntitySceneObjects = true;
    Engine::Ref<AbstractPavroMapManager> _mapManager;        // optional
    float                                _autoSyncTime = 0;  // seconds; 0 or less: no periodic sync
    bool                                 _syncOnSceneUnload = true;
    bool                                 _findPavroEntitiesAtRuntime = false;
    std::vector<CategorizedObject>       _categorizedObjectsList;
    bool                                 _triggerInitalizationCompletedEvent = true;

    // Run-time state.
    std::shared_ptr<MetaKit::ILogger>                            _logger;
    std::shared_ptr<PavroSystem>                                 _pavroSystem;
    float                                                        _lastSyncTime = 0;  // game seconds
    Engine::Dictionary<std::string, Engine::Ref<Engine::Object>> _categorizedObjects;
    std::shared_ptr<UnloadWatch>                                 _unloadWatch;
    bool                                                         _isPrepared = false;
    bool                                                         _initializeCalled = false;
};

}  // namespace TembuPavro::Core

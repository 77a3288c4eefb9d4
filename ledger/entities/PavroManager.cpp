/*
 * Drives the set-up of a scene's entities against the ledger and keeps the ledger synchronised
 * while the scene lives. Start and Initialize both go through Prepare, which takes effect once;
 * Initialize then runs the map manager, SetupEntities, the extra objects, the announcement and the
 * category table in that order. The ledger pointer may still be missing after Prepare and is
 * looked up again when the entities need it. A separate watch, shared with the scene-unloaded
 * subscription, carries what the last synchronisation needs past the manager's destruction.
 */
#include "ledger/entities/PavroManager.h"

#include "ledger/core/EntityCreationData.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/IInitializeObject.h"
#include "ledger/maps/AbstractPavroMapManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <set>
#include <utility>

namespace TembuPavro::Core {
namespace {

// An empty string counts as blank too, because all_of is true for an empty range.
bool IsNullOrWhiteSpace(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

ENGINE_REGISTER_COMPONENT(PavroManager);

// What the unload synchronisation needs, kept apart from the manager: the engine announces a
// scene's unload only after the scene's objects, the manager among them, are destroyed.
struct PavroManager::UnloadWatch {
    // Reads null once the manager is destroyed, which is how the subscription chooses between the
    // manager and the watch.
    Engine::Ref<PavroManager>  manager;
    Engine::Scene              scene;  // the manager's own scene
    // Weak, so that a watch still waiting for its unload does not keep the ledger alive.
    std::weak_ptr<PavroSystem> ledger;
    uint64_t                   world = 0;  // the engine world the manager lived in
    bool                       syncOnSceneUnload = true;
    Engine::SignalToken        token;

    // Syncs once, for the own scene, and stops listening then; the unloads of other scenes are
    // ignored. A watch left over from a world that was reset stops at the next unload it hears.
    void OnSceneUnloaded(Engine::Scene unloaded) {
        if (world != Engine::Runtime::WorldId()) {
            Stop();
            return;
        }
        if (!(unloaded == scene)) {
            return;
        }
        // Both values are copied to locals before Stop: dropping the subscription can release the
        // last reference to this watch, so no member may be read afterwards.
        const bool                         sync = syncOnSceneUnload;
        const std::shared_ptr<PavroSystem> live = ledger.lock();
        Stop();
        if (sync && live != nullptr) {
            // An unforced synchronisation is skipped by the ledger while another one runs.
            live->SyncAsync(false, false).Forget();
        }
    }

    void Stop() {
        // The token is emptied before unsubscribing, so a second Stop does nothing and no member
        // is touched once the handler is gone.
        const Engine::SignalToken subscription = std::exchange(token, Engine::SignalToken{});
        if (subscription.IsValid()) {
            Engine::SceneManager::sceneUnloaded.Unsubscribe(subscription);
        }
    }
};

PavroManager::PavroManager() = default;
PavroManager::~PavroManager() = default;

void PavroManager::Reflect(Engine::Fields& fields) {
    fields.Field("PavroEntities", PavroEntities);
    fields.Field("_prepareInactiveEntitySceneObjects", _prepareInactiveEntitySceneObjects);
    fields.Field("_mapManager", _mapManager);
    fields.Field("_autoSyncTime", _autoSyncTime);
    fields.Field("_syncOnSceneUnload", _syncOnSceneUnload);
    fields.Field("_findPavroEntitiesAtRuntime", _findPavroEntitiesAtRuntime);
    fields.Field("_categorizedObjectsList", _categorizedObjectsList);
    fields.Field("ObjectsToInitialize", ObjectsToInitialize);
    fields.Field("_triggerInitalizationCompletedEvent", _triggerInitalizationCompletedEvent);
}

std::shared_ptr<MetaKit::ILogger> PavroManager::CoordinatorLogger() {
    if (MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        return coordinator->Container()->SharedLogger();
    }
    // Being a function-local static, the fallback is one logger shared by all callers that find no
    // coordinator.
    static const std::shared_ptr<MetaKit::ILogger> engineLog = std::make_shared<MetaKit::EngineLogger>();
    return engineLog;
}

std::shared_ptr<PavroSystem> PavroManager::FindLedger() {
    MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<PavroSystem>() : nullptr;
}

void PavroManager::Start() {
    Prepare();
}

void PavroManager::Prepare() {
    if (_isPrepared) {
        return;
    }
    // Set before the work, so whichever of Start and Initialize comes second returns at once and
    // cannot subscribe a second watch.
    _isPrepared = true;
    _logger = CoordinatorLogger();
    _pavroSystem = FindLedger();
    // Only a warning at this point, because RequireLedger looks for the ledger again when the
    // entities are set up.
    if (_pavroSystem == nullptr) {
        _logger->Warning("PavroManager: no PavroSystem is registered with the kit yet; preparing the scene's "
                         "entities needs it.");
    }
    // The clock starts here, so the first periodic synchronisation comes a full interval after
    // preparation and not on the first frame.
    _lastSyncTime = Engine::Time::time();

    _unloadWatch = std::make_shared<UnloadWatch>();
    _unloadWatch->manager = Engine::Ref<PavroManager>(this);
    _unloadWatch->scene = gameObject()->scene();
    _unloadWatch->ledger = _pavroSystem;
    _unloadWatch->world = Engine::Runtime::WorldId();
    _unloadWatch->syncOnSceneUnload = _syncOnSceneUnload;
    // Not owned by this component: the watch has to hear the unload of the scene that destroys it.
    _unloadWatch->token =
        Engine::SceneManager::sceneUnloaded.Subscribe([watch = _unloadWatch](Engine::Scene unloaded) {
            // While the manager exists, the event passes through the virtual SyncBeforeUnload,
            // which refreshes the watch first. After its destruction the watch works with the
            // values OnDestroy stored in it.
            if (PavroManager* const manager = watch->manager.Get()) {
                manager->SyncBeforeUnload(unloaded);
            } else {
                watch->OnSceneUnloaded(unloaded);
            }
        });
}

void PavroManager::SyncBeforeUnload(Engine::Scene scene) {
    if (_unloadWatch == nullptr) {
        return;
    }
    // The setting and the ledger may have changed since Prepare copied them into the watch.
    _unloadWatch->syncOnSceneUnload = _syncOnSceneUnload;
    _unloadWatch->ledger = _pavroSystem;
    _unloadWatch->OnSceneUnloaded(scene);
}

void PavroManager::Update() {
    if (_autoSyncTime <= 0 || _pavroSystem == nullptr) {
        return;
    }
    const float now = Engine::Time::time();
    // With an interval of 30 and a last sync at 100, a frame at exactly 130 does nothing and one
    // at 130.5 synchronises. The next is then due after 160.5: the clock restarts from the current
    // frame, so one long frame leads to one synchronisation and not to several in a row.
    if (now - _lastSyncTime > _autoSyncTime) {
        _lastSyncTime = now;
        _pavroSystem->SyncAsync(false, false).Forget();
    }
}

void PavroManager::OnDestroy() {
    // This is the last chance to hand over the current values, as the unload is announced when the
    // manager can no longer be asked.
    if (_unloadWatch != nullptr) {
        _unloadWatch->syncOnSceneUnload = _syncOnSceneUnload;
        _unloadWatch->ledger = _pavroSystem;
    }
    // Works on a copy, so a Cleanup that changes PavroEntities cannot invalidate the loop.
    const std::vector<Engine::Ref<AbstractPavroEntity>> entities = PavroEntities;
    for (const Engine::Ref<AbstractPavroEntity>& entry : entities) {
        if (AbstractPavroEntity* const entity = entry.Get()) {
            entity->Cleanup();
        }
    }
}

// Repeats the lookup that Prepare made, which lets a ledger registered between the two calls still
// be used. The result is stored in the member, so Update can synchronise with it as well.
const std::shared_ptr<PavroSystem>& PavroManager::RequireLedger() {
    if (_pavroSystem == nullptr) {
        _pavroSystem = FindLedger();
    }
    if (_pavroSystem == nullptr) {
        throw Engine::InvalidOperationException(
            "PavroManager: no PavroSystem is registered with the kit, so the scene's entities cannot be "
            "bound; "
            "add the ledger to the coordinator's systems before the map scene starts.");
    }
    return _pavroSystem;
}

// Not a coroutine itself: the preparation and the check for a second call run at once in the
// caller, and only InitializeAsync waits. The flag stays set when that run fails, so a failed
// set-up is not repeated by calling again.
Engine::Task<void> PavroManager::Initialize() {
    Prepare();
    if (_initializeCalled) {
        _logger->Warning(
            "PavroManager: Initialize was called again; the scene's entities are prepared once.");
        return Engine::Task<void>::CompletedTask();
    }
    _initializeCalled = true;
    return InitializeAsync(destroyCancellationToken());
}

Engine::Task<void> PavroManager::InitializeAsync(Engine::CancellationToken token) {
    if (AbstractPavroMapManager* const mapManager = _mapManager.Get()) {
        Engine::Task<void> layers = mapManager->Initialize();
        co_await Engine::Owned(this, layers);
        token.ThrowIfCancellationRequested();
    }
    Engine::Task<void> setup = SetupEntities();
    co_await Engine::Owned(this, setup);
    token.ThrowIfCancellationRequested();

    // Runs after the entities are bound, so these objects can rely on the set-up pass being over,
    // and before the announcement, so its handlers find them already initialised.
    InitializeObjects();
    if (_triggerInitalizationCompletedEvent && PavroEvents::OnPavroManagerInitialized.Count() > 0) {
        PavroEvents::OnPavroManagerInitialized.Invoke(*this);
    }
    // Filled after the announcement: its handlers find the table empty.
    for (const CategorizedObject& categorized : _categorizedObjectsList) {
        // Categories have to differ, since Add throws on a key it already holds.
        _categorizedObjects.Add(categorized.Category, categorized.Object);
    }
    if (_unloadWatch != nullptr) {
        // The ledger may have been found only during SetupEntities, in which case the watch has
        // held none since Prepare.
        _unloadWatch->ledger = _pavroSystem;
    }
}

// An exception from an object's Initialize is not caught here. Unlike a failing entity, it ends
// the whole run before the announcement and the category table.
void PavroManager::InitializeObjects() {
    // The size is read again on each turn and the entry is copied, so an Initialize that appends
    // to the list does not break the loop, and the appended component gets its turn too.
    for (size_t i = 0; i < ObjectsToInitialize.size(); ++i) {
        const Engine::Ref<Engine::Component> entry = ObjectsToInitialize[i];
        Engine::Component* const             component = entry.Get();
        if (component == nullptr) {
            _logger->Warning(
                "PavroManager: entry {0} of the InitializeObjects list is empty or its object was "
                "destroyed; skipped.",
                i);
            continue;
        }
        // The interface is unrelated to Engine::Component as far as the list's type tells, so the
        // check has to be made at run time.
        if (auto* const initializable = dynamic_cast<IInitializeObject*>(component)) {
            initializable->Initialize();
        } else {
            _logger->Error(
                "PavroManager: Object [{0}] is in the InitializeObjects list but does not implement the "
                "IInitializeObject interface.",
                component->gameObject()->name());
        }
    }
}

Engine::Task<void> PavroManager::SetupEntities() {
    return SetupEntitiesAsync(destroyCancellationToken());
}

// Works in passes: collect the entities, drop those without identity and gather requests for
// missing records, let the ledger create these, hand out the records, then initialise. The passes
// are separate because the creation is awaited once for the whole scene.
Engine::Task<void> PavroManager::SetupEntitiesAsync(Engine::CancellationToken token) {
    Prepare();
    // A local copy keeps the ledger alive across the waits and can be used without touching the
    // manager.
    const std::shared_ptr<PavroSystem> ledger = RequireLedger();
    if (!ledger->IsInitialized()) {
        // Records made now would be the scene's initial levels, not the player's: the ledger's own
        // state arrives with its initialisation, and only then are the entities bound to it.
        _logger->Error("PavroManager: the PavroSystem is not initialized, so the scene's entities are not "
                       "prepared; they "
                       "will be once it is.");
        Engine::TaskCompletionSource<void> ready;
        const Engine::SignalToken          subscription =
            ledger->OnInitialized.Subscribe([ready]() mutable { ready.TrySetResult(); });
        Engine::Task<void>& initialized = ready.Task();
        co_await initialized;
        // Uses locals only, so the subscription is removed even when the manager was destroyed
        // during the wait. The token check has to follow before _logger or any other member is
        // used.
        ledger->OnInitialized.Unsubscribe(subscription);
        token.ThrowIfCancellationRequested();
        _logger->Info("PavroManager: the PavroSystem is initialized now; preparing the scene's entities.");
    }

    if (_findPavroEntitiesAtRuntime) {
        // A list set in the scene is discarded here; the search result replaces it and does not
        // add to it.
        PavroEntities.clear();
        for (Engine::GameObject* const root : gameObject()->scene().GetRootGameObjects()) {
            for (AbstractPavroEntity* const entity :
                 root->GetComponentsInChildren<AbstractPavroEntity>(_prepareInactiveEntitySceneObjects)) {
                PavroEntities.emplace_back(entity);
            }
        }
    }

    // Entries of destroyed entities have neither id nor type.
    std::erase_if(PavroEntities,
                  [](const Engine::Ref<AbstractPavroEntity>& entry) { return entry.Get() == nullptr; });
    // Removes one entry per call. An entity listed twice is also visited twice by the walk below,
    // so both of its entries go.
    const auto drop = [this](const AbstractPavroEntity* entity) {
        const auto found = std::find_if(
            PavroEntities.begin(), PavroEntities.end(),
            [entity](const Engine::Ref<AbstractPavroEntity>& entry) { return entry.Get() == entity; });
        if (found != PavroEntities.end()) {
            PavroEntities.erase(found);
        }
    };

    std::vector<EntityCreationData>                     requests;
    // The walk goes over a copy because drop erases from PavroEntities, which would invalidate the
    // iterators of a loop over the list itself.
    const std::vector<Engine::Ref<AbstractPavroEntity>> walk = PavroEntities;
    for (const Engine::Ref<AbstractPavroEntity>& entry : walk) {
        AbstractPavroEntity* const entity = entry.Get();
        if (entity == nullptr) {
            continue;
        }
        const std::string& name = entity->gameObject()->name();
        if (IsNullOrWhiteSpace(entity->EntityId())) {
            const Engine::Transform* const parent = entity->transform()->parent();
            const std::string parentName = parent != nullptr ? parent->gameObject()->name() : std::string();
            _logger->Error("PavroManager: Object [{0}/{1}] is an PavroEntity but has no EntityId", parentName,
                           name);
            drop(entity);
            continue;
        }
        const std::string id = entity->EntityId();
        if (IsNullOrWhiteSpace(entity->EntityType())) {
            // A missing type is filled in from the configuration before the request is built, so
            // the request and the entity carry the same one.
            if (const PavroEntityConfigInstance* const instance =
                    ledger->PredefinedEntityInstances().Find(id)) {
                entity->SetEntityType(instance->EntityType);
            } else {
                _logger->Error(
                    "PavroManager: Object [{0}] is an PavroEntity (Id = {1}) but has no EntityType, and "
                    "isn't one of the predefined instances in the config",
                    name, id);
                drop(entity);
                continue;
            }
        }
        // Only ids without a record are requested; with records for two of five ids, three
        // requests go out. An entity already known keeps its recorded level, and its InitialLevel
        // is not used here.
        if (ledger->PavroEntitiesData().ContainsKey(id)) {
            continue;
        }
        EntityCreationData request;
        request.EntityId = id;
        request.EntityType = entity->EntityType();
        request.InitialLevel = entity->InitialLevel();
        requests.push_back(std::move(request));
    }

    if (!requests.empty()) {
        // Logged before the call below, which moves the requests away and leaves nothing to write.
        _logger->Info("PavroManager: Detected {0} new entities in the scene, granting them. Request: {1}",
                      requests.size(), MetaKit::Json::Write(requests));
        Engine::Task<void> create = ledger->CreateEntitiesAsync(std::move(requests));
        co_await Engine::Owned(this, create);
        token.ThrowIfCancellationRequested();
    }

    // Copied anew after the wait, so it leaves out the entries dropped above. Entities destroyed
    // in the meantime read null and are skipped in both loops.
    const std::vector<Engine::Ref<AbstractPavroEntity>> prepared = PavroEntities;
    for (const Engine::Ref<AbstractPavroEntity>& entry : prepared) {
        AbstractPavroEntity* const entity = entry.Get();
        if (entity == nullptr) {
            continue;
        }
        if (const std::shared_ptr<PavroEntityData>* const record =
                ledger->PavroEntitiesData().Find(entity->EntityId())) {
            // All records are handed out before the first Initialize runs, so an entity that looks
            // at another one during its set-up finds the record already there. Entities sharing an
            // id receive the same record.
            entity->SetData(*record);
        } else {
            _logger->Warning(
                "PavroManager: Object [{0}] is an PavroEntity but has no data in the PavroSystem",
                entity->gameObject()->name());
        }
    }

    // Every entity with a record is initialised, those sharing an id too; only the first of them is
    // the main one.
    std::set<std::string> seen;
    for (const Engine::Ref<AbstractPavroEntity>& entry : prepared) {
        AbstractPavroEntity* const entity = entry.Get();
        if (entity == nullptr || !ledger->PavroEntitiesData().ContainsKey(entity->EntityId())) {
            continue;
        }
        // For the ids "a", "b", "a" the third insert reports false, so that entity is marked as
        // not main. List order decides which one stays main, and the mark is set before Initialize
        // so the set-up can see it.
        if (!seen.insert(entity->EntityId()).second) {
            entity->SetIsMain(false);
        }
        // One entity that fails to set up stays as far as it got; the others, and the scene's
        // announcement that it is ready, do not wait on it.
        try {
            entity->Initialize(this, ledger);
        } catch (const std::exception& error) {
            _logger->Error("PavroManager: Object [{0}] (Id = {1}) failed to initialize: {2}",
                           entity->gameObject()->name(), entity->EntityId(), error.what());
        }
    }

    // The number is the length of the list, so it includes entities that have no record or failed
    // to initialise: five entries with one failure are still logged as 5.
    _logger->Info("PavroManager: Found/Prepared/Initialized {0} Entities in the scene", PavroEntities.size());
}

}  // namespace TembuPavro::Core

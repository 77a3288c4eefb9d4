#pragma once

#include "foundation/save_and_scenes/ISaveSystem.h"
#include "foundation/save_and_scenes/SaveValue.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/backend/StorageObjects.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {
class BackendSystem;
}
namespace TembuPavro::Core {
class PavroSystem;
}

namespace QuorVella {

class SceneSystem;

// Owns the two saved-data documents: the player document, shared by every map, and the document
// of the current map.
//
// Every change of a document is stamped ("SaveDate", unix seconds UTC) and marks the document to be
// mirrored: its JSON text is written to the device preferences ("Player_Dataplayer" and
// "Map_Saved_Data" followed by the current map's id) once, at the end of the frame, so it joins the
// frame's commit with the ledger's deltas, and before anything that reads or replaces the mirrors
// (a save, a load, a map change, removing a map's progress, shutdown). A document also counts its
// mirrored states ("SaveVersion", one up from its own for each frame that changed it), which no
// clock can set back. A save writes both documents to the player's backend storage (owner read and
// write only, no storage version, so each write replaces the stored object) stamped with the save's
// time, then forces a ledger synchronisation. A load reconciles each document's mirror with its
// backend copy (GetLoadData) by their versions, or by their stamps when either copy has none; an
// unreachable backend keeps the mirror as it is.
//
// Stamps are compared as 64-bit numbers. A change made while a save is in flight is uploaded by
// the next save: a save marks the system clean only when nothing changed since it began. A load
// that fails still attaches the change callbacks again, so later changes keep being mirrored.
//
// Everything runs on the main loop. Held by std::shared_ptr (the systems container owns it); a
// running flow keeps the system alive until it ends.
class SaveSystem final : public MetaKit::IGlobalSystem,
                         public ISaveSystem<SavedData>,
                         public std::enable_shared_from_this<SaveSystem> {
public:
    static constexpr const char* MapCollection = "Map_Saved_Data";
    static constexpr const char* PlayerCollection = "Player_Data";
    static constexpr const char* PlayerKey = "player";
    // The map-layer unlock times of a map, removed with its progress.
    static constexpr const char* MapProgressCollection = "map_progress";
    // The storage permissions of both documents: the owner reads and writes, nobody else.
    static constexpr int32_t StorageReadPermission = 1;
    static constexpr int32_t StorageWritePermission = 1;
    // How long the periodic save waits before looking again.
    static constexpr int64_t AutoSaveIdleMs = 500;

    // Throws ArgumentNullException for a missing backend, scene system or ledger. The periodic
    // save's interval is in milliseconds (the start-up passes 60000, a minute); `token` ends it.
    SaveSystem(std::shared_ptr<MetaKit::BackendSystem> backend, std::shared_ptr<SceneSystem> sceneSystem,
               std::shared_ptr<TembuPavro::Core::PavroSystem> ledger, int32_t autoSaveInterval,
               Engine::CancellationToken token);
    // Mirrors what is still unwritten.
    ~SaveSystem() override;
    SaveSystem(const SaveSystem&) = delete;
    SaveSystem& operator=(const SaveSystem&) = delete;

    std::string Name() const override { return "Save System"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Creates the documents (once), attaches the change callbacks and loads the current map's
    // documents. Completes at once when already initialised; a failed load fails it and leaves the
    // system uninitialised.
    Engine::Task<void> InitializeAsync() override;
    // Completes at once and does nothing.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // None before InitializeAsync first ran; the same objects for the whole run afterwards.
    SavedData* MapSavedData() const override { return _mapSavedData.get(); }
    SavedData* PlayerData() const override { return _playerData.get(); }

    // Loads both documents for the map (none: the current map). The change callbacks are detached
    // while it runs, so nothing loaded counts as a change. Throws InvalidOperationException before
    // InitializeAsync.
    Engine::Task<void> Load(std::optional<std::string> mapId) override;
    // Writes both documents (the map document under the map's id; none: the current map) and then
    // synchronises the ledger. Does nothing when not initialised, while another save runs, or when
    // nothing changed. A failing write fails the task and leaves the system changed.
    Engine::Task<void> Save(std::optional<std::string> mapId) override;

    // The hooks the scene system runs around a map change: the id of the map that is left, then
    // the id of the map that is entered. The scene counts as loading between the two; a failed
    // save ends the change, and the scene no longer counts as loading.
    Engine::Task<void> BeforeSceneLoad(std::optional<std::string> mapId);
    Engine::Task<void> OnSceneLoad(std::optional<std::string> mapId);

    // The reconciled content of one document: the newer of its mirror (the preference collection
    // + key) and its backend copy, by version when both have one, else by stamp. A backend copy
    // that is as new or newer is written over the mirror; a newer mirror marks the system changed,
    // so the next save uploads it. When the backend cannot be reached the mirror is the result and
    // nothing else changes. Fails for an error answer of the backend, a missing account record, a
    // malformed document and a stamp that is not a whole number.
    Engine::Task<SaveDictionary> GetLoadData(std::string collection, std::string key);
    // The backend copy alone; empty when nothing is stored or the backend cannot be reached.
    Engine::Task<SaveDictionary> GetServerDataAsync(std::string collection, std::string key);
    // Writes one document to the player's storage; `data` is serialised before the call returns.
    Engine::Task<void> SaveData(const SaveDictionary& data, std::string collection, std::string key);
    // Sets the document's stamp to `lastChange` (a 64-bit integer) without announcing a change.
    static void SaveLastChangeDate(SavedData& savedData, int64_t lastChange);

    // Writes the mirrors of the documents changed since theirs were written now, instead of at the
    // end of the frame.
    void WriteMirrors();

    // The change callbacks of the two documents: stamp, mark changed, mark to be mirrored.
    void OnMapDataChanged();
    void OnPlayerDataChanged();

    // Removes a map's saved progress: its backend document and unlock times (those stored) and both
    // of their preference mirrors. The documents in memory stay as they are. An unreachable backend
    // is ignored; any other error fails the task before the preferences are touched.
    Engine::Task<void> DeleteMapData(std::string mapId);
    // Deletes the storage objects; an unreachable backend is ignored.
    Engine::Task<void> DeleteStorageObjectAsync(std::vector<MetaKit::StorageObjectId> ids);

    // The periodic save: until the token is cancelled, saves once a change is at least the interval
    // newer than the last save and no scene loads and no save runs; otherwise waits AutoSaveIdleMs.
    // A failed save is logged and tried again on a later turn. Nothing in the game starts it.
    Engine::Task<void> AutoSave();

    bool    IsSaving() const { return _isSaving; }
    bool    IsSceneLoading() const { return _isSceneLoading; }
    bool    DataChanged() const { return _dataChanged; }
    int64_t LastSave() const { return _lastSave; }
    int64_t LastChange() const { return _lastChange; }

private:
    std::string CurrentMapId() const;
    void        AttachCallbacks();
    void        DetachCallbacks();
    // Something is newer than what backend storage holds.
    void MarkChanged();
    // Stamps the document with the time of the change and marks it to be mirrored (`dirty`), one
    // version up when it was not marked yet.
    void OnDocumentChanged(SavedData& document, bool& dirty);

    // The backend copy; an unreachable backend fails it with BackendConnectionException.
    Engine::Task<SaveDictionary> ReadServerCopyAsync(std::string collection, std::string key);
    Engine::Task<void> WriteDocumentAsync(std::string json, std::string collection, std::string key);
    // The account's creation time in whole unix seconds; throws without an account record.
    int64_t AccountCreationSeconds() const;

    std::shared_ptr<MetaKit::BackendSystem>        _backend;
    std::shared_ptr<SceneSystem>                   _sceneSystem;
    std::shared_ptr<TembuPavro::Core::PavroSystem> _ledger;
    Engine::CancellationToken                      _cts;  // ends the periodic save
    std::unique_ptr<SavedData>                     _mapSavedData;
    std::unique_ptr<SavedData>                     _playerData;
    Engine::SignalToken                            _mapChangedToken;     // none while detached
    Engine::SignalToken                            _playerChangedToken;  // none while detached
    bool                                           _isInitialized = false;
    bool                                           _isSaving = false;        // a save is in flight
    bool                                           _isSceneLoading = false;  // between the scene hooks
    bool                                           _dataChanged = false;     // not yet in backend storage
    int32_t                                        _autoSaveInterval;        // ms
    int64_t                                        _lastSave = 0;    // unix seconds when the last save began
    int64_t                                        _lastChange = 0;  // unix seconds of the last change
    uint64_t    _changeCount = 0;      // counts MarkChanged, for saves in flight
    bool        _mapDirty = false;     // the map document changed since its mirror was written
    bool        _playerDirty = false;  // the same for the player document
    std::string _mapMirrorKey;         // the map mirror's key when it was marked
    uint64_t    _frameHook = 0;        // the end-of-frame hook that writes the mirrors
};

}  // namespace QuorVella

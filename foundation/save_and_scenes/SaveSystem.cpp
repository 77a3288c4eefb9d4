#include "foundation/save_and_scenes/SaveSystem.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/backend/BackendSystem.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {
namespace {

constexpr const char* PlayerPreferenceKey = "Player_Dataplayer";

// The document's whole number under `name`, or none when it has none.
std::optional<int64_t> WholeNumberOf(const SaveDictionary& data, const char* name,
                                     const std::string& collection, const std::string& key) {
    const SaveValue* value = data.Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<int32_t>(value)) {
        return *number;
    }
    if (const auto* wide = std::get_if<int64_t>(value)) {
        return *wide;
    }
    throw Engine::FormatException(
        fmt::format("The \"{}\" of the saved data {} / {} is not a whole number.", name, collection, key));
}

// The document's stamp, or `missing` when it has none. Only whole numbers are stamps.
int64_t StampOf(const SaveDictionary& data, int64_t missing, const std::string& collection,
                const std::string& key) {
    return WholeNumberOf(data, SavedData::SaveDateKey, collection, key).value_or(missing);
}

}  // namespace

SaveSystem::SaveSystem(std::shared_ptr<MetaKit::BackendSystem>        backend,
                       std::shared_ptr<SceneSystem>                   sceneSystem,
                       std::shared_ptr<TembuPavro::Core::PavroSystem> ledger, int32_t autoSaveInterval,
                       Engine::CancellationToken token)
    : _backend(std::move(backend)), _sceneSystem(std::move(sceneSystem)), _ledger(std::move(ledger)),
      _cts(std::move(token)), _autoSaveInterval(autoSaveInterval) {
    if (!_backend) {
        throw Engine::ArgumentNullException("SaveSystem needs the backend system.");
    }
    if (!_sceneSystem) {
        throw Engine::ArgumentNullException("SaveSystem needs the scene system.");
    }
    if (!_ledger) {
        throw Engine::ArgumentNullException("SaveSystem needs the ledger.");
    }
    // The documents changed in a frame are mirrored once, at its end, and so join the frame's
    // commit of the preferences together with the ledger's deltas.
    _frameHook = Engine::Runtime::AddHook(Engine::FramePhase::EndOfFrame, [this] {
        if (_mapDirty || _playerDirty) {
            WriteMirrors();
        }
    });
}

SaveSystem::~SaveSystem() {
    Engine::Runtime::RemoveHook(_frameHook);
    try {
        WriteMirrors();
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("Save System: the last changes could not be mirrored: {}",
                                      error.what());
    }
}

Engine::Task<void> SaveSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    // Created once: gameplay code may hold the documents, so a second attempt after a failed one
    // loads into the same objects.
    if (!_mapSavedData) {
        _mapSavedData = std::make_unique<SavedData>();
        _playerData = std::make_unique<SavedData>();
    }
    AttachCallbacks();
    Engine::Task<void> load = Load(std::nullopt);
    co_await load;
    _isInitialized = true;
}

Engine::Task<void> SaveSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                     std::exception_ptr /*error*/) {
    co_return;
}

Engine::Task<void> SaveSystem::ShutdownAsync() {
    WriteMirrors();
    co_return;
}

std::string SaveSystem::CurrentMapId() const {
    return SceneSystem::GetMapIdFromMapsEnum(_sceneSystem->CurrentMap());
}

void SaveSystem::AttachCallbacks() {
    if (!_mapChangedToken.IsValid()) {
        _mapChangedToken = _mapSavedData->OnDataChanged.Subscribe([this] { OnMapDataChanged(); });
    }
    if (!_playerChangedToken.IsValid()) {
        _playerChangedToken = _playerData->OnDataChanged.Subscribe([this] { OnPlayerDataChanged(); });
    }
}

void SaveSystem::DetachCallbacks() {
    _mapSavedData->OnDataChanged.Unsubscribe(std::exchange(_mapChangedToken, {}));
    _playerData->OnDataChanged.Unsubscribe(std::exchange(_playerChangedToken, {}));
}

void SaveSystem::MarkChanged() {
    _dataChanged = true;
    ++_changeCount;
}

void SaveSystem::OnDocumentChanged(SavedData& document, bool& dirty) {
    // Stamps are whole seconds and a load prefers a backend copy as new as the mirror: a change in
    // the second a save began would carry that save's stamp and be lost at the next start, so it
    // is stamped a second after the save.
    const int64_t now = std::max(Engine::WallClock::UtcNowSeconds(), _lastSave + 1);
    _lastChange = now;
    MarkChanged();
    SaveLastChangeDate(document, now);
    if (!dirty) {
        // One version per mirrored state: it counts up from the document's own, whatever the
        // clock says, so the copy with the higher version is the later one.
        dirty = true;
        // A version at the end of 64 bits (a damaged or edited save) stays there rather than wrap.
        const int64_t version = std::min(document.FindWholeNumber(SavedData::SaveVersionKey).value_or(0),
                                         std::numeric_limits<int64_t>::max() - 1);
        document.Data().Set(SavedData::SaveVersionKey, version + 1);
    }
}

void SaveSystem::OnMapDataChanged() {
    if (!_mapDirty) {
        // The mirror's key is the map's at the change: a map change writes the mirrors first.
        _mapMirrorKey = MapCollection + CurrentMapId();
    }
    OnDocumentChanged(*_mapSavedData, _mapDirty);
}

void SaveSystem::OnPlayerDataChanged() {
    OnDocumentChanged(*_playerData, _playerDirty);
}

void SaveSystem::WriteMirrors() {
    // Cleared first: a write that throws is not retried every frame.
    if (std::exchange(_mapDirty, false)) {
        Engine::PlayerPrefs::SetString(_mapMirrorKey, _mapSavedData->ToJson());
    }
    if (std::exchange(_playerDirty, false)) {
        Engine::PlayerPrefs::SetString(PlayerPreferenceKey, _playerData->ToJson());
    }
}

void SaveSystem::SaveLastChangeDate(SavedData& savedData, int64_t lastChange) {
    savedData.Data().Set(SavedData::SaveDateKey, lastChange);
}

Engine::Task<void> SaveSystem::Load(std::optional<std::string> mapId) {
    if (!_mapSavedData) {
        throw Engine::InvalidOperationException("Initialize the save system before loading saved data.");
    }
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    // What changed before is mirrored under its own keys before the documents are replaced.
    WriteMirrors();
    DetachCallbacks();
    const std::string  id = mapId.has_value() ? *mapId : CurrentMapId();
    std::exception_ptr failure;
    try {
        Engine::Task<SaveDictionary> map = GetLoadData(MapCollection, id);
        SaveDictionary               mapData = co_await map;
        _mapSavedData->LoadData(std::move(mapData));
        Engine::Task<SaveDictionary> player = GetLoadData(PlayerCollection, PlayerKey);
        SaveDictionary               playerData = co_await player;
        _playerData->LoadData(std::move(playerData));
    } catch (...) {
        failure = std::current_exception();
    }
    // Attached again on failure too: the documents stay in use, and their changes must still be
    // stamped and mirrored.
    AttachCallbacks();
    if (failure) {
        std::rethrow_exception(failure);
    }
    Engine::Task<void> yield = Engine::Yield();
    co_await yield;
}

Engine::Task<void> SaveSystem::Save(std::optional<std::string> mapId) {
    if (!_isInitialized || _isSaving || !_dataChanged) {
        co_return;
    }
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    const std::string                 id = mapId.has_value() ? *mapId : CurrentMapId();
    // The mirrors keep the stamp of the last change, so they are written before the save's stamp.
    WriteMirrors();
    _isSaving = true;
    const uint64_t changesBefore = _changeCount;
    const int64_t  now = Engine::WallClock::UtcNowSeconds();
    _lastSave = now;
    // In memory only: the mirrors keep the stamp of the last change.
    SaveLastChangeDate(*_mapSavedData, now);
    SaveLastChangeDate(*_playerData, now);
    std::exception_ptr failure;
    try {
        // The map document is taken as it is now, but the backend keeps what it is sent at once:
        // it leaves in the next scheduler pass, so it reaches the backend only after the frame
        // that mirrors it has committed, and a crash never leaves the backend copy newer than the
        // device's. The player document follows a write later, in a pass of its own as well.
        std::string        mapJson = SavedData::ToJson(_mapSavedData->Data());
        Engine::Task<void> committed = Engine::NextFrame();
        co_await committed;
        Engine::Task<void> map = WriteDocumentAsync(std::move(mapJson), MapCollection, id);
        co_await map;
        Engine::Task<void> player = SaveData(_playerData->Data(), PlayerCollection, PlayerKey);
        co_await player;
        Engine::Task<void> sync = _ledger->SyncAsync(true, false);
        co_await sync;
    } catch (...) {
        failure = std::current_exception();
    }
    // A change that arrived while the writes were on their way is not in them: it keeps the
    // system changed for the next save.
    if (!failure && _changeCount == changesBefore) {
        _dataChanged = false;
    }
    _isSaving = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Engine::Task<void> SaveSystem::BeforeSceneLoad(std::optional<std::string> mapId) {
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    _isSceneLoading = true;
    std::exception_ptr failure;
    try {
        Engine::Task<void> save = Save(std::move(mapId));
        co_await save;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The map change ends here, so no OnSceneLoad will follow.
        _isSceneLoading = false;
        std::rethrow_exception(failure);
    }
}

Engine::Task<void> SaveSystem::OnSceneLoad(std::optional<std::string> mapId) {
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    std::exception_ptr                failure;
    try {
        Engine::Task<void> load = Load(std::move(mapId));
        co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    _isSceneLoading = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

int64_t SaveSystem::AccountCreationSeconds() const {
    const std::optional<MetaKit::ApiAccount>& account = _backend->CurrentAccount();
    if (!account.has_value()) {
        throw Engine::InvalidOperationException(
            "The backend system holds no account record; sign in before loading saved data.");
    }
    Engine::DateTime created = Engine::DateTime::Parse(account->User.CreateTime);
    // The account's times are UTC; a text without a zone is read as UTC too.
    if (created.Kind() == Engine::DateTimeKind::Unspecified) {
        created = Engine::DateTime::SpecifyKind(created, Engine::DateTimeKind::Utc);
    }
    return created.ToUnixSeconds();
}

Engine::Task<SaveDictionary> SaveSystem::GetLoadData(std::string collection, std::string key) {
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    const std::string                 preferenceKey = collection + key;
    WriteMirrors();
    SaveDictionary local = SavedData::FromJson(Engine::PlayerPrefs::GetString(preferenceKey, "{}"));

    SaveDictionary server;
    bool           reachable = true;
    try {
        Engine::Task<SaveDictionary> read = ReadServerCopyAsync(collection, key);
        server = co_await read;
    } catch (const MetaKit::BackendConnectionException&) {
        reachable = false;
    }
    // Without the backend's answer nothing is known of its copy: an empty stand-in must neither
    // replace the mirror nor decide that the mirror is newer.
    if (!reachable) {
        co_return local;
    }

    bool                         serverWins = false;
    const std::optional<int64_t> serverVersion =
        WholeNumberOf(server, SavedData::SaveVersionKey, collection, key);
    const std::optional<int64_t> localVersion =
        WholeNumberOf(local, SavedData::SaveVersionKey, collection, key);
    if (serverVersion && localVersion) {
        // Both copies count their versions: the clock that stamped them may have gone back, the
        // versions never do. The backend's copy wins a tie, as with stamps.
        serverWins = *serverVersion >= *localVersion;
    } else {
        const int64_t created = AccountCreationSeconds();
        const int64_t s = StampOf(server, created, collection, key);
        const int64_t l = StampOf(local, created, collection, key);
        if (s < 0 && l < 0) {
            co_return local;
        }
        serverWins = (s < 0 && l == created) || s >= l;
    }
    if (!serverWins) {
        // The mirror is newer than what backend storage holds: the next save uploads it.
        MarkChanged();
        co_return local;
    }
    Engine::PlayerPrefs::SetString(preferenceKey, SavedData::ToJson(server));
    co_return server;
}

Engine::Task<SaveDictionary> SaveSystem::ReadServerCopyAsync(std::string collection, std::string key) {
    const std::shared_ptr<SaveSystem>     keepAlive = shared_from_this();
    std::vector<MetaKit::StorageObjectId> ids;
    ids.push_back(MetaKit::StorageObjectId{collection, key, _backend->UserId()});
    Engine::Task<std::vector<MetaKit::StorageObject>> read =
        _backend->Client()->ReadStorageObjectsAsync(_backend->CurrentSession(), std::move(ids));
    const std::vector<MetaKit::StorageObject> objects = co_await read;
    if (objects.empty()) {
        co_return SaveDictionary{};
    }
    co_return SavedData::FromJson(objects.front().Value);
}

Engine::Task<SaveDictionary> SaveSystem::GetServerDataAsync(std::string collection, std::string key) {
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    SaveDictionary                    server;
    try {
        Engine::Task<SaveDictionary> read = ReadServerCopyAsync(std::move(collection), std::move(key));
        server = co_await read;
    } catch (const MetaKit::BackendConnectionException&) {
        server = SaveDictionary{};
    }
    co_return server;
}

Engine::Task<void> SaveSystem::SaveData(const SaveDictionary& data, std::string collection, std::string key) {
    // Serialised now, so later changes of the document cannot slip into this write.
    return WriteDocumentAsync(SavedData::ToJson(data), std::move(collection), std::move(key));
}

Engine::Task<void> SaveSystem::WriteDocumentAsync(std::string json, std::string collection, std::string key) {
    const std::shared_ptr<SaveSystem>        keepAlive = shared_from_this();
    std::vector<MetaKit::WriteStorageObject> objects;
    objects.push_back(MetaKit::WriteStorageObject{std::move(collection), std::move(key), std::move(json), "",
                                                  StorageReadPermission, StorageWritePermission});
    Engine::Task<std::vector<MetaKit::StorageObjectAck>> write =
        _backend->Client()->WriteStorageObjectsAsync(_backend->CurrentSession(), std::move(objects));
    co_await write;
}

Engine::Task<void> SaveSystem::DeleteMapData(std::string mapId) {
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    Engine::Task<SaveDictionary>      readMap = GetServerDataAsync(MapCollection, mapId);
    const SaveDictionary              mapCopy = co_await readMap;
    Engine::Task<SaveDictionary>      readProgress = GetServerDataAsync(MapProgressCollection, mapId);
    const SaveDictionary              progressCopy = co_await readProgress;

    std::vector<MetaKit::StorageObjectId> ids;
    if (!mapCopy.IsEmpty()) {
        ids.push_back(MetaKit::StorageObjectId{MapCollection, mapId, _backend->UserId()});
    }
    if (!progressCopy.IsEmpty()) {
        ids.push_back(MetaKit::StorageObjectId{MapProgressCollection, mapId, _backend->UserId()});
    }
    Engine::Task<void> remove = DeleteStorageObjectAsync(std::move(ids));
    co_await remove;
    // A change still to be mirrored must not write the mirror back after it is removed.
    WriteMirrors();
    Engine::PlayerPrefs::DeleteKey(MapCollection + mapId);
    Engine::PlayerPrefs::DeleteKey(MapProgressCollection + mapId);
}

Engine::Task<void> SaveSystem::DeleteStorageObjectAsync(std::vector<MetaKit::StorageObjectId> ids) {
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    try {
        Engine::Task<void> remove =
            _backend->Client()->DeleteStorageObjectsAsync(_backend->CurrentSession(), std::move(ids));
        co_await remove;
    } catch (const MetaKit::BackendConnectionException&) {
        // Nothing was refused; the objects stay until a later removal.
    }
}

Engine::Task<void> SaveSystem::AutoSave() {
    const std::shared_ptr<SaveSystem> keepAlive = shared_from_this();
    while (!_cts.IsCancellationRequested()) {
        // The interval is in milliseconds; the stamps are whole seconds.
        const bool due = (_lastChange - _lastSave) * 1000 >= _autoSaveInterval;
        if (_isInitialized && !_isSceneLoading && !_isSaving && _dataChanged && due) {
            bool failed = false;
            try {
                Engine::Task<void> save = Save(std::nullopt);
                co_await save;
            } catch (const Engine::OperationCanceledException&) {
                throw;
            } catch (const std::exception& error) {
                Engine::Debug::LogErrorFormat("Save System: the periodic save failed: {}", error.what());
                failed = true;
            }
            if (!failed) {
                continue;
            }
        }
        bool cancelled = false;
        try {
            Engine::Task<void> wait = Engine::Delay(AutoSaveIdleMs, _cts);
            co_await wait;
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        }
        if (cancelled) {
            co_return;
        }
    }
}

}  // namespace QuorVella

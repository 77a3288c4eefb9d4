#include "platform/engine/SqlitePreferencesStore.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrivateFile.h"

#include <array>
#include <bit>
#include <filesystem>
#include <system_error>
#include <utility>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Engine {
namespace {

// The codes of the kind column. They are part of the file format: never renumber them.
constexpr int32_t StoredInt = 1;
constexpr int32_t StoredFloat = 2;
constexpr int32_t StoredString = 3;

// Resets a statement when the call that used it ends, even by an exception, so no read stays open
// on the connection between calls. Bindings stay: every call binds all of its parameters again.
class ResetOnExit {
public:
    explicit ResetOnExit(SQLite::Statement& statement) : _statement(statement) {}
    ~ResetOnExit() { _statement.tryReset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    SQLite::Statement& _statement;
};

// What SQLite keeps beside the file: the write-ahead log, its index, and a rollback journal while
// the file is switched to the log.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

// True when both hold the same kind and the same bits (a float compared bit for bit, so negative
// zero and NaN count as themselves).
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* real = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*real) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

SQLite::Database OpenWithSchema(const std::string& path) {
    // NOFOLLOW: the file itself was checked before, this closes the gap between the check and the open.
    SQLite::Database  database(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOFOLLOW);
    const std::string journal = database.execAndGet("PRAGMA journal_mode = WAL").getString();
    if (journal != "wal") {
        // Some file systems cannot share the log's index; the store still works, only slower.
        Debug::LogWarningFormat("Preferences file '{0}' could not use a write-ahead log (journal mode {1}).",
                                path, journal);
    }
    // NORMAL appends a commit to the log without syncing it: a crash of the process cannot lose it,
    // a power cut can, until the store syncs the log itself (SyncLog), which it does for every write
    // outside a batch and for every batch that asks.
    database.exec("PRAGMA synchronous = NORMAL");
    database.exec("CREATE TABLE IF NOT EXISTS preferences ("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    return database;
}

// True when `path` holds no store yet: no file, or an empty one with no log beside it (a log holds
// committed writes even while the file is still empty).
bool IsNew(const std::string& path) {
    std::error_code error;
    const auto      status = std::filesystem::symlink_status(path, error);
    if (!std::filesystem::exists(status)) {
        return true;
    }
    return std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, error) == 0 &&
           !error && !std::filesystem::exists(std::filesystem::symlink_status(path + "-wal", error));
}

// Builds a new store under a temporary name without syncing (switching a file to the log and
// making its table would otherwise cost six syncs), then syncs it once and renames it into place:
// a crash meanwhile leaves no store or an empty one, never a half-made one.
void CreateNew(const std::string& path) {
    const std::string temporary = path + ".new";
    for (const std::string_view suffix : {std::string_view(), std::string_view("-wal"),
                                          std::string_view("-shm"), std::string_view("-journal")}) {
        std::error_code error;
        std::filesystem::remove(temporary + std::string(suffix), error);
    }
    PrivateFile::MakeOwnerOnly(temporary);
    {
        SQLite::Database database(temporary, SQLite::OPEN_READWRITE | SQLite::OPEN_NOFOLLOW);
        database.exec("PRAGMA synchronous = OFF");
        database.execAndGet("PRAGMA journal_mode = WAL");
        database.exec("CREATE TABLE IF NOT EXISTS preferences ("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    }  // closing moves the log into the file and removes it
    PrivateFile::Sync(temporary);
    PrivateFile::Rename(temporary, path);
}

[[noreturn]] void ThrowFileError(const std::string& path, std::string_view action,
                                 const std::exception& error) {
    throw IOException(fmt::format("Preferences file '{}': could not {}: {}", path, action, error.what()));
}

}  // namespace

struct SqlitePreferencesStore::Connection {
    explicit Connection(const std::string& path)
        : database(OpenWithSchema(path)),
          select(database, "SELECT kind, value FROM preferences WHERE key = ?"),
          exists(database, "SELECT EXISTS (SELECT 1 FROM preferences WHERE key = ?)"),
          upsert(database, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?, ?, ?)"),
          remove(database, "DELETE FROM preferences WHERE key = ?"),
          removeAll(database, "DELETE FROM preferences"),
          keys(database, "SELECT key FROM preferences ORDER BY key") {}

    SQLite::Database  database;
    SQLite::Statement select;
    SQLite::Statement exists;
    SQLite::Statement upsert;
    SQLite::Statement remove;
    SQLite::Statement removeAll;
    SQLite::Statement keys;
};

SqlitePreferencesStore::SqlitePreferencesStore(std::string path) : _path(std::move(path)) {
    if (_path.empty()) {
        throw ArgumentException("The preferences file needs a path.");
    }
    const std::filesystem::path file(_path);
    try {
        PrivateFile::CreateFolder(file.parent_path());
        // SQLite opens the log and its index by name, following links; refuse them here. It gives
        // the companions it creates the file's own permissions, so an owner-only file keeps its
        // log owner-only too.
        PrivateFile::RefuseLink(file);
        for (const std::string_view suffix : kCompanions) {
            PrivateFile::RefuseLink(_path + std::string(suffix));
        }
        if (IsNew(_path)) {
            CreateNew(_path);
        }
        PrivateFile::MakeOwnerOnly(file);
        for (const std::string_view suffix : kCompanions) {
            const std::filesystem::path companion = _path + std::string(suffix);
            std::error_code             error;
            if (std::filesystem::exists(std::filesystem::symlink_status(companion, error))) {
                PrivateFile::MakeOwnerOnly(companion);
            }
        }
    } catch (const IOException& error) {
        throw IOException(fmt::format("Preferences file '{}': {}", _path, error.what()));
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, "create it", error);
    }
    try {
        _connection = std::make_unique<Connection>(_path);
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, "open it", error);
    }
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    // A batch still open here was abandoned with its owner; what it wrote is kept, as each write
    // outside a batch would have been. A store that failed by injection keeps nothing more.
    if (_inTransaction && !_failed) {
        try {
            _connection->database.exec("COMMIT");
        } catch (const SQLite::Exception& error) {
            Debug::LogErrorFormat("Preferences file '{0}': could not commit the last writes: {1}", _path,
                                  error.what());
        }
    }
}

void SqlitePreferencesStore::BeginBatch() {
    ++_batchDepth;
}

void SqlitePreferencesStore::CommitBatch() {
    EndBatch(true);
}

void SqlitePreferencesStore::CommitBatchWithoutSync() {
    EndBatch(false);
}

void SqlitePreferencesStore::Sync() {
    if (_failed) {
        return;
    }
    if (_batchDepth > 0) {
        _syncAtCommit = true;
        return;
    }
    if (_unsynced) {
        SyncLog();
    }
}

void SqlitePreferencesStore::SyncLog() {
    // With synchronous NORMAL a commit is in the log but not on the disk; one sync of the log makes
    // every commit in it durable, as synchronous FULL would after each one.
    const std::string log = _path + "-wal";
    std::error_code   error;
    const bool        hasLog = std::filesystem::exists(std::filesystem::symlink_status(log, error));
    try {
        PrivateFile::Sync(hasLog ? log : _path);
    } catch (const IOException& failure) {
        throw IOException(fmt::format("Preferences file '{}': could not sync it: {}", _path, failure.what()));
    }
    _unsynced = false;
    ++_syncCount;
}

void SqlitePreferencesStore::EndBatch(bool sync) {
    if (_batchDepth == 0) {
        throw InvalidOperationException("The preferences have no open batch to commit.");
    }
    if (--_batchDepth > 0) {
        return;
    }
    const bool asked = std::exchange(_syncAtCommit, false);
    const bool syncNow = sync || asked;
    if (_failed) {
        return;
    }
    if (!_inTransaction) {
        if (syncNow && _unsynced) {
            SyncLog();
        }
        return;
    }
    _inTransaction = false;
    const uint64_t number = ++_commitCount;
    if (number == _failAtCommit) {
        // What a kill in the middle of this commit leaves: the file as the last commit made it.
        _failed = true;
        _connection->database.tryExec("ROLLBACK");
        throw IOException(
            fmt::format("Preferences file '{}': commit {} failed by injection.", _path, number));
    }
    try {
        _connection->database.exec("COMMIT");
    } catch (const SQLite::Exception& error) {
        // The transaction stays open after a failed COMMIT; end it, so later writes are not
        // caught in it.
        _connection->database.tryExec("ROLLBACK");
        ThrowFileError(_path, "commit a batch of writes", error);
    }
    _unsynced = true;
    if (syncNow) {
        SyncLog();
    }
    if (_commitObserver) {
        _commitObserver(number);
    }
}

void SqlitePreferencesStore::BeforeWrite() {
    if (_batchDepth == 0) {
        // A write of its own: a batch around it alone.
        _ownBatch = true;
        ++_batchDepth;
    }
    if (!_inTransaction) {
        try {
            _connection->database.exec("BEGIN IMMEDIATE");
        } catch (const SQLite::Exception& error) {
            if (std::exchange(_ownBatch, false)) {
                --_batchDepth;
            }
            ThrowFileError(_path, "begin a batch of writes", error);
        }
        _inTransaction = true;
    }
}

void SqlitePreferencesStore::AfterWrite() {
    if (std::exchange(_ownBatch, false)) {
        CommitBatch();
    }
}

void SqlitePreferencesStore::Set(std::string_view key, PreferenceValue value) {
    if (_failed) {
        return;
    }
    if (const std::optional<PreferenceValue> current = Get(key); current && SameValue(*current, value)) {
        return;
    }
    SQLite::Statement& upsert = _connection->upsert;
    BeforeWrite();
    try {
        const ResetOnExit reset(upsert);
        upsert.bind(1, std::string(key));
        if (const auto* number = std::get_if<int32_t>(&value)) {
            upsert.bind(2, StoredInt);
            upsert.bind(3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            upsert.bind(2, StoredFloat);
            upsert.bind(3, static_cast<int64_t>(std::bit_cast<uint32_t>(*real)));
        } else {
            upsert.bind(2, StoredString);
            upsert.bind(3, std::get<std::string>(value));
        }
        upsert.exec();
    } catch (const SQLite::Exception& error) {
        AbandonOwnBatch();
        ThrowFileError(_path, fmt::format("write the key '{}'", key), error);
    }
    AfterWrite();
}

std::optional<PreferenceValue> SqlitePreferencesStore::Get(std::string_view key) const {
    SQLite::Statement& select = _connection->select;
    const ResetOnExit  reset(select);
    try {
        select.bind(1, std::string(key));
        if (!select.executeStep()) {
            return std::nullopt;
        }
        const SQLite::Column value = select.getColumn(1);
        switch (select.getColumn(0).getInt()) {
        case StoredInt:
            return PreferenceValue(value.getInt());
        case StoredFloat:
            return PreferenceValue(std::bit_cast<float>(static_cast<uint32_t>(value.getInt64())));
        case StoredString:
            return PreferenceValue(value.getString());
        default:
            break;
        }
        // A row of a kind this build does not know, written by a later version: read it as absent
        // rather than as a wrong value.
        Debug::LogWarningFormat("Preferences file '{0}': the key '{1}' holds an unknown kind {2}.", _path,
                                key, select.getColumn(0).getInt());
        return std::nullopt;
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, fmt::format("read the key '{}'", key), error);
    }
}

bool SqlitePreferencesStore::HasKey(std::string_view key) const {
    SQLite::Statement& exists = _connection->exists;
    const ResetOnExit  reset(exists);
    try {
        exists.bind(1, std::string(key));
        exists.executeStep();
        return exists.getColumn(0).getInt() != 0;
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, fmt::format("read the key '{}'", key), error);
    }
}

void SqlitePreferencesStore::DeleteKey(std::string_view key) {
    if (_failed || !HasKey(key)) {
        return;
    }
    SQLite::Statement& remove = _connection->remove;
    BeforeWrite();
    try {
        const ResetOnExit reset(remove);
        remove.bind(1, std::string(key));
        remove.exec();
    } catch (const SQLite::Exception& error) {
        AbandonOwnBatch();
        ThrowFileError(_path, fmt::format("delete the key '{}'", key), error);
    }
    AfterWrite();
}

void SqlitePreferencesStore::DeleteAll() {
    if (_failed) {
        return;
    }
    SQLite::Statement& removeAll = _connection->removeAll;
    BeforeWrite();
    try {
        const ResetOnExit reset(removeAll);
        removeAll.exec();
    } catch (const SQLite::Exception& error) {
        AbandonOwnBatch();
        ThrowFileError(_path, "delete every key", error);
    }
    AfterWrite();
}

void SqlitePreferencesStore::AbandonOwnBatch() {
    // A failed write of its own leaves nothing behind: its transaction goes, and no batch stays open.
    if (std::exchange(_ownBatch, false)) {
        --_batchDepth;
        _inTransaction = false;
        _connection->database.tryExec("ROLLBACK");
    }
}

std::vector<std::string> SqlitePreferencesStore::Keys() const {
    SQLite::Statement&       keys = _connection->keys;
    const ResetOnExit        reset(keys);
    std::vector<std::string> result;
    try {
        while (keys.executeStep()) {
            result.push_back(keys.getColumn(0).getString());
        }
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, "list the keys", error);
    }
    return result;
}

}  // namespace Engine

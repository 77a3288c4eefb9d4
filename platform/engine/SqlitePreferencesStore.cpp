#include "platform/engine/SqlitePreferencesStore.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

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

SQLite::Database OpenWithSchema(const std::string& path) {
    SQLite::Database  database(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    const std::string journal = database.execAndGet("PRAGMA journal_mode = WAL").getString();
    if (journal != "wal") {
        // Some file systems cannot share the log's index; the store still works, only slower.
        Debug::LogWarningFormat("Preferences file '{0}' could not use a write-ahead log (journal mode {1}).",
                                path, journal);
    }
    // FULL syncs the log at every commit: with NORMAL a power cut could drop the last writes.
    database.exec("PRAGMA synchronous = FULL");
    database.exec("CREATE TABLE IF NOT EXISTS preferences ("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    return database;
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
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw IOException(fmt::format("Preferences file '{}': could not create its folder: {}", _path,
                                          error.message()));
        }
    }
    try {
        _connection = std::make_unique<Connection>(_path);
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, "open it", error);
    }
}

SqlitePreferencesStore::~SqlitePreferencesStore() = default;

void SqlitePreferencesStore::Set(std::string_view key, PreferenceValue value) {
    SQLite::Statement& upsert = _connection->upsert;
    const ResetOnExit  reset(upsert);
    try {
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
        ThrowFileError(_path, fmt::format("write the key '{}'", key), error);
    }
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
    SQLite::Statement& remove = _connection->remove;
    const ResetOnExit  reset(remove);
    try {
        remove.bind(1, std::string(key));
        remove.exec();
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, fmt::format("delete the key '{}'", key), error);
    }
}

void SqlitePreferencesStore::DeleteAll() {
    SQLite::Statement& removeAll = _connection->removeAll;
    const ResetOnExit  reset(removeAll);
    try {
        removeAll.exec();
    } catch (const SQLite::Exception& error) {
        ThrowFileError(_path, "delete every key", error);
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

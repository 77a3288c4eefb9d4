/*
 * Opens the backend's SQLite connection, brings its tables into being, and lends out statements
 * and savepoint scopes that all work on that connection. The constructor readies the folder and
 * the file's rights, then lets Open set the connection up and apply the schema. Prepare looks
 * statements up by SQL text and returns a handle that marks the kept one as taken until it ends.
 * AtomicScope opens a savepoint on the same connection, so whatever runs there between its
 * construction and its end belongs to it, whichever service issued it.
 */
#include "platform/backend/Database.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {
namespace {

// The layout's version in PRAGMA user_version. A file of a newer layout is refused rather than
// misread; an older one would be migrated here step by step.
constexpr int SchemaVersion = 1;

// Runs at each open, and IF NOT EXISTS leaves a table that is already there untouched: a column
// edited here does not reach an existing file. The two nullable UNIQUE ids let many users have
// none, since SQLite counts NULLs as distinct. No table declares a foreign key, so deleting a user
// removes nothing elsewhere by itself.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS users (
    id             TEXT PRIMARY KEY NOT NULL,
    username       TEXT NOT NULL UNIQUE,
    display_name   TEXT NOT NULL DEFAULT '',
    avatar_url     TEXT NOT NULL DEFAULT '',
    lang_tag       TEXT NOT NULL DEFAULT '',
    location       TEXT NOT NULL DEFAULT '',
    timezone       TEXT NOT NULL DEFAULT '',
    metadata       TEXT NOT NULL DEFAULT '{}',
    wallet         TEXT NOT NULL DEFAULT '{}',
    store_games_id TEXT UNIQUE,
    game_center_id TEXT UNIQUE,
    create_time    INTEGER NOT NULL,
    update_time    INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS user_devices (
    id        TEXT PRIMARY KEY NOT NULL,
    user_id   TEXT NOT NULL,
    link_time INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS user_devices_by_user ON user_devices (user_id);
CREATE TABLE IF NOT EXISTS sessions (
    token           TEXT PRIMARY KEY NOT NULL,
    refresh_token   TEXT NOT NULL UNIQUE,
    user_id         TEXT NOT NULL,
    expires         INTEGER NOT NULL,
    refresh_expires INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id);
CREATE TABLE IF NOT EXISTS storage (
    collection       TEXT NOT NULL,
    key              TEXT NOT NULL,
    user_id          TEXT NOT NULL,
    value            TEXT NOT NULL,
    version          TEXT NOT NULL,
    permission_read  INTEGER NOT NULL,
    permission_write INTEGER NOT NULL,
    create_time      INTEGER NOT NULL,
    update_time      INTEGER NOT NULL,
    PRIMARY KEY (collection, key, user_id)
);
CREATE INDEX IF NOT EXISTS storage_by_user ON storage (user_id);
CREATE TABLE IF NOT EXISTS friends (
    user_id     TEXT NOT NULL,
    friend_id   TEXT NOT NULL,
    state       INTEGER NOT NULL,
    update_time INTEGER NOT NULL,
    PRIMARY KEY (user_id, friend_id)
);
CREATE INDEX IF NOT EXISTS friends_by_friend ON friends (friend_id);
CREATE TABLE IF NOT EXISTS leaderboards (
    id          TEXT PRIMARY KEY NOT NULL,
    sort_order  INTEGER NOT NULL,
    operator    INTEGER NOT NULL,
    regional    INTEGER NOT NULL,
    create_time INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS leaderboard_records (
    leaderboard_id TEXT NOT NULL,
    owner_id       TEXT NOT NULL,
    username       TEXT NOT NULL,
    score          INTEGER NOT NULL,
    subscore       INTEGER NOT NULL,
    num_score      INTEGER NOT NULL,
    metadata       TEXT NOT NULL,
    create_time    INTEGER NOT NULL,
    update_time    INTEGER NOT NULL,
    PRIMARY KEY (leaderboard_id, owner_id)
);
CREATE INDEX IF NOT EXISTS leaderboard_records_by_owner ON leaderboard_records (owner_id);
)sql";

std::unique_ptr<SQLite::Database> Open(const std::string& path) {
    auto database = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Two servers on one file (two runs, or a test's second instance) wait for each other's
    // writes instead of failing at once.
    database->setBusyTimeout(5000);
    // An in-memory database has no file to log for and cannot switch to WAL, so asking would log
    // the warning at each such open.
    if (path != Database::InMemory) {
        // SQLite answers with the mode now in force, so a refusal can show as another name such as
        // "delete" instead of an error. The server then carries on in that mode.
        const std::string journal = database->execAndGet("PRAGMA journal_mode = WAL").getString();
        if (journal != "wal") {
            Engine::Debug::LogWarningFormat("Backend database '{0}' could not use a write-ahead log ({1}).",
                                            path, journal);
        }
        // With a write-ahead log, FULL syncs the log at each commit, so the latest commits survive
        // a power loss; NORMAL could lose them.
        database->exec("PRAGMA synchronous = FULL");
    }
    const int version = database->execAndGet("PRAGMA user_version").getInt();
    // A new file reads 0, so 0 and 1 go on while 2 is refused before any table is created.
    if (version > SchemaVersion) {
        throw Engine::IOException(
            fmt::format("Backend database '{}' has layout version {}, newer than this build's {}.", path,
                        version, SchemaVersion));
    }
    // Tables and version number commit together. If a statement throws, the transaction's
    // destructor rolls both back.
    SQLite::Transaction transaction(*database);
    database->exec(Schema);
    database->exec(fmt::format("PRAGMA user_version = {}", SchemaVersion));
    transaction.commit();
    return database;
}

// The database and its write-ahead files hold the players' accounts, sessions and ledgers: they
// are created readable and writable by the owner only, and an older file made with wider rights
// is narrowed. SQLite gives the write-ahead files the database file's rights.
void MakeOwnerOnly(const std::string& path) {
    // Runs before SQLite opens the path, so a new file has narrow rights before anything is
    // written to it. Without O_TRUNC an existing file keeps its content, and O_NOFOLLOW makes the
    // open fail when the last path component is a symbolic link.
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (file < 0) {
        throw Engine::IOException(fmt::format("Backend database '{}' could not be opened: {}", path,
                                              std::generic_category().message(errno)));
    }
    // The mode passed to open counts just for a file it creates; this call narrows one that was
    // already there.
    const int changed = ::fchmod(file, S_IRUSR | S_IWUSR);
    ::close(file);
    if (changed != 0) {
        throw Engine::IOException(fmt::format("Backend database '{}' could not be made owner-only: {}", path,
                                              std::generic_category().message(errno)));
    }
    // For "data/game.db" these are "data/game.db-wal" and "data/game.db-shm". Either may be
    // absent, as SQLite removes them when the last connection closes cleanly.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        struct stat       status {};
        if (::lstat(companion.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            ::chmod(companion.c_str(), S_IRUSR | S_IWUSR);
        }
    }
}

}  // namespace

Database::Database(std::string path) : _path(std::move(path)) {
    // SQLite would take an empty path as a temporary database and delete it on closing.
    if (_path.empty()) {
        throw Engine::ArgumentException("The backend database needs a path (or \":memory:\").");
    }
    if (_path != InMemory) {
        const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
        if (!folder.empty()) {
            // The code is not examined: if the folder is missing afterwards, MakeOwnerOnly fails
            // to open the file and reports why.
            std::error_code error;
            std::filesystem::create_directories(folder, error);
        }
        MakeOwnerOnly(_path);
    }
    // The exception for a newer layout is not an SQLite one and passes through unchanged.
    try {
        _connection = Open(_path);
    } catch (const SQLite::Exception& error) {
        throw Engine::IOException(
            fmt::format("Backend database '{}' could not be opened: {}", _path, error.what()));
    }
}

// Defined here because the header just forward-declares the SQLite types, and unique_ptr needs
// them complete to delete them.
Database::~Database() = default;

Database::Prepared::Prepared(SQLite::Statement* statement, bool* inUse,
                             std::unique_ptr<SQLite::Statement> own)
    : _statement(statement), _inUse(inUse), _own(std::move(own)) {
    if (_inUse != nullptr) {
        *_inUse = true;
    }
}

Database::Prepared::Prepared(Prepared&& other) noexcept
    : _statement(other._statement), _inUse(other._inUse), _own(std::move(other._own)) {
    // With its mark emptied, the moved-from handle's destructor does nothing, so the kept
    // statement stays taken until the new handle ends.
    other._statement = nullptr;
    other._inUse = nullptr;
}

Database::Prepared::~Prepared() {
    if (_inUse == nullptr) {
        return;
    }
    *_inUse = false;
    // A reset reports again what the last step failed with, which its caller has already seen.
    try {
        _statement->reset();
        _statement->clearBindings();
    } catch (const std::exception&) {
    }
}

// The key is the exact text and entries stay as long as the Database, so this suits fixed SQL, not
// text assembled per call. A handle must not outlive the Database.
Database::Prepared Database::Prepare(std::string_view sql) {
    auto found = _kept.find(std::string(sql));
    if (found == _kept.end()) {
        Kept kept;
        kept.statement = std::make_unique<SQLite::Statement>(*_connection, std::string(sql));
        found = _kept.emplace(std::string(sql), std::move(kept)).first;
    }
    Kept& kept = found->second;
    // If a loop is stepping through this text and calls code that prepares it again, sharing the
    // statement would disturb the loop's rows. The null mark keeps the inner handle's end from
    // releasing the outer one's statement.
    if (kept.inUse) {
        auto               own = std::make_unique<SQLite::Statement>(*_connection, std::string(sql));
        SQLite::Statement* statement = own.get();
        return Prepared(statement, nullptr, std::move(own));
    }
    // Pointers into an unordered_map's elements survive rehashing, so the handle stays valid while
    // other texts are added.
    return Prepared(kept.statement.get(), &kept.inUse, nullptr);
}

// One fixed name serves nested scopes, since SQLite resolves it to the innermost savepoint so
// named. Scopes must therefore end in reverse order of creation, as local variables do.
AtomicScope::AtomicScope(Database& database) : _database(database) {
    _database.Connection().exec("SAVEPOINT backend_scope");
}

AtomicScope::~AtomicScope() {
    if (_done) {
        return;
    }
    try {
        // ROLLBACK TO keeps the savepoint open; the RELEASE after it closes it, so an outermost
        // scope leaves no transaction behind.
        _database.Connection().exec("ROLLBACK TO backend_scope");
        _database.Connection().exec("RELEASE backend_scope");
    } catch (const SQLite::Exception& error) {
        Engine::Debug::LogErrorFormat("Backend database '{0}': could not undo a change: {1}",
                                      _database.Path(), error.what());
    }
}

void AtomicScope::Commit() {
    // Releasing an inner savepoint merely hands its changes to the enclosing one, which can still
    // undo them; the outermost release commits. If it throws, _done stays false and the destructor
    // rolls back.
    _database.Connection().exec("RELEASE backend_scope");
    _done = true;
}

}  // namespace Backend

#pragma once

#include <memory>
#include <string>

namespace SQLite {
class Database;
}

namespace Backend {

// The backend's one SQLite database: accounts, devices, sessions, storage objects, friends and
// leaderboards, plus whatever tables the server's own services add. A file in the data directory
// (write-ahead log, so a second server opened on the same file reads what the first committed),
// or ":memory:" for tests. Opening creates the file, its folder and the tables when missing.
//
// Every statement the services run binds its values as parameters; no value is ever spliced into
// SQL text.
class Database {
public:
    static constexpr const char* InMemory = ":memory:";

    explicit Database(std::string path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return _path; }
    SQLite::Database&  Connection() { return *_connection; }

private:
    std::string                       _path;
    std::unique_ptr<SQLite::Database> _connection;
};

// Makes the statements run while it lives one atomic change: Commit keeps them, leaving the scope
// without Commit (an exception) undoes them. Scopes nest (each is a savepoint), so a service's
// atomic operation may run inside another's, the account deletion's for instance.
class AtomicScope {
public:
    explicit AtomicScope(Database& database);
    ~AtomicScope();
    AtomicScope(const AtomicScope&) = delete;
    AtomicScope& operator=(const AtomicScope&) = delete;

    void Commit();

private:
    Database& _database;
    bool      _done = false;
};

}  // namespace Backend

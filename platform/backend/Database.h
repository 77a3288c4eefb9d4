#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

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

    // A statement prepared once per SQL text and kept for the next run of the same text: what the
    // services run on every request would otherwise be compiled again each time. Bind, step or
    // execute it like any statement; when the handle ends its bindings are cleared and it is reset,
    // so no read stays open. A text already in use further up the call stack gets a statement of
    // its own for this use.
    class Prepared {
    public:
        Prepared(Prepared&& other) noexcept;
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
        Prepared& operator=(Prepared&&) = delete;
        ~Prepared();

        SQLite::Statement& operator*() const { return *_statement; }
        SQLite::Statement* operator->() const { return _statement; }

    private:
        friend class Database;
        Prepared(SQLite::Statement* statement, bool* inUse, std::unique_ptr<SQLite::Statement> own);

        SQLite::Statement*                 _statement;
        bool*                              _inUse;  // the kept statement's mark, or nullptr
        std::unique_ptr<SQLite::Statement> _own;    // a statement of this use alone
    };

    explicit Database(std::string path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return _path; }
    SQLite::Database&  Connection() { return *_connection; }
    // The kept statement of `sql` (see Prepared).
    Prepared Prepare(std::string_view sql);

private:
    struct Kept {
        std::unique_ptr<SQLite::Statement> statement;
        bool                               inUse = false;
    };

    std::string                       _path;
    std::unique_ptr<SQLite::Database> _connection;
    // Declared after the connection, so the statements are finalised before it closes.
    std::unordered_map<std::string, Kept> _kept;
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

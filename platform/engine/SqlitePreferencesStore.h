#pragma once

#include "platform/engine/PreferencesStore.h"

#include <memory>

namespace Engine {

// The device store: one SQLite file in write-ahead-log mode with a single table
// (key TEXT PRIMARY KEY, kind INTEGER, value). Every write outside a batch is its own transaction,
// committed and synced before the call returns, so neither a crash nor a power cut loses an
// acknowledged write; a batch's writes are committed and synced together when it ends. A write that
// stores what the key already holds changes nothing and costs no sync.
// Floats are kept as their IEEE-754 bit pattern, so every value reads back bit for bit (negative
// zero and NaN included, which a SQLite REAL would not keep).
//
// The file and its log are readable by their owner only, and none of them may be a symbolic link:
// a link planted in the data folder is refused rather than followed to a file elsewhere.
//
// Failures to open, read or write the file throw IOException naming the file: losing a ledger
// delta quietly would be worse than stopping.
class SqlitePreferencesStore final : public IPreferencesStore {
public:
    // Opens the file at `path`, creating it and its folder (owner-only) when missing.
    explicit SqlitePreferencesStore(std::string path);
    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    const std::string& Path() const { return _path; }

    void                           Set(std::string_view key, PreferenceValue value) override;
    std::optional<PreferenceValue> Get(std::string_view key) const override;
    bool                           HasKey(std::string_view key) const override;
    void                           DeleteKey(std::string_view key) override;
    void                           DeleteAll() override;
    std::vector<std::string>       Keys() const override;
    void                           BeginBatch() override;
    void                           CommitBatch() override;

private:
    // The SQLite connection and its prepared statements, kept out of this header.
    struct Connection;

    std::string                 _path;
    std::unique_ptr<Connection> _connection;
    int                         _batchDepth = 0;  // open batches; a transaction is open while above 0
};

}  // namespace Engine

#pragma once

#include "platform/engine/PreferencesStore.h"

#include <memory>

namespace Engine {

// The device store: one SQLite file in write-ahead-log mode with a single table
// (key TEXT PRIMARY KEY, kind INTEGER, value). Every write is its own transaction, committed and
// synced before the call returns, so neither a crash nor a power cut loses an acknowledged write.
// Floats are kept as their IEEE-754 bit pattern, so every value reads back bit for bit (negative
// zero and NaN included, which a SQLite REAL would not keep).
//
// Failures to open, read or write the file throw IOException naming the file: losing a sign-in
// token or a ledger delta quietly would be worse than stopping.
class SqlitePreferencesStore final : public IPreferencesStore {
public:
    // Opens the file at `path`, creating it and its folder when missing.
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

private:
    // The SQLite connection and its prepared statements, kept out of this header.
    struct Connection;

    std::string                 _path;
    std::unique_ptr<Connection> _connection;
};

}  // namespace Engine

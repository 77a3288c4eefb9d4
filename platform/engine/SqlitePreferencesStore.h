#pragma once

#include "platform/engine/PreferencesStore.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

// The device store: one SQLite file in write-ahead-log mode with a single table
// (key TEXT PRIMARY KEY, kind INTEGER, value). Every write outside a batch is its own transaction,
// committed and synced before the call returns, so neither a crash nor a power cut loses an
// acknowledged write. A batch opens its transaction at its first write (a batch that writes nothing
// costs nothing) and commits it at its end; a commit is appended to the log, which a crash of the
// process cannot undo, and synced (one fdatasync of the log, which covers every commit before it)
// when CommitBatch, Sync or the next synced commit asks for it. A write that stores what the key
// already holds changes nothing.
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
    void                           CommitBatchWithoutSync() override;
    void                           Sync() override;
    bool                           HasPendingWrites() const override { return _inTransaction; }

    // Commits that wrote something, counted from the store's opening (a write outside a batch is
    // one commit).
    uint64_t CommitCount() const { return _commitCount; }
    // Syncs of the file or its log to the disk, counted from the store's opening.
    uint64_t SyncCount() const { return _syncCount; }
    // Fault injection for crash tests: the `commit`th commit (counted as CommitCount counts; 0
    // switches it off) never reaches the file, nor does anything written after it, as if the
    // process had been killed in it. That commit throws IOException; the later writes and commits
    // are dropped without a word, so what tears the game down afterwards cannot write either.
    void FailAtCommit(uint64_t commit) { _failAtCommit = commit; }
    bool Failed() const { return _failed; }
    // Fault injection's other half: called after each commit has reached the file, with its number,
    // when the file holds exactly what a kill at that moment would leave.
    void SetCommitObserver(std::function<void(uint64_t)> observer) { _commitObserver = std::move(observer); }

private:
    // The SQLite connection and its prepared statements, kept out of this header.
    struct Connection;

    // Opens the batch's transaction at its first write; a write outside a batch gets its own.
    void BeforeWrite();
    void AfterWrite();
    void AbandonOwnBatch();
    void EndBatch(bool sync);
    void SyncLog();

    std::string                   _path;
    std::unique_ptr<Connection>   _connection;
    std::function<void(uint64_t)> _commitObserver;
    int                           _batchDepth = 0;         // open batches
    bool                          _inTransaction = false;  // the open batch has written
    bool                          _syncAtCommit = false;   // a Sync was asked for inside the batch
    bool                          _unsynced = false;       // commits since the last sync
    bool                          _ownBatch = false;       // a write outside a batch opened one
    bool                          _failed = false;         // the injected failure happened
    uint64_t                      _commitCount = 0;
    uint64_t                      _syncCount = 0;
    uint64_t                      _failAtCommit = 0;  // 0: none
};

}  // namespace Engine

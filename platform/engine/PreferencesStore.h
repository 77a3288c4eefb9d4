#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// One stored preference: a key holds exactly one of these kinds at a time.
using PreferenceValue = std::variant<int32_t, float, std::string>;

// The device's key-value store behind PlayerPrefs. The game keeps save mirrors and ledger deltas
// here. A write outside a batch is committed and synced before the call returns. Inside a batch the
// writes share one transaction, which the outermost commit applies as one step: a crash of the
// process meanwhile leaves all of them or none. The engine runs every frame as one batch (see
// PlayerPrefs::BeginFrame), so what a frame changes reaches the file together.
//
// Committed is not yet synced: a commit survives a crash of the process at once, a power cut only
// once it is synced. CommitBatch syncs; CommitBatchWithoutSync leaves the sync to a later Sync or
// synced commit, which covers every commit before it.
class IPreferencesStore {
public:
    virtual ~IPreferencesStore() = default;

    // Stores the value under the key, replacing whatever the key held, of whatever kind.
    virtual void Set(std::string_view key, PreferenceValue value) = 0;
    // The value under the key, or none when the key is absent.
    virtual std::optional<PreferenceValue> Get(std::string_view key) const = 0;
    virtual bool                           HasKey(std::string_view key) const = 0;
    // Removing an absent key is not an error.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key, in byte order, for tools that list the store.
    virtual std::vector<std::string> Keys() const = 0;

    // Opens a batch: the writes until the matching commit share one transaction, and reads see
    // them at once. Batches nest; only the outermost commit applies the writes. A store that keeps
    // nothing on disk needs no batches, hence the empty defaults.
    virtual void BeginBatch() {}
    // Ends the batch; the outermost commit applies its writes and syncs them. Throws IOException
    // (naming the file) when the outermost commit fails; the batch is closed either way.
    virtual void CommitBatch() {}
    // As CommitBatch, but the outermost commit syncs only when a Sync was asked for while the batch
    // was open.
    virtual void CommitBatchWithoutSync() { CommitBatch(); }
    // Syncs every commit so far; inside a batch, has the outermost commit sync. Nothing to do when
    // every commit is synced already.
    virtual void Sync() {}
    // True while the open batch holds writes that are not committed yet.
    virtual bool HasPendingWrites() const { return false; }
};

}  // namespace Engine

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
// here, so a store makes every write durable before the call returns, unless a batch is open: then
// the batch's writes become durable together when the outermost batch commits (see
// PreferencesBatch). There is no other flush.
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

    // Opens a batch: the writes until the matching CommitBatch share one transaction, and reads see
    // them at once. Batches nest; only the outermost commit makes the writes durable. A store that
    // keeps nothing on disk needs no batches, hence the empty defaults.
    virtual void BeginBatch() {}
    // Throws IOException (naming the file) when the outermost commit fails; the batch is closed
    // either way.
    virtual void CommitBatch() {}
};

}  // namespace Engine

#pragma once

#include <memory>

namespace Engine {

class CredentialStore;
class IPreferencesStore;

// Groups the device-preference and credential writes of one step (a sign-in's keys, a save's
// mirrors) into one transaction of each store, so the step costs one sync instead of one per key.
// Outside a frame the step stays durable: its writes are committed and synced when the batch ends,
// before the step goes on to anything that relies on them. Inside a frame the preferences' batch
// nests in the frame's (PlayerPrefs::BeginFrame) and its writes are committed with the frame's.
// Open a batch for a run of writes within one call, never across an await: the transaction stays
// open until the batch ends, and other steps' writes would join it.
//
// Batches nest; the outermost one commits. The batch holds the stores that were active when it
// began, so a store swapped meanwhile still gets its commit.
class PreferencesBatch {
public:
    PreferencesBatch();
    // Commits when Commit() was not called; a failure then is logged, as a destructor cannot throw.
    ~PreferencesBatch();
    PreferencesBatch(const PreferencesBatch&) = delete;
    PreferencesBatch& operator=(const PreferencesBatch&) = delete;

    // Ends the batch now; throws IOException when a store cannot commit.
    void Commit();

private:
    std::shared_ptr<IPreferencesStore> _preferences;
    std::shared_ptr<CredentialStore>   _credentials;
    bool                               _open = true;
};

}  // namespace Engine

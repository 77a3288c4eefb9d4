/*
 * Holds one open batch on the preferences and one on the credentials, and ends both through
 * Commit, called directly or by the destructor. They remain two transactions: one can be applied
 * while the other fails.
 */
#include "platform/engine/PreferencesBatch.h"

#include "platform/engine/CredentialStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

#include <exception>

namespace Engine {

PreferencesBatch::PreferencesBatch()
    : _preferences(PlayerPrefs::ActiveStore()), _credentials(CredentialStore::Active()) {
    _preferences->BeginBatch();
    try {
        _credentials->BeginBatch();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the batch already open is
        // closed here.
        _preferences->CommitBatch();
        throw;
    }
}

PreferencesBatch::~PreferencesBatch() {
    if (!_open) {
        return;
    }
    try {
        Commit();
    } catch (const std::exception& error) {
        Debug::LogError(Debug::Describe(error));
    }
}

void PreferencesBatch::Commit() {
    if (!_open) {
        return;
    }
    // Cleared first, so the destructor does not commit again after a Commit that threw.
    _open = false;
    // Both stores are committed even when the first fails, so neither is left with a batch open.
    std::exception_ptr failure;
    try {
        _preferences->CommitBatch();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        _credentials->CommitBatch();
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace Engine

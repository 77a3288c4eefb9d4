#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The device's protected credential storage: the few secrets (the backend session's tokens) that
// must not sit in the plain preferences. Entries are strings under keys, as preferences are.
//
// A store opened on a file keeps its entries sealed at rest (XSalsa20-Poly1305, an authenticated
// cipher) in that owner-only file, with a 256-bit key drawn from the system's secure source into a
// key file of its own, made on first use; the key file may live outside the data folder. Each
// change rewrites the sealed file as one step (or once, when a batch ends), so a crash leaves the
// old entries or the new ones. A sealed file that does not open (changed, cut short, sealed with
// another key) is refused with a warning and the store starts empty: the player signs in again
// rather than failing to start. Values never reach the log.
//
// Before a file store is chosen (and in tests) an in-memory store is active.
class CredentialStore {
public:
    // Kept in memory only.
    CredentialStore();
    // Opens the sealed file at `file` with the key in `keyFile`. Throws IOException when either is
    // a symbolic link or cannot be read.
    CredentialStore(std::filesystem::path file, std::filesystem::path keyFile);
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    // Makes `store` the active store; none goes back to a fresh in-memory store.
    static void                             UseStore(std::shared_ptr<CredentialStore> store);
    static std::shared_ptr<CredentialStore> Active();

    std::optional<std::string> Get(std::string_view key) const;
    bool                       HasKey(std::string_view key) const;
    // Writes throw IOException when the sealed file cannot be written; the entry is kept in memory.
    void Set(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Removes every entry (the sealed file goes; the key stays for the next write).
    void DeleteAll();
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    // As the preference store's: writes until the matching CommitBatch are sealed once, at the end.
    void BeginBatch();
    void CommitBatch();

private:
    void Load();
    void Persist();

    std::filesystem::path                           _file;  // empty: kept in memory only
    std::filesystem::path                           _keyFile;
    std::map<std::string, std::string, std::less<>> _entries;
    int                                             _batchDepth = 0;
    bool                                            _dirty = false;  // changed within the open batch
};

}  // namespace Engine

/*
 * Keeps credentials in a map and mirrors it into one encrypted file. Opening a file store reads,
 * authenticates and decodes that file into the map. Each change edits the map first and then calls
 * Persist, which seals the whole map again, or only marks it dirty while a batch is open. A store
 * without a file takes the same path, but Persist stops before touching the disk. Nothing here
 * locks, so callers must not use one store from several threads at once.
 */
#include "platform/engine/CredentialStore.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrivateFile.h"

#include <cstdint>
#include <utility>

#include <fmt/format.h>
#include <sodium.h>

namespace Engine {
namespace {

// The sealed file: this tag (and its version), the nonce, then the sealed entries. The tag is part
// of the file format: a later layout takes a new one.
constexpr std::string_view kFileTag = "ACCRED01";

// Starts with an in-memory store and UseStore replaces null with another, so Active() has a store
// to return from the first call.
std::shared_ptr<CredentialStore>& ActiveStore() {
    static std::shared_ptr<CredentialStore> store = std::make_shared<CredentialStore>();
    return store;
}

void InitialiseSodium() {
    // sodium_init returns 1 when it has already run, so each constructor can call it; only a
    // negative result is a failure.
    if (sodium_init() < 0) {
        throw IOException("The credential store's cipher library could not start.");
    }
}

// The key, wiped from memory when it goes.
class SecretKey {
public:
    SecretKey() = default;
    // sodium_memzero is used because a compiler may drop a plain memset on memory about to go
    // away.
    ~SecretKey() { sodium_memzero(_bytes, sizeof _bytes); }
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    unsigned char*       Data() { return _bytes; }
    const unsigned char* Data() const { return _bytes; }

private:
    unsigned char _bytes[crypto_secretbox_KEYBYTES] = {};
};

// Writes four bytes, lowest first, whatever the machine's byte order: 300 becomes 2C 01 00 00.
void AppendLength(std::string& out, std::size_t length) {
    const auto value = static_cast<std::uint32_t>(length);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Takes the length off the front of `in` and succeeds only if that many bytes remain, which keeps
// the caller's substr and remove_prefix in range.
bool ReadLength(std::string_view& in, std::size_t& length) {
    if (in.size() < 4) {
        return false;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned char comes first, since a negative char would spread its sign into
        // the higher bytes.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)]))
                 << (8 * i);
    }
    in.remove_prefix(4);
    length = value;
    return length <= in.size();
}

// The entries as length-prefixed key and value bytes, so any byte of a value reads back as it was.
std::string Encode(const std::map<std::string, std::string, std::less<>>& entries) {
    std::string out;
    for (const auto& [key, value] : entries) {
        AppendLength(out, key.size());
        out += key;
        AppendLength(out, value.size());
        out += value;
    }
    return out;
}

// Entries read before a failure stay in the map, so the caller has to clear it when this returns
// false.
bool Decode(std::string_view in, std::map<std::string, std::string, std::less<>>& entries) {
    while (!in.empty()) {
        std::size_t keyLength = 0;
        if (!ReadLength(in, keyLength)) {
            return false;
        }
        std::string key(in.substr(0, keyLength));
        in.remove_prefix(keyLength);
        std::size_t valueLength = 0;
        if (!ReadLength(in, valueLength)) {
            return false;
        }
        entries[std::move(key)] = std::string(in.substr(0, valueLength));
        in.remove_prefix(valueLength);
    }
    return true;
}

// Reads the key; false when there is none, or none usable (a key of another length).
bool ReadKey(const std::filesystem::path& keyFile, SecretKey& key) {
    std::optional<std::string> bytes = PrivateFile::Read(keyFile);
    if (!bytes) {
        return false;
    }
    const bool usable = bytes->size() == crypto_secretbox_KEYBYTES;
    if (usable) {
        std::copy(bytes->begin(), bytes->end(), key.Data());
    } else {
        Debug::LogWarningFormat("Credential key file '{0}' holds no key; a new one replaces it.",
                                keyFile.string());
    }
    // Wipes the file's bytes whether or not they were usable; the copy in `key` wipes itself.
    sodium_memzero(bytes->data(), bytes->size());
    return usable;
}

}  // namespace

CredentialStore::CredentialStore() {
    InitialiseSodium();
}

CredentialStore::CredentialStore(std::filesystem::path file, std::filesystem::path keyFile)
    : _file(std::move(file)), _keyFile(std::move(keyFile)) {
    if (_file.empty() || _keyFile.empty()) {
        throw ArgumentException("The credential store needs a file and a key file.");
    }
    InitialiseSodium();
    // Both paths are checked before Load reads either file.
    PrivateFile::RefuseLink(_file);
    PrivateFile::RefuseLink(_keyFile);
    Load();
}

CredentialStore::~CredentialStore() {
    for (auto& [key, value] : _entries) {
        sodium_memzero(value.data(), value.size());
    }
}

void CredentialStore::UseStore(std::shared_ptr<CredentialStore> store) {
    // The previous store lives on for as long as a caller still holds the pointer it got from
    // Active().
    ActiveStore() = store ? std::move(store) : std::make_shared<CredentialStore>();
}

std::shared_ptr<CredentialStore> CredentialStore::Active() {
    return ActiveStore();
}

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    const auto found = _entries.find(key);
    if (found == _entries.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool CredentialStore::HasKey(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

void CredentialStore::Set(std::string_view key, std::string_view value) {
    const auto found = _entries.find(key);
    // Setting the value an entry already has does not rewrite the file.
    if (found != _entries.end() && found->second == value) {
        return;
    }
    _entries.insert_or_assign(std::string(key), std::string(value));
    Persist();
}

void CredentialStore::DeleteKey(std::string_view key) {
    const auto found = _entries.find(key);
    if (found == _entries.end()) {
        return;
    }
    // Wiped before the erase, because freeing memory does not clear it.
    sodium_memzero(found->second.data(), found->second.size());
    _entries.erase(found);
    Persist();
}

void CredentialStore::DeleteAll() {
    for (auto& [key, value] : _entries) {
        sodium_memzero(value.data(), value.size());
    }
    _entries.clear();
    Persist();
}

std::vector<std::string> CredentialStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const auto& [key, value] : _entries) {
        keys.push_back(key);
    }
    return keys;
}

void CredentialStore::BeginBatch() {
    ++_batchDepth;
}

void CredentialStore::CommitBatch() {
    if (_batchDepth == 0) {
        throw InvalidOperationException("The credential store has no open batch to commit.");
    }
    // Batches nest: only the outermost commit writes, and only if something changed. The depth
    // must reach zero before Persist runs, or Persist would just mark the store dirty again.
    if (--_batchDepth > 0 || !_dirty) {
        return;
    }
    Persist();
}

void CredentialStore::Load() {
    const std::optional<std::string> sealed = PrivateFile::Read(_file);
    // No file is the normal state of a new or emptied store, so it gives no warning.
    if (!sealed) {
        return;
    }
    const std::size_t header = kFileTag.size() + crypto_secretbox_NONCEBYTES;
    SecretKey         key;
    bool              opened = false;
    // The size check comes first: tag (8), nonce (24) and authentication code (16) need at least
    // 48 bytes, and the subtraction that sizes `plain` would wrap below that. The key is read only
    // once size and tag match.
    if (sealed->size() >= header + crypto_secretbox_MACBYTES &&
        std::string_view(*sealed).substr(0, kFileTag.size()) == kFileTag && ReadKey(_keyFile, key)) {
        const auto*       nonce = reinterpret_cast<const unsigned char*>(sealed->data() + kFileTag.size());
        const auto*       box = reinterpret_cast<const unsigned char*>(sealed->data() + header);
        const std::size_t boxLength = sealed->size() - header;
        std::string       plain(boxLength - crypto_secretbox_MACBYTES, '\0');
        // Opening verifies the authentication code, so Decode only sees bytes that were sealed
        // with this key.
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxLength, nonce,
                                       key.Data()) == 0) {
            opened = Decode(plain, _entries);
        }
        sodium_memzero(plain.data(), plain.size());
    }
    if (!opened) {
        // Decode may have stopped halfway; clearing avoids a partly loaded store.
        _entries.clear();
        Debug::LogWarningFormat(
            "Credential file '{0}' could not be opened (it was changed, cut short or sealed with another "
            "key); its credentials are dropped and the player signs in again.",
            _file.string());
    }
}

void CredentialStore::Persist() {
    if (_batchDepth > 0) {
        _dirty = true;
        return;
    }
    _dirty = false;
    if (_file.empty()) {
        return;
    }
    // An empty map is stored as no file at all, which Load reads back as an empty store.
    if (_entries.empty()) {
        PrivateFile::Remove(_file);
        return;
    }
    SecretKey key;
    // A new key is written out before anything is sealed with it, so a crash between the two
    // writes cannot leave a sealed file whose key was never saved.
    if (!ReadKey(_keyFile, key)) {
        crypto_secretbox_keygen(key.Data());
        PrivateFile::Write(
            _keyFile, std::string_view(reinterpret_cast<const char*>(key.Data()), crypto_secretbox_KEYBYTES));
    }
    std::string plain = Encode(_entries);
    std::string sealed(kFileTag);
    // Sized for tag, nonce, authentication code and text. One entry with a one-byte key and value
    // encodes to 4 + 1 + 4 + 1 = 10 bytes, making a file of 58.
    sealed.resize(kFileTag.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + kFileTag.size());
    // Every write draws a fresh nonce, since using one twice with the same key would expose how
    // the two texts relate.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    // The sealed box goes directly after the nonce, where Load expects it.
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key.Data());
    sodium_memzero(plain.data(), plain.size());
    PrivateFile::Write(_file, sealed);
}

}  // namespace Engine

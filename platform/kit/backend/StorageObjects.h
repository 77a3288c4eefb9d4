#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace MetaKit {

// Storage permissions. Read: 0 the server only, 1 the owner, 2 everybody. Write: 0 the server
// only, 1 the owner.
inline constexpr int32_t StorageNoRead = 0;
inline constexpr int32_t StorageOwnerRead = 1;
inline constexpr int32_t StoragePublicRead = 2;
inline constexpr int32_t StorageNoWrite = 0;
inline constexpr int32_t StorageOwnerWrite = 1;

// Names a stored object to read or delete. The user id is the owner (empty: the caller); a
// version on a delete must match the stored one.
struct StorageObjectId {
    std::string Collection;
    std::string Key;
    std::string UserId = {};
    std::string Version = {};
};

// One object to write as the signed-in player, whose user id it is stored under. Value: a JSON
// object text. Version: empty replaces whatever is stored, "*" writes only when nothing is stored,
// anything else only over the stored object of that version (else Conflict). Permissions left
// without a value are owner read and owner write.
struct WriteStorageObject {
    std::string            Collection;
    std::string            Key;
    std::string            Value;
    std::string            Version = {};
    std::optional<int32_t> PermissionRead = {};
    std::optional<int32_t> PermissionWrite = {};
};

struct StorageObject {
    std::string Collection;
    std::string Key;
    std::string UserId;
    std::string Value;    // JSON object text
    std::string Version;  // changes with every write of another value
    int32_t     PermissionRead = StorageOwnerRead;
    int32_t     PermissionWrite = StorageOwnerWrite;
    std::string CreateTime;  // ISO 8601 UTC
    std::string UpdateTime;
};

// What the server answers for each written object: where it now is and its new version.
struct StorageObjectAck {
    std::string Collection;
    std::string Key;
    std::string UserId;
    std::string Version;
};

}  // namespace MetaKit

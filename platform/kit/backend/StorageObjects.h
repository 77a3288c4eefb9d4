#pragma once

#include "platform/backend/Records.h"

#include <cstdint>
#include <string>

namespace MetaKit {

// Storage permissions, the server's own. Read: 0 the server only, 1 the owner, 2 everybody.
// Write: 0 the server only, 1 the owner.
inline constexpr int32_t StorageNoRead = Backend::NoRead;
inline constexpr int32_t StorageOwnerRead = Backend::OwnerRead;
inline constexpr int32_t StoragePublicRead = Backend::PublicRead;
inline constexpr int32_t StorageNoWrite = Backend::NoWrite;
inline constexpr int32_t StorageOwnerWrite = Backend::OwnerWrite;

// The client names, writes and hears back about stored objects in the server's own shapes:
//   - StorageObjectId names a stored object to read or delete. The user id is the owner (empty:
//     the caller); a version on a delete must match the stored one.
//   - WriteStorageObject is one object to write as the signed-in player, whose user id it is
//     stored under. Value: a JSON object text. Version: empty replaces whatever is stored, "*"
//     writes only when nothing is stored, anything else only over the stored object of that
//     version (else Conflict). Permissions left without a value are owner read and owner write.
//   - StorageObjectAck is what the server answers for each written object: where it now is and
//     its new version.
using StorageObjectId = Backend::ObjectId;
using WriteStorageObject = Backend::ObjectWrite;
using StorageObjectAck = Backend::ObjectAck;

// A stored object as the server sends it back, its times as texts.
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

}  // namespace MetaKit

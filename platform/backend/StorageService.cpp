/*
 * Keeps JSON documents as rows of the storage table, in two layers. Read, Write and Delete act for
 * a player and check ownership, permissions and versions; beneath them Get, Store and Remove run
 * the SQL without those checks. Write and Delete put their whole loop in one AtomicScope and
 * commit after the last item, so an exception midway applies nothing. The version is computed from
 * the value at every store, and a caller hands it back to make a write or delete depend on the
 * object being unchanged.
 */
#include "platform/backend/StorageService.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/engine/WallClock.h"

#include <algorithm>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend {
namespace {

// Counted in bytes, not characters: 128 ASCII letters fit, but only 64 letters that take two bytes
// each in UTF-8.
constexpr size_t MaxNameLength = 128;
// The game's largest document is a few tens of kilobytes; a value far above that is refused
// rather than stored.
constexpr size_t MaxValueBytes = 1024 * 1024;

// ReadObject takes these columns by position, so the order here and the indexes there must change
// together. The trailing space lets callers append their WHERE clause.
constexpr const char* SelectObject =
    "SELECT collection, key, user_id, value, version, permission_read, permission_write, create_time, "
    "update_time FROM storage ";

// The statement must stand on a row, that is, its last executeStep returned true.
StoredObject ReadObject(SQLite::Statement& query) {
    StoredObject object;
    object.Collection = query.getColumn(0).getString();
    object.Key = query.getColumn(1).getString();
    object.UserId = query.getColumn(2).getString();
    object.Value = query.getColumn(3).getString();
    object.Version = query.getColumn(4).getString();
    object.PermissionRead = query.getColumn(5).getInt();
    object.PermissionWrite = query.getColumn(6).getInt();
    object.CreateTimeMs = query.getColumn(7).getInt64();
    object.UpdateTimeMs = query.getColumn(8).getInt64();
    return object;
}

void RequireName(const std::string& name, const char* what) {
    if (name.empty() || name.size() > MaxNameLength) {
        throw ServerError(Status::BadRequest,
                          fmt::format("A storage {} must be 1 to {} characters long.", what, MaxNameLength));
    }
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would otherwise compare as -61
    // and be taken for a control character.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        throw ServerError(
            Status::BadRequest,
            fmt::format("A storage {} must not hold control characters (NUL among them).", what));
    }
}

}  // namespace

// The multiplication wraps modulo 2^64 by design of the hash, and the format pads with zeros so
// that the text always has 16 digits. Equal values get equal versions: storing A, then B, then A
// again brings the first version back, so a version identifies content and not a count of writes.
std::string StorageService::VersionOf(const std::string& value) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : value) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return fmt::format("{:016x}", hash);
}

// Hidden objects are left out just as missing ones are, so the caller cannot tell the two apart.
// An id listed twice is returned twice.
std::vector<StoredObject> StorageService::Read(const std::string&           callerId,
                                               const std::vector<ObjectId>& ids) const {
    std::vector<StoredObject> found;
    for (const ObjectId& id : ids) {
        // An id without a user means the caller's own object.
        const std::string                 owner = id.UserId.empty() ? callerId : id.UserId;
        const std::optional<StoredObject> object = Get(owner, id.Collection, id.Key);
        if (!object) {
            continue;
        }
        // The owner needs OwnerRead or higher, anyone else exactly PublicRead. A NoRead object is
        // therefore hidden even from its owner, and stays within reach of Get and ListOwned only.
        const bool visible =
            owner == callerId ? object->PermissionRead >= OwnerRead : object->PermissionRead == PublicRead;
        if (visible) {
            found.push_back(*object);
        }
    }
    return found;
}

// Objects are always stored under the caller's id, so a player has no way to name another owner
// here. Each object is checked and stored before the next is looked at.
std::vector<ObjectAck> StorageService::Write(const std::string&              callerId,
                                             const std::vector<ObjectWrite>& objects) {
    AtomicScope            transaction(_database);
    std::vector<ObjectAck> acks;
    acks.reserve(objects.size());
    for (const ObjectWrite& write : objects) {
        RequireName(write.Collection, "collection");
        RequireName(write.Key, "key");
        // The size is checked before parsing, so an oversized text costs no parse.
        if (write.Value.size() > MaxValueBytes) {
            throw ServerError(
                Status::BadRequest,
                fmt::format("Storage object {}/{}: the value holds {} bytes, more than the {} allowed.",
                            write.Collection, write.Key, write.Value.size(), MaxValueBytes));
        }
        // Text that is not JSON parses to a discarded value and fails this test just as an array
        // such as [1] or a bare number does.
        if (!nlohmann::json::parse(write.Value, nullptr, false).is_object()) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Storage object {}/{}: the value must be a JSON object.",
                                          write.Collection, write.Key));
        }
        // An omitted permission takes the default and not the stored object's value: overwriting a
        // public object without naming a read permission makes it readable by its owner only.
        const int32_t read = write.PermissionRead.value_or(OwnerRead);
        const int32_t writePermission = write.PermissionWrite.value_or(OwnerWrite);
        if (read < NoRead || read > PublicRead || writePermission < NoWrite || writePermission > OwnerWrite) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Storage object {}/{}: read permission must be 0 to 2 and write "
                                          "permission 0 or 1.",
                                          write.Collection, write.Key));
        }
        // This lookup also sees what earlier items of the same call stored. Two writes to one new
        // key that both carry the version "*" therefore conflict at the second, and the first is
        // undone with it.
        const std::optional<StoredObject> stored = Get(callerId, write.Collection, write.Key);
        // The stored permission decides, not the requested one. A player may store his own object
        // with NoWrite, and from then on Write and Delete refuse it to him.
        if (stored && stored->PermissionWrite == NoWrite) {
            throw ServerError(Status::Forbidden,
                              fmt::format("Storage object {}/{} may be written by the server only.",
                                          write.Collection, write.Key));
        }
        // "*" asks that the object not exist yet, any other text that it exists with exactly that
        // version, and an empty version writes unconditionally. With version X stored, "*" and Y
        // fail while X and an empty version pass.
        const bool versionFails = write.Version == "*"     ? stored.has_value()
                                  : !write.Version.empty() ? !stored || stored->Version != write.Version
                                                           : false;
        if (versionFails) {
            throw ServerError(Status::Conflict,
                              fmt::format("Storage write rejected for {}/{}: version check failed.",
                                          write.Collection, write.Key));
        }
        acks.push_back(Store(callerId, write.Collection, write.Key, write.Value, read, writePermission));
    }
    transaction.Commit();
    return acks;
}

void StorageService::Delete(const std::string& callerId, const std::vector<ObjectId>& ids) {
    AtomicScope transaction(_database);
    for (const ObjectId& id : ids) {
        // Checked before the lookup, so the answer is the same whether or not the other player's
        // object exists.
        if (!id.UserId.empty() && id.UserId != callerId) {
            throw ServerError(Status::Forbidden, fmt::format("Storage object {}/{} belongs to another user.",
                                                             id.Collection, id.Key));
        }
        const std::optional<StoredObject> stored = Get(callerId, id.Collection, id.Key);
        // A missing object is skipped even when the id carries a version, so repeating a delete
        // succeeds.
        if (!stored) {
            continue;
        }
        if (stored->PermissionWrite == NoWrite) {
            throw ServerError(Status::Forbidden,
                              fmt::format("Storage object {}/{} may be deleted by the server only.",
                                          id.Collection, id.Key));
        }
        // "*" has no special meaning here: it is compared as plain text and matches no hexadecimal
        // version.
        if (!id.Version.empty() && id.Version != stored->Version) {
            throw ServerError(Status::Conflict,
                              fmt::format("Storage delete rejected for {}/{}: version check failed.",
                                          id.Collection, id.Key));
        }
        Remove(callerId, id.Collection, id.Key);
    }
    transaction.Commit();
}

// Returns the object whatever its permissions; judging them is left to the caller. The three
// columns are the table's conflict key, so at most one row matches.
std::optional<StoredObject> StorageService::Get(const std::string& userId, const std::string& collection,
                                                const std::string& key) const {
    SQLite::Statement query(_database.Connection(),
                            std::string(SelectObject) + "WHERE collection = ? AND key = ? AND user_id = ?");
    query.bind(1, collection);
    query.bind(2, key);
    query.bind(3, userId);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return ReadObject(query);
}

// Checks the names but takes the value and permissions as given, and replaces even a NoWrite
// object. The size limit and the JSON object rule are applied in Write alone.
ObjectAck StorageService::Put(const std::string& userId, const std::string& collection,
                              const std::string& key, const std::string& value, int32_t permissionRead,
                              int32_t permissionWrite) {
    RequireName(collection, "collection");
    RequireName(key, "key");
    return Store(userId, collection, key, value, permissionRead, permissionWrite);
}

ObjectAck StorageService::Store(const std::string& userId, const std::string& collection,
                                const std::string& key, const std::string& value, int32_t permissionRead,
                                int32_t permissionWrite) {
    const std::string version = VersionOf(value);
    // One reading fills both times, so a new object has them equal. An object created at 1000 and
    // rewritten at 5000 keeps 1000 as its creation time and gets 5000 as its update time.
    const int64_t     now = Engine::WallClock::UtcNowMs();
    // The creation time survives an overwrite; everything else is the new write's.
    SQLite::Statement upsert(
        _database.Connection(),
        "INSERT INTO storage (collection, key, user_id, value, version, permission_read, "
        "permission_write, create_time, update_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (collection, key, user_id) DO UPDATE SET value = excluded.value, "
        "version = excluded.version, permission_read = excluded.permission_read, "
        "permission_write = excluded.permission_write, update_time = excluded.update_time");
    upsert.bind(1, collection);
    upsert.bind(2, key);
    upsert.bind(3, userId);
    upsert.bind(4, value);
    upsert.bind(5, version);
    upsert.bind(6, permissionRead);
    upsert.bind(7, permissionWrite);
    upsert.bind(8, now);
    upsert.bind(9, now);
    upsert.exec();
    // The version returned here is what the caller can send with its next write or delete of this
    // object.
    return ObjectAck{collection, key, userId, version};
}

bool StorageService::Remove(const std::string& userId, const std::string& collection,
                            const std::string& key) {
    SQLite::Statement remove(_database.Connection(),
                             "DELETE FROM storage WHERE collection = ? AND key = ? AND user_id = ?");
    remove.bind(1, collection);
    remove.bind(2, key);
    remove.bind(3, userId);
    // exec gives the number of rows deleted, so the result is true if the object existed.
    return remove.exec() > 0;
}

// Lists objects the user himself could not Read, as permissions are not looked at.
std::vector<StoredObject> StorageService::ListOwned(const std::string& userId) const {
    SQLite::Statement query(_database.Connection(),
                            std::string(SelectObject) + "WHERE user_id = ? ORDER BY collection, key");
    query.bind(1, userId);
    std::vector<StoredObject> objects;
    while (query.executeStep()) {
        objects.push_back(ReadObject(query));
    }
    return objects;
}

// Deletes regardless of write permission, server-only objects included.
void StorageService::RemoveAllOf(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(), "DELETE FROM storage WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

}  // namespace Backend

#pragma once

#include "platform/backend/Records.h"

#include <optional>
#include <string>
#include <vector>

namespace Backend {

class Database;

// Storage objects: JSON object texts under (collection, key, owner), each with a version (a hash
// of its value) and read and write permissions. Players go through Read, Write and Delete, which
// apply the permissions: a player writes and deletes only his own objects, reads his own unless
// they are server-only, and reads another player's only when they are public. The server's own
// services use Get, Put and Remove, which apply none.
class StorageService {
public:
    explicit StorageService(Database& database) : _database(database) {}

    // The objects the caller may see, in the order asked; objects that are missing or hidden from
    // the caller are left out.
    std::vector<StoredObject> Read(const std::string& callerId, const std::vector<ObjectId>& ids) const;
    // All or nothing: one refused object (BadRequest for a malformed one, Conflict for a failed
    // version check, Forbidden for a server-only object) leaves every object as it was.
    std::vector<ObjectAck> Write(const std::string& callerId, const std::vector<ObjectWrite>& objects);
    // All or nothing as Write; missing objects are skipped. Naming another player's object is
    // Forbidden.
    void Delete(const std::string& callerId, const std::vector<ObjectId>& ids);

    std::optional<StoredObject> Get(const std::string& userId, const std::string& collection,
                                    const std::string& key) const;
    ObjectAck Put(const std::string& userId, const std::string& collection, const std::string& key,
                  const std::string& value, int32_t permissionRead = OwnerRead,
                  int32_t permissionWrite = OwnerWrite);
    bool      Remove(const std::string& userId, const std::string& collection, const std::string& key);
    // Every object the user owns, by collection and key.
    std::vector<StoredObject> ListOwned(const std::string& userId) const;
    void                      RemoveAllOf(const std::string& userId);

    // The version a value gets: 16 hexadecimal digits of its 64-bit FNV-1a hash.
    static std::string VersionOf(const std::string& value);

private:
    ObjectAck Store(const std::string& userId, const std::string& collection, const std::string& key,
                    const std::string& value, int32_t permissionRead, int32_t permissionWrite);

    Database& _database;
};

}  // namespace Backend

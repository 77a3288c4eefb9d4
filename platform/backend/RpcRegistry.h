#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Backend {

// A remote procedure: the signed-in caller's user id and the payload text in, the answer's payload
// text out. It runs on the server, inside the call that reached it; to refuse a call it throws
// ServerError with the status to answer (anything else it throws answers InternalError).
using RpcHandler = std::function<std::string(const std::string& userId, const std::string& payload)>;

// The server's remote procedures by id.
class RpcRegistry {
public:
    // Throws ArgumentException for an empty id, a missing handler or an id already registered.
    void Register(std::string id, RpcHandler handler);
    bool Unregister(const std::string& id);
    bool Contains(const std::string& id) const { return _handlers.find(id) != _handlers.end(); }
    // NotFound for an unknown id.
    std::string Invoke(const std::string& id, const std::string& userId, const std::string& payload) const;
    // The registered ids, in byte order.
    std::vector<std::string> Ids() const;

private:
    std::map<std::string, RpcHandler> _handlers;  // looked up by id only
};

}  // namespace Backend

#pragma once

#include "platform/engine/async/Task.h"

#include <string>

namespace QuorVella {

// What the backend sign-in needs of the store-games service: whether the player is signed in
// there, the one-time server code of that sign-in, and a fresh code for every link or unlink.
// The store-games system implements it; the codes are credentials, handed on and never logged.
class IStoreGamesSignIn {
public:
    virtual ~IStoreGamesSignIn() = default;
    virtual bool                      IsInitialized() const = 0;
    virtual const std::string&        Token() const = 0;
    virtual Engine::Task<std::string> GenerateToken() = 0;
};

}  // namespace QuorVella

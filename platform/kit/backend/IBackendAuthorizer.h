#pragma once

#include "platform/engine/async/Task.h"

#include <functional>
#include <memory>
#include <utility>

namespace MetaKit {

class BackendClient;
class Session;

// Signs the player in for the backend system while it initialises: restores a stored session,
// authenticates, links identities, whatever the game's sign-in needs, and yields the session the
// system then keeps. The game's start-up coordinator implements it.
class IBackendAuthorizer {
public:
    virtual ~IBackendAuthorizer() = default;
    // No session (a null pointer) fails the initialisation as a thrown error would.
    virtual Engine::Task<std::shared_ptr<Session>> AuthorizeAsync(std::shared_ptr<BackendClient> client) = 0;
};

// An authorizer made of a function, for a coordinator method bound to its object or a test's
// lambda (which, being a coroutine, must take what it needs by value).
class FunctionBackendAuthorizer final : public IBackendAuthorizer {
public:
    using Function = std::function<Engine::Task<std::shared_ptr<Session>>(std::shared_ptr<BackendClient>)>;

    explicit FunctionBackendAuthorizer(Function function) : _function(std::move(function)) {}

    Engine::Task<std::shared_ptr<Session>> AuthorizeAsync(std::shared_ptr<BackendClient> client) override {
        return _function(std::move(client));
    }

private:
    Function _function;
};

}  // namespace MetaKit

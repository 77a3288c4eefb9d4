#pragma once

#include "platform/engine/async/Task.h"
#include "platform/kit/liveops/LiveOpsRecords.h"

#include <functional>
#include <memory>
#include <utility>

namespace MetaKit {

class LiveOpsClient;

// Signs the player in to the live-ops service while the live-ops system initialises: the game's
// start-up coordinator authenticates the backend user with its device properties and yields the
// session. A session without a token fails the initialisation.
class ILiveOpsAuthorizer {
public:
    virtual ~ILiveOpsAuthorizer() = default;
    virtual Engine::Task<LiveOpsSession> AuthorizeAsync(std::shared_ptr<LiveOpsClient> client) = 0;
};

// An authorizer made of a function (a coordinator method bound to its object, a test's lambda; a
// coroutine lambda takes what it needs by value).
class FunctionLiveOpsAuthorizer final : public ILiveOpsAuthorizer {
public:
    using Function = std::function<Engine::Task<LiveOpsSession>(std::shared_ptr<LiveOpsClient>)>;

    explicit FunctionLiveOpsAuthorizer(Function function) : _function(std::move(function)) {}

    Engine::Task<LiveOpsSession> AuthorizeAsync(std::shared_ptr<LiveOpsClient> client) override {
        return _function(std::move(client));
    }

private:
    Function _function;
};

}  // namespace MetaKit

/*
 * Turns the store-games service's two callback requests, sign-in and server code, into one
 * awaitable start-up step. InitializeAsync activates the service, then LoginGooglePlayGames
 * authenticates and, only on success, has GenerateToken fetch the code that Token() hands out. A
 * failure in either request travels up as an exception.
 */
#include "foundation/startup/GooglePlaySystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/ILogger.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"

#include <utility>

namespace QuorVella {

Engine::Task<void> GooglePlaySystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    Sdk::StoreGamesPlatform::Activate();
    Engine::Task<void> login = LoginGooglePlayGames();
    co_await login;
    // Set last, so a throw above leaves the system uninitialised and a later call tries the whole
    // sign-in again.
    _isInitialized = true;
}

Engine::Task<void> GooglePlaySystem::InitializeFailedAsync(MetaKit::ILogger&  logger,
                                                           std::exception_ptr error) {
    // The error is logged and not rethrown, so this task completes normally.
    logger.Error("Initalize failed when initalizing {0} : {1}", SystemName, Engine::Debug::Describe(error));
    co_return;
}

Engine::Task<void> GooglePlaySystem::ShutdownAsync() {
    co_return;
}

Engine::Task<void> GooglePlaySystem::LoginGooglePlayGames() {
    // The service answers on the main loop; the source carries its status to this flow.
    Engine::TaskCompletionSource<Sdk::SignInStatus> answered;
    Sdk::StoreGamesPlatform::Authenticate(
        [answered](Sdk::SignInStatus status) mutable { answered.TrySetResult(status); });
    const Sdk::SignInStatus status = co_await answered.Task();
    if (status != Sdk::SignInStatus::Success) {
        Engine::Debug::LogWarning(std::string("Login Unsuccessful ") + std::string(Sdk::ToString(status)));
        throw Engine::InvalidOperationException("Failed");
    }
    Engine::Debug::Log("Login with Google Play games successful.");
    Engine::Task<std::string> generate = GenerateToken();
    // Assigned only once a non-empty code has arrived; if GenerateToken throws, `_token` keeps its
    // former value.
    _token = co_await generate;
}

// The code goes to the caller alone: a direct call leaves Token() as it was.
Engine::Task<std::string> GooglePlaySystem::GenerateToken() {
    Engine::TaskCompletionSource<std::string> answered;
    Sdk::StoreGamesPlatform::RequestServerSideAccess(
        false, [answered](std::string code) mutable { answered.TrySetResult(std::move(code)); });
    std::string code = co_await answered.Task();
    if (code.empty()) {
        // An empty code would only be refused by the backend later, further from the cause.
        throw Engine::InvalidOperationException(
            "The store-games service gave no server code: the player is not signed in there.");
    }
    co_return code;
}

}  // namespace QuorVella

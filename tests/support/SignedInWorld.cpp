/*
 * Runs an embedded game server and a device's client systems in one process, joined by an
 * in-process transport. Kit and ledger are installed on the server, while the client, backend
 * system and progressions are rebuilt at each sign-in and dropped at sign-out. Install calls
 * therefore come before sign-in, or a default kit is put in.
 */
#include "tests/support/SignedInWorld.h"

#include "platform/backend/ITransport.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "tests/support/RunToEnd.h"

#include <utility>

namespace TestSupport {

// Members initialise in declaration order, so `serverKey` copies its value before `options` is
// moved into the server.
SignedInWorld::SignedInWorld(Backend::ServerOptions options)
    : serverKey(options.ServerKey), server(std::make_shared<Backend::BackendServer>(std::move(options))),
      transport(std::make_shared<Backend::InProcessTransport>(server)), clientTransport(transport),
      logger(std::make_shared<MetaKit::MemoryLogger>()) {}

SignedInWorld::~SignedInWorld() = default;

void SignedInWorld::InstallKit(Backend::KitSeed seed) {
    InstallKit(std::move(seed), Backend::KitServerOptions{});
}

void SignedInWorld::InstallKit(Backend::KitSeed seed, Backend::KitServerOptions options) {
    // Checked before the move, while the seed is still whole.
    seed.Validate();
    kit = Backend::KitServer::Install(*server, std::move(seed), std::move(options));
}

void SignedInWorld::InstallLedger(Backend::LedgerSeed seed) {
    ledgerServer = Backend::LedgerServer::Install(*server, std::move(seed));
}

void SignedInWorld::BuildClient() {
    // The kit survives SignOut, so a second sign-in keeps the one already installed.
    if (!kit) {
        InstallKit(Backend::KitSeed{});
    }
    client = std::make_shared<MetaKit::BackendClient>(clientTransport, serverKey);
    // Captured by value: changing `device` later takes effect only at the next BuildClient.
    const std::string signInDevice = device;
    auto              authorizer = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
        [signInDevice](std::shared_ptr<MetaKit::BackendClient> backendClient)
            -> Engine::Task<std::shared_ptr<MetaKit::Session>> {
            Engine::Task<std::shared_ptr<MetaKit::Session>> signIn =
                backendClient->AuthenticateDeviceAsync(signInDevice);
            std::shared_ptr<MetaKit::Session> session = co_await signIn;
            co_return session;
        });
    backend = std::make_shared<MetaKit::BackendSystem>(logger, client, authorizer, nullptr);
    progressions = std::make_shared<MetaKit::ProgressionSystem>(logger, backend);
}

void SignedInWorld::SignIn() {
    BuildClient();
    // RunToEnd throws on failure or timeout, so progressions start only after the backend system
    // has initialised.
    RunToEnd(backend->InitializeAsync());
    RunToEnd(progressions->InitializeAsync());
}

void SignedInWorld::SignOut() {
    // Released in the reverse of the order BuildClient makes them.
    progressions.reset();
    backend.reset();
    client.reset();
}

std::string SignedInWorld::UserId() const {
    // Empty before BuildClient and after SignOut.
    return backend ? backend->UserId() : std::string();
}

}  // namespace TestSupport

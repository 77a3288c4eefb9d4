#pragma once

// What the backend benchmarks start from: a signed-in ledger over a fresh embedded backend,
// reached through the in-process transport, as the game has it after start-up.
#include "ledger/core/PavroSystem.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Bench {

// Steps frames until the task completes (at most ten simulated seconds) and rethrows its failure.
template <class T>
void RunToCompletion(Engine::Task<T>&& task) {
    Engine::Task<T> held = std::move(task);
    for (int frame = 0; frame < 600 && !held.IsCompleted(); ++frame) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    if (!held.IsCompleted()) {
        throw std::runtime_error("a benchmark's task did not complete");
    }
    held.Result();
}

struct SignedInLedger {
    // `installLedger` puts the ledger's configuration into the fresh backend.
    explicit SignedInLedger(
        const std::function<std::shared_ptr<Backend::LedgerServer>(Backend::BackendServer&)>& installLedger) {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Runtime::Reset();
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::WallClock::Reset();
        server = std::make_shared<Backend::BackendServer>();
        Backend::KitSeed kit;
        kit.Validate();
        kitServer = Backend::KitServer::Install(*server, std::move(kit));
        ledgerServer = installLedger(*server);
        transport = std::make_shared<Backend::InProcessTransport>(server);
        auto client = std::make_shared<MetaKit::BackendClient>(transport, "defaultkey");
        auto authorizer = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
            [](std::shared_ptr<MetaKit::BackendClient> c) -> Engine::Task<std::shared_ptr<MetaKit::Session>> {
                Engine::Task<std::shared_ptr<MetaKit::Session>> signIn =
                    c->AuthenticateDeviceAsync("bench-device");
                std::shared_ptr<MetaKit::Session> session = co_await signIn;
                co_return session;
            });
        backend = std::make_shared<MetaKit::BackendSystem>(logger, client, authorizer, nullptr);
        RunToCompletion(backend->InitializeAsync());
        progressions = std::make_shared<MetaKit::ProgressionSystem>(logger, backend);
        RunToCompletion(progressions->InitializeAsync());
        ledger = std::make_shared<TembuPavro::Core::PavroSystem>(backend, progressions, nullptr, logger);
        RunToCompletion(ledger->InitializeAsync());
    }

    ~SignedInLedger() {
        ledger.reset();
        Engine::Runtime::Reset();
    }

    SignedInLedger(const SignedInLedger&) = delete;
    SignedInLedger& operator=(const SignedInLedger&) = delete;

    std::shared_ptr<MetaKit::MemoryLogger>         logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<Backend::BackendServer>        server;
    std::shared_ptr<Backend::KitServer>            kitServer;
    std::shared_ptr<Backend::LedgerServer>         ledgerServer;
    std::shared_ptr<Backend::InProcessTransport>   transport;
    std::shared_ptr<MetaKit::BackendSystem>        backend;
    std::shared_ptr<MetaKit::ProgressionSystem>    progressions;
    std::shared_ptr<TembuPavro::Core::PavroSystem> ledger;
};

}  // namespace Bench

#pragma once

// What the backend benchmarks start from: a signed-in ledger over a fresh embedded backend,
// reached through the in-process transport, as the game has it after start-up. It is the tests'
// signed-in world (tests/support), from a reset process.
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
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "tests/support/GlobalState.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/SignedInLedger.h"

#include <functional>
#include <memory>
#include <utility>

namespace Bench {

// Steps frames until the task completes (at most ten simulated seconds) and rethrows its failure.
template <class T>
void RunToCompletion(Engine::Task<T>&& task) {
    TestSupport::RunToEnd(std::move(task));
}

struct SignedInLedger : TestSupport::SignedInLedger {
    // `installLedger` puts the ledger's configuration into the fresh backend.
    explicit SignedInLedger(
        const std::function<std::shared_ptr<Backend::LedgerServer>(Backend::BackendServer&)>& installLedger) {
        TestSupport::ResetGlobals();
        Engine::Debug::SetConsoleEnabled(false);
        InstallKit(Backend::KitSeed{});
        ledgerServer = installLedger(*server);
        SignIn();
    }

    ~SignedInLedger() override {
        ledger.reset();
        TestSupport::RestartProcess();
    }

    std::shared_ptr<Backend::KitServer>& kitServer = kit;
};

}  // namespace Bench

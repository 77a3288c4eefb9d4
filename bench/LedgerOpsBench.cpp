// How a ledger operation and a synchronisation grow with the deltas waiting to be sent, over the
// shipped ledger configuration and an embedded backend reached through the in-process transport.
//
// Baseline (the figures, Release, one quiet machine): every entity operation rewrote every
// pending delta list as JSON, so an operation cost O(pending); a synchronisation of 1,000 deltas
// took 131 ms.
//
// The ledger holds the same 1,001 synced machines in every case, so only the number of pending
// deltas changes between the arguments. Each timed operation is followed by one engine frame,
// whose end writes what the operation changed: the figure is the whole cost of an operation that is
// alone in its frame. The "Alone" figures leave the frame out: several operations of one frame
// share its one write.
#include "bench/SignedInLedger.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/engine/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using Bench::RunToCompletion;
using TembuPavro::Core::EntityCreationData;

constexpr int64_t Machines = 1001;

// A signed-in ledger over the shipped configuration, holding `Machines` synced machines of the
// first map at level 0.
struct PendingDeltasWorld : Bench::SignedInLedger {
    PendingDeltasWorld()
        : Bench::SignedInLedger([](Backend::BackendServer& server) {
              const auto content = std::filesystem::path(__FILE__).parent_path().parent_path() / "content" /
                                   "backend" / "ledger";
              return Backend::LedgerServer::InstallFrom(server, content.string());
          }) {
        std::vector<EntityCreationData> creations;
        for (int64_t i = 0; i < Machines; ++i) {
            EntityCreationData creation;
            creation.EntityId = "pending_bench_" + std::to_string(i);
            creation.EntityType = "map01_arcade_machine";
            ids.push_back(creation.EntityId);
            creations.push_back(std::move(creation));
        }
        RunToCompletion(ledger->CreateEntitiesAsync(std::move(creations)));
        RunToCompletion(ledger->SyncAsync(true, false));
    }

    // `count` level sets waiting to be sent, on the first machines; the last machine never gets one.
    void MakePending(int64_t count, int32_t level) {
        for (int64_t i = 0; i < count; ++i) {
            RunToCompletion(ledger->SetEntityLevelAsync(ids[static_cast<size_t>(i)], level));
        }
        Engine::Runtime::Step(1.0f / 60.0f);
    }

    std::vector<std::string> ids;
};

// A level set of a machine with N other level sets pending, and the frame that writes it.
// Baseline: O(N), every operation rewrote the N pending level sets.
void BM_LedgerLevelSetWithPendingDeltas(benchmark::State& state) {
    PendingDeltasWorld world;
    world.MakePending(state.range(0), 1);
    const std::string& target = world.ids.back();
    int32_t            level = 0;
    for (auto _ : state) {
        level = 1 - level;
        RunToCompletion(world.ledger->SetEntityLevelAsync(target, level));
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LedgerLevelSetWithPendingDeltas)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The level set alone, with N other level sets pending and no frame ending in between.
void BM_LedgerLevelSetAloneWithPendingDeltas(benchmark::State& state) {
    PendingDeltasWorld world;
    world.MakePending(state.range(0), 1);
    const std::string& target = world.ids.back();
    int32_t            level = 0;
    for (auto _ : state) {
        level = 1 - level;
        RunToCompletion(world.ledger->SetEntityLevelAsync(target, level));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LedgerLevelSetAloneWithPendingDeltas)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// A grant with N level sets pending, and the frame that writes it.
// Baseline: a grant wrote only the resource delta, so it was already flat in N.
void BM_LedgerGrantWithPendingDeltas(benchmark::State& state) {
    PendingDeltasWorld world;
    world.MakePending(state.range(0), 1);
    for (auto _ : state) {
        world.ledger->GrantResources({{"gem", 1}});
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LedgerGrantWithPendingDeltas)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One synchronisation of N level sets, answered by the embedded backend with the complete state
// of the 1,001 machines. Baseline: 131 ms for 1,000 deltas.
void BM_LedgerSyncOfPendingDeltas(benchmark::State& state) {
    PendingDeltasWorld world;
    int32_t            level = 1;
    for (auto _ : state) {
        state.PauseTiming();
        level = level == 1 ? 2 : 1;
        world.MakePending(state.range(0), level);
        state.ResumeTiming();
        RunToCompletion(world.ledger->SyncAsync(true, false));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LedgerSyncOfPendingDeltas)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

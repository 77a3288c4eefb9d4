// Cost of the ledger's operations and of its synchronisation, over the shipped ledger
// configuration and an embedded backend reached through the in-process transport.
#include "bench/SignedInLedger.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/ledger/LedgerServer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using TembuPavro::Core::EntityCreationData;
using TembuPavro::Core::PavroSystem;

using Bench::RunToCompletion;

// A signed-in ledger over the shipped ledger configuration.
struct LedgerWorld : Bench::SignedInLedger {
    LedgerWorld()
        : Bench::SignedInLedger([](Backend::BackendServer& server) {
              const auto content = std::filesystem::path(__FILE__).parent_path().parent_path() / "content" /
                                   "backend" / "ledger";
              return Backend::LedgerServer::InstallFrom(server, content.string());
          }) {}

    // `count` arcade machines of the first map under new ids.
    std::vector<std::string> CreateMachines(int64_t count) {
        std::vector<EntityCreationData> creations;
        std::vector<std::string>        ids;
        for (int64_t i = 0; i < count; ++i) {
            EntityCreationData creation;
            creation.EntityId = "bench_" + std::to_string(nextId++);
            creation.EntityType = "map01_arcade_machine";
            ids.push_back(creation.EntityId);
            creations.push_back(std::move(creation));
        }
        RunToCompletion(ledger->CreateEntitiesAsync(std::move(creations)));
        return ids;
    }

    int64_t nextId = 0;
};

// A grant and a spending of the same amount, with N reservations held: each recomputes every net
// balance over the reservations and saves the resource delta.
void BM_LedgerGrantConsume(benchmark::State& state) {
    LedgerWorld world;
    world.ledger->GrantResources({{"gem", 1000}});
    for (int64_t i = 0; i < state.range(0); ++i) {
        world.ledger->PartiallyConsumeResources("reservation." + std::to_string(i), {{"gem", 1}});
    }
    for (auto _ : state) {
        world.ledger->GrantResources({{"gem", 5}});
        world.ledger->ConsumeResources({{"gem", 5}});
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LedgerGrantConsume)->Arg(0)->Arg(16);

// An upgrade (and the level set that takes it back) with N entities in the ledger: every entity
// operation copies and recalculates the whole state.
void BM_LedgerUpgrade(benchmark::State& state) {
    LedgerWorld                    world;
    const std::vector<std::string> ids = world.CreateMachines(state.range(0));
    world.ledger->GrantResources({{"cash_map01", int64_t{1} << 40}});
    for (auto _ : state) {
        RunToCompletion(world.ledger->UpgradeEntityAsync(ids.front()));
        RunToCompletion(world.ledger->SetEntityLevelAsync(ids.front(), 0));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LedgerUpgrade)->Arg(10)->Arg(100)->Arg(500);

// One synchronisation carrying N creations, N level sets and the resource amounts, answered by the
// embedded backend with the complete state.
void BM_LedgerSyncManyDeltas(benchmark::State& state) {
    LedgerWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> ids = world.CreateMachines(state.range(0));
        for (const std::string& id : ids) {
            RunToCompletion(world.ledger->SetEntityLevelAsync(id, 2));
        }
        world.ledger->GrantResources({{"gem", 3}, {"cash_map01", 100}});
        state.ResumeTiming();

        RunToCompletion(world.ledger->SyncAsync(true, false));

        state.PauseTiming();
        RunToCompletion(world.ledger->ConsumeEntitiesAsync(ids));
        RunToCompletion(world.ledger->SyncAsync(true, false));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LedgerSyncManyDeltas)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

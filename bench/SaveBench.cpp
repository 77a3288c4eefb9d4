// Cost of the saved-data documents: one change with its stamp and device-preference mirror, and a
// whole save and load against an embedded backend reached through the in-process transport.
#include "bench/SignedInLedger.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Cancellation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using Bench::RunToCompletion;

// An initialised save system of a signed-in player, its documents filled as a game in progress
// fills them (some thirty keys in all), over in-memory preferences and an in-memory backend.
struct SaveBenchWorld {
    SaveBenchWorld() {
        save = std::make_shared<QuorVella::SaveSystem>(signedIn.backend,
                                                       std::make_shared<QuorVella::SceneSystem>(),
                                                       signedIn.ledger, 60000, cancel.Token());
        RunToCompletion(save->InitializeAsync());

        QuorVella::SavedData& player = *save->PlayerData();
        QuorVella::SavedData& map = *save->MapSavedData();
        for (int i = 0; i < 20; ++i) {
            player.SetData(fmt::format("PlayerKey{}", i), i * 7);
        }
        player.SetData("SelectedSkin", std::string("default_character"));
        player.SetData("CompletedTutorials", std::string(R"(["intro","first_machine","first_upgrade"])"));
        for (int i = 0; i < 8; ++i) {
            map.SetData(fmt::format("DeviceMaxLevel{}", i), i);
        }
    }

    ~SaveBenchWorld() {
        cancel.Cancel();
        save.reset();
    }

    Bench::SignedInLedger                  signedIn{[](Backend::BackendServer& server) {
        return Backend::LedgerServer::Install(server, Backend::LedgerSeed::Parse(R"({
            "resources": {"cash_map01": {"resource_type": "cash"}}, "definitions": {}, "instances": {}})"));
    }};
    Engine::CancellationTokenSource        cancel;
    std::shared_ptr<QuorVella::SaveSystem> save;
};

// One gameplay write: the value, the stamp and the whole document's JSON into the preferences.
void BM_SaveDocumentChangeAndMirror(benchmark::State& state) {
    SaveBenchWorld        world;
    QuorVella::SavedData& map = *world.save->MapSavedData();
    int32_t               day = 0;
    for (auto _ : state) {
        map.SetData("DayCount", ++day);
    }
}
BENCHMARK(BM_SaveDocumentChangeAndMirror);

// A change, a save of both documents (with the ledger's synchronisation) and a load of both.
void BM_SaveAndLoadRoundTrip(benchmark::State& state) {
    SaveBenchWorld        world;
    QuorVella::SavedData& player = *world.save->PlayerData();
    int32_t               coins = 0;
    for (auto _ : state) {
        Engine::WallClock::AdvanceMs(1000);
        player.SetData("GamerRoadCoinCount", ++coins);
        RunToCompletion(world.save->Save(std::nullopt));
        RunToCompletion(world.save->Load(std::nullopt));
    }
}
BENCHMARK(BM_SaveAndLoadRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of the saved-data documents: one change with its stamp and device-preference mirror, and a
// whole save and load against an embedded backend reached through the in-process transport.
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

template <class T>
void RunSaveTask(Engine::Task<T>&& task) {
    Engine::Task<T> held = std::move(task);
    for (int frame = 0; frame < 600 && !held.IsCompleted(); ++frame) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    if (!held.IsCompleted()) {
        throw std::runtime_error("a save task did not complete");
    }
    held.Result();
}

// An initialised save system of a signed-in player, its documents filled as a game in progress
// fills them (some thirty keys in all), over in-memory preferences and an in-memory backend.
struct SaveBenchWorld {
    SaveBenchWorld() {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Runtime::Reset();
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::WallClock::Reset();
        server = std::make_shared<Backend::BackendServer>();
        Backend::KitSeed kit;
        kit.Validate();
        Backend::KitServer::Install(*server, std::move(kit));
        Backend::LedgerServer::Install(*server, Backend::LedgerSeed::Parse(R"({
            "resources": {"cash_map01": {"resource_type": "cash"}}, "definitions": {}, "instances": {}})"));
        auto transport = std::make_shared<Backend::InProcessTransport>(server);
        auto client = std::make_shared<MetaKit::BackendClient>(transport, "defaultkey");
        auto authorizer = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
            [](std::shared_ptr<MetaKit::BackendClient> c) -> Engine::Task<std::shared_ptr<MetaKit::Session>> {
                Engine::Task<std::shared_ptr<MetaKit::Session>> signIn =
                    c->AuthenticateDeviceAsync("bench-device");
                std::shared_ptr<MetaKit::Session> session = co_await signIn;
                co_return session;
            });
        backend = std::make_shared<MetaKit::BackendSystem>(logger, client, authorizer, nullptr);
        RunSaveTask(backend->InitializeAsync());
        progressions = std::make_shared<MetaKit::ProgressionSystem>(logger, backend);
        RunSaveTask(progressions->InitializeAsync());
        ledger = std::make_shared<TembuPavro::Core::PavroSystem>(backend, progressions, nullptr, logger);
        RunSaveTask(ledger->InitializeAsync());
        save = std::make_shared<QuorVella::SaveSystem>(backend, std::make_shared<QuorVella::SceneSystem>(),
                                                       ledger, 60000, cancel.Token());
        RunSaveTask(save->InitializeAsync());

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
        ledger.reset();
        Engine::Runtime::Reset();
    }

    std::shared_ptr<MetaKit::MemoryLogger>         logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<Backend::BackendServer>        server;
    std::shared_ptr<MetaKit::BackendSystem>        backend;
    std::shared_ptr<MetaKit::ProgressionSystem>    progressions;
    std::shared_ptr<TembuPavro::Core::PavroSystem> ledger;
    Engine::CancellationTokenSource                cancel;
    std::shared_ptr<QuorVella::SaveSystem>         save;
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
        RunSaveTask(world.save->Save(std::nullopt));
        RunSaveTask(world.save->Load(std::nullopt));
    }
}
BENCHMARK(BM_SaveAndLoadRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

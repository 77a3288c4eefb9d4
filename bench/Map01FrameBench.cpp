// A steady frame of the real first map: the boot scene boots as on a device (embedded services,
// sign-in, global systems, loading screen), the saved map loads and binds its entities to the
// ledger, and once the backend has answered everything the frames that follow are measured. The
// map holds no gameplay yet, so this is the engine's and the systems' own cost per frame.
//
// Baseline before the frame work (Release, one quiet machine): about 149,000 instructions and
// 19 us per frame, 37 heap allocations and 110 dynamic casts per frame, of which the runner's
// boot-screen reporter (not part of this measurement) took 54 %; without it, about 68,000
// instructions and 7 allocations per frame. Target: under 20,000 instructions and no allocation.
#include "bench/AllocationCounter.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesDataAsset.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/entities/PavroManager.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The game booted on a fresh device into map01, as the headless runner boots it, with the
// preferences in memory and the servers' databases in memory.
class BootedMap01 {
public:
    BootedMap01() {
        namespace fs = std::filesystem;
        const fs::path content(ARCADE_CONTENT_DIR);
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::SetLevel(Engine::LogLevel::Warning);
        MetaKit::MetaKitCoordinator::ResetInstanceForTests();
        Engine::Application::SetContentPath(content.string());
        Engine::PlayerPrefs::UseStore(std::make_shared<Engine::MemoryPreferencesStore>());
        Engine::Random::InitState(1);
        Engine::WallClock::SetUtcNowMs(1767225600000);
        Engine::Runtime::Reset();

        const auto asset = Engine::Resources::Load<QuorVella::ResourcesDataAsset>(
            QuorVella::ResourcesDataAsset::ResourceName);
        if (!asset) {
            throw std::runtime_error("the content has no configuration asset");
        }
        const QuorVella::Environment environment =
            QuorVella::ConfigurationData::Parse(asset->ConfigrationsData).GetActiveEnvironment();
        MetaKit::EmbeddedServicesOptions embedded;
        embedded.ContentDirectory = content.string();
        embedded.ServerKey = environment.Key;
        embedded.BackendAddress =
            Backend::Endpoints::Address(environment.Scheme, environment.Host, environment.Port);
        embedded.LiveOpsAddress =
            Backend::Endpoints::Address("https", environment.LiveOpsHost, environment.LiveOpsPort);
        embedded.LiveOpsApiKey = environment.LiveOpsApiKey;
        _services = std::make_unique<MetaKit::EmbeddedServices>(std::move(embedded));
        _services->Server()->SetStoreGamesCodeResolver(&Sdk::StoreGamesPlatform::RedeemServerCode);
        if (const auto probe = Engine::WebAddress::Parse(QuorVella::CheckNetworkSystem::ProbeUrl)) {
            Engine::SimulatedNetwork::Route(probe->host, probe->path, [](const Engine::WebRequestMessage&) {
                return Engine::SimulatedResponse{};
            });
        }

        bool                                 ready = false;
        const Engine::ScopedSignalConnection readiness =
            TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.SubscribeScoped(
                [&ready](TembuPavro::Core::PavroManager&) { ready = true; });
        Engine::SceneManager::LoadScene("boot");
        for (int frame = 0; frame < 60 * 60 && !ready; ++frame) {
            Engine::Runtime::Step(kFrameSeconds);
        }
        if (!ready || Engine::SceneManager::GetActiveScene().name() != "map01") {
            throw std::runtime_error("the game did not boot into a ready map01");
        }
        // Let the backend answer what the map's start sent, and the start-up tweens and timers end.
        for (int frame = 0; frame < 10 * 60 || InFlight() > 0; ++frame) {
            Engine::Runtime::Step(kFrameSeconds);
        }
    }

    ~BootedMap01() {
        Engine::Runtime::Reset();
        MetaKit::MetaKitCoordinator::ResetInstanceForTests();
        _services.reset();
        Engine::SimulatedNetwork::Reset();
        Backend::Endpoints::Clear();
        Sdk::StoreGamesPlatform::Reset();
        Engine::PlayerPrefs::UseStore(nullptr);
    }

    BootedMap01(const BootedMap01&) = delete;
    BootedMap01& operator=(const BootedMap01&) = delete;

private:
    size_t InFlight() const {
        return (_services->Transport() ? _services->Transport()->InFlightCount() : 0) +
               (_services->LiveOpsTransport() ? _services->LiveOpsTransport()->InFlightCount() : 0);
    }

    std::unique_ptr<MetaKit::EmbeddedServices> _services;
};

// One measured frame, kept out of line so a profiler can count exactly these calls
// (valgrind --tool=callgrind --toggle-collect='*SteadyMap01Frame*').
[[gnu::noinline]] void SteadyMap01Frame() {
    Engine::Runtime::Step(kFrameSeconds);
}

// Besides the time, reports the heap allocations per frame and the share of frames that made any.
// The engine's own work allocates nothing; what still allocates is the game's periodic work about
// once a simulated second (the map manager's refresh, the backend health probe, the ledger's
// synchronisation with its state log), in the frames it runs in.
void BM_Map01SteadyFrame(benchmark::State& state) {
    BootedMap01    world;
    const uint64_t allocationsBefore = Bench::AllocationCount();
    uint64_t       allocatingFrames = 0;
    uint64_t       last = allocationsBefore;
    for (auto _ : state) {
        SteadyMap01Frame();
        const uint64_t now = Bench::AllocationCount();
        allocatingFrames += now != last ? 1 : 0;
        last = now;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(last - allocationsBefore) / frames);
    state.counters["allocating_frames_pct"] =
        benchmark::Counter(100.0 * static_cast<double>(allocatingFrames) / frames);
}
BENCHMARK(BM_Map01SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

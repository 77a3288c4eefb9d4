// A steady frame of the real first map: the boot scene boots as on a device (embedded services,
// sign-in, global systems, loading screen), the saved map loads and binds its entities to the
// ledger, and once the backend has answered everything the frames that follow are measured: the
// steady frame of a new game (one idle machine, the starter tokens, no customer), and the frame of
// the centre at its fullest by day.
//
// Baseline before the frame work (Release, one quiet machine): about 149,000 instructions and
// 19 us per frame, 37 heap allocations and 110 dynamic casts per frame, of which the runner's
// boot-screen reporter (not part of this measurement) took 54 %; without it, about 68,000
// instructions and 7 allocations per frame. Target: under 20,000 instructions and no allocation.
#include "bench/AllocationCounter.h"
#include "centre/customers/BaseCustomerAI.h"
#include "centre/customers/CustomerSpawn.h"
#include "centre/devices/Machines.h"
#include "centre/devices/ZoneOpener.h"
#include "centre/interfaces/IUpgradeable.h"
#include "centre/queue/DeviceQueue.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/DayNightCycle.h"
#include "tests/support/BootedMap01.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrameSeconds = TestSupport::BootedMap01::FrameSeconds;

// Only warnings and errors of the game's log, and none on the console: the benchmark's table
// stays readable. A base of the booted map, so that it holds from the boot's first frame.
struct QuietLog {
    QuietLog() {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    }
};

// The game booted on a fresh device into map01, as the headless runner boots it.
class BootedMap01 : private QuietLog, public TestSupport::BootedMap01 {};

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

namespace {

using Quorvella::Interfaces::IUpgradeable;

// Buys what is still at level 0 among the map's devices and zones (a zone's devices come after
// it), with cash and centre level enough for all of it, and closes the popups the purchases bring.
int BuyEveryDevice() {
    const auto ledger = MetaKit::MetaKitCoordinator::Instance()->GetSystem<TembuPavro::Core::PavroSystem>();
    ledger->GrantResources({{"cash_map01", 100000000}});
    // The last zone asks for centre level 6; the level comes straight from the ledger here.
    ledger->SetEntityLevelAsync("center_level_map01", 6).Forget();
    TestSupport::BootedMap01::Step(30);
    for (int pass = 0; pass < 8; ++pass) {
        int bought = 0;
        for (IUpgradeable* const each : Engine::FindObjectsOfType<IUpgradeable>(true)) {
            const bool device = dynamic_cast<QuorVella::Machines*>(each) != nullptr ||
                                dynamic_cast<QuorVella::ZoneOpener*>(each) != nullptr;
            if (device && each->CurrentLevel() == 0 && each->MaxLevel() > 0) {
                each->Upgrade();
                ++bought;
            }
        }
        TestSupport::BootedMap01::Step(60);
        if (bought == 0) {
            break;
        }
    }
    General::GameManager::Instance()->GetSystem<QuorVella::UIManager>()->ClearAllPopUps();
    int devices = 0;
    for (const QuorVella::Machines* const machine : Engine::FindObjectsOfType<QuorVella::Machines>(true)) {
        devices += machine->CurrentLevel() > 0 ? 1 : 0;
    }
    return devices;
}

// Tokens of the red pool dropped on a grid of the floor's free side, left to land and register.
void DropFloorTokens(int count) {
    auto* const pool =
        General::GameManager::Instance()
            ->GetSystem<Quorvella::Systems::Pool::PoolManager>()
            ->AccessPoolWithType<Collectables::Token>(Quorvella::Systems::Pool::PoolType::RedJeton);
    for (int i = 0; i < count; ++i) {
        Collectables::Token* const token = pool->Pool->Get();
        token->transform()->SetParent(nullptr, true);
        token->transform()->set_position(glm::vec3(12.0f + 0.5f * static_cast<float>(i % 15), 0.2f,
                                                   -8.0f + 0.5f * static_cast<float>(i / 15)));
    }
    TestSupport::BootedMap01::Step(90);
}

int ActiveCustomers() {
    int customers = 0;
    for (const Customers::BaseCustomerAI* const customer :
         Engine::FindObjectsOfType<Customers::BaseCustomerAI>(false)) {
        customers += customer != nullptr ? 1 : 0;
    }
    return customers;
}

// A frame of map01 at its fullest by day: every device and zone bought, customers let in from the
// spawner until 40 are in the centre (the machines playing, the device queue full and the rest
// lined up behind it), 300 tokens lying on the floor.
// The measured frames (10 simulated seconds) run well inside the day; the counters say what the
// centre held at the start and at the end of them, and the heap allocations per frame.
void BM_Map01FullestFrame(benchmark::State& state) {
    BootedMap01 world;
    const int   devices = BuyEveryDevice();
    auto* const spawn = Engine::FindObjectOfType<Customers::CustomerSpawn>(false);
    auto* const queue = Engine::FindObjectOfType<Queue::DeviceQueue>(false);
    if (spawn == nullptr || queue == nullptr) {
        state.SkipWithError("map01 has no customer spawner or device queue");
        return;
    }
    for (int tries = 0; tries < 400 && ActiveCustomers() < 40; ++tries) {
        spawn->SpawnCenterCustomer();
        TestSupport::BootedMap01::Step(3);
    }
    DropFloorTokens(300);
    auto* const tokens = General::GameManager::Instance()->GetSystem<QuorVella::TokenManager>();
    state.counters["devices_bought"] = devices;
    state.counters["customers_start"] = ActiveCustomers();
    state.counters["queue_start"] = static_cast<double>(queue->WaitingCustomers());
    state.counters["floor_tokens_start"] = tokens->GetTokensCount();
    if (!QuorVella::DayNightCycle::IsOnDay()) {
        state.SkipWithError("the day is over before the measured frames");
        return;
    }

    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        SteadyMap01Frame();
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", before);
    state.counters["customers_end"] = ActiveCustomers();
    state.counters["queue_end"] = static_cast<double>(queue->WaitingCustomers());
    state.counters["floor_tokens_end"] = tokens->GetTokensCount();
}
BENCHMARK(BM_Map01FullestFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

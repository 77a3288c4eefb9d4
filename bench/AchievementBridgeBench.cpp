// The achievement bridge's two per-event costs: handing one progress report to its handlers, and
// scanning the kit's catalogue on a ledger entity change (every upgrade) when nothing matches,
// which is the common case. Neither path should allocate.
#include "bench/AllocationCounter.h"
#include "ledger/core/PavroEntityData.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/achievements/IAchievementProgressionHandler.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/GlobalState.h"
#include "tests/support/SignedInWorld.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

// The running total gives the fan-out a visible result: the benchmark reads it after its loop, so
// the calls cannot be optimised away.
class CountingHandler final : public Interfaces::IAchievementProgressionHandler {
public:
    void UpdateProgression(AchievementProgressionType /*type*/, int64_t amount) override { total += amount; }
    int64_t total = 0;
};

// A kit catalogue of `count` achievements, each with two sub-achievements, all watching entity
// levels of a map no change in the benchmark touches.
std::string Catalogue(int64_t count) {
    // The text grows one entry at a time inside an object that stays open until the return adds
    // its closing brace and an empty repeat list.
    std::string text = R"({"achievements": {)";
    for (int64_t i = 0; i < count; ++i) {
        // Doubled braces are fmt's escape for one literal brace. The separator is empty for the
        // first entry, and the six indices fill the achievement's key and entity, then the same
        // pair for sub-achievements a and b. Index 2 yields bench_2, bench_2_a and bench_2_b,
        // asking for levels 3, 4 and 5 of pc_map07_2.
        text += fmt::format(
            R"({}"bench_{}": {{"additional_properties": {{"progressCompleteEntity": "pc_map07_{}", )"
            R"("progressCompleteEntityLevel": "3"}}, "sub_achievements": {{)"
            R"("bench_{}_a": {{"additional_properties": {{"progressCompleteEntity": "pc_map07_{}", "progressCompleteEntityLevel": "4"}}}}, )"
            R"("bench_{}_b": {{"additional_properties": {{"progressCompleteEntity": "pc_map07_{}", "progressCompleteEntityLevel": "5"}}}}}}}})",
            i == 0 ? "" : ", ", i, i, i, i, i, i);
    }
    return text + R"(}, "repeat_achievements": {}})";
}

// A bridge in an empty scene, with the kit's achievements of `catalogue` behind it when given.
struct BridgeWorld {
    explicit BridgeWorld(int64_t catalogue) {
        TestSupport::ResetGlobals();
        Engine::Debug::SetConsoleEnabled(false);
        // With a catalogue of 0 no kit is installed and `achievements` stays null, which is all
        // the fan-out benchmark needs.
        if (catalogue > 0) {
            Backend::KitSeed seed;
            seed.LoadAchievements(Catalogue(catalogue), "bench");
            world.InstallKit(std::move(seed));
            world.BuildClient();
            achievements = std::make_shared<MetaKit::AchievementsSystem>(world.logger, world.backend);
            // The container reaches the coordinator through a static slot, so the slot is filled
            // before the component is created.
            auto container = std::make_shared<MetaKit::SystemsContainer>("bench", nullptr, world.logger);
            container->Add(world.backend);
            container->Add(world.progressions);
            container->Add(achievements);
            TestSupport::ContainerCoordinator::NextContainer = container;
            Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
            // Start-up runs over frames, so the scene is stepped until the container is ready. The
            // bound of 6000 frames, 100 seconds of scene time, keeps a start-up that never
            // finishes from hanging the program.
            for (int frame = 0; frame < 6000 && !container->IsInitialized(); ++frame) {
                Engine::Runtime::Step(1.0f / 60.0f);
            }
            // Emptying the slot drops its share of the container, so the next world does not find
            // this one's.
            TestSupport::ContainerCoordinator::NextContainer.reset();
        }
        // The bridge comes after the kit's start-up, so the frames above run without it.
        bridge =
            Engine::GameObject::Create("AchievementManager")->AddComponent<Managers::AchievementManager>();
    }
    // The system is released before the process state is restarted; `world` goes last, after this
    // body, being the first member declared.
    ~BridgeWorld() {
        achievements.reset();
        TestSupport::RestartProcess();
    }

    TestSupport::SignedInWorld                   world;
    std::shared_ptr<MetaKit::AchievementsSystem> achievements;
    // Owned by its game object, not by this struct.
    Managers::AchievementManager*                bridge = nullptr;
};

void BM_AchievementReportFanOut(benchmark::State& state) {
    BridgeWorld                  world(0);
    // Sized once and never grown, because the handlers are registered by reference.
    std::vector<CountingHandler> handlers(static_cast<size_t>(state.range(0)));
    for (CountingHandler& handler : handlers) {
        world.bridge->AddHandler(handler);
    }
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        world.bridge->NotifyAchievementProgression(AchievementProgressionType::CashOutRedToken, 1);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_report", before);
    // front() needs at least one handler, which the smallest argument, 1, provides.
    benchmark::DoNotOptimize(handlers.front().total);
}
BENCHMARK(BM_AchievementReportFanOut)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kNanosecond);

void BM_AchievementUpgradeScan(benchmark::State& state) {
    BridgeWorld                       world(state.range(0));
    TembuPavro::Core::PavroEntityData change;
    // The catalogue names pc_map07 entities only, so the id rules out every definition, although
    // level 3 is one the catalogue asks for.
    change.EntityId = "pc_map01_02";
    change.Level = 3;
    // Read after the world is built, so the catalogue's own allocations stay out of the figure.
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        world.bridge->OnPavroSystemUpdated(change);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_scan", before);
    // Each achievement counts with its two sub-achievements: an argument of 1000 means 3000
    // definitions.
    state.counters["definitions"] = static_cast<double>(state.range(0) * 3);
}
BENCHMARK(BM_AchievementUpgradeScan)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

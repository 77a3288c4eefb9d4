// Idle frames, where nothing the player does asks for work: a new game of map01 left alone (one
// idle machine, the starter tokens lying on the floor, no customer) for ten simulated minutes, and
// the UI template's sample showing its first screen. Both should cost next to nothing and
// allocate nothing. Instruction counts come from callgrind over the measured calls alone:
//   valgrind --tool=callgrind --toggle-collect='*IdleMap01Frame*' build/rel/bench/arcade_bench
//       --benchmark_filter=BM_Map01IdleFrame
// (and '*IdleTemplateFrame*' with BM_UITemplateSampleIdleFrame), divided by the iterations.
//
// Release, callgrind: map01 idle went from 134,578 to 18,971 instructions a frame once resting
// bodies sleep (the starter tokens and the player lie still) and the canvases and layouts are
// refreshed only when something changed; the template sample from 1,085,487 to 3,425 (its scroll
// views and layouts stopped recomputing themselves every frame) and from 80 allocations a frame
// to none. Then to 17,047 (component lookups answered from a table, handle checks inline, the
// transform's matrix built directly). Of map01's 36,000 frames 32 allocate (0.73 a frame on
// average), each one that sends a request to the embedded backend or reads its answer: the
// energy refill's refresh and the network probe once a minute, the ledger's first sync of the new
// game's machines; the frames that talk to no server (99.9 %) allocate nothing.
#include "bench/AllocationCounter.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/GlobalState.h"
#include "ui_template/sample/UITemplateSample.h"

#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

void QuietLog() {
    Engine::Debug::SetConsoleEnabled(false);
    Engine::Debug::SetLevel(Engine::LogLevel::Warning);
}

// Runs the loop's frames through `frame`, and reports the heap allocations per frame and the share
// of frames that made any.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
    const uint64_t before = Bench::AllocationCount();
    uint64_t       last = before;
    uint64_t       allocatingFrames = 0;
    for (auto _ : state) {
        frame();
        const uint64_t now = Bench::AllocationCount();
        allocatingFrames += now != last ? 1 : 0;
        last = now;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(last - before) / frames);
    state.counters["allocating_frames_pct"] =
        benchmark::Counter(100.0 * static_cast<double>(allocatingFrames) / frames);
}

[[gnu::noinline]] void IdleMap01Frame() {
    Engine::Runtime::Step(kFrameSeconds);
}

// Ten simulated minutes of a new game of map01 that nobody plays, from the boot on. Beside the
// allocations of all frames, `quiet_allocs_per_frame` counts those of the frames that exchange
// nothing with the embedded backend or live-ops (no request sent, travelling, delivered or
// answered): the game's own idle work. The others carry its calls to the backend as its rules
// time them (the energy refill's refresh, the network probe, the ledger's first sync), each a
// request and an answer through the services' JSON.
void BM_Map01IdleFrame(benchmark::State& state) {
    QuietLog();
    TestSupport::BootedMap01 world;
    QuietLog();
    uint64_t quietAllocations = 0;
    uint64_t quietFrames = 0;
    MeasureFrames(state, [&] {
        const size_t   inFlight = world.InFlight();
        const size_t   delivered = world.Delivered();
        const uint64_t before = Bench::AllocationCount();
        IdleMap01Frame();
        const uint64_t made = Bench::AllocationCount() - before;
        if (inFlight == 0 && world.InFlight() == 0 && world.Delivered() == delivered) {
            quietAllocations += made;
            ++quietFrames;
        }
    });
    state.counters["quiet_frames_pct"] = benchmark::Counter(100.0 * static_cast<double>(quietFrames) /
                                                            static_cast<double>(state.iterations()));
    state.counters["quiet_allocs_per_frame"] = benchmark::Counter(
        quietFrames > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0);
}
BENCHMARK(BM_Map01IdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(36000);

std::shared_ptr<MetaKit::SystemsContainer>& KitContainer() {
    static std::shared_ptr<MetaKit::SystemsContainer> container;
    return container;
}

// A coordinator whose container holds nothing of its own, as the sample scene finds the kit.
class SampleCoordinator final : public MetaKit::MetaKitCoordinator {
protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        co_return KitContainer();
    }
};

[[gnu::noinline]] void IdleTemplateFrame() {
    Engine::Runtime::Step(kFrameSeconds);
}

// The UI template's sample scene beside a coordinator with an empty container, its first screen
// shown and its opening animation over, left alone.
void BM_UITemplateSampleIdleFrame(benchmark::State& state) {
    TestSupport::ResetGlobals();
    QuietLog();
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
    Engine::WallClock::SetUtcNowMs(1767225600000);  // 2026-01-01T00:00:00Z
    KitContainer() = std::make_shared<MetaKit::SystemsContainer>("ui-template-bench", nullptr,
                                                                 std::make_shared<MetaKit::MemoryLogger>());
    Engine::GameObject::Create("Coordinator")->AddComponent<SampleCoordinator>();
    Engine::SceneManager::LoadScene("ui_template_sample");
    const auto started = [] {
        const Lirra::UI::Sample::UITemplateSample* const sample =
            Lirra::UI::Sample::UITemplateSample::Instance();
        return sample != nullptr && sample->IsStarted();
    };
    for (int frame = 0; frame < 60 && !started(); ++frame) {
        Engine::Runtime::Step(kFrameSeconds);
    }
    if (!started()) {
        state.SkipWithError("the UI template sample did not start");
    } else {
        for (int frame = 0; frame < 120; ++frame) {
            Engine::Runtime::Step(kFrameSeconds);  // past the first tab's animation
        }
        MeasureFrames(state, IdleTemplateFrame);
    }
    TestSupport::ResetGlobals();
    KitContainer().reset();
}
BENCHMARK(BM_UITemplateSampleIdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace

// The scripted first day from boot to its end: the headless runner boots a new game on a fresh
// data folder (files on disk, as a device keeps them), plays content/play/first_day.json (the
// starter tokens, the first machine, the 90-second day with its customers, the day's results)
// and ends with the script, report written. One iteration is one whole run; the simulated time
// (about 107 s, 6,400 frames) is a counter, so the cost per simulated second reads off the time.
// The run splits where the saved map announces itself ready: `boot_ms` is the main thread's CPU
// time up to there (`boot_first_ms` that of the process's first run, before anything was cached),
// `day_ms` from there to the end of the run (the report and the shut-down included), with the
// allocations a frame of that second part; the `_wall_ms` figures are the same parts' wall time,
// waits for the disk included.
#include "app/HeadlessRunner.h"
#include "bench/AllocationCounter.h"
#include "ledger/core/PavroEvents.h"
#include "platform/engine/Application.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// The run prints every step and popup; the benchmark's own table stays readable without them.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        _saved = ::dup(STDOUT_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        ::dup2(sink, STDOUT_FILENO);
        ::close(sink);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        ::dup2(_saved, STDOUT_FILENO);
        ::close(_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved = -1;
};

// The calling thread's CPU time in milliseconds: the embedded services' helper threads and the
// machine's other work stay out of it.
double ThreadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Where the parts of a run meet, for counting each part's instructions apart:
//   valgrind --tool=callgrind --dump-before='*MarkMapReady*' --dump-before='*MarkRunEnd*'
//       build/rel/bench/arcade_bench --benchmark_filter=BM_ScriptedFirstDay
[[gnu::noinline]] void MarkMapReady() {
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void MarkRunEnd() {
    benchmark::ClobberMemory();
}

void BM_ScriptedFirstDay(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("arcade-bench-first-day-" + std::to_string(::getpid()));
    double simulated = 0;
    double bootFirstMs = 0;
    double bootMs = 0;
    double dayMs = 0;
    double bootWallMs = 0;
    double dayWallMs = 0;
    double dayFrames = 0;
    double dayAllocations = 0;
    int    runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        ArcadeCentre::PlayOptions options;
        options.dataDir = (folder / "data").string();
        options.contentDir = ARCADE_CONTENT_DIR;
        options.reportPath = (folder / "report.json").string();
        options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/first_day.json";
        options.seconds = 600;
        options.seed = 7;
        Engine::Application::ResetForTests();  // each run starts as a process would
        double                               readyMs = -1;
        double                               readyWallMs = 0;
        double                               readySimulated = 0;
        uint64_t                             readyAllocations = 0;
        const Engine::ScopedSignalConnection readiness =
            TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.SubscribeScoped(
                [&](TembuPavro::Core::PavroManager&) {
                    if (readyMs < 0) {
                        MarkMapReady();
                        readyMs = ThreadCpuMs();
                        readyWallMs = WallMs();
                        readySimulated = Engine::Time::unscaledTimeAsDouble();
                        readyAllocations = Bench::AllocationCount();
                    }
                });
        state.ResumeTiming();
        const double startMs = ThreadCpuMs();
        const double startWallMs = WallMs();
        int          code = 0;
        {
            const QuietStdout quiet;
            code = ArcadeCentre::HeadlessRunner(options).Play();
        }
        MarkRunEnd();
        const double   endMs = ThreadCpuMs();
        const double   endWallMs = WallMs();
        const uint64_t endAllocations = Bench::AllocationCount();
        state.PauseTiming();
        if (code != 0 || readyMs < 0) {
            state.SkipWithError("the first-day script failed");
            break;
        }
        simulated =
            nlohmann::json::parse(std::ifstream(options.reportPath))["simulated_seconds"].get<double>();
        (runs == 0 ? bootFirstMs : bootMs) += readyMs - startMs;
        dayMs += endMs - readyMs;
        bootWallMs += readyWallMs - startWallMs;
        dayWallMs += endWallMs - readyWallMs;
        dayFrames += (simulated - readySimulated) * 60.0;
        dayAllocations += static_cast<double>(endAllocations - readyAllocations);
        ++runs;
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.counters["simulated_s"] = simulated;
    if (runs > 0) {
        state.counters["boot_first_ms"] = bootFirstMs;
        state.counters["boot_ms"] = runs > 1 ? bootMs / (runs - 1) : bootFirstMs;
        state.counters["day_ms"] = dayMs / runs;
        state.counters["boot_wall_ms"] = bootWallMs / runs;
        state.counters["day_wall_ms"] = dayWallMs / runs;
        state.counters["day_allocs_per_frame"] = dayAllocations / dayFrames;
    }
}
BENCHMARK(BM_ScriptedFirstDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

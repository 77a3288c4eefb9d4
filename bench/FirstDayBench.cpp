// The scripted first day from boot to its end: the headless runner boots a new game on a fresh
// data folder (files on disk, as a device keeps them), plays content/play/first_day.json (the
// starter tokens, the first machine, the 90-second day with its customers, the day's results)
// and ends with the script, report written. One iteration is one whole run; the simulated time
// (about 107 s, 6,400 frames) is a counter, so the cost per simulated second reads off the time.
#include "app/HeadlessRunner.h"
#include "platform/engine/Application.h"

#include <cstdio>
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

void BM_ScriptedFirstDay(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("arcade-bench-first-day-" + std::to_string(::getpid()));
    double simulated = 0;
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
        state.ResumeTiming();
        int code = 0;
        {
            const QuietStdout quiet;
            code = ArcadeCentre::HeadlessRunner(options).Play();
        }
        state.PauseTiming();
        if (code != 0) {
            state.SkipWithError("the first-day script failed");
            break;
        }
        simulated =
            nlohmann::json::parse(std::ifstream(options.reportPath))["simulated_seconds"].get<double>();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.counters["simulated_s"] = simulated;
}
BENCHMARK(BM_ScriptedFirstDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#include "app/HeadlessRunner.h"

#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/InputScriptPlayer.h"
#include "platform/engine/web/Connectivity.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ArcadeCentre {
namespace {

// A new data folder starts its calendar here; later runs continue from where the last one ended,
// so two runs with the same seed and data produce the same results.
constexpr int64_t kFirstStartUtcMs = 1767225600000;  // 2026-01-01T00:00:00Z

std::filesystem::path ClockFile(const std::string& dataDir) { return std::filesystem::path(dataDir) / "clock.json"; }

int64_t ReadClock(const std::string& dataDir) {
    std::ifstream in(ClockFile(dataDir));
    if (!in) {
        return kFirstStartUtcMs;
    }
    try {
        return nlohmann::json::parse(in).at("utc_ms").get<int64_t>();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(fmt::format("clock.json is unreadable ({}); starting the calendar afresh", error.what()));
        return kFirstStartUtcMs;
    }
}

void WriteClock(const std::string& dataDir) {
    std::ofstream out(ClockFile(dataDir));
    out << nlohmann::json{{"utc_ms", Engine::WallClock::UtcNowMs()}}.dump() << "\n";
}

} // namespace

HeadlessRunner::HeadlessRunner(PlayOptions options) : _options(std::move(options)) {}

int HeadlessRunner::Play() {
    namespace fs = std::filesystem;
    Engine::Debug::SetLevel(_options.verbose ? Engine::LogLevel::Debug : Engine::LogLevel::Warning);
    fs::create_directories(_options.dataDir);

    Engine::Application::SetPersistentDataPath(_options.dataDir);
    Engine::Application::SetContentPath(_options.contentDir);
    Engine::PlayerPrefs::UseStore(
        std::make_shared<Engine::SqlitePreferencesStore>((fs::path(_options.dataDir) / "preferences.db").string()));
    Engine::Random::InitState(_options.seed);
    Engine::WallClock::SetUtcNowMs(ReadClock(_options.dataDir));
    Engine::Runtime::Reset();

    // The script is read before anything runs, so a bad one stops the run with its error.
    std::unique_ptr<Engine::InputScriptPlayer> input;
    if (!_options.inputPath.empty()) {
        input = std::make_unique<Engine::InputScriptPlayer>(Engine::InputScript::Load(_options.inputPath));
    }

    Engine::SceneManager::LoadScene(_options.scene);
    if (input) {
        input->Start();
    }
    const auto frames = static_cast<int64_t>(std::llround(_options.seconds / _options.frameSeconds));
    for (int64_t frame = 0; frame < frames && !Engine::Application::QuitRequested(); ++frame) {
        Engine::Runtime::Step(_options.frameSeconds);
    }
    Engine::Runtime::SendApplicationQuit();

    const std::string scene = Engine::SceneManager::GetActiveScene().name();
    // Frame times are floats; report the simulated time to the millisecond.
    const double simulated = std::round(Engine::Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    const bool        busLive = QuorVella::EventManager::Instance() != nullptr &&
                         QuorVella::EventManager::Instance()->IsAlive();
    nlohmann::json report = {
        {"scene", scene},
        {"frames", Engine::Time::frameCount()},
        {"simulated_seconds", simulated},
        {"input_actions_missed", input ? input->missedTaps().size() : 0},
    };
    fmt::print("scene: {}\nframes: {}\nsimulated seconds: {:.2f}\nevent bus: {}\n", scene, Engine::Time::frameCount(),
               simulated, busLive ? "live" : "missing");
    if (!_options.reportPath.empty()) {
        std::ofstream out(_options.reportPath);
        if (!out) {
            std::cerr << "cannot write the report to " << _options.reportPath << "\n";
            return 1;
        }
        out << report.dump(2) << "\n";
    }
    WriteClock(_options.dataDir);
    input.reset();
    Engine::Runtime::Reset();
    Engine::Connectivity::Shutdown();
    return 0;
}

} // namespace ArcadeCentre

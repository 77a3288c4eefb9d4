/*
 * Turns the command line into one PlayOptions, runs HeadlessRunner with it and returns the
 * runner's result as the process exit code. The defaults are filled in first, then CLI11 writes
 * the given options straight into the same struct while parsing, so a refused value ends the
 * program before a runner exists. Standard exceptions that escape the run are caught here and
 * become kExitFailed.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

namespace {

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory. A variable set
// to an empty string counts as unset. With HOME=/home/u and no XDG_DATA_HOME the result is
// /home/u/.local/share/arcade-centre.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return (std::filesystem::path(xdg) / "arcade-centre").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return (std::filesystem::path(home) / ".local" / "share" / "arcade-centre").string();
    }
    return "arcade-centre-data";
}

// CLI11's number checks let "nan" and "inf" through; a time must be a finite number.
const CLI::Validator FiniteSeconds(
    [](std::string& text) -> std::string {
        double value = 0;
        // The conversion is tested first, so the range tests see only a parsed number: "0" passes,
        // "-1" and "inf" do not. CLI11 takes a non-empty return as the refusal message and an
        // empty one as acceptance.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0) {
            return "must be a number of seconds, 0 or more: " + text;
        }
        return "";
    },
    "SECONDS");

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"arcade-centre: run an arcade centre, headless"};
    app.set_version_flag("--version", std::string("arcade-centre ") + ARCADE_VERSION);
    // A command line without a subcommand is refused by parse, so it ends with kExitBadOptions.
    app.require_subcommand(1);

    ArcadeCentre::PlayOptions options;
    // Must be set before the options are registered, because capture_default_str copies the value
    // held at that moment into the help text.
    options.dataDir = DefaultDataDir();
    options.contentDir = ARCADE_CONTENT_DIR;

    CLI::App* play = app.add_subcommand("play", "Boot the game and play it headless for a simulated time");
    play->add_option("--data-dir", options.dataDir, "Folder for preferences and saved state")
        ->capture_default_str();
    play->add_option("--content", options.contentDir, "Folder of scenes, prefabs and resources")
        ->capture_default_str();
    play->add_option("--seed", options.seed, "Seed of the run's random numbers")->capture_default_str();
    // Both checks must pass, so 0 and 10000000 are accepted while "nan" is stopped by
    // FiniteSeconds.
    play->add_option("--seconds", options.seconds, "Simulated seconds to play")
        ->check(FiniteSeconds & CLI::Range(0.0, 1.0e7))
        ->capture_default_str();
    play->add_option("--report", options.reportPath, "Write the run's summary as JSON to this file");
    play->add_option("--input", options.inputPath,
                     "Play this input script (timed joystick moves and taps, walks and waits)")
        ->check(CLI::ExistingFile);
    play->add_option(
            "--scene", options.scene,
            "The first scene to load; a sample scene (content/scenes/samples.json) loads after the boot")
        ->capture_default_str();
    play->add_option("--offline-seconds", options.offlineSeconds,
                     "Start with the device offline for this many simulated seconds")
        ->check(FiniteSeconds);
    play->add_option("--map", options.map,
                     "Play this map (map01 to map07) instead of the one the last run left")
        ->check(CLI::IsMember({"map01", "map02", "map03", "map04", "map05", "map06", "map07"}));
    play->add_flag("--verbose", options.verbose, "Print the engine log down to debug level");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version exit 0; a refused command line exits as refused options do.
        return app.exit(error) == 0 ? 0 : ArcadeCentre::kExitBadOptions;
    }

    if (play->parsed()) {
        try {
            return ArcadeCentre::HeadlessRunner(options).Play();
        } catch (const std::exception& error) {
            std::cerr << "arcade-centre: " << error.what() << "\n";
            return ArcadeCentre::kExitFailed;
        }
    }
    return 0;
}

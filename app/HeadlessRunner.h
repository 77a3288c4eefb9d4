#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ArcadeCentre {

struct PlayOptions {
    std::string dataDir;         // where preferences and saved state live
    std::string contentDir;      // scenes, prefabs and resources
    std::string reportPath;      // empty: no report file
    std::string inputPath;       // an input script to play (timed actions and steps); empty: none
    std::string scene = "boot";  // the first scene loaded; a sample scene is loaded after the boot
    std::string map;             // the map to play ("map01" ... "map07"); empty: the one last played
    uint32_t    seed = 1;
    double      seconds = 60;
    double      offlineSeconds = 0;  // the device starts without network for this long
    float       frameSeconds = 1.0f / 60.0f;
    bool        verbose = false;
};

// Exit codes of a run. A stop the game asks for (Engine::Application::Quit) exits with its code.
constexpr int kExitPlayed = 0;      // the run played as asked
constexpr int kExitFailed = 1;      // something failed; the report's "failures" say what
constexpr int kExitBadOptions = 2;  // the options were refused before anything started

// Boots the game from the boot scene as a device would and steps frames headless at full speed
// for the simulated time asked; prints a short summary and writes the JSON report. A run fails
// when it cannot boot (content folder, first scene, data folder, clock file or input script),
// when a global system's initialisation throws, when the game booted but no map became ready,
// when its input script stops at a step, or when clock.json or the report cannot be written; what
// failed is printed to stderr and listed in the report, which is written all the same.
// A scene asked for (--scene) is loaded first, in place of the boot scene, unless it is one of
// the sample scenes content/scenes/samples.json lists: a sample is loaded once the boot has made
// the saved map ready, so it finds the game signed in and the kit's systems initialised.
class HeadlessRunner {
public:
    explicit HeadlessRunner(PlayOptions options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Plays the run; returns the process exit code (above).
    int Play();

private:
    struct Run;

    bool Boot();
    void RunFrames();
    // Keeps the ready map's popup queue, checks the script against the map, and records each
    // popup the queue puts on show.
    void WatchPopups();
    // Fails the run for each component whose Awake, OnEnable or Start threw since the last frame.
    void ReportStartFailures();
    int  ShutDown();
    void Fail(std::string what);

    PlayOptions          _options;
    std::unique_ptr<Run> _run;
};

}  // namespace ArcadeCentre

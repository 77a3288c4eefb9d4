#pragma once

#include <cstdint>
#include <string>

namespace ArcadeCentre {

struct PlayOptions {
    std::string dataDir;         // where preferences and saved state live
    std::string contentDir;      // scenes, prefabs and resources
    std::string reportPath;      // empty: no report file
    std::string inputPath;       // an input script to play (timed joystick moves and taps); empty: none
    std::string scene = "boot";  // the first scene loaded
    std::string map;             // the map to play ("map01" ... "map07"); empty: the one last played
    uint32_t    seed = 1;
    double      seconds = 60;
    double      offlineSeconds = 0;  // the device starts without network for this long
    float       frameSeconds = 1.0f / 60.0f;
    bool        verbose = false;
};

// Boots the game from the boot scene as a device would and steps frames headless at full speed
// for the simulated time asked; prints a short summary and writes the JSON report.
class HeadlessRunner {
public:
    explicit HeadlessRunner(PlayOptions options);
    // Returns the process exit code.
    int Play();

private:
    PlayOptions _options;
};

}  // namespace ArcadeCentre

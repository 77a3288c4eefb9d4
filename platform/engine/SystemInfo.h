#pragma once

#include <string>

namespace Engine {

// What the device says about itself. A phone would report these; here the headless runner and
// the tests set them, so that a run's texts stay the same from machine to machine.
class SystemInfo {
public:
    // The operating system's description, as a support mail quotes it ("Android OS 14 / API-34").
    static std::string operatingSystem();
    static void        SetOperatingSystem(std::string value);

    // The fixed description a new process starts with.
    static constexpr const char* DefaultOperatingSystem = "Headless";

    // Puts every value back to its default.
    static void ResetForTests();
};

}  // namespace Engine

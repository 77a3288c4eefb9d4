#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace MetaKit {
class EmbeddedServices;
}  // namespace MetaKit

namespace TestSupport {

// The game booted on a fresh device into map01 from the shipped content, as the headless runner
// boots it: embedded services, sign-in, global systems, loading screen, the saved map loaded and
// bound to the ledger; then stepped until the backend has answered what the map's start sent and
// the start-up tweens and timers have ended. Preferences and the servers' databases are in memory.
// Throws when the game does not reach a ready map01. The second constructor boots into another of
// the seven maps ("map01" ... "map07") the same way, as the saved map of the device.
class BootedMap01 {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    BootedMap01();
    explicit BootedMap01(const std::string& mapId);
    // Runs `onMapLoaded` once the map's scene has loaded, before its first frame: after sign-in
    // reset a new account's device preferences, so a preference the map reads as it starts holds.
    BootedMap01(const std::string& mapId, const std::function<void()>& onMapLoaded);
    ~BootedMap01();
    BootedMap01(const BootedMap01&) = delete;
    BootedMap01& operator=(const BootedMap01&) = delete;

    // Steps `frames` frames of FrameSeconds.
    static void Step(int frames);
    // Requests still travelling to the embedded backend or live-ops.
    size_t InFlight() const;
    // The embedded backend and live-ops the game talks to, for a test that acts on the server's side
    // (grants what only a purchase would give, say).
    MetaKit::EmbeddedServices& Services() const { return *_services; }
    // Requests that reached the embedded backend or live-ops so far.
    size_t Delivered() const;

private:
    std::unique_ptr<MetaKit::EmbeddedServices> _services;
};

}  // namespace TestSupport

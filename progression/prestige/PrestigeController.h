#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

namespace QuorVella {

// The prestige reset of the loaded centre. The scene system runs it between two loads of the
// centre's scene, so the second load builds the centre from what the reset left.
//
// The reset writes the new "PrestigeLevel", gives up the centre's partial payments (settled as
// spent, never returned), forgets the devices' durability, takes every levelled entity back to
// its initial level, saves, then takes all the centre's cash and clears the money pile and the
// centre's opened-device and opened-zone counts. It keeps the stars, the player document and the
// two permanent robots, and leaves alone an entity that was never bought and cannot be upgraded.
class PrestigeController final : public Engine::Behaviour {
    ENGINE_COMPONENT("PrestigeController")

public:
    static constexpr const char* PermanentRobotId = "permanent_robot";
    static constexpr const char* PermanentGamerRoadRobotId = "permanent_robot_gamer_road";

    // Throws InvalidOperationException before it changes anything when the save system, the
    // ledger or the scene's entity manager is missing.
    static Engine::Task<void> IncreasePrestige(int32_t prestigeLevel);
};

}  // namespace QuorVella

#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace QuorVella {

// The event a purchase raises to award centre-level stars; its payload is a CenterExp (a copy in
// the std::any).
inline constexpr const char* GainCenterLevelExpEvent = "GainCenterLevelExp";

// A star award: how many stars, and the world point their flight to the HUD starts from.
struct CenterExp {
    int32_t   starAmount = 0;
    glm::vec3 starPos{0.0f, 0.0f, 0.0f};

    CenterExp() = default;
    CenterExp(int32_t starAmount, glm::vec3 starPos) : starAmount(starAmount), starPos(starPos) {}
};

}  // namespace QuorVella

/*
 * Numbers four character states: idle or running, with or without carrying.
 */
#pragma once

#include <cstdint>

namespace QuorVella::Scripts::PlayerMovement {

enum class AnimationStates : int32_t { Idle = 0, Run = 1, CarryIdle = 2, CarryRun = 3 };

}  // namespace QuorVella::Scripts::PlayerMovement

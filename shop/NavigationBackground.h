#pragma once

#include <cstdint>

namespace QuorVella {

// The colour behind the arrow's icon: an index into NavigationController::backgroundColors.
enum class NavigationBackground : int32_t {
    Orange = 0,
    Red = 1,
    Green = 2,
    Yellow = 3,
};

}  // namespace QuorVella

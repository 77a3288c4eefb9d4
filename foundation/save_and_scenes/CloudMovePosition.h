#pragma once

#include <cstdint>

namespace QuorVella {

// The direction of a cloud's first move off the screen. Any other value sends the cloud back to
// where its previous move started (the cloud sets that itself after each move).
enum class CloudMovePosition : int32_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
    LeftTop = 4,
    LeftBottom = 5,
    RightTop = 6,
    RightBottom = 7,
};

}  // namespace QuorVella

#pragma once

#include <cstdint>

namespace Helpers {

// The kinds of helper offered through the booster popup.
enum class HelperBoostType : int32_t {
    TemporaryTokenHelper = 0,
    WCHelper = 1,
};

}  // namespace Helpers

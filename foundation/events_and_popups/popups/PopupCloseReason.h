#pragma once

#include <cstdint>

namespace MetaKit::Tembu::UI::Popups {

// Handed to a popup's Close, so that the popup knows whether it closes after a normal end or
// after a failure (its open failed, or an animated close failed and is being repeated).
enum class PopupCloseReason : int32_t {
    CompletedNormally = 0,
    Exception = 1,
};

}  // namespace MetaKit::Tembu::UI::Popups

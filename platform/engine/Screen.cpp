/*
 * Changes the static screen state; a full-screen safe area is held as a flag, so resizing never
 * has to rewrite the rectangle.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/Errors.h"

#include <fmt/format.h>

namespace Engine {

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentOutOfRangeException(
            fmt::format("Screen.SetResolution needs a positive size, got {} x {}.", width, height));
    }
    s_width = width;
    s_height = height;
}

void Screen::set_safeArea(const Rect& value) {
    s_safeArea = value;
    // At 1080 x 1920, setting (0, 0, 1080, 1920) raises the flag, so the area follows later
    // resizes.
    s_safeAreaIsFull = value == Rect(0, 0, float(s_width), float(s_height));
}

void Screen::Reset() {
    s_width = 1080;
    s_height = 1920;
    s_dpi = 440;
    // Not read while the flag below is true.
    s_safeArea = Rect();
    s_safeAreaIsFull = true;
}

}  // namespace Engine

#pragma once

#include "platform/engine/ui/Rect.h"

namespace Engine {

// The device's screen: its size in pixels, the safe area (the part not covered by notches and
// rounded corners) and its density. Nothing is drawn; the values are what the runner and tests set.
// Defaults: 1080 x 1920 portrait, the whole screen safe, 440 dpi.
class Screen {
public:
    static int   width() { return s_width; }
    static int   height() { return s_height; }
    static float dpi() { return s_dpi; }
    static void  set_dpi(float value) { s_dpi = value; }
    // Changes the size; a safe area that was the whole screen follows it, a custom one is kept.
    // Throws ArgumentOutOfRangeException for a size that is not positive.
    static void SetResolution(int width, int height);
    static Rect safeArea() {
        return s_safeAreaIsFull ? Rect(0, 0, float(s_width), float(s_height)) : s_safeArea;
    }
    static void set_safeArea(const Rect& value);
    // Back to the defaults (tests that change the screen call it when they are done).
    static void Reset();

private:
    static inline int   s_width = 1080;
    static inline int   s_height = 1920;
    static inline float s_dpi = 440;
    static inline Rect  s_safeArea{};
    static inline bool  s_safeAreaIsFull = true;
};

}  // namespace Engine

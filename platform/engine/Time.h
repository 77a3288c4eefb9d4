/*
 * Holds the frame clock as static values shared by the whole program. Anyone can read it, but
 * outside code can set just the fixed step and the time scale; the remaining values are advanced
 * by Runtime, which has access as a friend.
 */
#pragma once

#include <cstdint>

namespace Engine {

// The frame clock. Inside a fixed step `deltaTime` equals `fixedDeltaTime`.
class Time {
public:
    static float  deltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
    static float  unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float  fixedDeltaTime() { return s_fixedDeltaTime; }
    static void   set_fixedDeltaTime(float value) { s_fixedDeltaTime = value; }
    // The total is kept as a double and narrowed on return. From 131072 seconds on, neighbouring
    // floats are 1/64 s apart, so long runs should take differences from timeAsDouble().
    static float  time() { return static_cast<float>(s_time); }
    static double timeAsDouble() { return s_time; }
    static float  unscaledTime() { return static_cast<float>(s_unscaledTime); }
    static double unscaledTimeAsDouble() { return s_unscaledTime; }
    static float  realtimeSinceStartup() { return static_cast<float>(s_unscaledTime); }
    static float  timeScale() { return s_timeScale; }
    // A negative scale becomes 0, so this setter cannot make time run backwards.
    static void   set_timeScale(float value) { s_timeScale = value < 0 ? 0 : value; }
    static float  maximumDeltaTime() { return s_maximumDeltaTime; }
    static int    frameCount() { return s_frameCount; }
    static bool   inFixedTimeStep() { return s_inFixedStep; }

private:
    friend class Runtime;
    static void Reset();

    static inline float  s_deltaTime = 0;
    static inline float  s_unscaledDeltaTime = 0;
    static inline float  s_fixedDeltaTime = 0.02f;
    static inline float  s_maximumDeltaTime = 0.3333333f;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline float  s_timeScale = 1;
    static inline int    s_frameCount = 0;
    static inline bool   s_inFixedStep = false;
};

}  // namespace Engine

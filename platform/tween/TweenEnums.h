#pragma once

namespace Tweening {

// How a tween with several loops repeats: from its start each time, back and forth, or going on
// from where the last loop ended by the first loop's change again.
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// How a rotation tween reaches its Euler end value: `Fast` turns each axis the short way (never
// beyond 360 degrees); `FastBeyond360` interpolates the Euler values themselves, so a change of
// 360 makes a full turn.
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };

// The one axis a look-at turn may use, or none to turn freely.
enum class AxisConstraint { None = 0, X = 2, Y = 4, Z = 8 };

// The curve a path follows through its points.
enum class PathType { Linear = 0, CatmullRom = 1 };

// How a path would orient its target; kept for callers, this library moves along paths only and
// never turns the target.
enum class PathMode { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };

// How a shake picks its directions: `Full` anywhere in 3D, `Harmonic` back and forth in one plane.
enum class ShakeRandomnessMode { Full = 0, Harmonic = 1 };

}  // namespace Tweening

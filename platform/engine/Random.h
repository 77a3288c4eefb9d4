#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

namespace detail {

template <class A, class B>
concept EitherFloatingPoint = std::is_floating_point_v<A> || std::is_floating_point_v<B>;

template <class A, class B>
concept BothFloat = std::is_same_v<A, float> && std::is_same_v<B, float>;

// B pairs with A as the bounds of a float range that the (float, float) overload does not take as is.
template <class B, class A>
concept FloatRangeBound =
    std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && EitherFloatingPoint<A, B> && !BothFloat<A, B>;

}  // namespace detail

// The engine's random numbers: one process-wide generator, seeded once per run (seed 0 until
// InitState is called; never from the clock), so two runs with the same seed draw the same values.
// Results are mapped from the raw 32-bit stream by this code alone, so they are the same with every
// standard library.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 0;

    // Restarts the stream. SystemRandom::Shared() follows the new seed at its next use.
    static void          InitState(std::uint32_t seed);
    static std::uint32_t Seed();
    // Counts InitState calls, so helpers seeded from the engine seed can tell when it changed.
    static std::uint64_t SeedGeneration();

    // In [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // In [min, max], both ends included (also with min > max, between the two).
    static float Range(float minInclusive, float maxInclusive);
    // A float range called with other arithmetic types (Range(0, 1.5f), Range(0.5, 2.0)), as C#'s
    // overload resolution picks the float form when either bound is floating point.
    template <class A, detail::FloatRangeBound<A> B>
    static float Range(A minInclusive, B maxInclusive) {
        return Range(static_cast<float>(minInclusive), static_cast<float>(maxInclusive));
    }

    // In [0, 1], both ends included.
    static float value();
    // Uniform inside (or on the edge of) the unit circle / ball.
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    // Uniform on the unit sphere's surface.
    static glm::vec3 onUnitSphere();
    // A uniformly distributed unit quaternion.
    static glm::quat rotation();

    // The generator's next raw 32 bits, for helpers that draw from the engine's stream (as Guid does).
    static std::uint32_t NextBits();
};

// Identifiers drawn from the engine's generator, so they repeat under the same seed.
class Guid {
public:
    // Lower-case "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (version 4, variant 1).
    static std::string NewGuidText();
};

// A generator object with C#'s System.Random shape, separate from the engine's stream.
class SystemRandom {
public:
    // Seeded from the engine's stream (deterministic under the engine seed, never the clock).
    SystemRandom();
    explicit SystemRandom(int seed);

    // In [0, int max).
    int Next();
    // In [0, maxExclusive); 0 when maxExclusive is 0. Throws ArgumentOutOfRangeException when negative.
    int Next(int maxExclusive);
    // In [minInclusive, maxExclusive); minInclusive when they are equal. Throws
    // ArgumentOutOfRangeException when minInclusive > maxExclusive.
    int Next(int minInclusive, int maxExclusive);
    // In [0, 1), with 53 random bits.
    double NextDouble();

    // One per thread, seeded from the engine seed at first use and again after each Random::InitState.
    static SystemRandom& Shared();

private:
    std::uint32_t NextBelow(std::uint32_t bound);

    std::mt19937 _engine;
};

}  // namespace Engine

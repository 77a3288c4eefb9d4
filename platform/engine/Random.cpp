/*
 * Turns raw 32-bit words from Mersenne Twister engines into integers, floats, points, rotations
 * and GUID text. Random and Guid share one process-wide stream, so adding, dropping or reordering
 * a draw shifts the values that follow. SystemRandom objects own separate engines, and the
 * per-thread shared one compares a generation counter with the process-wide state to learn when it
 * must reseed.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Engine {
namespace {

// The generation rises with each InitState, even when the seed stays the same, so a repeated seed
// still restarts the shared streams.
struct EngineRandomState {
    std::mt19937  engine{Random::kDefaultSeed};
    std::uint32_t seed = Random::kDefaultSeed;
    std::uint64_t generation = 0;
};

EngineRandomState& State() {
    static EngineRandomState state;
    return state;
}

// Uniform in [0, bound) for bound >= 1, by rejection, so no value is favoured whatever the bound.
template <class Engine32>
std::uint32_t UniformBelow(Engine32& engine, std::uint32_t bound) {
    // The largest multiple of `bound` that fits in 2^32; draws at or above it are thrown away.
    const std::uint64_t range = std::uint64_t{1} << 32;
    // With bound 10, 2^32 % 10 is 6, so limit is 4294967290 and the six draws from there up are
    // retried. A power of two rejects nothing: limit is then 2^32 itself, which needs the 64-bit
    // type. A bound of 0 would divide by zero, so callers rule it out first.
    const std::uint64_t limit = range - range % bound;
    while (true) {
        const std::uint64_t draw = engine();
        if (draw < limit) {
            return static_cast<std::uint32_t>(draw % bound);
        }
    }
}

// In [-1, 1], both ends included.
float Signed() {
    return Random::value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    EngineRandomState& state = State();
    state.engine.seed(seed);
    state.seed = seed;
    ++state.generation;
}

std::uint32_t Random::Seed() {
    return State().seed;
}
std::uint64_t Random::SeedGeneration() {
    return State().generation;
}
std::uint32_t Random::NextBits() {
    return static_cast<std::uint32_t>(State().engine());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Subtracting in 64 bits avoids int overflow: the widest span, 4294967295, still fits in 32
    // unsigned bits. Range(-3, 4) has span 7, so offsets 0 to 6 give -3 to 3. The empty range
    // above returns without using up a draw.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + UniformBelow(State().engine, span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Dividing by 2^32 - 1 rather than 2^32 lets the largest word give exactly 1, which makes the
    // upper bound reachable.
    const double t = static_cast<double>(NextBits()) / 4294967295.0;
    // Working in double keeps the difference finite even for bounds at opposite ends of the float
    // range.
    const double mixed = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    // Rounding to float may step just past a bound; the range promises both ends and nothing beyond.
    return std::clamp(static_cast<float>(mixed), std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

float Random::value() {
    return std::min(1.0f, static_cast<float>(static_cast<double>(NextBits()) / 4294967295.0));
}

// Points are drawn in the enclosing square and retried outside the circle, which keeps the density
// even. About 79% are accepted, so the number of words used varies from call to call.
glm::vec2 Random::insideUnitCircle() {
    while (true) {
        const glm::vec2 p(Signed(), Signed());
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

glm::vec3 Random::insideUnitSphere() {
    while (true) {
        const glm::vec3 p(Signed(), Signed(), Signed());
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
            return p;
        }
    }
}

// Directions come from points in the ball, normalised: only square roots, which are exact to the last
// bit everywhere, so the values do not depend on the platform's trigonometry.
glm::vec3 Random::onUnitSphere() {
    while (true) {
        const glm::vec3 p(Signed(), Signed(), Signed());
        const float     lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points within about 0.001 of the centre are retried too, since normalising them would
        // magnify rounding error or divide by zero.
        if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) {
            return p / std::sqrt(lengthSquared);
        }
    }
}

// Normalises a point from the four-dimensional unit ball; about 31% of the tries land inside it.
glm::quat Random::rotation() {
    while (true) {
        const glm::quat q(Signed(), Signed(), Signed(), Signed());
        const float     lengthSquared = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
        if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            return glm::quat(q.w * inverse, q.x * inverse, q.y * inverse, q.z * inverse);
        }
    }
}

std::string Guid::NewGuidText() {
    const std::uint32_t a = Random::NextBits();
    const std::uint32_t b = Random::NextBits();
    const std::uint32_t c = Random::NextBits();
    const std::uint32_t d = Random::NextBits();
    const std::uint32_t timeMid = b >> 16;
    // The top four bits are replaced, so b = 0x12345678 gives the groups 1234 and 4678. With the
    // two variant bits below, 122 of the 128 bits stay random.
    const std::uint32_t version = (b & 0x0FFFu) | 0x4000u;          // version 4: random
    const std::uint32_t variant = ((c >> 16) & 0x3FFFu) | 0x8000u;  // variant 1: binary 10xx
    const std::uint32_t nodeHigh = c & 0xFFFFu;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", a, timeMid, version, variant, nodeHigh, d);
}

// Takes one word from the engine's stream, so constructing an object this way shifts later Random
// values.
SystemRandom::SystemRandom() : _engine(Random::NextBits()) {}

SystemRandom::SystemRandom(int seed) : _engine(static_cast<std::uint32_t>(seed)) {}

std::uint32_t SystemRandom::NextBelow(std::uint32_t bound) {
    return UniformBelow(_engine, bound);
}

int SystemRandom::Next() {
    // The bound is itself excluded, so the largest result is 2147483646.
    return static_cast<int>(NextBelow(static_cast<std::uint32_t>(std::numeric_limits<int>::max())));
}

int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive < 0) {
        throw ArgumentOutOfRangeException("Non-negative number required. (Parameter 'maxValue')");
    }
    return maxExclusive == 0 ? 0 : static_cast<int>(NextBelow(static_cast<std::uint32_t>(maxExclusive)));
}

int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive) {
        throw ArgumentOutOfRangeException(
            "'minValue' cannot be greater than maxValue. (Parameter 'minValue')");
    }
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextBelow(span));
}

double SystemRandom::NextDouble() {
    // Separate statements fix which word supplies the high part. The two join as high * 2^26 + low
    // over 2^53, whose largest value is (2^53 - 1) / 2^53, just below 1.
    const std::uint32_t high = static_cast<std::uint32_t>(_engine()) >> 5;  // 27 bits
    const std::uint32_t low = static_cast<std::uint32_t>(_engine()) >> 6;   // 26 bits
    return (static_cast<double>(high) * 67108864.0 + low) / 9007199254740992.0;
}

SystemRandom& SystemRandom::Shared() {
    struct SharedState {
        // An explicit seed avoids the default constructor, which would use up a word of the
        // engine's stream for each new thread.
        SystemRandom  random{0};
        std::uint64_t generation = std::numeric_limits<std::uint64_t>::max();  // seeded at first use
    };
    thread_local SharedState shared;
    // Threads are seeded alike, so each draws the same sequence. A reference kept across InitState
    // goes on with the old stream until Shared() is called again on that thread.
    if (shared.generation != Random::SeedGeneration()) {
        // Mixed with a constant so the shared stream is not a copy of the engine's under the same seed.
        std::seed_seq sequence{Random::Seed(), 0x5EEDu};
        shared.random._engine.seed(sequence);
        shared.generation = Random::SeedGeneration();
    }
    return shared.random;
}

}  // namespace Engine

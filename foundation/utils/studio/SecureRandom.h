#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace QuorVella::Scripts::Core::Utils {

// Random bytes from the operating system's secure source (getrandom, else /dev/urandom), for
// values that must not be guessable, such as passwords. Never the engine's seeded stream or a
// generator seeded from it: anyone who knows the seed could rebuild what it drew.
class SecureRandom {
public:
    // Fills `bytes` completely. Throws Engine::IOException when the system source cannot be read.
    static void Fill(std::span<std::uint8_t> bytes);
    // Uniform in [0, bound) for bound >= 1 (rejection sampling, so no value is favoured).
    static std::uint32_t Below(std::uint32_t bound);
};

}  // namespace QuorVella::Scripts::Core::Utils

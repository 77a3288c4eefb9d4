#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Backend {

// Random values for credentials and identifiers, from the operating system's secure source
// (/dev/urandom, else std::random_device). Never the engine's seeded Random: a token that a
// seed could reproduce would be no credential, and drawing from the engine's stream would shift
// every game value that follows.
class SecureRandom {
public:
    static std::vector<uint8_t> Bytes(size_t count);
    // `byteCount` random bytes as lower-case hexadecimal (twice as many characters).
    static std::string Hex(size_t byteCount);
    // A version-4 UUID in its 36-character lower-case hyphenated form.
    static std::string Uuid();
    // `length` letters drawn from A-Z and a-z.
    static std::string Letters(size_t length);
};

}  // namespace Backend

/*
 * Draws random bytes from the operating system and shapes them into hex, UUIDs or letters. The
 * text methods all take their bytes from Bytes, and no state is kept between calls.
 */
#include "platform/backend/SecureRandom.h"

#include "platform/engine/Errors.h"

#include <fstream>
#include <random>

namespace Backend {
namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Writes the high half of each byte first, so 0x0a becomes "0a" and the text is twice as long as
// the input.
std::string ToHex(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        text.push_back(HexDigits[byte >> 4]);
        text.push_back(HexDigits[byte & 0x0f]);
    }
    return text;
}

}  // namespace

std::vector<uint8_t> SecureRandom::Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    if (count == 0) {
        return bytes;
    }
    std::ifstream source("/dev/urandom", std::ios::binary);
    // A device that cannot be opened and a short read both fail this test; the fallback then
    // refills the whole buffer.
    if (source.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count))) {
        return bytes;
    }
    // Without the device file (a sandbox), the library's source is the operating system's too.
    std::random_device device;
    // Each word fills up to four bytes, lowest first. For a count of 6 the second word fills only
    // two, as the check on i + b stops it at the end.
    for (size_t i = 0; i < count; i += 4) {
        const uint32_t word = device();
        for (size_t b = 0; b < 4 && i + b < count; ++b) {
            bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
        }
    }
    return bytes;
}

std::string SecureRandom::Hex(size_t byteCount) {
    return ToHex(Bytes(byteCount));
}

std::string SecureRandom::Uuid() {
    std::vector<uint8_t> bytes = Bytes(16);
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    // Sixteen bytes give 32 digits, cut into groups of 8, 4, 4, 4 and 12.
    const std::string hex = ToHex(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

std::string SecureRandom::Letters(size_t length) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr size_t      AlphabetSize = sizeof(Alphabet) - 1;
    std::string           text;
    text.reserve(length);
    // 256 % 52 is 48, so bytes from 208 up are dropped and the rest cover each letter exactly four
    // times. Dropped bytes can leave the text short, hence another draw until it is full.
    while (text.size() < length) {
        for (const uint8_t byte : Bytes(length)) {
            // Rejecting the top of the byte range keeps every letter equally likely.
            if (byte < 256 - 256 % AlphabetSize && text.size() < length) {
                text.push_back(Alphabet[byte % AlphabetSize]);
            }
        }
    }
    return text;
}

}  // namespace Backend

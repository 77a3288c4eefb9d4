/*
 * Builds the two-part token text and reads its first part back. Issue writes the claims as JSON,
 * encodes them and appends the secret after a dot; ReadClaims undoes the encoding and yields none
 * for malformed text. It looks at the form only: whether a token is still accepted is decided by
 * the server's stored hashes.
 */
#include "platform/backend/SessionToken.h"

#include "platform/backend/SecureRandom.h"

#include <array>

#include <nlohmann/json.hpp>

namespace Backend {
namespace {

constexpr char Base64UrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string EncodeBase64Url(std::string_view data) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    uint32_t buffer = 0;
    int      bits = 0;
    for (const char c : data) {
        // At most 6 bits wait here before a byte is added, so older bits may fall off the top of
        // the 32-bit buffer without loss.
        buffer = (buffer << 8) | static_cast<uint8_t>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text.push_back(Base64UrlAlphabet[(buffer >> bits) & 0x3f]);
        }
    }
    // Leftover bits are filled with zeros on the right: the single byte "M" (0x4d) gives "T" for
    // its first six bits and "Q" for the last two, so "TQ".
    if (bits > 0) {
        text.push_back(Base64UrlAlphabet[(buffer << (6 - bits)) & 0x3f]);
    }
    return text;  // unpadded, as in a web token
}

// Refuses any character outside the alphabet, the padding sign "=" included. Fewer than 8 bits
// left at the end are dropped, so "TQ" gives 12 bits, one byte "M" and 4 unused bits.
std::optional<std::string> DecodeBase64Url(std::string_view text) {
    std::array<int, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i) {
        values[static_cast<uint8_t>(Base64UrlAlphabet[i])] = i;
    }
    std::string data;
    uint32_t    buffer = 0;
    int         bits = 0;
    for (const char c : text) {
        const int value = values[static_cast<uint8_t>(c)];
        if (value < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            data.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return data;
}

}  // namespace

std::string SessionToken::Issue(const SessionClaims& claims) {
    const nlohmann::ordered_json payload = {
        {"uid", claims.UserId}, {"usn", claims.Username}, {"exp", claims.ExpiresAt}};
    return EncodeBase64Url(payload.dump()) + "." + SecureRandom::Hex(32);
}

std::optional<SessionClaims> SessionToken::ReadClaims(std::string_view token) {
    // Neither the encoded claims nor the hexadecimal secret can contain a dot, so the first one is
    // the separator. Both sides of it must be non-empty.
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= token.size()) {
        return std::nullopt;
    }
    const std::optional<std::string> payload = DecodeBase64Url(token.substr(0, dot));
    if (!payload) {
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON yields a discarded value, which the is_object test
    // below rejects.
    const nlohmann::json claims = nlohmann::json::parse(*payload, nullptr, false);
    if (!claims.is_object() || !claims.contains("uid") || !claims["uid"].is_string() ||
        !claims.contains("exp") || !claims["exp"].is_number_integer()) {
        return std::nullopt;
    }
    SessionClaims result;
    result.UserId = claims["uid"].get<std::string>();
    result.ExpiresAt = claims["exp"].get<int64_t>();
    // The username is optional: without it the claims are still returned, with an empty name.
    if (claims.contains("usn") && claims["usn"].is_string()) {
        result.Username = claims["usn"].get<std::string>();
    }
    return result;
}

}  // namespace Backend

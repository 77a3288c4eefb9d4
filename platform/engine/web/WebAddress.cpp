/*
 * Splits a URL text into the parts a transport needs and gives nothing as soon as one check fails.
 * Parse works on views into the caller's text and cuts it from left to right: scheme, fragment,
 * authority, port, then path and query. Origin joins scheme, host and port again, and puts back
 * the brackets that Parse took off an IPv6 host.
 */
#include "platform/engine/web/WebAddress.h"

#include "platform/engine/Text.h"

#include <charconv>

namespace Engine {
namespace {

// Bytes from 0x80 up pass, so unescaped UTF-8 is let through. Without the cast, a signed char
// would make those bytes negative and they would count as control characters.
bool HasBlankOrControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view url) {
    if (HasBlankOrControl(url)) {
        return std::nullopt;
    }
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    WebAddress address;
    address.scheme = Text::ToLowerInvariant(url.substr(0, schemeEnd));
    if (address.scheme != "http" && address.scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    if (const size_t fragment = rest.find('#'); fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    const size_t           authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }

    std::string_view host;
    std::string_view portText;
    // The colons inside the brackets belong to the host; only one right after ']' starts a port.
    // "[::1]:8080" gives "::1" and "8080".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            portText = after.substr(1);
        }
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
        }
    }
    if (host.empty()) {
        return std::nullopt;
    }
    address.host = Text::ToLowerInvariant(host);

    address.port = address.scheme == "https" ? 443 : 80;
    // A non-empty host means a non-empty authority, so back() is valid. The test for ':' catches
    // "a:", whose empty port is refused instead of becoming the default.
    if (!portText.empty() || authority.back() == ':') {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character it cannot use, so "80x" leaves `end` short of
        // the text's end. "99999" parses and fails the range, and a number too big for int sets
        // `error`.
        if (portText.empty() || error != std::errc{} || end != portText.data() + portText.size() ||
            port < 1 || port > 65535) {
            return std::nullopt;
        }
        address.port = port;
    }

    const size_t queryStart = target.find('?');
    address.path = std::string(target.substr(0, queryStart));
    if (address.path.empty()) {
        address.path = "/";
    }
    address.pathAndQuery = address.path;
    if (queryStart != std::string_view::npos) {
        address.pathAndQuery += target.substr(queryStart);
    }
    return address;
}

std::string WebAddress::Origin() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace Engine

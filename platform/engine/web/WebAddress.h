#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// An absolute http or https address, split into what a transport needs. The fragment is not part
// of what is sent; the path and query are kept as written, so they must already be escaped.
struct WebAddress {
    std::string scheme;        // "http" or "https", lower case
    std::string host;          // lower case, without the brackets of an IPv6 literal
    int         port = 0;      // as written, or the scheme's default (80, 443)
    std::string path;          // "/" when the address has none; no query
    std::string pathAndQuery;  // what the request line carries: path, then "?" and the query if any

    // None for anything but an absolute http(s) address with a host, no user information, no
    // blanks or control characters, and a port within 1..65535 when one is written.
    static std::optional<WebAddress> Parse(std::string_view url);

    // "scheme://host:port", with brackets around an IPv6 host.
    std::string Origin() const;
};

}  // namespace Engine

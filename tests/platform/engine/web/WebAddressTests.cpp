#include "platform/engine/web/WebAddress.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct ValidCase {
    std::string url;
    std::string scheme;
    std::string host;
    int         port;
    std::string path;
    std::string pathAndQuery;
};

TEST(WebAddressTest, SplitsAbsoluteAddresses) {
    const std::vector<ValidCase> cases = {
        {"https://www.example.com", "https", "www.example.com", 443, "/", "/"},
        {"HTTP://Api.Example.COM:8080/v2/realtimeprediction", "http", "api.example.com", 8080,
         "/v2/realtimeprediction", "/v2/realtimeprediction"},
        {"http://127.0.0.1:7350/rpc?key=a%20b&x=1#top", "http", "127.0.0.1", 7350, "/rpc",
         "/rpc?key=a%20b&x=1"},
        {"https://host.test?only=query", "https", "host.test", 443, "/", "/?only=query"},
        {"http://[::1]:9000/a/B", "http", "::1", 9000, "/a/B", "/a/B"},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.url);
        const auto address = WebAddress::Parse(c.url);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->scheme, c.scheme);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->path, c.path);
        EXPECT_EQ(address->pathAndQuery, c.pathAndQuery);
    }
    EXPECT_EQ(WebAddress::Parse("http://[::1]:9000/")->Origin(), "http://[::1]:9000");
    EXPECT_EQ(WebAddress::Parse("https://Example.com/x")->Origin(), "https://example.com:443");
}

TEST(WebAddressTest, RefusesWhatIsNotAnAbsoluteWebAddress) {
    const std::vector<std::string> invalid = {
        "",
        "www.example.com/page",
        "ftp://example.com/file",
        "http://",
        "http:///path",
        "http://:80/",
        "http://host:0/",
        "http://host:65536/",
        "http://host:12ab/",
        "http://host:/",
        "http://user:secret@host/",
        "http://host/a path",
        "http://host/line\nbreak",
        "http://[::1/",
        "http://[::1]x/",
    };
    for (const std::string& url : invalid) {
        EXPECT_FALSE(WebAddress::Parse(url).has_value()) << url;
    }
}

}  // namespace
}  // namespace Engine

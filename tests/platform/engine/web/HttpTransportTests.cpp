#include "platform/engine/web/HttpTransport.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/detail/Httplib.h"
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// A real server on 127.0.0.1 and a port the system picks. Handlers are added before Start; they
// run on the server's own threads, so what they record is guarded.
class LoopbackServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
        std::string accept;
    };

    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { Stop(); }

    void Start() {
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost, so wait for it.
        for (int i = 0; i < 1000 && !_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(_server.is_running());
    }

    void Stop() {
        if (_thread.joinable()) {
            _server.stop();
            _thread.join();
        }
    }

    void Record(const httplib::Request& request) {
        const std::lock_guard lock(_mutex);
        _received.push_back({request.method, request.path, request.body,
                             request.get_header_value("Content-Type"), request.get_header_value("Accept")});
    }

    std::vector<Received> ReceivedRequests() {
        const std::lock_guard lock(_mutex);
        return _received;
    }

    std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const {
        return fmt::format("http://{}:{}{}", host, _port, path);
    }

    httplib::Server& server() { return _server; }

private:
    httplib::Server       _server;
    std::thread           _thread;
    int                   _port = 0;
    std::mutex            _mutex;
    std::vector<Received> _received;
};

// Holds a handler until the test lets it go (or a safety timeout passes, so no test can hang).
class Gate {
public:
    void WaitInHandler() {
        std::unique_lock lock(_mutex);
        _entered = true;
        _changed.notify_all();
        _changed.wait_for(lock, std::chrono::seconds(10), [this] { return _released; });
    }
    bool Entered() {
        const std::lock_guard lock(_mutex);
        return _entered;
    }
    void Release() {
        const std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }

private:
    std::mutex              _mutex;
    std::condition_variable _changed;
    bool                    _entered = false;
    bool                    _released = false;
};

Task<std::string> FetchText(std::string url) {
    WebRequest request = WebRequest::Get(std::move(url));
    co_await request.SendWebRequest();
    co_return request.downloadHandler().text();
}

class HttpTransportTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Connectivity::UseTransport(WebTransportKind::Http);
        HttpTransport::AllowHost("127.0.0.1");
    }

    // Steps frames, with a short real pause between them, until `condition` holds; gives up after
    // 500 frames.
    static bool StepUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 500; ++frame) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Runtime::Step(1.0f / 60.0f);
        }
        return condition();
    }

    static bool StepUntilDone(const WebRequest& request) {
        return StepUntil([&request] { return request.isDone(); });
    }

    LoopbackServer loopback;
};

TEST_F(HttpTransportTest, GetsTextAndHeadersFromALoopbackServer) {
    loopback.server().Get("/text", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Served-By", "loopback");
        response.set_content("h\xC3\xA9llo from loopback", "text/plain; charset=utf-8");
    });
    loopback.Start();

    WebRequest request = WebRequest::Get(loopback.Url("/text"));
    request.SendWebRequest();
    EXPECT_FALSE(request.isDone());
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request.result(), WebRequest::Result::Success);
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.downloadHandler().text(), "h\xC3\xA9llo from loopback");
    EXPECT_EQ(request.GetResponseHeader("x-served-by"), "loopback");
    EXPECT_EQ(request.GetResponseHeader("Content-Type"), "text/plain; charset=utf-8");

    Task<std::string> awaited = FetchText(loopback.Url("/text"));
    ASSERT_TRUE(StepUntil([&awaited] { return awaited.IsCompleted(); }));
    EXPECT_EQ(awaited.Result(), "h\xC3\xA9llo from loopback");
    EXPECT_TRUE(StepUntil([] { return HttpTransport::WorkerCount() == 0; }));
}

TEST_F(HttpTransportTest, PostsJsonWithItsHeaders) {
    loopback.server().Post("/v2/realtimeprediction",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               loopback.Record(request);
                               response.set_content(R"({"ok":true})", "application/json");
                           });
    loopback.Start();

    const std::string body = R"({"user_id":"abc","platform":"android","name":"J\u00fcrgen"})";
    WebRequest        request =
        WebRequest::Post(loopback.Url("/v2/realtimeprediction?v=2"), body, "application/json");
    request.SetRequestHeader("Accept", "text/json");
    request.SendWebRequest();
    ASSERT_TRUE(StepUntilDone(request));

    EXPECT_EQ(request.result(), WebRequest::Result::Success);
    EXPECT_EQ(request.downloadHandler().text(), R"({"ok":true})");
    const auto received = loopback.ReceivedRequests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/v2/realtimeprediction");
    EXPECT_EQ(received[0].body, body);
    EXPECT_EQ(received[0].contentType, "application/json");
    EXPECT_EQ(received[0].accept, "text/json");
}

TEST_F(HttpTransportTest, AnErrorStatusIsAProtocolErrorWithItsBody) {
    loopback.server().Get("/teapot", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        response.set_content("busy", "text/plain");
    });
    loopback.Start();

    WebRequest missing = WebRequest::Get(loopback.Url("/missing"));
    WebRequest busy = WebRequest::Get(loopback.Url("/teapot"));
    missing.SendWebRequest();
    busy.SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return missing.isDone() && busy.isDone(); }));
    EXPECT_EQ(missing.result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing.responseCode(), 404);
    EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(busy.result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(busy.error(), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(busy.downloadHandler().text(), "busy");
}

TEST_F(HttpTransportTest, ARefusedConnectionIsAConnectionError) {
    loopback.Start();
    const std::string url = loopback.Url("/gone");
    loopback.Stop();  // nothing listens on the port any more

    WebRequest request = WebRequest::Get(url);
    request.SendWebRequest();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_EQ(request.error(), "Cannot connect to destination host");
}

TEST_F(HttpTransportTest, RequestsItMayNotMakeFailWithoutAConnection) {
    std::atomic<int> hits{0};
    loopback.server().Get("/", [&hits](const httplib::Request&, httplib::Response& response) {
        ++hits;
        response.set_content("reached", "text/plain");
    });
    loopback.Start();

    WebRequest otherHost = WebRequest::Get(loopback.Url("/", "localhost"));
    otherHost.SendWebRequest();
    StepFrames(1);
    ASSERT_TRUE(otherHost.isDone());
    EXPECT_EQ(otherHost.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(otherHost.error(),
              "The host \"localhost\" is not allowed for HTTP; allow it with HttpTransport::AllowHost.");

    Connectivity::SetOnline(false);
    WebRequest offline = WebRequest::Get(loopback.Url("/"));
    offline.SendWebRequest();
    StepFrames(1);
    ASSERT_TRUE(offline.isDone());
    EXPECT_EQ(offline.error(), "Cannot resolve destination host");

    EXPECT_EQ(HttpTransport::WorkerCount(), 0u);
    EXPECT_EQ(hits.load(), 0);
    EXPECT_EQ(HttpTransport::AllowedHosts(), (std::vector<std::string>{"127.0.0.1"}));
}

TEST_F(HttpTransportTest, DisposingAnExchangeInFlightLetsItsWorkerEnd) {
    Gate gate;
    loopback.server().Get("/held", [&gate](const httplib::Request&, httplib::Response& response) {
        gate.WaitInHandler();
        response.set_content("too late", "text/plain");
    });
    loopback.Start();

    WebRequest                     request = WebRequest::Get(loopback.Url("/held"));
    const WebRequestAsyncOperation operation = request.SendWebRequest();
    ASSERT_TRUE(StepUntil([&gate] { return gate.Entered(); }));
    EXPECT_EQ(HttpTransport::WorkerCount(), 1u);

    request.Dispose();
    EXPECT_TRUE(operation.isDone());
    EXPECT_TRUE(StepUntil([] { return HttpTransport::WorkerCount() == 0; }));
    gate.Release();
    loopback.Stop();  // the handler is done with the gate
}

TEST_F(HttpTransportTest, ShutdownAbortsWhatIsInFlightAndJoinsTheWorkers) {
    Gate gate;
    loopback.server().Get("/held",
                          [&gate](const httplib::Request&, httplib::Response&) { gate.WaitInHandler(); });
    loopback.Start();

    WebRequest request = WebRequest::Get(loopback.Url("/held"));
    request.SendWebRequest();
    ASSERT_TRUE(StepUntil([&gate] { return gate.Entered(); }));

    Connectivity::Shutdown();
    EXPECT_EQ(HttpTransport::WorkerCount(), 0u);
    StepFrames(1);
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request.error(), "Request aborted");
    gate.Release();
    loopback.Stop();
}

}  // namespace
}  // namespace Engine

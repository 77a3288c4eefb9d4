#include "platform/engine/web/WebRequest.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Log = std::vector<std::string>;

SimulatedResponse Answer(int64_t code, std::string body, WebHeaders headers = {}) {
    SimulatedResponse response;
    response.responseCode = code;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

// Routes `host`/`path` to a fixed answer and counts the calls into `calls`.
void Serve(std::string host, std::string path, SimulatedResponse response, int* calls = nullptr) {
    SimulatedNetwork::Route(std::move(host), std::move(path), [response, calls](const WebRequestMessage&) {
        if (calls != nullptr) {
            ++*calls;
        }
        return response;
    });
}

Task<std::string> FetchText(std::string url, Log* log) {
    WebRequest request = WebRequest::Get(std::move(url));
    co_await request.SendWebRequest();
    log->push_back("resumed");
    if (request.result() != WebRequest::Result::Success) {
        co_return "failed: " + request.error();
    }
    co_return request.downloadHandler().text();
}

Task<void> AwaitOperation(WebRequestAsyncOperation operation, std::string name, Log* log) {
    co_await operation;
    log->push_back(name);
}

Task<void> AwaitAsTask(WebRequestAsyncOperation operation, std::string name, Log* log) {
    Task<void> done = operation.ToTask();
    co_await done;
    log->push_back(name);
}

class WebRequestTest : public TestSupport::EngineFixture {
protected:
    // One frame of `ms` milliseconds.
    static void StepMs(int ms) { Runtime::Step(static_cast<float>(ms) / 1000.0f); }

    Log log;
};

TEST_F(WebRequestTest, GetIsAnsweredByItsRouteOnceTheDelayIsUp) {
    int calls = 0;
    Serve("api.test", "/hello", Answer(200, "h\xC3\xA9llo", {{"Content-Type", "text/plain"}}), &calls);
    SimulatedNetwork::SetDelayMs(100);

    WebRequest                     request = WebRequest::Get("https://API.test/hello?x=1");
    const WebRequestAsyncOperation operation = request.SendWebRequest();
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.result(), WebRequest::Result::InProgress);

    StepMs(50);
    EXPECT_FALSE(operation.isDone());
    EXPECT_EQ(calls, 0);

    StepMs(50);
    ASSERT_TRUE(request.isDone());
    EXPECT_TRUE(operation.isDone());
    EXPECT_EQ(operation.progress(), 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request.result(), WebRequest::Result::Success);
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.downloadHandler().text(), "h\xC3\xA9llo");
    EXPECT_EQ(request.GetResponseHeader("content-TYPE"), "text/plain");
    EXPECT_EQ(request.GetResponseHeader("X-Missing"), std::nullopt);
}

TEST_F(WebRequestTest, PostCarriesItsBodyAndHeadersToTheServer) {
    WebRequestMessage seen;
    SimulatedNetwork::Route("predict.test", "/v2/realtimeprediction",
                            [&seen](const WebRequestMessage& request) {
                                seen = request;
                                return Answer(200, R"({"prediction":1})");
                            });

    WebRequest request = WebRequest::Post("https://predict.test/v2/realtimeprediction",
                                          R"({"user":"\u00e9"})", "application/json");
    request.SetRequestHeader("Accept", "text/json");
    request.SetRequestHeader("content-type", "application/json; charset=utf-8");  // replaces, any case
    EXPECT_EQ(request.method(), "POST");
    EXPECT_EQ(request.GetRequestHeader("CONTENT-TYPE"), "application/json; charset=utf-8");
    request.SendWebRequest();
    StepFrames(1);

    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.downloadHandler().text(), R"({"prediction":1})");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.url, "https://predict.test/v2/realtimeprediction");
    EXPECT_EQ(seen.body, R"({"user":"\u00e9"})");
    EXPECT_EQ(seen.headers,
              (WebHeaders{{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "text/json"}}));
    ASSERT_EQ(SimulatedNetwork::SentRequests().size(), 1u);
    EXPECT_EQ(SimulatedNetwork::SentRequests()[0].body, seen.body);
}

TEST_F(WebRequestTest, EachWayAnExchangeEndsGivesItsResultCodeAndError) {
    Serve("svc.test", "/ok", Answer(200, "fine"));
    Serve("svc.test", "/moved", Answer(302, ""));
    Serve("svc.test", "/missing", Answer(404, "no such thing"));
    Serve("svc.test", "/bad", Answer(400, ""));
    Serve("svc.test", "/down", Answer(503, ""));
    Serve("svc.test", "/broken",
          SimulatedResponse::Fail(WebRequest::Result::DataProcessingError, "Failed to decompress data"));
    Serve("svc.test", "/refused",
          SimulatedResponse::Fail(WebRequest::Result::ConnectionError, "Cannot connect to destination host"));
    SimulatedNetwork::Route("svc.test", "/throws", [](const WebRequestMessage&) -> SimulatedResponse {
        throw InvalidOperationException("handler blew up");
    });

    struct Case {
        std::string        path;
        WebRequest::Result result;
        int64_t            code;
        std::string        error;
        std::string        text;
    };
    const std::vector<Case> cases = {
        {"https://svc.test/ok", WebRequest::Result::Success, 200, "", "fine"},
        {"https://svc.test/moved", WebRequest::Result::Success, 302, "", ""},
        {"https://svc.test/missing", WebRequest::Result::ProtocolError, 404, "HTTP/1.1 404 Not Found",
         "no such thing"},
        {"https://svc.test/bad", WebRequest::Result::ProtocolError, 400, "HTTP/1.1 400 Bad Request", ""},
        {"https://svc.test/down", WebRequest::Result::ProtocolError, 503, "HTTP/1.1 503 Service Unavailable",
         ""},
        {"https://svc.test/no-route", WebRequest::Result::ProtocolError, 404, "HTTP/1.1 404 Not Found", ""},
        {"https://svc.test/throws", WebRequest::Result::ProtocolError, 500,
         "HTTP/1.1 500 Internal Server Error", ""},
        {"https://svc.test/broken", WebRequest::Result::DataProcessingError, 0, "Failed to decompress data",
         ""},
        {"https://svc.test/refused", WebRequest::Result::ConnectionError, 0,
         "Cannot connect to destination host", ""},
        {"https://unknown.test/ok", WebRequest::Result::ConnectionError, 0, "Cannot resolve destination host",
         ""},
    };
    LogCapture captured;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequest request = WebRequest::Get(c.path);
        request.SendWebRequest();
        StepFrames(1);
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.responseCode(), c.code);
        EXPECT_EQ(request.error(), c.error);
        EXPECT_EQ(request.downloadHandler().text(), c.text);
    }
    EXPECT_TRUE(captured.Contains(LogLevel::Exception, "handler blew up"));
}

TEST_F(WebRequestTest, OfflineDeviceReportsNoReachabilityAndEveryRequestFails) {
    int calls = 0;
    Serve("page.test", "/", Answer(200, "up"), &calls);

    Connectivity::SetOnline(false);
    EXPECT_FALSE(Connectivity::online());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    WebRequest offline = WebRequest::Get("https://page.test/");
    offline.SendWebRequest();
    StepFrames(1);
    ASSERT_TRUE(offline.isDone());
    EXPECT_EQ(offline.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(offline.error(), "Cannot resolve destination host");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(SimulatedNetwork::SentRequests().size(), 1u);

    Connectivity::SetOnline(true);
    EXPECT_EQ(Connectivity::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    WebRequest online = WebRequest::Get("https://page.test/");
    online.SendWebRequest();
    StepFrames(1);
    EXPECT_EQ(online.result(), WebRequest::Result::Success);
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, GoingOfflineWhileARequestWaitsFailsIt) {
    Serve("page.test", "/", Answer(200, "up"));
    SimulatedNetwork::SetDelayMs(200);
    WebRequest request = WebRequest::Get("https://page.test/");
    request.SendWebRequest();
    StepMs(100);
    Application::SetInternetReachability(NetworkReachability::NotReachable);  // the device says so itself
    StepMs(100);
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.error(), "Cannot resolve destination host");
}

TEST_F(WebRequestTest, ATimeoutShorterThanTheDelayEndsTheRequestWhenItIsUp) {
    int calls = 0;
    Serve("slow.test", "/", Answer(200, "late"), &calls);
    SimulatedNetwork::SetDelayMs(3000);

    WebRequest timed = WebRequest::Get("https://slow.test/");
    timed.set_timeout(2);
    WebRequest patient = WebRequest::Get("https://slow.test/");
    patient.set_timeout(3);
    timed.SendWebRequest();
    patient.SendWebRequest();

    StepMs(1950);
    EXPECT_FALSE(timed.isDone());
    StepMs(50);
    ASSERT_TRUE(timed.isDone());
    EXPECT_EQ(timed.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(timed.error(), "Request timeout");
    EXPECT_FALSE(patient.isDone());
    StepMs(1000);
    EXPECT_EQ(patient.result(), WebRequest::Result::Success);
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, ATaskAwaitingTheSendResumesWithTheAnswer) {
    Serve("api.test", "/text", Answer(200, "awaited"));
    SimulatedNetwork::SetDelayMs(40);

    Task<std::string> fetched = FetchText("https://api.test/text", &log);
    Task<std::string> failed = FetchText("https://nowhere.test/text", &log);
    StepMs(20);
    EXPECT_FALSE(fetched.IsCompleted());
    StepMs(20);
    ASSERT_TRUE(fetched.IsCompleted());
    EXPECT_EQ(fetched.Result(), "awaited");
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_EQ(failed.Result(), "failed: Cannot resolve destination host");
}

TEST_F(WebRequestTest, AnswersDueInOnePassResumeEveryAwaiterInSendOrder) {
    Serve("api.test", "/a", Answer(200, "a"));
    Serve("api.test", "/b", Answer(200, "b"));
    WebRequest                     first = WebRequest::Get("https://api.test/a");
    WebRequest                     second = WebRequest::Get("https://api.test/b");
    const WebRequestAsyncOperation firstSend = first.SendWebRequest();
    const WebRequestAsyncOperation secondSend = second.SendWebRequest();

    Task<void> byTask = AwaitAsTask(secondSend, "second as task", &log);
    Task<void> direct = AwaitOperation(secondSend, "second awaited", &log);
    Task<void> early = AwaitOperation(firstSend, "first awaited", &log);
    StepFrames(1);
    EXPECT_EQ(log, (Log{"first awaited", "second as task", "second awaited"}));

    Task<void> late = AwaitOperation(firstSend, "first again", &log);  // already done: no wait
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_EQ(log.back(), "first again");
}

TEST_F(WebRequestTest, DisposingARequestInFlightAbortsItAndResumesAwaitersInTheNextPass) {
    int calls = 0;
    Serve("api.test", "/slow", Answer(200, "never read"), &calls);
    SimulatedNetwork::SetDelayMs(100);

    WebRequest                     request = WebRequest::Get("https://api.test/slow");
    const WebRequestAsyncOperation operation = request.SendWebRequest();
    Task<void>                     waiting = AwaitOperation(operation, "resumed", &log);
    StepMs(50);

    request.Dispose();
    EXPECT_TRUE(operation.isDone());
    EXPECT_TRUE(log.empty());
    EXPECT_THROW((void)request.isDone(), ObjectDisposedException);
    EXPECT_THROW((void)request.downloadHandler(), ObjectDisposedException);
    request.Dispose();

    StepMs(10);
    EXPECT_EQ(log, (Log{"resumed"}));
    StepMs(200);
    EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestTest, AbortEndsARequestAtOnceAndALateAnswerIsIgnored) {
    int calls = 0;
    Serve("api.test", "/slow", Answer(200, "late"), &calls);
    SimulatedNetwork::SetDelayMs(100);
    {
        WebRequest dropped = WebRequest::Get("https://api.test/slow");
        dropped.SendWebRequest();
    }  // destroyed in flight
    WebRequest aborted = WebRequest::Get("https://api.test/slow");
    aborted.SendWebRequest();
    aborted.Abort();
    EXPECT_TRUE(aborted.isDone());
    EXPECT_EQ(aborted.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(aborted.error(), "Request aborted");
    EXPECT_EQ(aborted.responseCode(), 0);

    StepMs(200);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(aborted.error(), "Request aborted");
}

TEST_F(WebRequestTest, AMovedRequestIsAnsweredThroughItsNewOwner) {
    Serve("api.test", "/x", Answer(200, "moved"));
    WebRequest original = WebRequest::Get("https://api.test/x");
    original.SendWebRequest();
    WebRequest moved = std::move(original);
    EXPECT_THROW((void)original.url(), ObjectDisposedException);  // NOLINT(bugprone-use-after-move)
    StepFrames(1);
    EXPECT_EQ(moved.downloadHandler().text(), "moved");
}

TEST_F(WebRequestTest, MisuseThrowsWithAMessage) {
    WebRequest request = WebRequest::Get("https://api.test/x");
    EXPECT_THROW(request.SetRequestHeader("", "v"), ArgumentException);
    EXPECT_THROW(request.SetRequestHeader("X-Name", "a\r\nInjected: yes"), ArgumentException);
    EXPECT_THROW(request.SetRequestHeader("Bad:Name", "v"), ArgumentException);
    EXPECT_THROW(request.set_method(""), ArgumentException);
    EXPECT_THROW(request.set_timeout(-1), ArgumentOutOfRangeException);

    request.SendWebRequest();
    EXPECT_THROW(request.SendWebRequest(), InvalidOperationException);
    EXPECT_THROW(request.set_url("https://api.test/y"), InvalidOperationException);
    EXPECT_THROW(request.SetRequestHeader("Accept", "text/json"), InvalidOperationException);

    for (const char* url : {"", "api.test/x", "ftp://api.test/x", "https:///x"}) {
        WebRequest bad = WebRequest::Get(url);
        EXPECT_THROW(bad.SendWebRequest(), ArgumentException) << url;
        EXPECT_FALSE(bad.isDone());
    }
}

TEST_F(WebRequestTest, ARequestWaitingWhenTheWorldIsResetNeverCompletes) {
    Serve("api.test", "/x", Answer(200, "x"));
    SimulatedNetwork::SetDelayMs(100);
    WebRequest request = WebRequest::Get("https://api.test/x");
    request.SendWebRequest();
    Runtime::Reset();
    StepFrames(30);
    EXPECT_FALSE(request.isDone());
}

TEST(WebRequestEscapeTest, EscapesTextAsAFormValue) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Arcade Feedback", "Arcade+Feedback"},
        {"azAZ09*-._", "azAZ09*-._"},
        {"a+b&c=d/e?f#g%", "a%2Bb%26c%3Dd%2Fe%3Ff%23g%25"},
        {"~!'()", "%7E%21%27%28%29"},
        {"line\nnext\t", "line%0Anext%09"},
        {"\xC3\xBC\xE2\x82\xAC", "%C3%BC%E2%82%AC"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(WebRequest::EscapeURL(text), escaped) << text;
    }
}

}  // namespace
}  // namespace Engine

#include "platform/engine/web/HttpTransport.h"

#include "platform/engine/Text.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/engine/web/WebTransport.h"
#include "platform/engine/web/detail/Httplib.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include <fmt/format.h>

namespace Engine {
namespace {

constexpr int kDefaultTimeoutSeconds = 30;

// One exchange, shared by the main loop and its worker. The worker only reads the client and the
// request, which the main loop never touches after the start, and writes the answer under the
// mutex; the main loop only ever calls the client's stop(), which the library allows from another
// thread.
struct HttpJob {
    std::unique_ptr<httplib::Client> client;
    httplib::Request                 request;
    std::atomic<bool>                aborted{false};

    std::mutex         mutex;
    bool               finished = false;  // guarded by mutex
    WebResponseMessage response;          // guarded by mutex; set once, with finished

    void Abort() {
        aborted = true;
        client->stop();  // wakes a worker waiting on the socket
    }
};

std::string DescribeFailure(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection:
        return "Cannot connect to destination host";
    case httplib::Error::ConnectionTimeout:
        return "Request timeout";
    case httplib::Error::Read:
        return "Failed to receive data";
    case httplib::Error::Write:
        return "Failed to send data";
    case httplib::Error::Canceled:
        return "Request aborted";
    case httplib::Error::SSLConnection:
        return "Unable to complete SSL connection";
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification:
        return "SSL CA certificate error";
    default:
        return "Unknown Error";
    }
}

void RunExchange(HttpJob& job) {
    WebResponseMessage response;
    try {
        httplib::Response answer;
        httplib::Error    error = httplib::Error::Success;
        if (job.aborted) {
            response = WebResponseMessage::Failure(WebRequestResult::ConnectionError, "Request aborted");
        } else if (job.client->send(job.request, answer, error)) {
            WebHeaders headers;
            for (const auto& [name, value] : answer.headers) {
                headers.emplace_back(name, value);
            }
            response =
                WebResponseMessage::FromStatus(answer.status, std::move(headers), std::move(answer.body));
        } else if (job.aborted) {
            response = WebResponseMessage::Failure(WebRequestResult::ConnectionError, "Request aborted");
        } else if (error == httplib::Error::Compression) {
            response = WebResponseMessage::Failure(WebRequestResult::DataProcessingError,
                                                   "Failed to decompress data");
        } else {
            response = WebResponseMessage::Failure(WebRequestResult::ConnectionError, DescribeFailure(error));
        }
    } catch (const std::exception& error) {
        response = WebResponseMessage::Failure(WebRequestResult::ConnectionError, error.what());
    }
    const std::lock_guard lock(job.mutex);
    job.response = std::move(response);
    job.finished = true;
}

bool Finished(HttpJob& job) {
    const std::lock_guard lock(job.mutex);
    return job.finished;
}

// The worker threads, touched by the main loop only.
class Workers {
public:
    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    // The safety net at exit: nothing may still run on a worker while the process tears down.
    ~Workers() { StopAll(); }

    void Start(std::shared_ptr<HttpJob> job) {
        JoinFinished();
        std::thread thread([job] { RunExchange(*job); });
        _workers.push_back({std::move(job), std::move(thread)});
    }

    void JoinFinished() {
        for (size_t i = 0; i < _workers.size();) {
            if (Finished(*_workers[i].job)) {
                _workers[i].thread.join();
                _workers.erase(_workers.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    void StopAll() {
        for (Worker& worker : _workers) {
            worker.job->Abort();
        }
        for (Worker& worker : _workers) {
            worker.thread.join();
        }
        _workers.clear();
    }

    size_t Count() const { return _workers.size(); }

private:
    struct Worker {
        std::shared_ptr<HttpJob> job;
        std::thread              thread;
    };
    std::vector<Worker> _workers;
};

Workers& TheWorkers() {
    // The TLS library registers its own clean-up at exit the first time it is used, and exit
    // handlers run in reverse order. Using it once before the workers exist puts their joining
    // ahead of that clean-up, so no worker can still be inside it.
    [[maybe_unused]] static const bool tlsReady = [] {
        httplib::SSLClient warmUp("localhost");
        return warmUp.is_valid();
    }();
    static Workers workers;
    return workers;
}

std::set<std::string>& Allowed() {
    static std::set<std::string> hosts;
    return hosts;
}

// Polls one exchange's slot once per scheduler pass until the worker has answered. Reposting
// allocates a little per pass, but only while a real exchange is in flight. Being scheduler work,
// the poll ends with a Runtime::Reset, so no answer crosses into the next world.
struct Collect {
    std::shared_ptr<HttpJob> job;
    WebTransport::Completion done;

    void operator()() {
        std::optional<WebResponseMessage> response;
        {
            const std::lock_guard lock(job->mutex);
            if (job->finished) {
                response = std::move(job->response);
            }
        }
        if (!response) {
            Scheduler::Main().Post(Collect{std::move(job), std::move(done)});
            return;
        }
        TheWorkers().JoinFinished();
        done(std::move(*response));
    }
};

void FailNextPass(WebTransport::Completion done, std::string error) {
    Scheduler::Main().Post([done = std::move(done), error = std::move(error)] {
        done(WebResponseMessage::Failure(WebRequestResult::ConnectionError, error));
    });
}

class RealTransport final : public WebTransport {
public:
    Abort Send(const WebRequestMessage& message, Completion done) override {
        if (!Connectivity::online()) {
            FailNextPass(std::move(done), "Cannot resolve destination host");
            return [] {};
        }
        if (!HttpTransport::IsHostAllowed(message.address.host)) {
            FailNextPass(
                std::move(done),
                fmt::format(
                    "The host \"{}\" is not allowed for HTTP; allow it with HttpTransport::AllowHost.",
                    message.address.host));
            return [] {};
        }
        const int timeout = message.timeoutSeconds > 0 ? message.timeoutSeconds : kDefaultTimeoutSeconds;
        auto      job = std::make_shared<HttpJob>();
        job->client = std::make_unique<httplib::Client>(message.address.Origin());
        job->client->set_connection_timeout(timeout, 0);
        job->client->set_read_timeout(timeout, 0);
        job->client->set_write_timeout(timeout, 0);
        job->client->set_follow_location(false);
        job->client->set_url_encode(false);  // the address is sent as written
        job->request.method = message.method;
        job->request.path = message.address.pathAndQuery;
        for (const auto& [name, value] : message.headers) {
            job->request.headers.emplace(name, value);
        }
        job->request.body = message.body;

        TheWorkers().Start(job);
        Scheduler::Main().Post(Collect{job, std::move(done)});
        return [job] { job->Abort(); };
    }
};

}  // namespace

void HttpTransport::AllowHost(std::string host) {
    Allowed().insert(Text::ToLowerInvariant(host));
}

void HttpTransport::ClearAllowedHosts() {
    Allowed().clear();
}

bool HttpTransport::IsHostAllowed(std::string_view host) {
    return Allowed().count(Text::ToLowerInvariant(host)) > 0;
}

std::vector<std::string> HttpTransport::AllowedHosts() {
    return {Allowed().begin(), Allowed().end()};
}

size_t HttpTransport::WorkerCount() {
    return TheWorkers().Count();
}

void HttpTransport::Shutdown() {
    TheWorkers().StopAll();
}

WebTransport& HttpTransport::Transport() {
    static RealTransport transport;
    return transport;
}

}  // namespace Engine

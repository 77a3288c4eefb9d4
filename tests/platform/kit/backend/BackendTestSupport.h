#pragma once

#include "platform/backend/BackendServer.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendException.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace KitBackendTests {

// An embedded server on an in-memory database, its in-process transport and a client over it.
class BackendFixture : public TestSupport::EngineFixture {
protected:
    static constexpr const char* ServerKey = "defaultkey";

    // Steps frames until the task is done (at most ten seconds of frames) and yields its result,
    // rethrowing its failure.
    template <class T>
    static T Await(Engine::Task<T>& task) {
        return TestSupport::Await(task);
    }
    template <class T>
    static T Await(Engine::Task<T>&& task) {
        return TestSupport::Await(std::move(task));
    }

    template <class T>
    static void StepUntilDone(const Engine::Task<T>& task, int maxFrames = 600) {
        TestSupport::StepUntilDone(task, maxFrames);
    }

    // The status a finished call failed with; none when it succeeded.
    template <class T>
    static std::optional<MetaKit::BackendStatus> FailureOf(Engine::Task<T>&& task) {
        Engine::Task<T> held = std::move(task);
        StepUntilDone(held);
        try {
            held.Result();
        } catch (const MetaKit::BackendException& error) {
            return error.Status();
        }
        return std::nullopt;
    }

    std::shared_ptr<MetaKit::Session> SignIn(const std::string& deviceId) {
        return Await(_client->AuthenticateDeviceAsync(deviceId));
    }

    std::shared_ptr<Backend::BackendServer>      _server = std::make_shared<Backend::BackendServer>();
    std::shared_ptr<Backend::InProcessTransport> _transport =
        std::make_shared<Backend::InProcessTransport>(_server);
    std::shared_ptr<MetaKit::BackendClient> _client =
        std::make_shared<MetaKit::BackendClient>(_transport, ServerKey);
};

}  // namespace KitBackendTests

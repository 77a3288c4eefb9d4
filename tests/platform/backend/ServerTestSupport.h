/*
 * Gives the backend tests one way to talk to a server: a call is packed into a TransportRequest,
 * handed straight to Handle, and the reply is unpacked into a status and parsed JSON. Sign-in and
 * user lookup are built on that same call, so they pass through the server's normal request path.
 * The overloads that take a server let a test drive one other than the fixture's own.
 */
#pragma once

#include "platform/backend/BackendServer.h"
#include "platform/backend/Operations.h"
#include "platform/backend/Status.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace BackendTests {

using nlohmann::json;
namespace Ops = Backend::Operations;

// A server on an in-memory database, called directly (no transport), with the engine's clocks
// reset for every test.
class ServerFixture : public TestSupport::EngineFixture {
protected:
    struct Answer {
        Backend::Status status;
        json            body;
    };

    static constexpr const char* Key = "defaultkey";

    // The reply body is parsed whatever the status, so a reply that is not JSON throws here and
    // fails the test.
    Answer Call(Backend::BackendServer& server, std::string_view operation, const std::string& token,
                const json& body = json::object()) {
        const Backend::TransportResponse response =
            server.Handle(Backend::TransportRequest{std::string(operation), token, body.dump()});
        return Answer{response.Code, json::parse(response.Body)};
    }
    Answer Call(std::string_view operation, const std::string& token, const json& body = json::object()) {
        return Call(*_server, operation, token, body);
    }

    // Signs the device in (creating its account) and answers the session's auth token.
    std::string SignIn(Backend::BackendServer& server, const std::string& deviceId) {
        const Answer answer =
            Call(server, Ops::AuthenticateDevice, Key, {{"id", deviceId}, {"create", true}});
        // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
        // returns a string.
        EXPECT_EQ(answer.status, Backend::Status::Ok) << answer.body.dump();
        return answer.body.value("token", "");
    }
    std::string SignIn(const std::string& deviceId) { return SignIn(*_server, deviceId); }

    std::string UserIdOf(const std::string& token) {
        return Call(Ops::AccountGet, token).body["user"]["id"].get<std::string>();
    }

    std::shared_ptr<Backend::BackendServer> _server = std::make_shared<Backend::BackendServer>();
};

}  // namespace BackendTests

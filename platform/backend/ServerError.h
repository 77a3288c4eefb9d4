#pragma once

#include "platform/backend/Status.h"
#include "platform/engine/Errors.h"

#include <string>

namespace Backend {

// What the server's services throw to refuse a call; the dispatcher turns it into an answer with
// this status and message. Remote procedure handlers throw it too, to answer with a status of
// their choice (anything else they throw answers InternalError).
class ServerError : public Engine::Exception {
public:
    ServerError(Status status, const std::string& message) : Engine::Exception(message), _status(status) {}
    const char* TypeName() const noexcept override { return "ServerError"; }

    Status GetStatus() const noexcept { return _status; }

private:
    Status _status;
};

}  // namespace Backend

#pragma once

#include "platform/backend/Status.h"
#include "platform/engine/Errors.h"

#include <string>

namespace MetaKit {

using BackendStatus = Backend::Status;

// A backend call that failed with an answer: the server refused it (Unauthorized for a lost or
// expired session, NotFound for a missing account or remote procedure, Conflict for a taken
// identity or a failed version check, ...) or it never got one (BackendConnectionException).
// Callers tell them apart by Status().
class BackendException : public Engine::Exception {
public:
    BackendException(BackendStatus status, const std::string& message)
        : Engine::Exception(message), _status(status) {}
    const char* TypeName() const noexcept override { return "BackendException"; }

    BackendStatus Status() const noexcept { return _status; }
    // The status as the HTTP code a remote server would answer (0 without an answer).
    int StatusCode() const noexcept { return static_cast<int>(_status); }

private:
    BackendStatus _status;
};

// No answer arrived: offline, connection lost, nothing listening at the address, or the call timed
// out. The game treats it as its "socket error": worth trying again later, nothing was refused.
class BackendConnectionException : public BackendException {
public:
    explicit BackendConnectionException(const std::string& message)
        : BackendException(BackendStatus::ConnectionError, message) {}
    const char* TypeName() const noexcept override { return "BackendConnectionException"; }
};

}  // namespace MetaKit

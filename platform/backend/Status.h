#pragma once

#include <cstdint>
#include <string_view>

namespace Backend {

// The outcome of one call to the backend, numbered as the HTTP status a remote server would
// answer with, so logs read the same as against a real server. ConnectionError is the client's
// own: no answer arrived at all (offline, connection lost, timed out).
enum class Status : int32_t {
    ConnectionError = 0,
    Ok = 200,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    Conflict = 409,
    InternalError = 500,
};

// The enumerator's name ("NotFound").
std::string_view ToString(Status status);

}  // namespace Backend

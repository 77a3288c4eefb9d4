/*
 * Maps each status to a string literal, so the returned view stays valid for the whole run.
 */
#include "platform/backend/Status.h"

namespace Backend {

std::string_view ToString(Status status) {
    switch (status) {
    case Status::ConnectionError:
        return "ConnectionError";
    case Status::Ok:
        return "Ok";
    case Status::BadRequest:
        return "BadRequest";
    case Status::Unauthorized:
        return "Unauthorized";
    case Status::Forbidden:
        return "Forbidden";
    case Status::NotFound:
        return "NotFound";
    case Status::Conflict:
        return "Conflict";
    case Status::InternalError:
        return "InternalError";
    }
    // Reached only by a number that is no enumerator, such as 418 cast to Status.
    return "Unknown";
}

}  // namespace Backend

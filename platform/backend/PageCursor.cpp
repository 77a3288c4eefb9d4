/*
 * Turns a client's page cursor back into a list offset, refusing anything but a plain non-negative
 * number.
 */
#include "platform/backend/PageCursor.h"

#include "platform/backend/ServerError.h"

#include <charconv>

namespace Backend {

int64_t PageCursor::Parse(const std::string& cursor) {
    if (cursor.empty()) {
        return 0;
    }
    int64_t offset = 0;
    const auto [end, error] = std::from_chars(cursor.data(), cursor.data() + cursor.size(), offset);
    // from_chars stops at the first foreign character, so the end check is what rejects "12abc"; a
    // number too large for int64_t sets the error.
    if (error != std::errc() || end != cursor.data() + cursor.size() || offset < 0) {
        throw ServerError(Status::BadRequest, "The cursor is not one this server handed out.");
    }
    return offset;
}

}  // namespace Backend

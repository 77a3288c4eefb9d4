#pragma once

#include <cstdint>
#include <string>

namespace Backend {

// The cursors of the server's paged lists (friends, leaderboard records): the decimal offset of a
// page's first entry, so the next page's cursor is its offset plus the page's limit.
class PageCursor {
public:
    // The offset `cursor` stands for; an empty cursor is the first page (0). BadRequest for a text
    // that is no cursor this server hands out.
    static int64_t Parse(const std::string& cursor);
};

}  // namespace Backend

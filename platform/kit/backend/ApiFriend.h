/*
 * Holds one page of a player's friend list as the backend sends it.
 */
#pragma once

#include "platform/kit/backend/ApiAccount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MetaKit {

// The numbers travel as JSON integers, both as filter and in answers, so they must not be
// renumbered.
enum class FriendState : int32_t { Mutual = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

struct ApiFriend {
    ApiUser     User;
    FriendState State = FriendState::Mutual;
    std::string UpdateTime;  // ISO 8601 UTC
};

struct ApiFriendList {
    std::vector<ApiFriend> Friends;
    std::string            Cursor;  // empty on the last page
};

}  // namespace MetaKit

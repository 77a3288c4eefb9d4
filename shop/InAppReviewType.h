#pragma once

#include <cstdint>

namespace QuorVella {

// The answer to the rating prompt, as the device preference "InAppReviewAnswer" keeps it. The
// prompt counts as shown once it is not NotAsked.
enum class InAppReviewType : int32_t {
    NotAsked = 0,
    Accepted = 1,
    Declined = 2,
};

}  // namespace QuorVella

#pragma once

#include <cstdint>

namespace QuorVella {

// What a subject's notification is about.
enum class NotificationType : int32_t {
    SomeChange = 0,
    NightStart = 1,
    DayStart = 2,
};

}  // namespace QuorVella

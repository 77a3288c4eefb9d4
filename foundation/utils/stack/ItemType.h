#pragma once

#include <cstdint>

namespace General {

// The kind of a carried item. The carry-stack template only compares kinds and hands them to
// sinks; the game that uses the template names its values.
enum class ItemType : int32_t {};

}  // namespace General

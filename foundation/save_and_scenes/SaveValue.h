#pragma once

#include "platform/engine/Dictionary.h"

#include <cstdint>
#include <string>
#include <variant>

namespace QuorVella {

// One value of a saved-data document. Whole numbers that fit read back as 32-bit integers, the
// "SaveDate" stamp is 64-bit in memory, numbers with a fraction are doubles; a list is kept as its
// JSON text inside a text value.
using SaveValue = std::variant<int32_t, int64_t, double, bool, std::string>;

// A document's content: key (compared exactly) -> value, enumerated in insertion order, which is
// also the order of the document's JSON text.
using SaveDictionary = Engine::Dictionary<std::string, SaveValue>;

}  // namespace QuorVella

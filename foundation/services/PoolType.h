#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace Quorvella::Systems::Pool {

// What a caller asks the pool manager for: each value names the kind of pooled object, and the
// scene's typeHolder records say which pool component serves it.
enum class PoolType : int32_t {
    None = 0,
    StarUI = 1,
    RedJeton = 2,
    GreenJeton = 3,
    BlueJeton = 4,
    OrangeJeton = 5,
    Customer = 6,
    Money = 7,
    BadCustomer = 8,
    PurpleJeton = 9,
    GatchaToken = 10,
    CashUI = 11,
    GemUI = 12,
    PlayerCoinUI = 13,
    EnergyUIIcon = 14,
    CellUIIcon = 15,
};

// The enumerator's name ("Money"); the plain number for a value that names none, so a message
// about a stray value still says which one it was.
std::string ToString(PoolType type);

}  // namespace Quorvella::Systems::Pool

// Formats as the enumerator's name.
template <>
struct fmt::formatter<Quorvella::Systems::Pool::PoolType> : fmt::formatter<std::string> {
    template <class FormatContext>
    auto format(Quorvella::Systems::Pool::PoolType type, FormatContext& context) const {
        return fmt::formatter<std::string>::format(Quorvella::Systems::Pool::ToString(type), context);
    }
};

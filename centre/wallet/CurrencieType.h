#pragma once

#include <cstdint>

namespace UI {

// The five currencies the player sees.
enum class CurrencieType : int32_t { Cash = 0, Gem = 1, PlayerCoin = 2, GatchaToken = 3, EnergyCell = 4 };

}  // namespace UI

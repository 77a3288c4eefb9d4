/*
 * Turns a PoolType into text, which the fmt formatter in the header uses for messages such as
 * PoolManager's missing-item error.
 */
#include "foundation/services/PoolType.h"

namespace Quorvella::Systems::Pool {

std::string ToString(PoolType type) {
    switch (type) {
    case PoolType::None:
        return "None";
    case PoolType::StarUI:
        return "StarUI";
    case PoolType::RedJeton:
        return "RedJeton";
    case PoolType::GreenJeton:
        return "GreenJeton";
    case PoolType::BlueJeton:
        return "BlueJeton";
    case PoolType::OrangeJeton:
        return "OrangeJeton";
    case PoolType::Customer:
        return "Customer";
    case PoolType::Money:
        return "Money";
    case PoolType::BadCustomer:
        return "BadCustomer";
    case PoolType::PurpleJeton:
        return "PurpleJeton";
    case PoolType::GatchaToken:
        return "GatchaToken";
    case PoolType::CashUI:
        return "CashUI";
    case PoolType::GemUI:
        return "GemUI";
    case PoolType::PlayerCoinUI:
        return "PlayerCoinUI";
    case PoolType::EnergyUIIcon:
        return "EnergyUIIcon";
    case PoolType::CellUIIcon:
        return "CellUIIcon";
    }
    // Reached for values outside the enumerators: 99 cast to PoolType gives "99". With no default
    // label above, a compiler that checks enum switches can point out an enumerator without a
    // case.
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Quorvella::Systems::Pool

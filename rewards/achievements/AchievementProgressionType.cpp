/*
 * Turns a progress kind into its name by using its number as an index into a fixed table.
 */
#include "rewards/achievements/AchievementProgressionType.h"

#include <array>

namespace {

// The position is the enumerator's value: NewDevice is 1 and stands second. A name too many does
// not compile, but a missing one leaves an empty text at the end, so extend the enum, its count
// and this table together.
constexpr std::array<std::string_view, AchievementProgressionTypeCount> Names = {
    "BoosterClaim",       "NewDevice",
    "CollectMoney",       "UpgradeDevice",
    "RepairDevice",       "HappyCustomerAtOnce",
    "UseHelper",          "HappyCustomerInGameDay",
    "CenterLevel",        "VipCustomer",
    "BadCustomer",        "SpendDay",
    "MagnetBoost",        "ChipRainBoost",
    "SpeedBoost",         "CashOutRedToken",
    "CashOutGreenToken",  "CashOutBlueToken",
    "CashOutOrangeToken", "CollectVipToken",
    "Multiplier",         "PlayerAbilityLevel",
    "GamerRoadLevel",     "UnlockVending",
    "MaxDeviceLevel",     "CollectTokenWithMagnet",
    "SpendMoney",         "CashOutMoneyInDay",
    "PrestigeUpgrade"};

}  // namespace

// Both bounds are checked because a cast can yield any number; -1 and 29 give an empty text.
std::string_view AchievementProgressionTypeName(AchievementProgressionType type) {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < AchievementProgressionTypeCount ? Names[static_cast<size_t>(index)]
                                                                 : std::string_view();
}

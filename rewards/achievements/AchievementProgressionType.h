#pragma once

#include <cstdint>
#include <string_view>

// The kinds of countable gameplay progress that reporters hand to the achievement bridge. The
// values are stored, and the daily tasks name them by number in their kit data: keep them.
enum class AchievementProgressionType : int32_t {
    BoosterClaim = 0,
    NewDevice = 1,
    CollectMoney = 2,
    UpgradeDevice = 3,
    RepairDevice = 4,
    HappyCustomerAtOnce = 5,
    UseHelper = 6,
    HappyCustomerInGameDay = 7,
    CenterLevel = 8,
    VipCustomer = 9,
    BadCustomer = 10,
    SpendDay = 11,
    MagnetBoost = 12,
    ChipRainBoost = 13,
    SpeedBoost = 14,
    CashOutRedToken = 15,
    CashOutGreenToken = 16,
    CashOutBlueToken = 17,
    CashOutOrangeToken = 18,
    CollectVipToken = 19,
    Multiplier = 20,
    PlayerAbilityLevel = 21,
    GamerRoadLevel = 22,
    UnlockVending = 23,
    MaxDeviceLevel = 24,
    CollectTokenWithMagnet = 25,
    SpendMoney = 26,
    CashOutMoneyInDay = 27,
    PrestigeUpgrade = 28,
};

inline constexpr int32_t AchievementProgressionTypeCount = 29;

// The enumerator's name ("NewDevice"), or an empty text for a value outside the list.
std::string_view AchievementProgressionTypeName(AchievementProgressionType type);

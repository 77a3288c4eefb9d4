#pragma once

#include <cstdint>

// The player's ability bonuses, a value record: the ability manager raises it (boxed) with
// "PlayerAbilityStatChanges" after each ability change, and every listener copies the whole record.
// Every field is 0 until set.
struct Stat {
    double  ExtraMovementSpeedPercent = 0;  // percent of the player's base speed added to his speed
    double  CollectionRadiusPercent = 0;    // percent added to the token-collection radius
    double  DeviceDurabilityPercent = 0;    // percent added to an arcade machine's durability
    double  ExtraVehicleSpeedPercent = 0;   // percent added to a speed booster's effect
    double  MagnetRadiusPercent = 0;        // percent added to the magnet booster's radius
    int32_t ExtraStackCapacity = 0;         // token stack places beyond the base capacity
};

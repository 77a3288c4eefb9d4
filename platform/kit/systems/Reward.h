#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MetaKit {

// A reward amount as the server defines it: exactly Min when Max is not above it, otherwise an
// amount from Min to Max drawn when the reward is paid.
struct CountRange {
    int64_t Min = 0;
    int64_t Max = 0;

    void Reflect(JsonFields& json) {
        json("min", Min);
        json("max", Max);
    }
};

// A modifier a reward puts on one of the player's energies, for a duration in seconds (0: for
// good).
struct RewardEnergyModifier {
    std::string Id;  // the energy it modifies
    std::string Operator;
    CountRange  Value;
    CountRange  Duration;

    void Reflect(JsonFields& json) {
        json("energy_id", Id);
        json("operator", Operator);
        json("value", Value);
        json("duration_sec", Duration);
    }
};

// What a store item, an achievement or a sub-achievement pays: its guaranteed rewards, in the
// order the server lists them.
struct RewardContents {
    Engine::Dictionary<std::string, CountRange> Items;
    Engine::Dictionary<std::string, CountRange> Currencies;
    Engine::Dictionary<std::string, CountRange> Energies;  // hundredths
    std::vector<RewardEnergyModifier>           EnergyModifiers;

    void Reflect(JsonFields& json) {
        json("items", Items);
        json("currencies", Currencies);
        json("energies", Energies);
        json("energy_modifiers", EnergyModifiers);
    }
};

// A modifier on one of the player's energies, active from StartTimeSec until EndTimeSec (0: no
// end); Id names what put it there.
struct EnergyModifier {
    std::string EnergyId;
    std::string Id;
    std::string Operator;
    int64_t     Value = 0;
    int64_t     StartTimeSec = 0;
    int64_t     EndTimeSec = 0;

    void Reflect(JsonFields& json) {
        json("energy_id", EnergyId);
        json("id", Id);
        json("operator", Operator);
        json("value", Value);
        json("start_time_sec", StartTimeSec);
        json("end_time_sec", EndTimeSec);
    }
};

// What a purchase or a claim actually paid, amounts drawn.
struct Reward {
    Engine::Dictionary<std::string, int64_t> Items;
    Engine::Dictionary<std::string, int64_t> Currencies;
    Engine::Dictionary<std::string, int64_t> Energies;
    std::vector<EnergyModifier>              EnergyModifiers;
    int64_t                                  GrantTimeSec = 0;

    void Reflect(JsonFields& json) {
        json("items", Items);
        json("currencies", Currencies);
        json("energies", Energies);
        json("energy_modifiers", EnergyModifiers);
        json("grant_time_sec", GrantTimeSec);
    }
};

}  // namespace MetaKit

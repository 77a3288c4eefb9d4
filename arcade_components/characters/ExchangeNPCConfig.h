#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// How many items a character takes or exchanges in one cycle. The customer draws from Min to Max
// inclusive, the exchange character from Min up to Max exclusive.
class ExchangeRequirment {
public:
    int32_t Min = 0;
    int32_t Max = 0;

    void Reflect(MetaKit::JsonFields& json) {
        json("min", Min);
        json("max", Max);
    }
};

// What a customer or an exchange character does at one level.
struct ExchangeNPCLevel {
    float                                  Speed = 0;        // handed to the motor, units per second
    float                                  IdleTimeMin = 0;  // seconds idling between cycles, drawn
    float                                  IdleTimeMax = 0;  // from this range, both ends included
    TembuPavro::Arcade::ExchangeRequirment ExchangeRequirment;

    void Reflect(MetaKit::JsonFields& json) {
        json("speed", Speed);
        json("idle_time_min", IdleTimeMin);
        json("idle_time_max", IdleTimeMax);
        json("exchange_requirement", ExchangeRequirment);
    }
};

// The settings of the customer and exchange characters, their entity type's Config text. The
// targets are entity ids in one text each, separated by commas.
struct ExchangeNPCConfig {
    std::string                   TargetExchangerIdsDecoded;  // counters (customer) or exchangers
    std::string                   TargetStandsIdsDecoded;     // stands (customer only)
    std::vector<ExchangeNPCLevel> Levels;                     // level L uses entry L - 1

    // The ids of the texts above, split at every comma and trimmed; empty pieces stay.
    std::vector<std::string> TargetExchangerIds() const;
    std::vector<std::string> TargetStandsIds() const;

    void Reflect(MetaKit::JsonFields& json) {
        json("target_exchanger_ids", TargetExchangerIdsDecoded);
        json("target_stands_ids", TargetStandsIdsDecoded);
        json("levels", Levels);
    }
};

}  // namespace TembuPavro::Arcade

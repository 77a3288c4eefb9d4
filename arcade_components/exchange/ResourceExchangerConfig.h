#pragma once

#include "arcade_components/devices/ResourceAmounts.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// The settings of one exchanger or checkout counter level.
struct ResourceExchangerLevel {
    int32_t                                OutputCapacity = 0;  // most output units held
    ResourceAmounts                        InputCapacity;       // accepted goods, and the most of each held
    Engine::Dictionary<std::string, float> Rates;               // output units per unit of each good
    float                                  ProcessTime = 0;     // seconds of one exchange

    // What `amount` units of the good pay out: rate × amount in single precision, truncated toward
    // zero. None for a good without a rate.
    std::optional<int64_t> Gain(const std::string& resourceId, int64_t amount) const {
        const float* const rate = Rates.Find(resourceId);
        if (rate == nullptr) {
            return std::nullopt;
        }
        return static_cast<int64_t>(*rate * static_cast<float>(amount));
    }

    void Reflect(MetaKit::JsonFields& json) {
        json("output_capacity", OutputCapacity);
        json("input_capacity", InputCapacity);
        json("rate", Rates);
        json("process_time", ProcessTime);
    }
};

// An exchanger's or a counter's configuration, from its entity type's Config text.
struct ResourceExchangerConfig {
    std::vector<ResourceExchangerLevel> Levels;
    std::string                         OutputId;  // the output's resource id

    void Reflect(MetaKit::JsonFields& json) {
        json("levels", Levels);
        json("output_id", OutputId);
    }
};

}  // namespace TembuPavro::Arcade

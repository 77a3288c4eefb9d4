#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <cstdint>

namespace QuorVella {

// The envelope of every typed remote-config record: {"data", "enable", "minBuildNum"}. The reads
// of RemoteConfigSystem apply `minBuildNumber`; whether the feature is on (`isEnabled`) is left to
// each reader.
template <class T>
struct RCData {
    T       data{};
    bool    isEnabled = false;   // "enable"
    int32_t minBuildNumber = 0;  // "minBuildNum": the lowest build the record applies to

    void Reflect(RCDataReader& json) {
        json("data", data);
        json("enable", isEnabled);
        json("minBuildNum", minBuildNumber);
    }
};

}  // namespace QuorVella

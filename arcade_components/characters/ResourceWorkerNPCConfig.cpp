/*
 * Turns a worker's two comma lists of entity ids into vectors, splitting afresh on each call, so
 * callers should keep the result.
 */
#include "arcade_components/characters/ResourceWorkerNPCConfig.h"

#include "arcade_components/devices/DeviceConfig.h"

namespace TembuPavro::Arcade {

std::vector<std::string> ResourceWorkerNPCConfig::StartObjectsIds() const {
    return DeviceConfig::SplitCommaList(StartObjectsIdsDecoded);
}

std::vector<std::string> ResourceWorkerNPCConfig::EndObjectsIds() const {
    return DeviceConfig::SplitCommaList(EndObjectsIdsDecoded);
}

}  // namespace TembuPavro::Arcade

/*
 * Cuts the comma list into ids afresh on each call, so callers own the result.
 */
#include "arcade_components/farming/FarmingEquipmentConfig.h"

#include "arcade_components/devices/DeviceConfig.h"

namespace TembuPavro::Arcade {

std::vector<std::string> FarmingEquipmentConfig::Resources() const {
    return DeviceConfig::SplitCommaList(ResourceIds);
}

}  // namespace TembuPavro::Arcade

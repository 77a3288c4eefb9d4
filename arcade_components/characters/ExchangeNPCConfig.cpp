/*
 * Splits the two comma-separated id texts of a character's settings into lists, parsing again on
 * each call and storing no result.
 */
#include "arcade_components/characters/ExchangeNPCConfig.h"

#include "arcade_components/devices/DeviceConfig.h"

namespace TembuPavro::Arcade {

std::vector<std::string> ExchangeNPCConfig::TargetExchangerIds() const {
    return DeviceConfig::SplitCommaList(TargetExchangerIdsDecoded);
}

std::vector<std::string> ExchangeNPCConfig::TargetStandsIds() const {
    return DeviceConfig::SplitCommaList(TargetStandsIdsDecoded);
}

}  // namespace TembuPavro::Arcade

#include "app/report/FrameworkDevicesSection.h"

#include "arcade_components/devices/ResourceGenerator.h"
#include "platform/engine/Registered.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkDevicesSection(const ReportContext& /*context*/, nlohmann::json& report) {
    // Each type's own list: the map's other components are not walked.
    int64_t cycles = 0;
    for (const TembuPavro::Arcade::ResourceGenerator* const generator :
         Engine::Registered<TembuPavro::Arcade::ResourceGenerator>::Instances(true)) {
        cycles += generator->CyclesCompleted();
    }
    report["framework_cycles"] = cycles;
}

}  // namespace ArcadeCentre

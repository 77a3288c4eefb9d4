#include "app/report/FrameworkDevicesSection.h"

#include "arcade_components/devices/ResourceGenerator.h"
#include "platform/engine/GameObject.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkDevicesSection(const ReportContext& /*context*/, nlohmann::json& report) {
    // The report is built once in a while, not per frame, so one walk over the scenes is fine.
    int64_t cycles = 0;
    for (const TembuPavro::Arcade::ResourceGenerator* const generator :
         Engine::FindObjectsOfType<TembuPavro::Arcade::ResourceGenerator>(true)) {
        cycles += generator->CyclesCompleted();
    }
    report["framework_cycles"] = cycles;
}

}  // namespace ArcadeCentre

/*
 * Adds up the spawn counts of the registered character generators, keeping first spawns apart from
 * respawns.
 */
#include "app/report/FrameworkCharactersSection.h"

#include "arcade_components/characters/CharacterGenerator.h"
#include "platform/engine/Registered.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkCharactersSection(const ReportContext& /*context*/, nlohmann::json& report) {
    // Generators with 2 and 3 fresh spawns give 5; without generators both sums stay 0 and are
    // still written.
    int64_t fresh = 0;
    int64_t respawned = 0;
    for (const TembuPavro::Arcade::CharacterGenerator* const generator :
         Engine::Registered<TembuPavro::Arcade::CharacterGenerator>::Instances(true)) {
        fresh += generator->FreshSpawns();
        respawned += generator->Respawns();
    }
    report["framework_characters"] = {{"fresh", fresh}, {"respawned", respawned}};
}

}  // namespace ArcadeCentre

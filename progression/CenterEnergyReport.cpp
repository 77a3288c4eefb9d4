#include "progression/CenterEnergyReport.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "progression/CenterLevelManager.h"
#include "progression/EnergySystemManager.h"

#include <nlohmann/json.hpp>

namespace QuorVella {

nlohmann::json CenterEnergyReportFields() {
    nlohmann::json                    fields = nlohmann::json::object();
    const General::GameManager* const host = General::GameManager::Instance();
    const CenterLevelManager* const level = host != nullptr ? host->GetSystem<CenterLevelManager>() : nullptr;
    if (level != nullptr && level->IsInitialized()) {
        fields["center_level"] = CenterLevelManager::CenterLevel + 1;
        fields["stars"] = level->GrantedStars();
    } else {
        fields["center_level"] = nullptr;
        fields["stars"] = nullptr;
    }
    const EnergySystemManager* const energy =
        host != nullptr ? host->GetSystem<EnergySystemManager>() : nullptr;
    if (energy != nullptr && energy->IsInitialized()) {
        fields["energy"] = energy->CurrentEnergyAmount();
        fields["energy_max"] = energy->MaxEnergy();
    } else {
        fields["energy"] = nullptr;
        fields["energy_max"] = nullptr;
    }
    return fields;
}

}  // namespace QuorVella

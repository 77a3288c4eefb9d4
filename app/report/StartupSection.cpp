/*
 * Reports the signed-in user and the state of the global systems, all read through the running
 * coordinator.
 */
#include "app/report/StartupSection.h"

#include "foundation/startup/GameCoordinator.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/SystemsContainer.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void StartupSection(const ReportContext&, nlohmann::json& report) {
    const QuorVella::GameCoordinator* const coordinator = RunningCoordinator();
    // Two things can be absent here, the coordinator and its backend system; either one leaves
    // user_id an empty string.
    const auto backend = coordinator != nullptr ? coordinator->GetSystem<MetaKit::BackendSystem>() : nullptr;
    report["user_id"] = backend != nullptr ? backend->UserId() : std::string();
    report["account_created"] = coordinator != nullptr && coordinator->AccountCreated();
    // Created as an array so that a run without a coordinator reports an empty list, not null.
    nlohmann::json systems = nlohmann::json::array();
    if (coordinator != nullptr) {
        for (const std::shared_ptr<MetaKit::IGlobalSystem>& system : coordinator->Container()->Systems()) {
            systems.push_back({{"name", system->Name()}, {"initialised", system->IsInitialized()}});
        }
    }
    report["systems"] = systems;
}

}  // namespace ArcadeCentre

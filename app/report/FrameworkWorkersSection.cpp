/*
 * Reports the workers' unit counts by entity id in two forms, deliveries alone and all four
 * counts. One pass fills both, so they list the same workers.
 */
#include "app/report/FrameworkWorkersSection.h"

#include "arcade_components/characters/ResourceWorkerNPC.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Registered.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkWorkersSection(const ReportContext& /*context*/, nlohmann::json& report) {
    nlohmann::json deliveries = nlohmann::json::object();
    nlohmann::json workers = nlohmann::json::object();
    // Inactive workers count too: one switched off keeps what it carries.
    for (const TembuPavro::Arcade::ResourceWorkerNPC* const worker :
         Engine::Registered<TembuPavro::Arcade::ResourceWorkerNPC>::Instances(true)) {
        const TembuPavro::Core::PavroEntity* const entity = worker->PavroEntity();
        // Without an entity there is no id to key by, so the worker is missing from both objects.
        if (entity == nullptr) {
            continue;
        }
        deliveries[entity->EntityId()] = worker->DeliveredCount();
        // The four counts are read together so that they can be balanced: 10 taken matches 6
        // delivered, 3 carried and 1 in flight.
        workers[entity->EntityId()] = {{"taken", worker->TakenCount()},
                                       {"carried", worker->ResourcesCount()},
                                       {"in_flight", worker->InFlightCount()},
                                       {"delivered", worker->DeliveredCount()}};
    }
    report["framework_worker_deliveries"] = std::move(deliveries);
    report["framework_workers"] = std::move(workers);
}

}  // namespace ArcadeCentre

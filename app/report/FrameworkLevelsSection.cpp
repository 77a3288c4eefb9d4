/*
 * Reports the entity levels and the open upgrade labels of the live framework sample. Levels take
 * two lookups: the entities come from the manager in the sample's scene, their levels from the
 * ledger system of the running coordinator. Labels come from the registered labels of that same
 * scene. Both fields are written even when the sample, the manager or the ledger is missing, so a
 * reader finds an empty object and not a missing key.
 */
#include "app/report/FrameworkLevelsSection.h"

#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "arcade_components/sample/ArcadeFrameworkSample.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registered.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {
namespace {

// The entity manager of the sample's own scene, or none.
const TembuPavro::Core::PavroManager* SampleManager(const TembuPavro::Arcade::ArcadeFrameworkSample& sample) {
    // The registered managers need not belong to one scene, so each one's scene is compared with
    // the sample's; the first match is taken.
    for (const TembuPavro::Core::PavroManager* manager :
         Engine::Registered<TembuPavro::Core::PavroManager>::Instances(true)) {
        if (manager->gameObject()->scene() == sample.gameObject()->scene()) {
            return manager;
        }
    }
    return nullptr;
}

}  // namespace

void FrameworkLevelsSection(const ReportContext& /*context*/, nlohmann::json& report) {
    nlohmann::json                                         levels = nlohmann::json::object();
    const TembuPavro::Arcade::ArcadeFrameworkSample* const sample =
        TembuPavro::Arcade::ArcadeFrameworkSample::Live();
    const TembuPavro::Core::PavroManager* const manager =
        sample != nullptr ? SampleManager(*sample) : nullptr;
    MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    // Holding the shared pointer keeps the ledger alive while its records are read below.
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
        coordinator != nullptr ? coordinator->GetSystem<TembuPavro::Core::PavroSystem>() : nullptr;
    if (manager != nullptr) {
        for (const Engine::Ref<TembuPavro::Core::AbstractPavroEntity>& each : manager->PavroEntities) {
            const TembuPavro::Core::AbstractPavroEntity* const entity = each.Get();
            // An empty reference has no id to report under.
            if (entity == nullptr) {
                continue;
            }
            // Find gives a pointer to an entry that is itself a pointer, so both are tested before
            // Level is read.
            const auto* const record =
                ledger != nullptr ? ledger->PavroEntitiesData().Find(entity->EntityId()) : nullptr;
            // A record at level 3 gives 3; without a ledger or a record the entity stays listed
            // with null.
            levels[entity->EntityId()] =
                record != nullptr && *record != nullptr ? nlohmann::json((*record)->Level) : nlohmann::json();
        }
    }
    report["framework_levels"] = levels;

    nlohmann::json labels = nlohmann::json::object();
    if (sample != nullptr) {
        for (const TembuPavro::Arcade::StandaloneEntityUpgradeLabel* label :
             Engine::Registered<TembuPavro::Arcade::StandaloneEntityUpgradeLabel>::Instances(true)) {
            // The same scene test as for the manager, so another scene's labels stay out.
            if (!label->IsInitialized() || label->gameObject()->scene() != sample->gameObject()->scene()) {
                continue;
            }
            // A label with nothing left to pay keeps its key, with {} as its value.
            nlohmann::json unpaid = nlohmann::json::object();
            for (const auto& [resourceId, amount] : label->Unpaid()) {
                unpaid[resourceId] = amount;
            }
            labels[label->TargetEntityId] = std::move(unpaid);
        }
    }
    report["framework_labels"] = labels;
}

}  // namespace ArcadeCentre

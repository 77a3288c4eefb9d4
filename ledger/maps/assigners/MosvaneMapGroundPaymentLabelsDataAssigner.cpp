/*
 * Routes two named map events to the methods that tie upgrade labels to the scene's entity
 * manager. The first event looks the manager up and keeps it; each object event afterwards reads
 * that stored manager and hands it on with the created object and the target id from the metadata.
 * The order matters, because an object event that finds no stored manager does nothing.
 */
#include "ledger/maps/assigners/MosvaneMapGroundPaymentLabelsDataAssigner.h"

#include "ledger/entities/PavroManager.h"
#include "ledger/maps/assigners/GroundPaymentLabelAssignment.h"
#include "ledger/maps/mapgrid/MapGridObjectLookup.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(MosvaneMapGroundPaymentLabelsDataAssigner);

// The stored reference is replaced even when the search finds nothing, so a manager from an
// earlier build is not used again. Clearing old labels first keeps repeated builds from piling up
// entries.
void MosvaneMapGroundPaymentLabelsDataAssigner::PreMapGeneration() {
    _pavroManager = Engine::FindObjectOfType<Core::PavroManager>();
    if (Core::PavroManager* const manager = _pavroManager.Get()) {
        RemoveUpgradeLabels(manager->ObjectsToInitialize);
    }
}

void MosvaneMapGroundPaymentLabelsDataAssigner::SetupGroundPaymentLabelData(const std::string& /*objectId*/,
                                                                            Mosvane::MosvaneObject& object,
                                                                            Engine::GameObject*     created) {
    Core::PavroManager* const manager = _pavroManager.Get();
    if (manager == nullptr) {
        return;
    }
    AssignUpgradeLabel(*manager, created, object.Metadata.Find("target_entity_id"));
}

bool MosvaneMapGroundPaymentLabelsDataAssigner::OnMapModifier(std::string_view method,
                                                              Mosvane::Mosvane* /*map*/) {
    if (method != "PreMapGeneration") {
        return false;
    }
    PreMapGeneration();
    return true;
}

bool MosvaneMapGroundPaymentLabelsDataAssigner::OnMapModifier(std::string_view        method,
                                                              const std::string&      objectId,
                                                              Mosvane::MosvaneObject& object,
                                                              Engine::GameObject*     created) {
    // "PreMapGeneration" arriving with object arguments gets false here.
    if (method != "SetupGroundPaymentLabelData") {
        return false;
    }
    SetupGroundPaymentLabelData(objectId, object, created);
    return true;
}

}  // namespace TembuPavro::Utils

#include "ledger/maps/assigners/MosvaneMapGroundPaymentLabelsDataAssigner.h"

#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(MosvaneMapGroundPaymentLabelsDataAssigner);

void MosvaneMapGroundPaymentLabelsDataAssigner::PreMapGeneration() {
    _pavroManager = Engine::FindObjectOfType<Core::PavroManager>();
    // Dropping the labels of an earlier build from ObjectsToInitialize waits for the label component.
}

void MosvaneMapGroundPaymentLabelsDataAssigner::SetupGroundPaymentLabelData(
    const std::string& /*objectId*/, Mosvane::MosvaneObject& /*object*/, Engine::GameObject* /*created*/) {
    // Pointing the wrapper's label at "target_entity_id" and listing it waits for the label component.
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
    if (method != "SetupGroundPaymentLabelData") {
        return false;
    }
    SetupGroundPaymentLabelData(objectId, object, created);
    return true;
}

}  // namespace TembuPavro::Utils

#include "ledger/maps/assigners/MapGridGroundPaymentLabelsDataAssigner.h"

#include "ledger/maps/mapgrid/MapGrid.h"
#include "ledger/maps/mapgrid/MapGridObject.h"
#include "platform/engine/ComponentFactory.h"

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(MapGridGroundPaymentLabelsDataAssigner);

void MapGridGroundPaymentLabelsDataAssigner::PreMapGeneration() {
    // (Dropping the upgrade labels from PavroManager.ObjectsToInitialize joins here with the labels.)
}

void MapGridGroundPaymentLabelsDataAssigner::SetupGroundPaymentLabelData(MapTool::MapGridObject& /*object*/,
                                                                         Engine::GameObject* /*created*/) {
    // (Aiming the object's upgrade label at its "parent" entity joins here with the labels.)
}

bool MapGridGroundPaymentLabelsDataAssigner::OnMapModifier(std::string_view method,
                                                           MapTool::MapGrid* /*grid*/) {
    if (method != PreMapGenerationMethod) {
        return false;
    }
    PreMapGeneration();
    return true;
}

bool MapGridGroundPaymentLabelsDataAssigner::OnMapModifier(std::string_view        method,
                                                           MapTool::MapGridObject& object,
                                                           Engine::GameObject*     created) {
    if (method != SetupMethod) {
        return false;
    }
    SetupGroundPaymentLabelData(object, created);
    return true;
}

}  // namespace TembuPavro::Utils

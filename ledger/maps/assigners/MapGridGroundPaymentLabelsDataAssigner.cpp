/*
 * Connects the grid map's build events to the shared label functions. The OnMapModifier overloads
 * compare the method name bound in the scene and call the matching step: PreMapGeneration clears
 * old labels from the manager's list, then SetupGroundPaymentLabelData handles one created object
 * at a time. The manager is looked up in each step and not stored.
 */
#include "ledger/maps/assigners/MapGridGroundPaymentLabelsDataAssigner.h"

#include "ledger/entities/PavroManager.h"
#include "ledger/maps/assigners/GroundPaymentLabelAssignment.h"
#include "ledger/maps/mapgrid/MapGrid.h"
#include "ledger/maps/mapgrid/MapGridObject.h"
#include "ledger/maps/mapgrid/MapGridObjectLookup.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(MapGridGroundPaymentLabelsDataAssigner);

void MapGridGroundPaymentLabelsDataAssigner::PreMapGeneration() {
    // A scene without a manager has no list to clear, so the step does nothing.
    if (Core::PavroManager* const manager = Engine::FindObjectOfType<Core::PavroManager>()) {
        RemoveUpgradeLabels(manager->ObjectsToInitialize);
    }
}

void MapGridGroundPaymentLabelsDataAssigner::SetupGroundPaymentLabelData(MapTool::MapGridObject& object,
                                                                         Engine::GameObject*     created) {
    // Found again for every object: the grid map is built at scene start, when the manager may be
    // one the build itself brought.
    Core::PavroManager* const manager = Engine::FindObjectOfType<Core::PavroManager>();
    if (manager == nullptr) {
        return;
    }
    // Find gives null when the object has no "parent" entry, and AssignUpgradeLabel then leaves
    // both label and list alone.
    AssignUpgradeLabel(*manager, created, object.Metadata.Find("parent"));
}

bool MapGridGroundPaymentLabelsDataAssigner::OnMapModifier(std::string_view method,
                                                           MapTool::MapGrid* /*grid*/) {
    // An unknown name returns false with nothing done. True means that the name matched, even when
    // no manager was found.
    if (method != PreMapGenerationMethod) {
        return false;
    }
    PreMapGeneration();
    return true;
}

bool MapGridGroundPaymentLabelsDataAssigner::OnMapModifier(std::string_view        method,
                                                           MapTool::MapGridObject& object,
                                                           Engine::GameObject*     created) {
    // This overload knows only the per-object step; the name of the step before generation gives
    // false here, as its arguments differ.
    if (method != SetupMethod) {
        return false;
    }
    SetupGroundPaymentLabelData(object, created);
    return true;
}

}  // namespace TembuPavro::Utils

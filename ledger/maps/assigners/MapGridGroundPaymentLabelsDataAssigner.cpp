#include "ledger/maps/assigners/MapGridGroundPaymentLabelsDataAssigner.h"

#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/mapgrid/MapGrid.h"
#include "ledger/maps/mapgrid/MapGridObject.h"
#include "ledger/maps/mapgrid/MapGridObjectLookup.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

namespace TembuPavro::Utils {

namespace {

// Takes the upgrade labels (and those derived from them) off the list; the other entries stay, in
// their order. The labels of the build this one replaces were destroyed with its objects before
// this step runs, and a destroyed entry no longer tells its type: entries whose object is gone
// leave as well, so each label is listed once however often the map is built.
void RemoveUpgradeLabels(std::vector<Engine::Ref<Engine::Component>>& objects) {
    std::erase_if(objects, [](const Engine::Ref<Engine::Component>& entry) {
        const Engine::Component* const component = entry.Get();
        return component == nullptr ||
               dynamic_cast<const Arcade::StandaloneEntityUpgradeLabel*>(component) != nullptr;
    });
}

}  // namespace

ENGINE_REGISTER_COMPONENT(MapGridGroundPaymentLabelsDataAssigner);

void MapGridGroundPaymentLabelsDataAssigner::PreMapGeneration() {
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
    const std::string* const parent = object.Metadata.Find("parent");
    if (parent == nullptr || parent->empty()) {
        return;
    }
    auto* const label = MapTool::FirstComponentInCreatedObject<Arcade::StandaloneEntityUpgradeLabel>(created);
    if (label == nullptr) {
        return;
    }
    label->TargetEntityId = *parent;
    manager->ObjectsToInitialize.emplace_back(label);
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

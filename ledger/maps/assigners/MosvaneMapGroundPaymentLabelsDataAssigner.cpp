#include "ledger/maps/assigners/MosvaneMapGroundPaymentLabelsDataAssigner.h"

#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/mapgrid/MapGridObjectLookup.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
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

ENGINE_REGISTER_COMPONENT(MosvaneMapGroundPaymentLabelsDataAssigner);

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
    const std::string* const target = object.Metadata.Find("target_entity_id");
    if (target == nullptr || target->empty()) {
        return;
    }
    auto* const label = MapTool::FirstComponentInCreatedObject<Arcade::StandaloneEntityUpgradeLabel>(created);
    if (label == nullptr) {
        return;
    }
    label->TargetEntityId = *target;
    manager->ObjectsToInitialize.emplace_back(label);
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

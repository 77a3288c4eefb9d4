/*
 * Keeps the manager's ObjectsToInitialize in step with the upgrade labels of a map build: one
 * function takes old labels off the list, the other gives a new label its target and adds it.
 */
#include "ledger/maps/assigners/GroundPaymentLabelAssignment.h"

#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/mapgrid/MapGridObjectLookup.h"
#include "platform/engine/GameObject.h"

namespace TembuPavro::Utils {

void RemoveUpgradeLabels(std::vector<Engine::Ref<Engine::Component>>& objects) {
    std::erase_if(objects, [](const Engine::Ref<Engine::Component>& entry) {
        const Engine::Component* const component = entry.Get();
        // Null is tested first because dynamic_cast of a null pointer gives null, which would keep
        // the dead entry.
        return component == nullptr ||
               dynamic_cast<const Arcade::StandaloneEntityUpgradeLabel*>(component) != nullptr;
    });
}

void AssignUpgradeLabel(Core::PavroManager& manager, Engine::GameObject* created, const std::string* target) {
    if (target == nullptr || target->empty()) {
        return;
    }
    auto* const label = MapTool::FirstComponentInCreatedObject<Arcade::StandaloneEntityUpgradeLabel>(created);
    if (label == nullptr) {
        return;
    }
    // The target is set before the label is listed, so whoever walks the list finds it filled in.
    label->TargetEntityId = *target;
    manager.ObjectsToInitialize.emplace_back(label);
}

}  // namespace TembuPavro::Utils

/*
 * Chooses the icon for a machine step's alert by walking from the anchor to its parent, to that
 * object's ArcadeMachines, and into the icon list by level. A null at any point of the walk means
 * no alert, because SetAndShowNavigationItem ignores a null sprite.
 */
#include "tutorials/MachineTutorialBase.h"

#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/DeviceMeshData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Sprite.h"

#include <utility>

namespace Quorvella::Tutorial {

ENGINE_REGISTER_COMPONENT(MachineTutorialBase);

void MachineTutorialBase::Reflect(Engine::Fields& fields) {
    TutorialAbstract::Reflect(fields);
    fields.Field("tutorialId", tutorialId);
}

// False until a target has been announced; the alert is then left to the target handler, which
// tries again after its wait.
bool MachineTutorialBase::ShouldSetNavigationItem() {
    return PointerParent() != nullptr;
}

std::shared_ptr<Engine::Sprite> MachineTutorialBase::GetNavigationSprite() {
    if (!IsActiveTutorial() || HasNavigationItem()) {
        return nullptr;
    }
    const Engine::Transform* const         anchor = PointerParent();
    const Engine::Transform* const         owner = anchor != nullptr ? anchor->parent() : nullptr;
    const QuorVella::ArcadeMachines* const machine =
        owner != nullptr ? owner->gameObject()->GetComponent<QuorVella::ArcadeMachines>() : nullptr;
    if (machine == nullptr || machine->DeviceMeshes() == nullptr) {
        return nullptr;
    }
    const auto&   icons = machine->DeviceMeshes()->DeviceIconsByLevel;
    const int32_t level = machine->CurrentLevel();
    // The level is used directly as a zero-based index: with three icons, levels 0 to 2 have one
    // and level 3 has none.
    if (level < 0 || static_cast<size_t>(level) >= icons.size()) {
        return nullptr;
    }
    return icons[static_cast<size_t>(level)];
}

Engine::Task<void> MachineTutorialBase::SetTargetTutorialHandler(std::any eventData) {
    co_await RunTargetHandler(std::move(eventData), TargetVariant::Navigation);
}

}  // namespace Quorvella::Tutorial

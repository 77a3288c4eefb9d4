/*
 * Creates a tweener whose target and owner are the same engine object, leaving the accessors and
 * end value to the caller. The null check comes before the spawn, so a refused call takes no core
 * from the manager.
 */
#include "platform/tween/detail/ShortcutSupport.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"
#include "platform/tween/detail/TweenManager.h"

#include <algorithm>
#include <string>

namespace Tweening::detail {

TweenerCore* NewTargetTweener(const Engine::Object* target, const char* shortcut, float duration) {
    if (target == nullptr) {
        throw Engine::ArgumentNullException(std::string(shortcut) + " needs a target; it was given none.");
    }
    TweenerCore* core = TweenManager::Instance().SpawnTweener();
    core->duration = std::max(0.0f, duration);
    // Set through the manager instead of written to the core directly, unlike the fields below.
    TweenManager::Instance().SetTarget(core, target);
    core->targetIsObject = true;
    core->targetSlot = target->Slot();
    core->targetGeneration = target->Generation();
    core->hasOwner = true;
    core->ownerSlot = core->targetSlot;
    core->ownerGeneration = core->targetGeneration;
    return core;
}

}  // namespace Tweening::detail

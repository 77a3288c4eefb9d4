/*
 * Carries out a taken helper offer on two scene objects, the helper trigger and the robot. Both
 * are looked up through engine references at each use, and either may be unassigned.
 */
#include "progression/boosters/TemporaryTokenHelperBoost.h"

#include "centre/helpers/BaseHelperAI.h"
#include "centre/helpers/HelperTrigger.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/Sprite.h"

namespace Boosters {

ENGINE_REGISTER_COMPONENT(TemporaryTokenHelperBoost);

void TemporaryTokenHelperBoost::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("helper", helper);
    fields.Field("helperType", helperType);
    fields.Field("helperName", helperName);
    fields.Field("headerName", headerName);
    fields.Field("icon", icon);
    fields.Field("timerIcon", timerIcon);
    fields.Field("description", description);
    fields.Field("helperTrigger", helperTrigger);
}

float TemporaryTokenHelperBoost::ActivityDuration() const {
    // Read from the robot on each call, so a changed ActiveDuration shows at once and no copy has
    // to be kept in step.
    const Helpers::BaseHelperAI* const robot = helper.Get();
    return robot != nullptr ? robot->ActiveDuration : 0.0f;
}

void TemporaryTokenHelperBoost::WhenTaken() {
    // Each step checks its own reference: without a trigger the robot still starts.
    if (Helpers::HelperTrigger* const trigger = helperTrigger.Get()) {
        trigger->IsLockedFalse();
    }
    if (Helpers::BaseHelperAI* const robot = helper.Get()) {
        robot->StartHelper(true);
    }
}

}  // namespace Boosters

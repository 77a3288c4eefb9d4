/*
 * Passes its own switching off on to the robot in helperNpc as a StopHelper call, which also
 * disables the robot's token colliders; an unset reference is ignored.
 */
#include "centre/helpers/PermanentHelperDisabler.h"

#include "centre/helpers/PermanentTokenHelperNpc.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"

namespace Helpers {

ENGINE_REGISTER_COMPONENT(PermanentHelperDisabler);

void PermanentHelperDisabler::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("helperNpc", helperNpc);
}

void PermanentHelperDisabler::OnDisable() {
    if (PermanentTokenHelperNpc* const robot = helperNpc.Get()) {
        robot->StopHelper();
    }
}

}  // namespace Helpers

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Helpers {

class PermanentTokenHelperNpc;

// Stops its robot whenever it is switched off: placed on the robot's model, it stops the robot
// when its level hides the model.
class PermanentHelperDisabler final : public Engine::Behaviour {
    ENGINE_COMPONENT("PermanentHelperDisabler")

public:
    void Reflect(Engine::Fields& fields) override;
    void OnDisable() override;

    Engine::Ref<PermanentTokenHelperNpc> helperNpc;
};

}  // namespace Helpers

#pragma once

#include "platform/engine/Behaviour.h"

namespace QuorVella {

// A marker on a camera rig of layered map scenes; it does nothing when enabled or disabled.
class CameraRigSwitcher final : public Engine::Behaviour {
    ENGINE_COMPONENT("CameraRigSwitcher")

public:
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace QuorVella

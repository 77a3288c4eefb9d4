#pragma once

#include "platform/engine/Signal.h"

namespace TembuPavro::Core {

class PavroManager;

// The framework-wide hook of a prepared scene: the scene entity manager raises it once per scene
// when every entity is bound, and subscribers (the centre's energy) add and remove their slots on
// it directly.
struct PavroEvents {
    using PavroManagerInitialized = Engine::Signal<PavroManager&>;

    static inline PavroManagerInitialized OnPavroManagerInitialized;
};

}  // namespace TembuPavro::Core

#pragma once

#include "foundation/services/Poolable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace ObjectPools {

// The pool of the small currency icons that fly to the HUD counters (stars, cash, gems, player
// coins, energy). Its icons live under `parent`, a HUD transform, rather than under the pool
// itself: they are made there when the pool is created and go back there, hidden, on release,
// keeping the placement they had. Icons made later, when the pool runs dry, come from the base
// Creator under the pool and join `parent` at their first release.
class ResourceUIPool final : public Poolable<Engine::Transform> {
    ENGINE_COMPONENT("ResourceUIPool")

public:
    void Reflect(Engine::Fields& fields) override;

    // Makes maxCount icons from the template under `parent`, then the pool over them with the
    // base's create, acquire and release steps.
    void Awake() override;
    // Hides the icon and moves it under `parent` without touching its local placement.
    void OnObjectReleased(Engine::Transform* obj) override;

    Engine::Ref<Engine::Transform> parent;  // where the icons are kept; set in the scene

private:
    // `parent`, or this pool's own transform (with a warning) when the scene left it unset, so a
    // misconfigured pool still hands out and takes back icons.
    Engine::Transform* IconParent();
};

}  // namespace ObjectPools

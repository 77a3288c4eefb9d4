#pragma once

#include "platform/engine/Ref.h"
#include "shop/NavigationBackground.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Sprite;
class Transform;
}  // namespace Engine

namespace QuorVella {

// One request for the HUD arrow. The requester makes it, raises "NavigationAlert" with it as a
// std::shared_ptr<NavigationItem> and keeps it: "CancelNavigationAlert" with the same pointer
// withdraws it, since the controller compares requests by identity.
//
// The target is held weakly: a destroyed target reads as none and counts as gone, as a hidden one
// does.
class NavigationItem {
public:
    NavigationItem(int32_t k, Engine::Transform* t, std::shared_ptr<Engine::Sprite> s,
                   NavigationBackground bg);

    int32_t                         itemKey;           // priority: 0 first, then 1
    Engine::Ref<Engine::Transform>  navItemTransform;  // the target
    std::shared_ptr<Engine::Sprite> navItemIcon;       // shown on the arrow
    NavigationBackground            bgColor;           // the sprite behind the icon
};

}  // namespace QuorVella

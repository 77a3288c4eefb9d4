/*
 * Stores a request's four values as given; the key's range is checked by the controller on
 * arrival, not here.
 */
#include "shop/NavigationItem.h"

#include "platform/engine/Transform.h"
#include "platform/engine/ui/Sprite.h"

#include <utility>

namespace QuorVella {

NavigationItem::NavigationItem(int32_t k, Engine::Transform* t, std::shared_ptr<Engine::Sprite> s,
                               NavigationBackground bg)
    : itemKey(k), navItemTransform(t), navItemIcon(std::move(s)), bgColor(bg) {}

}  // namespace QuorVella

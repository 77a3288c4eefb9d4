/*
 * Registers the popup component, whose behaviour comes from AbstractPopup.
 */
#include "shop/StarterPack.h"

#include "platform/engine/ComponentFactory.h"

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(StarterPack);

}  // namespace QuorVella::Scripts::Core::UI

/*
 * Registers the coin pack card, which takes its whole behaviour from StoreItemCard.
 */
#include "ui_template/store/RegularStoreItem.h"

#include "platform/engine/ComponentFactory.h"

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(RegularStoreItem);

}  // namespace Lirra::UI::Template

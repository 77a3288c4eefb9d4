#pragma once

#include "ui_template/store/StoreItemCard.h"

namespace Lirra::UI::Template {

// The card of a coin pack: icon, coins, price and the buy button.
class RegularStoreItem final : public StoreItemCard {
    ENGINE_COMPONENT("RegularStoreItem")
};

}  // namespace Lirra::UI::Template

/*
 * Fills one reward row: the icon, and a count text that is switched on only when there is
 * something to write. Numbers go through the int64_t overload, which formats them and passes them
 * on to the string overload.
 */
#include "shop/ShopItemContent.h"

#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"

#include <utility>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(ShopItemContent);

void ShopItemContent::Reflect(Engine::Fields& fields) {
    fields.Field("icon", icon);
    fields.Field("countText", countText);
}

ShopItemContent* ShopItemContent::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* const image = icon.Get()) {
        image->set_sprite(std::move(sprite));
    }
    return this;
}

std::string ShopItemContent::CountText(int64_t count) {
    // The conversion to double is exact up to 2^53; larger counts may be rounded before they are
    // shortened.
    return "+" + Areas::Interfaces::IUITextUpdate::ShortTheMoneyText(static_cast<double>(count));
}

ShopItemContent* ShopItemContent::SetCount(int64_t count) {
    if (count >= 2) {
        // CountText returns a string, so this picks the other overload and does not recurse. A
        // count of 5 arrives there as text, while a count of 1 never does.
        SetCount(CountText(count));
    }
    return this;
}

ShopItemContent* ShopItemContent::SetCount(std::string count) {
    if (Engine::TextLabel* const label = countText.Get()) {
        // The object is switched on along with the text, since the template starts with it hidden.
        label->gameObject()->SetActive(true);
        label->set_text(std::move(count));
    }
    return this;
}

}  // namespace QuorVella::Scripts::Core::UI

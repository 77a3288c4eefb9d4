/*
 * Shows one reward in a bubble row: UpdateUI writes its icon and amount, and GetIconLocation tells
 * where that icon stands in the world.
 */
#include "rewards/daily_reward/PeriodicRewardInfoItem.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"

#include <string>
#include <utility>

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(PeriodicRewardInfoItem);

void PeriodicRewardInfoItem::Reflect(Engine::Fields& fields) {
    fields.Field("icon", icon);
    fields.Field("amountText", amountText);
}

void PeriodicRewardInfoItem::UpdateUI(std::shared_ptr<Engine::Sprite> iconSprite, std::string_view amount) {
    // Icon and label are each optional: a row that lacks one still gets the other filled.
    if (Engine::Image* const image = icon.Get()) {
        image->set_sprite(std::move(iconSprite));
    }
    if (Engine::TextLabel* const label = amountText.Get()) {
        // An empty amount is written too, which clears the text copied from the template.
        label->set_text(std::string(amount));
    }
}

glm::vec3 PeriodicRewardInfoItem::GetIconLocation() const {
    const Engine::Image* const image = icon.Get();
    return image != nullptr ? image->transform()->position() : transform()->position();
}

}  // namespace Quorvella::DailyReward

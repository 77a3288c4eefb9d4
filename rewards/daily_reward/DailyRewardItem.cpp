/*
 * Fills one reward row: the icon comes from the popup's sprite for the item's kind, the text from
 * the item or from the cash value handed in. UpdateVirtuality does both and calls UpdateDesc last.
 */
#include "rewards/daily_reward/DailyRewardItem.h"

#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "rewards/daily_reward/DailyRewardUI.h"

#include <string>

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(DailyRewardItem);

using QuorVella::DailyRewardType;

void DailyRewardItem::Reflect(Engine::Fields& fields) {
    fields.Field("icon", icon);
    fields.Field("amountText", amountText);
}

void DailyRewardItem::UpdateVirtuality(const QuorVella::DailyRewardItemData& itemData,
                                       const DailyRewardUI& mainUI, float cashReward) {
    if (Engine::Image* const image = icon.Get()) {
        image->set_sprite(mainUI.GetSpriteByType(itemData.RewardType));
    }
    // Must be stored before UpdateDesc, which reads the cash text from this field and not from the
    // item.
    _cashRewardAmount = cashReward;
    UpdateDesc(itemData);
}

void DailyRewardItem::UpdateDesc(const QuorVella::DailyRewardItemData& itemData) {
    Engine::TextLabel* const label = amountText.Get();
    if (label == nullptr) {
        return;
    }
    switch (itemData.RewardType) {
    case DailyRewardType::Cash:
        label->SetText(
            QuorVella::Scripts::Areas::Interfaces::IUITextUpdate::ShortTheMoneyText(_cashRewardAmount));
        break;
    case DailyRewardType::Gem:
    case DailyRewardType::PlayerCoin:
        // Written in full, unlike cash: an amount of 1500 shows as "1500".
        label->SetText(std::to_string(itemData.RewardAmount));
        break;
    case DailyRewardType::Booster:
    case DailyRewardType::Skin:
        // Clears text left in the label, since these kinds show no amount.
        label->SetText("");
        break;
    case DailyRewardType::None:
        break;
    }
}

glm::vec3 DailyRewardItem::GetIconLocation() const {
    const Engine::Image* const image = icon.Get();
    // Falls back to the row so that a caller gets a usable position even without an image.
    return image != nullptr ? image->transform()->position() : transform()->position();
}

}  // namespace Quorvella::DailyReward

/*
 * Fills one row of the rush card through setters that return the row itself, so that calls chain
 * as in FirstDayRush::GenerateStatus.
 */
#include "shop/FirstDayRushReward.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/systems/Reward.h"
#include "shop/ShopItemContent.h"
#include "shop/Store.h"
#include "shop/StoreItem.h"

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(FirstDayRushReward);

void FirstDayRushReward::Reflect(Engine::Fields& fields) {
    fields.Field("title", title);
    fields.Field("tick", tick);
    fields.Field("contentTemplate", contentTemplate);
    fields.Field("contentArea", contentArea);
}

FirstDayRushReward* FirstDayRushReward::SetTitle(std::string_view text) {
    // A row without a bound title is left as it is and the chain goes on; SetRewardStatus treats a
    // missing tick the same way.
    if (Engine::TextLabel* const label = title.Get()) {
        label->SetText(text);
    }
    return this;
}

FirstDayRushReward* FirstDayRushReward::SetRewardStatus(bool state) {
    if (Engine::GameObject* const mark = tick.Get()) {
        mark->SetActive(state);
    }
    return this;
}

FirstDayRushReward* FirstDayRushReward::SetContent(const MetaKit::RewardContents& rewards) {
    // StoreItem's static helper builds the rows, so this row needs no store item of its own; the
    // last argument names the row by its game object.
    StoreItem::ListRewardRows(rewards, contentTemplate.Get(), contentArea.Get(),
                              fmt::format("The rush row {}", gameObject()->name()));
    return this;
}

}  // namespace QuorVella::Scripts::Core::UI

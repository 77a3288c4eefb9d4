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

ShopItemContent* FirstDayRushReward::AddRow(std::string_view iconId) {
    const ShopItemContent* const templateRow = contentTemplate.Get();
    Engine::Transform* const     rows = contentArea.Get();
    if (templateRow == nullptr || rows == nullptr) {
        Engine::Debug::LogWarning(
            fmt::format("The rush row {} has no reward row template or no rows' container; its rewards are "
                        "not shown.",
                        gameObject()->name()));
        return nullptr;
    }
    ShopItemContent* const row = Engine::Instantiate(templateRow, rows);
    row->gameObject()->SetActive(true);
    row->SetIcon(Store::ShopIcon(iconId));
    return row;
}

FirstDayRushReward* FirstDayRushReward::SetContent(const MetaKit::RewardContents& rewards) {
    if (Engine::Transform* const rows = contentArea.Get()) {
        for (int i = rows->childCount() - 1; i >= 0; --i) {
            Engine::Destroy(rows->GetChild(i)->gameObject());
        }
    }
    using Kind = StoreItem::RewardKind;
    for (const auto& [id, count] : rewards.Items) {
        const std::string_view iconId = StoreItem::IconIdOf(Kind::Item, id);
        if (ShopItemContent* const row = iconId.empty() ? nullptr : AddRow(iconId)) {
            row->SetCount(count.Min);
        }
    }
    for (const auto& [id, count] : rewards.Currencies) {
        const std::string_view iconId = StoreItem::IconIdOf(Kind::Currency, id);
        if (ShopItemContent* const row = iconId.empty() ? nullptr : AddRow(iconId)) {
            row->SetCount(count.Min);
        }
    }
    for (const MetaKit::RewardEnergyModifier& modifier : rewards.EnergyModifiers) {
        const std::string_view iconId = StoreItem::IconIdOf(Kind::EnergyModifier, modifier.Id);
        if (ShopItemContent* const row = iconId.empty() ? nullptr : AddRow(iconId)) {
            row->SetCount(StoreItem::HoursText(modifier.Duration.Min));
        }
    }
    return this;
}

}  // namespace QuorVella::Scripts::Core::UI

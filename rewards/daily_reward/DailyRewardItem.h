#pragma once

#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <glm/vec3.hpp>

namespace Engine {
class Fields;
class Image;
class TextLabel;
}  // namespace Engine

namespace Quorvella::DailyReward {

class DailyRewardUI;

// One reward row of a tile: its icon and its amount text, which shows the undoubled value.
class DailyRewardItem final : public Engine::Behaviour {
    ENGINE_COMPONENT("DailyRewardItem")

public:
    void Reflect(Engine::Fields& fields) override;

    // The icon of the item's kind, the cash value kept, then the text.
    void UpdateVirtuality(const QuorVella::DailyRewardItemData& itemData, const DailyRewardUI& mainUI,
                          float cashReward);
    // Cash shows the short money text of the cash value; gems and player coins their amount; a
    // booster or a skin nothing; None leaves the text as it is.
    void UpdateDesc(const QuorVella::DailyRewardItemData& itemData);
    // The icon's world position (the row's own without an icon).
    glm::vec3      GetIconLocation() const;
    Engine::Image* GetIcon() const { return icon.Get(); }
    float          CashRewardAmount() const { return _cashRewardAmount; }

    Engine::Ref<Engine::Image>     icon;
    Engine::Ref<Engine::TextLabel> amountText;

private:
    float _cashRewardAmount = 0;
};

}  // namespace Quorvella::DailyReward

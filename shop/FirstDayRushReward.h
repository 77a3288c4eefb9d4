#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string_view>

namespace Engine {
class Fields;
class GameObject;
class TextLabel;
class Transform;
}  // namespace Engine

namespace MetaKit {
struct RewardContents;
}  // namespace MetaKit

namespace QuorVella::Scripts::Core::UI {

class ShopItemContent;

// One row of the first-day rush card: a title ("Guaranteed Rewards" or a milestone) over the
// rewards it pays, one reward row each with its shop icon, and a tick for a row already earned.
class FirstDayRushReward final : public Engine::Behaviour {
    ENGINE_COMPONENT("FirstDayRushReward")

public:
    void Reflect(Engine::Fields& fields) override;

    FirstDayRushReward* SetTitle(std::string_view text);
    // Replaces the reward rows: the inventory items, then the currencies, then the energy
    // modifiers ("24h"), as the cards with one icon per reward show them; a reward without a shop
    // icon gets no row.
    FirstDayRushReward* SetContent(const MetaKit::RewardContents& rewards);
    // Shows or hides the tick.
    FirstDayRushReward* SetRewardStatus(bool state);

    Engine::Ref<Engine::TextLabel>  title;
    Engine::Ref<Engine::GameObject> tick;
    Engine::Ref<ShopItemContent>    contentTemplate;  // the reward row template
    Engine::Ref<Engine::Transform>  contentArea;      // the reward rows' container
};

}  // namespace QuorVella::Scripts::Core::UI

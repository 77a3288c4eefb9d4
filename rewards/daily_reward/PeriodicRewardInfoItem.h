#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace Quorvella::DailyReward {

// One row of a milestone's bubble: the icon of the reward's kind and its amount.
class PeriodicRewardInfoItem final : public Engine::Behaviour {
    ENGINE_COMPONENT("PeriodicRewardInfoItem")

public:
    void Reflect(Engine::Fields& fields) override;

    void           UpdateUI(std::shared_ptr<Engine::Sprite> iconSprite, std::string_view amount);
    Engine::Image* IconImage() const { return icon.Get(); }
    // The icon's world position (the row's own without an icon): where the reward's icons start.
    glm::vec3 GetIconLocation() const;

    Engine::Ref<Engine::Image>     icon;
    Engine::Ref<Engine::TextLabel> amountText;
};

}  // namespace Quorvella::DailyReward

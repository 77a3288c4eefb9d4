#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

// One reward entry of the achievement banner: an icon and an amount text. The setters return the
// entry itself so that they chain.
class AchievementRewardContent final : public Engine::Behaviour {
    ENGINE_COMPONENT("AchievementRewardContent")

public:
    void Reflect(Engine::Fields& fields) override;

    AchievementRewardContent& SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    AchievementRewardContent& SetCount(std::string text);

    Engine::Ref<Engine::Image>     icon;
    Engine::Ref<Engine::TextLabel> count;
};

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {

// One reward row of a store card: the reward's icon and, from two on, how many ("+2", "+1.5K") or
// how long ("24h"). The row template keeps its count text hidden, so a single item shows none.
class ShopItemContent final : public Engine::Behaviour {
    ENGINE_COMPONENT("ShopItemContent")

public:
    void Reflect(Engine::Fields& fields) override;

    ShopItemContent* SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    // From 2 on shows "+" and the count shortened ("+1.5K", "+2M"); below 2 leaves the text as it is.
    ShopItemContent* SetCount(int64_t count);
    // Shows the text as it is ("24h").
    ShopItemContent* SetCount(std::string count);

    // The text a count of two or more shows: "+" and the shortened count.
    static std::string CountText(int64_t count);

    Engine::Ref<Engine::Image>     icon;
    Engine::Ref<Engine::TextLabel> countText;
};

}  // namespace QuorVella::Scripts::Core::UI

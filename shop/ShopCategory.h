#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {

// One category bar of the shop, which is also the container of its cards. Its label (the
// background's object, holding the title) is the bar's only child of its own, so a bar without
// cards has exactly one child.
class ShopCategory final : public Engine::Behaviour {
    ENGINE_COMPONENT("ShopCategory")

public:
    void Reflect(Engine::Fields& fields) override;

    ShopCategory* SetTitle(std::string_view text);
    // Shows or hides the label (the background's object).
    ShopCategory* SetLabelVisiblity(bool state);
    void          SetBackground(std::shared_ptr<Engine::Sprite> sprite);
    // The title's text; empty without a title label.
    std::string GetTitle() const;

    Engine::Ref<Engine::TextLabel> title;
    Engine::Ref<Engine::Image>     background;
};

}  // namespace QuorVella::Scripts::Core::UI
